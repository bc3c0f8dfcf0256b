// The front-end datafile and the check of what the screens read from it.
#include <allegro.h>

#include <cstdio>

#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"

#include "frontend/frontend.h"

// Set only after a load whose content check passes; otherwise it stays null.
DATAFILE* frontendData = nullptr;

namespace {

const char* const FRONTDATA_PATH = "datfiles/pkfront.dat";

// Must stay equal to CREDITS_TEXT_MIN_SIZE, the smallest text that creditsPatchText accepts.
constexpr int32_t CREDITS_TEXT_MIN = 647;

// Strips hold three looks stacked: normal, pointer over, pressed.
const xoDatafileObjects FRONTDATA_OBJECTS[] = {
    {FRONTDATA_PALETTE, FRONTDATA_PALETTE, DAT_PALETTE, 0, 0, 0, 0, 0, "the front-end palette"},
    {FRONTDATA_BACKGROUND, FRONTDATA_BACKGROUND, DAT_BITMAP, 640, 480, 0, 0, 0, "the background"},
    {FRONTDATA_LOGO, FRONTDATA_LOGO, DAT_BITMAP, 1, 1, 0, 0, 0, "the logo"},
    {FRONTDATA_BOARD_TITLE, FRONTDATA_BOARD_TITLE, DAT_BITMAP, 1, 1, 0, 0, 0, "the title board"},
    {FRONTDATA_BOARD_MAKER, FRONTDATA_BOARD_MAKER, DAT_BITMAP, 1, 1, 0, 0, 0, "the maker-logo board"},
    {FRONTDATA_BOARD_BACK, FRONTDATA_BOARD_BACK, DAT_BITMAP, 1, 1, 0, 0, 0, "the Back board"},
    {FRONTDATA_PLANK_FIRST, FRONTDATA_PLANK_FIRST + 3, DAT_BITMAP, 1, 1, 0, 0, 0, "a plank"},
    {FRONTDATA_COVER, FRONTDATA_COVER, DAT_BITMAP, 1, 1, 0, 0, 0, "the pole cover"},
    {FRONTDATA_STRIP_PLAY, FRONTDATA_STRIP_EXIT, DAT_BITMAP, 1, 3, 0, 0, 3, "a main-board button"},
    {FRONTDATA_CAPTION, FRONTDATA_CAPTION, DAT_BITMAP, 1, 1, 0, 0, 0, "the select-level caption"},
    {FRONTDATA_STRIP_BACK, FRONTDATA_STRIP_LOADOWN, DAT_BITMAP, 1, 3, 0, 0, 3, "a select-level button"},
    {FRONTDATA_SUPERPOCKLET, FRONTDATA_SUPERPOCKLET, DAT_BITMAP, 132, 124, 0, 0, 0, "the super-pocklet"},
    {FRONTDATA_SUPERDUCK, FRONTDATA_SUPERDUCK, DAT_BITMAP, 43, 95, 0, 0, 0, "the super-duck"},
    {FRONTDATA_THROWN_POCKLET, FRONTDATA_THROWN_POCKLET, DAT_BITMAP, 1, 1, 0, 0, 0, "what the super-pocklet throws"},
    {FRONTDATA_THROWN_DUCK, FRONTDATA_THROWN_DUCK, DAT_BITMAP, 1, 1, 0, 0, 0, "what the super-duck throws"},
    {FRONTDATA_PALETTE_INTERLUDE, FRONTDATA_PALETTE_INTERLUDE, DAT_PALETTE, 0, 0, 0, 0, 0, "the interlude palette"},
    {FRONTDATA_GROUPFINISHED, FRONTDATA_GROUPFINISHED, DAT_BITMAP, 1, 1, 0, 0, 0, "the group-finished picture"},
    {FRONTDATA_CREDITS_PICTURE, FRONTDATA_CREDITS_PICTURE, DAT_BITMAP, 640, 480, 0, 0, 0, "the credits picture"},
    {FRONTDATA_CREDITS_TEXT, FRONTDATA_CREDITS_TEXT, DAT_DATA, CREDITS_TEXT_MIN, 0, 0, 0, 0, "the credits text"},
};

// The entry count is taken from the array itself, so adding an entry needs no count edit.
// FRONTDATA_COUNT (34) is the datafile's object total.
const xoDatafileLayout FRONTDATA_LAYOUT = {FRONTDATA_PATH, FRONTDATA_COUNT, FRONTDATA_OBJECTS,
                                           static_cast<int32_t>(sizeof FRONTDATA_OBJECTS / sizeof FRONTDATA_OBJECTS[0]),
                                           0};

}  // namespace

bool frontendDataCheck(const DATAFILE* data, char* why, int32_t room) {
    // The layout check runs first; the credits text is read only after that check passes.
    if (xoCheckDatafileObjects(data, &FRONTDATA_LAYOUT, why, room) < 0) return false;
    // The credits screen reads the text as one string.
    const DATAFILE& text = data[FRONTDATA_CREDITS_TEXT];
    // The last byte must be 0 so the text reads as a single string that ends inside its object.
    if (static_cast<const char*>(text.dat)[text.size - 1] != '\0') {
        std::snprintf(why, static_cast<size_t>(room), "%s: the credits text does not end in a 0 byte.", FRONTDATA_PATH);
        return false;
    }
    return true;
}

xoError frontendLoadData() {
    // With no colour conversion, bitmaps load at their stored depth and their palette indices stay
    // as they are.
    set_color_conversion(COLORCONV_NONE);
    DATAFILE* data = nullptr;
    xoError r = xoLoadDatafileAs(&data, &FRONTDATA_LAYOUT);
    if (r < 0) return r;
    char why[512];
    // On a failed check the reason is logged, the data is freed and the error reported, and
    // frontendData stays null.
    if (!frontendDataCheck(data, why, sizeof why)) {
        xoLog("%s", why);
        xoUnloadDatafile(data);
        xoReportDatafileError(FRONTDATA_PATH, XO_ERR_DAT_CONTENT);
        return XO_ERR_DAT_CONTENT;
    }
    frontendData = data;
    return XO_OK;
}

void frontendUnloadData() {
    // The pointer is cleared after unloading, so a second call does nothing.
    if (frontendData) xoUnloadDatafile(frontendData);
    frontendData = nullptr;
}
