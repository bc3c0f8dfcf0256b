// The construction-set stage: the editor datafile, the light strips, the
// carried object's bitmaps, the translucency table, the GUI and the undo ring.
#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "cset/cset.h"
#include "cset/cset_cmds.h"
#include "cset/cset_gui.h"
#include "frontend/frontend_links.h"
#include "shell/colourmap.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "xo/xodatafile_layout.h"
#include "xo/xogfx.h"

namespace {

// Used both to load the datafile and to name it when the light-strip frame count is refused in
// csetInit.
constexpr const char* CSET_DATAFILE = "datfiles/pkcset.dat";

// Holds one settings pair per test-button light animation, indexed by animation number. Its count
// gives the frames in a strip and its delay gives the ticks each frame shows.
const SettingAnimPair* const lightSettings[CSET_LIGHT_COUNT] = {
    &apdcsetanimtestready, &apdcsetanimtestunready, &apdcsetanimtestchange2ready, &apdcsetanimtestchange2unready};

// Strips of the test button: frames stacked, as many as the settings say.
const xoDatafileObjects csetDataObjects[] = {
    {0, 0, DAT_BITMAP, 640, 64, 640, 64, 0, "the construction-set panel"},
    {1, 1, DAT_BITMAP, 1, 1, 640, 416, 0, "the group-menu picture"},
    {2, 2, DAT_BITMAP, 1, 1, 640, 416, 0, "the blocks-menu picture"},
    {3, 3, DAT_BITMAP, 1, 1, SQUARE_SIZE, SQUARE_SIZE, 0, "the eraser image"},
    {4, 4, DAT_BITMAP, 1, 1, SQUARE_SIZE, SQUARE_SIZE, 0, "the random-tile image"},
    {5, 5 + CSET_LIGHT_COUNT - 1, DAT_BITMAP, 1, 1, 640, 4096, 0, "a test-button light strip"},
};

// The layout expects 5 + CSET_LIGHT_COUNT objects: the five pictures at indices 0 to 4, then one
// light strip per animation from index 5. This is the numbering that csetInit reads back through
// datafileBitmap.
const xoDatafileLayout csetDataLayout = {CSET_DATAFILE, 5 + CSET_LIGHT_COUNT, csetDataObjects,
                                         static_cast<int32_t>(sizeof csetDataObjects / sizeof csetDataObjects[0]), 0};

// Walks every entry up to the index and stops at DAT_END, so an index past the end of a short
// datafile gives null instead of reading past the terminator. For example, with DAT_END at entry
// 3, index 5 returns null at i == 3. An object that is not a bitmap also gives null.
BITMAP* datafileBitmap(int32_t index) {
    DATAFILE* d = csetState.csetDatafile;
    for (int32_t i = 0; i <= index; ++i)
        if (d[i].type == DAT_END) return nullptr;
    return d[index].type == DAT_BITMAP ? static_cast<BITMAP*>(d[index].dat) : nullptr;
}

}  // namespace

// The frame count comes from the settings at the time of the call, so csetInit and csetShutdown
// cut and free the strips by the same rule.
int32_t csetLightFrameCount(int32_t animation) { return static_cast<int32_t>(lightSettings[animation]->count); }
int32_t csetLightTicksPerFrame(int32_t animation) { return static_cast<int32_t>(lightSettings[animation]->delay); }

// Returns the first error at once, leaving the later steps undone. csetShutdown tests each pointer
// for null before freeing it.
xoError csetInit() {
    xoLog("Loading construction-set data.");
    // Registers the editor's run function and the hook called before GUI boxes; csetShutdown sets
    // both back to null.
    frontendEditorRun = csetRun;
    guiSetBeforeBoxHook(csetHideCarriedObject);
    xoError r = xoLoadDatafileAs(&csetState.csetDatafile, &csetDataLayout);
    if (r < 0) return r;
    // The order of these pointers matches datafile objects 0 to 4.
    BITMAP** pictures[5] = {&csetState.framePicture, &csetState.groupMenuPicture, &csetState.blocksMenuPicture,
                            &csetState.eraserImage, &csetState.randomTileImage};
    for (int32_t i = 0; i < 5; ++i) {
        *pictures[i] = datafileBitmap(i);
        // An object that is missing or is not a bitmap fails the whole init.
        if (!*pictures[i]) return XO_ERR_GENERIC;
    }
    for (int32_t a = 0; a < CSET_LIGHT_COUNT; ++a) {
        BITMAP* strip = datafileBitmap(5 + a);
        if (!strip) return XO_ERR_GENERIC;
        // Cuts the strip into as many frames as the animation's setting asks for.
        r = displayCreateFrameStrips(strip, &csetState.lightStrips[a], csetLightFrameCount(a));
        // A graphics failure here is reported as a refusal of the frame-count setting, naming the
        // datafile and the object. For a == 2 the text reads "object 7 (a test-button light
        // strip)".
        if (r == XO_ERR_GFX_FAILURE) {
            char picture[80];
            snprintf(picture, sizeof picture, "object %d (a test-button light strip)", static_cast<int>(5 + a));
            return settingsRefuseFrameCount(lightSettings[a], CSET_DATAFILE, picture);
        }
        if (r < 0) return r;
    }
    // Each carried background gets its own square bitmap at the current colour depth and starts
    // empty at the origin.
    for (CarriedBackground& b : csetState.backgrounds) {
        b.bitmap = create_bitmap_ex(xoGetColourDepth(), SQUARE_SIZE, SQUARE_SIZE);
        b.size = 0;
        b.x = b.y = 0;
        if (!b.bitmap) return XO_ERR_GENERIC;
    }
    csetState.workBitmap = create_bitmap_ex(xoGetColourDepth(), SQUARE_SIZE, SQUARE_SIZE);
    if (!csetState.workBitmap) return XO_ERR_GENERIC;
    displayRequestTransTable(displayPaletteGlobal, static_cast<int32_t>(carriedobjecttranslucency));
    // Needs the two menu pictures loaded above, so it must come after the picture loop.
    r = csetBuildGui(csetState.groupMenuPicture, csetState.blocksMenuPicture);
    if (r < 0) return r;
    csetState.clipboard.newest = -1;
    r = csetUndoAllocate(numundolevels);
    // Running out of memory for the undo ring becomes a refusal of the undo-levels setting rather
    // than a plain error.
    if (r == XO_ERR_NOMEM) return settingsRefuseMemory(&numundolevels);
    if (r < 0) return r;
    return XO_OK;
}

// Unhooks the editor first, then frees what csetInit made and sets each pointer to null.
void csetShutdown() {
    frontendEditorRun = nullptr;
    guiSetBeforeBoxHook(nullptr);
    csetClipboardFree();
    csetUndoRelease();
    csetDestroyGui();
    if (csetState.workBitmap) destroy_bitmap(csetState.workBitmap);
    csetState.workBitmap = nullptr;
    for (CarriedBackground& b : csetState.backgrounds) {
        if (b.bitmap) destroy_bitmap(b.bitmap);
        b.bitmap = nullptr;
    }
    // Frees the strips with the frame count read from settings now, which is the same call
    // csetInit used to create them.
    for (int32_t a = CSET_LIGHT_COUNT - 1; a >= 0; --a) {
        if (csetState.lightStrips[a]) displayFreeFrameStrips(csetState.lightStrips[a], csetLightFrameCount(a));
        csetState.lightStrips[a] = nullptr;
    }
    if (csetState.csetDatafile) unload_datafile(csetState.csetDatafile);
    csetState.csetDatafile = nullptr;
    // These pictures live inside the datafile unloaded above, so they are only set to null and
    // never destroyed one by one.
    csetState.framePicture = csetState.groupMenuPicture = csetState.blocksMenuPicture = nullptr;
    csetState.eraserImage = csetState.randomTileImage = nullptr;
}
