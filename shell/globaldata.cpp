// The global-datafile stage.
#include "shell/globaldata.h"

#include <cstdio>

#include "shell/stages.h"
#include "xo/xofile.h"

DATAFILE* globalDataFile = nullptr;

namespace {

const char* const GLOBALDATA_PATH = "datfiles/pkglobal.dat";

struct Expected {
    int32_t type;
    const char* what;
};

const Expected GLOBALDATA_OBJECTS[] = {
    {DAT_PALETTE, "the palette"},
    {DAT_FONT, "the scaled-text font"},
    {DAT_FONT, "the GUI font"},
    {DAT_FONT, "the small font"},
    {DAT_BITMAP, "the board texture"},
};

}  // namespace

bool globalDataCheck(const DATAFILE* data, char* why, int32_t room) {
    const int32_t count = static_cast<int32_t>(sizeof GLOBALDATA_OBJECTS / sizeof GLOBALDATA_OBJECTS[0]);
    for (int32_t i = 0; i < count; ++i) {
        if (!data || data[i].type == DAT_END) {
            std::snprintf(why, static_cast<size_t>(room), "%s has no object %d (%s).", GLOBALDATA_PATH,
                          static_cast<int>(i), GLOBALDATA_OBJECTS[i].what);
            return false;
        }
        if (data[i].type != GLOBALDATA_OBJECTS[i].type || !data[i].dat) {
            std::snprintf(why, static_cast<size_t>(room), "%s: object %d is not %s.", GLOBALDATA_PATH,
                          static_cast<int>(i), GLOBALDATA_OBJECTS[i].what);
            return false;
        }
    }
    const BITMAP* board = static_cast<const BITMAP*>(data[GLOBALDATA_BOARD].dat);
    if (board->w != GLOBALDATA_BOARD_WIDTH || board->h != GLOBALDATA_BOARD_HEIGHT ||
        bitmap_color_depth(const_cast<BITMAP*>(board)) != 8) {
        std::snprintf(why, static_cast<size_t>(room), "%s: the board texture is %dx%d, not 64x512 in 8 bits.",
                      GLOBALDATA_PATH, board->w, board->h);
        return false;
    }
    if (static_cast<int32_t>(data[GLOBALDATA_PALETTE].size) < static_cast<int32_t>(sizeof(PALETTE))) {
        std::snprintf(why, static_cast<size_t>(room), "%s: the palette has fewer than 256 entries.", GLOBALDATA_PATH);
        return false;
    }
    return true;
}

xoError globalDataLoad() {
    set_color_conversion(COLORCONV_NONE);
    xoLog("Loading global data.");
    char why[512];
    xoError r = xoCheckDatafile(GLOBALDATA_PATH, why, sizeof why);
    if (r < 0) {
        std::printf("POCKLETS: %s\n", why);
        return r;
    }
    DATAFILE* data = nullptr;
    r = xoLoadDatafile(&data, GLOBALDATA_PATH);
    if (r < 0) return r;
    if (!globalDataCheck(data, why, sizeof why)) {
        std::printf("POCKLETS: %s\n", why);
        xoUnloadDatafile(data);
        return XO_ERR_SANITY;
    }
    globalDataFile = data;
    return XO_OK;
}

void globalDataUnload() {
    if (globalDataFile) xoUnloadDatafile(globalDataFile);
    globalDataFile = nullptr;
}
