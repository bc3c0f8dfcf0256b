// The global-datafile stage.
#include "shell/globaldata.h"

#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"

// Null until globalDataLoad succeeds, and again after globalDataUnload.
DATAFILE* globalDataFile = nullptr;

namespace {

// The credits glyph and the group-finished scroller are drawn for 8 pixels.
const xoDatafileObjects GLOBALDATA_OBJECTS[] = {
    {GLOBALDATA_PALETTE, GLOBALDATA_PALETTE, DAT_PALETTE, 0, 0, 0, 0, 0, "the palette"},
    {GLOBALDATA_FONT_SCALED, GLOBALDATA_FONT_SCALED, DAT_FONT, 0, 8, 0, 8, 0, "the scaled-text font"},
    {GLOBALDATA_FONT_GUI, GLOBALDATA_FONT_GUI, DAT_FONT, 0, 1, 0, 32, 0, "the GUI font"},
    {GLOBALDATA_FONT_SMALL, GLOBALDATA_FONT_SMALL, DAT_FONT, 0, 1, 0, 32, 0, "the small font"},
    {GLOBALDATA_BOARD, GLOBALDATA_BOARD, DAT_BITMAP, GLOBALDATA_BOARD_WIDTH, GLOBALDATA_BOARD_HEIGHT,
     GLOBALDATA_BOARD_WIDTH, GLOBALDATA_BOARD_HEIGHT, 0, "the board texture"},
};

const xoDatafileLayout GLOBALDATA_LAYOUT = {
    "datfiles/pkglobal.dat", 5, GLOBALDATA_OBJECTS,
    static_cast<int32_t>(sizeof GLOBALDATA_OBJECTS / sizeof GLOBALDATA_OBJECTS[0]), 0};

}  // namespace

bool globalDataCheck(const DATAFILE* data, char* why, int32_t room) {
    // Any non-negative check result counts as success.
    return xoCheckDatafileObjects(data, &GLOBALDATA_LAYOUT, why, room) >= 0;
}

xoError globalDataLoad() {
    // The datafile's pictures are loaded as stored, with no colour-depth conversion.
    set_color_conversion(COLORCONV_NONE);
    xoLog("Loading global data.");
    DATAFILE* data = nullptr;
    // Loaded into a local first, so globalDataFile is set only on success.
    xoError r = xoLoadDatafileAs(&data, &GLOBALDATA_LAYOUT);
    if (r < 0) return r;
    globalDataFile = data;
    return XO_OK;
}

void globalDataUnload() {
    if (globalDataFile) xoUnloadDatafile(globalDataFile);
    // Nulled after unloading, so a second unload does nothing.
    globalDataFile = nullptr;
}
