// Saving a picture of the level, and loading a PCX picture with its box.
#include <allegro.h>

#include "level/levelbitmap.h"
#include "level/lvg_dialogs.h"
#include "level/lvg_dialogs_common.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "xo/xofile.h"
#include "xo/xoshown_name.h"

// Every save uses this one file name, which both boxes show.
const char* const LEVEL_IMAGE_FILE = "pklvimxx.pcx";

// The progress box opens before saving; on failure it is switched to its error state, the error
// box shown, then closed. XO_NOT_PERFORMED replaces the save's own code, which the box has already
// shown.
xoError levelSaveImage() {
    lvgProgressOpen("Saving level-image...", "Saving...");
    xoError r = xoSavePcx(levelBitmap, LEVEL_IMAGE_FILE, displayPaletteGlobal);
    if (r < 0) {
        lvgProgressError();
        lvgBox(guiStyleError, "Oh dear!", "ERROR!", LVG_BOX_CENTRE,
               "The PCX-file \"%s\" could not be saved.\nThe following error occured:\n%s", LEVEL_IMAGE_FILE,
               xoGetErrorString(r));
        lvgProgressClose();
        return XO_NOT_PERFORMED;
    }
    lvgProgressClose();
    lvgBox(guiStyleNormal, "Press to continue!", "Level image successfully saved.", LVG_BOX_CENTRE,
           "Level image saved as '%s'.", LEVEL_IMAGE_FILE);
    return XO_OK;
}

// Returns XO_OK on success; on failure it shows the file's shown name and the error text, then
// returns XO_NOT_PERFORMED.
xoError pcxLoadWithDialog(BITMAP** out, const char* path) {
    xoError r = xoLoadPcx(out, path);
    if (r >= 0) return XO_OK;
    lvgBox(guiStyleError, "Oh dear!", "ERROR!", LVG_BOX_CENTRE,
           "The PCX-file \"%s\" could not be loaded.\nThe following error occured:\n%s", xoShownName(path),
           xoGetErrorString(r));
    return XO_NOT_PERFORMED;
}
