// The marching-ants outline: dots whose colours travel round a rectangle.
#include "shell/colourmap.h"

// The whole part, 0-7, picks the colour the outer ring starts with.
int32_t marchingAntsPhase = 0;

// Two colour schemes of eight dots each; callers choose one with a row masked to 0 or 1.
const uint8_t marchingAntsColourRows[2][8] = {
    {2, 8, 7, 5, 3, 6, 37, 36},
    {21, 20, 67, 66, 58, 59, 67, 68},
};

namespace {

// 8 << 16 minus 1, so the phase wraps below 8.0.
constexpr int32_t PHASE_MASK = 0x7FFFF;  // eight whole steps in 16.16

struct Window {
    int32_t left, right, top, bottom;  // half-open, relative to the ring
};

// False for an empty ring or a window that misses it or has no area.
bool ringVisible(int32_t w, int32_t h, const Window& v) {
    return w > 0 && h > 0 && v.right > 0 && v.bottom > 0 && v.left < w && v.left < v.right && v.top < h &&
           v.top < v.bottom;
}

// Walks one ring clockwise from its top-left pixel; every second pixel is a dot.
int32_t drawRing(BITMAP* dest, int32_t x, int32_t y, int32_t w, int32_t h, const Window& v, int32_t row,
                 int32_t counter) {
    // step counts every perimeter pixel; even steps are dots, and a clipped dot still advances the
    // counter so colours stay in place under clipping.
    int32_t step = 0;
    auto visit = [&](int32_t px, int32_t py) {
        if ((step++ & 1) != 0) return;
        if (px >= v.left && px < v.right && py >= v.top && py < v.bottom)
            putpixel(dest, x + px, y + py, marchingAntsColourRows[row][counter]);
        counter = (counter + 1) & 7;
    };
    // Top row left to right, right column down, bottom row right to left, left column up; the
    // guards stop a one-pixel row or column being walked twice, so w = 3, h = 1 gives dots at 0
    // and 2 only.
    for (int32_t i = 0; i < w; ++i) visit(i, 0);
    for (int32_t j = 1; j < h; ++j) visit(w - 1, j);
    if (h > 1)
        for (int32_t i = w - 2; i >= 0; --i) visit(i, h - 1);
    if (w > 1)
        for (int32_t j = h - 2; j >= 1; --j) visit(0, j);
    return counter;
}

}  // namespace

// Each tick adds 16384, a quarter step, so four ticks move the colours by one.
void marchingAntsAdvance(int32_t ticks) {
    marchingAntsPhase = static_cast<int32_t>(
        (static_cast<uint32_t>(marchingAntsPhase) + static_cast<uint32_t>(ticks) * 16384u) & PHASE_MASK);
}

void marchingAntsDrawOutline(BITMAP* dest, int32_t x, int32_t y, int32_t width, int32_t height, int32_t visibleLeft,
                             int32_t visibleRight, int32_t visibleTop, int32_t visibleBottom, int32_t row) {
    row &= 1;
    Window v{visibleLeft, visibleRight, visibleTop, visibleBottom};
    if (!ringVisible(width, height, v)) return;
    int32_t counter = (marchingAntsPhase >> 16) & 7;
    counter = drawRing(dest, x, y, width, height, v, row, counter);
    if (width >= 2 && height >= 2) {
        // The inner ring sits one pixel in, so its window shifts by one, and it starts four
        // colours on from where the outer ring ended.
        Window inner{v.left - 1, v.right - 1, v.top - 1, v.bottom - 1};
        drawRing(dest, x + 1, y + 1, width - 2, height - 2, inner, row, (counter + 4) & 7);
    }
}

void marchingAntsDot(int32_t* counter, BITMAP* dest, int32_t x, int32_t y, int32_t row) {
    putpixel(dest, x, y, marchingAntsColourRows[row & 1][*counter & 7]);
    *counter = (*counter + 1) & 7;
}

int32_t marchingAntsStep(int32_t counter) { return (counter + 1) & 7; }
int32_t marchingAntsStepBy(int32_t counter, int32_t n) { return (counter + n) & 7; }
int32_t marchingAntsAddPhase(int32_t phase, int32_t n) {
    return static_cast<int32_t>((static_cast<uint32_t>(phase) + static_cast<uint32_t>(n)) & PHASE_MASK);
}
