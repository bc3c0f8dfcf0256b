// The front-end datafile and the check of what the screens read from it.
#include <allegro.h>

#include <cstdio>

#include "xo/xofile.h"

#include "frontend/frontend.h"

DATAFILE* frontendData = nullptr;

namespace {

const char* const FRONTDATA_PATH = "datfiles/pkfront.dat";

struct Expected {
    int32_t type;
    int32_t minWidth, minHeight;  // bitmaps only
    const char* what;
};

const Expected FRONTDATA_OBJECTS[FRONTDATA_COUNT] = {
    {DAT_PALETTE, 0, 0, "the front-end palette"},
    {DAT_BITMAP, 640, 480, "the background"},
    {DAT_BITMAP, 1, 1, "the logo"},
    {DAT_BITMAP, 1, 1, "the title board"},
    {DAT_BITMAP, 1, 1, "the maker-logo board"},
    {DAT_BITMAP, 1, 1, "the Back board"},
    {DAT_BITMAP, 1, 1, "plank 1"},
    {DAT_BITMAP, 1, 1, "plank 2"},
    {DAT_BITMAP, 1, 1, "plank 3"},
    {DAT_BITMAP, 1, 1, "plank 4"},
    {DAT_BITMAP, 1, 1, "the pole cover"},
    {DAT_BITMAP, 1, 3, "the Play button"},
    {DAT_BITMAP, 1, 3, "the construction-set button"},
    {DAT_BITMAP, 1, 3, "the Settings button"},
    {DAT_BITMAP, 1, 3, "the Credits button"},
    {DAT_BITMAP, 1, 3, "the About button"},
    {DAT_BITMAP, 1, 3, "the Help button"},
    {DAT_BITMAP, 1, 3, "the Exit button"},
    {DAT_BITMAP, 1, 1, "the select-level caption"},
    {DAT_BITMAP, 1, 3, "the Back button"},
    {DAT_BITMAP, 1, 3, "the Easy button"},
    {DAT_BITMAP, 1, 3, "the Nice button"},
    {DAT_BITMAP, 1, 3, "the OhMy button"},
    {DAT_BITMAP, 1, 3, "the Aaaargh! button"},
    {DAT_BITMAP, 1, 3, "the Logic button"},
    {DAT_BITMAP, 1, 3, "the Load own button"},
    {DAT_BITMAP, 132, 124, "the super-pocklet"},
    {DAT_BITMAP, 43, 95, "the super-duck"},
    {DAT_BITMAP, 1, 1, "what the super-pocklet throws"},
    {DAT_BITMAP, 1, 1, "what the super-duck throws"},
    {DAT_PALETTE, 0, 0, "the interlude palette"},
    {DAT_BITMAP, 1, 1, "the group-finished picture"},
    {DAT_BITMAP, 640, 480, "the credits picture"},
    {DAT_DATA, 0, 0, "the credits text"},
};

constexpr int32_t CREDITS_TEXT_MIN = 647;

bool isStrip(int32_t i) {
    return (i >= FRONTDATA_STRIP_PLAY && i <= FRONTDATA_STRIP_EXIT) ||
           (i >= FRONTDATA_STRIP_BACK && i <= FRONTDATA_STRIP_LOADOWN);
}

}  // namespace

bool frontendDataCheck(const DATAFILE* data, char* why, int32_t room) {
    for (int32_t i = 0; i < FRONTDATA_COUNT; ++i) {
        const Expected& e = FRONTDATA_OBJECTS[i];
        if (!data || data[i].type == DAT_END) {
            std::snprintf(why, static_cast<size_t>(room), "%s has no object %d (%s).", FRONTDATA_PATH,
                          static_cast<int>(i), e.what);
            return false;
        }
        if (data[i].type != e.type || !data[i].dat) {
            std::snprintf(why, static_cast<size_t>(room), "%s: object %d is not %s.", FRONTDATA_PATH,
                          static_cast<int>(i), e.what);
            return false;
        }
        if (e.type == DAT_PALETTE && data[i].size < static_cast<long>(sizeof(PALETTE))) {
            std::snprintf(why, static_cast<size_t>(room), "%s: %s has fewer than 256 entries.", FRONTDATA_PATH,
                          e.what);
            return false;
        }
        if (e.type == DAT_BITMAP) {
            BITMAP* b = static_cast<BITMAP*>(data[i].dat);
            if (b->w < e.minWidth || b->h < e.minHeight || bitmap_color_depth(b) != 8 ||
                (isStrip(i) && b->h % 3 != 0)) {
                std::snprintf(why, static_cast<size_t>(room), "%s: %s is %dx%d, not at least %dx%d in 8 bits%s.",
                              FRONTDATA_PATH, e.what, b->w, b->h, static_cast<int>(e.minWidth),
                              static_cast<int>(e.minHeight), isStrip(i) ? " with three looks" : "");
                return false;
            }
        }
    }
    const DATAFILE& text = data[FRONTDATA_CREDITS_TEXT];
    const char* bytes = static_cast<const char*>(text.dat);
    if (text.size < CREDITS_TEXT_MIN || bytes[text.size - 1] != '\0') {
        std::snprintf(why, static_cast<size_t>(room), "%s: the credits text is shorter than %d bytes or not ended.",
                      FRONTDATA_PATH, static_cast<int>(CREDITS_TEXT_MIN));
        return false;
    }
    return true;
}

xoError frontendLoadData() {
    set_color_conversion(COLORCONV_NONE);
    char why[512];
    xoError r = xoCheckDatafile(FRONTDATA_PATH, why, sizeof why);
    if (r < 0) {
        std::printf("POCKLETS: %s\n", why);
        return r;
    }
    DATAFILE* data = nullptr;
    r = xoLoadDatafile(&data, FRONTDATA_PATH);
    if (r < 0) return r;
    if (!frontendDataCheck(data, why, sizeof why)) {
        std::printf("POCKLETS: %s\n", why);
        xoUnloadDatafile(data);
        return XO_ERR_SANITY;
    }
    frontendData = data;
    return XO_OK;
}

void frontendUnloadData() {
    if (frontendData) xoUnloadDatafile(frontendData);
    frontendData = nullptr;
}
