// The level window's limits, scrolling and conversions.
#include "level/levelwindow.h"

#include <gtest/gtest.h>

#include "xo/xogfx.h"

// Squares are 32 pixels, so a 20 by 13 level exactly fills the 640 by 416 window and both limits
// are 0; a scroll by (5, 5) is clamped back to 0 yet still marks the view changed.
TEST(LevelWindow, LimitsNeverNegative) {
    viewInit(20, 13, 640, 416, 0, 0);
    EXPECT_EQ(viewState.maxScrollX, 0);
    EXPECT_EQ(viewState.maxScrollY, 0);
    viewClearChanged();
    viewScrollBy(5, 5);
    EXPECT_EQ(viewState.scrollX, 0);
    EXPECT_EQ(viewState.scrollY, 0);
    EXPECT_EQ(viewHasChanged(), -1) << "a non-zero delta moves even when clamped";

    viewInit(10, 40, 640, 416, 0, 0);
    EXPECT_EQ(viewState.maxScrollX, 0);
    // A 40-row level is 1280 pixels tall, so the limit is 1280 - 416 = 864.
    EXPECT_EQ(viewState.maxScrollY, 40 * 32 - 416);

    int32_t x, y;
    // viewScrollLimit works in pixels, and a level narrower than the window gets limit 0 rather
    // than a negative one.
    viewScrollLimit(&x, &y, 300, 2000, 640, 416);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 2000 - 416);
}

// For 40 by 30 squares the limits are 1280 - 640 = 640 and 960 - 416 = 544. viewScrollTo stores
// its position unclamped, while viewScrollBy clamps: from x 5000 a step of 10 lands on 640, and
// (-100000, -5) from (640, 70) lands on (0, 65).
TEST(LevelWindow, ScrollToAndBy) {
    viewInit(40, 30, 640, 416, 0, 0);
    viewClearChanged();
    viewScrollTo(0, 0);
    EXPECT_EQ(viewHasChanged(), 0) << "same position: not moved";
    viewScrollTo(5000, 70);
    EXPECT_EQ(viewState.scrollX, 5000) << "unclamped";
    EXPECT_EQ(viewState.firstColumn, 5000 / 32);
    EXPECT_EQ(viewState.firstRow, 2);
    EXPECT_EQ(viewHasChanged(), -1);
    viewScrollBy(10, 0);
    EXPECT_EQ(viewState.scrollX, viewState.maxScrollX);
    viewScrollBy(-100000, -5);
    EXPECT_EQ(viewState.scrollX, 0);
    EXPECT_EQ(viewState.scrollY, 65);
    // The range check includes both ends.
    EXPECT_EQ(viewIsInScrollRange(0, 65), 1);
    EXPECT_EQ(viewIsInScrollRange(-1, 0), 0);
    EXPECT_EQ(viewIsInScrollRange(viewState.maxScrollX + 1, 0), 0);
    viewSetScroll(64, 64);
    viewClearChanged();
    viewScrollBy(0, 0);
    EXPECT_EQ(viewHasChanged(), 0);
}

// With the scroll at x 40, screen x 0 is level x 40, square 1. Snapping screen x 30 takes level x
// 70 down to 64 and back to screen 24; screen x 20 gives 60, then 32, then -8; the scroll's offset
// in its square is 40 % 32 = 8.
TEST(LevelWindow, Conversions) {
    viewInit(40, 30, 640, 416, 40, 0);
    int32_t a, b;
    viewScreenToSquare(&a, &b, 0, 0);
    EXPECT_EQ(a, 1);
    viewSnapToSquare(&a, &b, 30, 0);
    EXPECT_EQ(a, 24);
    viewSnapToSquare(&a, &b, 20, 0);
    EXPECT_EQ(a, -8);
    viewGetScrollInSquare(&a, &b);
    EXPECT_EQ(a, 8);
    viewLevelToScreen(&a, &b, 100, 100);
    EXPECT_EQ(a, 60);
    EXPECT_EQ(b, 100);
    viewScreenToLevel(&a, &b, 60, 100);
    EXPECT_EQ(a, 100);
    viewSetScroll(0, 0);
    viewScreenToSquare(&a, &b, -31, -1);
    EXPECT_EQ(a, 0) << "truncates toward zero";
    EXPECT_EQ(b, 0);
}

// From scroll (20, 20): at the left edge only a leftward delta counts, so +8 leaves 20, -8 gives
// 12 and -80 clamps to 0; at (5, 0) only the top edge applies, so y goes from 20 to 12.
TEST(LevelWindow, EdgeScroll) {
    viewInit(40, 30, 640, 416, 20, 20);
    viewEdgeScroll(0, 100, 8, 0);
    EXPECT_EQ(viewState.scrollX, 20) << "a right delta at the left edge does not count";
    viewEdgeScroll(0, 100, -8, 0);
    EXPECT_EQ(viewState.scrollX, 12);
    viewEdgeScroll(0, 100, -80, 0);
    EXPECT_EQ(viewState.scrollX, 0);
    viewEdgeScroll(5, 0, -8, -8);
    EXPECT_EQ(viewState.scrollX, 0);
    EXPECT_EQ(viewState.scrollY, 12);
}

// Each edge of a 640 by 480 screen scrolls only toward itself, only with the
// pointer on it, and stops at the level's end; in a magnified window the
// pointer is read divided down, so the logical screen's edge counts.
TEST(LevelWindow, EdgeScrollAtAllFourEdges) {
    // The edges are the 640 by 480 screen's, not the 416-pixel window's, hence y 479 for the
    // bottom; the old size is put back at the end.
    const int32_t savedW = xoGetScreenWidth(), savedH = xoGetScreenHeight();
    xoSetScreenSize(640, 480);
    const struct {
        const char* edge;
        int32_t px, py, dx, dy;
        int32_t x, y;  // from 100, 100
    } cases[] = {
        {"left", 0, 200, -8, 0, 92, 100},
        {"left, wrong way", 0, 200, 8, 0, 100, 100},
        {"right", 639, 200, 8, 0, 108, 100},
        {"right, wrong way", 639, 200, -8, 0, 100, 100},
        {"top", 300, 0, 0, -8, 100, 92},
        {"top, wrong way", 300, 0, 0, 8, 100, 100},
        {"bottom", 300, 479, 0, 8, 100, 108},
        {"bottom, wrong way", 300, 479, 0, -8, 100, 100},
        {"near the right", 638, 200, 8, 0, 100, 100},
        {"near the bottom", 300, 478, 0, 8, 100, 100},
        {"past the right end", 639, 200, 5000, 0, 40 * 32 - 640, 100},
        {"past the bottom end", 300, 479, 0, 5000, 100, 30 * 32 - 416},
        {"bottom-right corner", 639, 479, 8, 8, 108, 108},
        {"top-left corner", 0, 0, -8, -8, 92, 92},
        {"right edge, moving down", 639, 200, 8, 8, 108, 100},
    };
    // Each case restarts at (100, 100) with the flag cleared, so the flag is -1 exactly when the
    // position moved; the far cases clamp at 640 and 544.
    for (const auto& c : cases) {
        viewInit(40, 30, 640, 416, 100, 100);
        viewClearChanged();
        viewEdgeScroll(c.px, c.py, c.dx, c.dy);
        EXPECT_EQ(viewState.scrollX, c.x) << c.edge;
        EXPECT_EQ(viewState.scrollY, c.y) << c.edge;
        EXPECT_EQ(viewState.firstColumn, c.x / 32) << c.edge;
        EXPECT_EQ(viewHasChanged(), c.x != 100 || c.y != 100 ? -1 : 0) << c.edge;
    }
    xoSetScreenSize(savedW, savedH);
}
