// Animation strips cut from one tall picture.
#include <cstdlib>

#include "shell/display.h"

// Fails for n below 1, no bitmap, or strips under a pixel; h is rounded down, so with 100 rows and
// n 3 each strip has 33 rows and row 99 is in none.
xoError displayCutFrameStrips(BITMAP* bmp, BITMAP** strips, int32_t n) {
    if (n < 1 || !bmp || bmp->h / n < 1) return XO_ERR_GFX_FAILURE;
    const int32_t h = bmp->h / n;
    for (int32_t i = 0; i < n; ++i) {
        strips[i] = create_sub_bitmap(bmp, 0, i * h, bmp->w, h);
        // Strips made before a failure stay in the table for the caller to free.
        if (!strips[i]) return XO_ERR_GFX_FAILURE;
    }
    return XO_OK;
}

xoError displayCreateFrameStrips(BITMAP* bmp, BITMAP*** strips, int32_t n) {
    *strips = nullptr;
    // At least one pixel a strip, checked before the table is made.
    if (n < 1 || !bmp || bmp->h / n < 1) return XO_ERR_GFX_FAILURE;
    // Zeroed, so entries never cut are null when the table is freed after a failure.
    BITMAP** array = static_cast<BITMAP**>(std::calloc(static_cast<size_t>(n), sizeof(BITMAP*)));
    if (!array) return XO_ERR_NOMEM;
    xoError r = displayCutFrameStrips(bmp, array, n);
    if (r < 0) {
        displayFreeFrameStrips(array, n);
        return r;
    }
    *strips = array;
    return XO_OK;
}

// Each entry is nulled after it is destroyed, so freeing twice does nothing more.
void displayFreeFrameStripsInPlace(BITMAP** strips, int32_t n) {
    if (!strips) return;
    for (int32_t i = 0; i < n; ++i) {
        if (strips[i]) destroy_bitmap(strips[i]);
        strips[i] = nullptr;
    }
}

void displayFreeFrameStrips(BITMAP** strips, int32_t n) {
    displayFreeFrameStripsInPlace(strips, n);
    // The table itself must come from the C allocator, as displayCreateFrameStrips makes it.
    std::free(strips);
}
