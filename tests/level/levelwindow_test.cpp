#include "level/levelwindow.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(viewState.maxScrollY, 40 * 32 - 416);

    int32_t x, y;
    viewScrollLimit(&x, &y, 300, 2000, 640, 416);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 2000 - 416);
}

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
    EXPECT_EQ(viewIsInScrollRange(0, 65), 1);
    EXPECT_EQ(viewIsInScrollRange(-1, 0), 0);
    EXPECT_EQ(viewIsInScrollRange(viewState.maxScrollX + 1, 0), 0);
    viewSetScroll(64, 64);
    viewClearChanged();
    viewScrollBy(0, 0);
    EXPECT_EQ(viewHasChanged(), 0);
}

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
