// The redraw grid's marks and copies.
#include "level/redrawgrid.h"

#include <gtest/gtest.h>

#include "level/levelwindow.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

// The level bitmap is 40 by 30 squares of 32 pixels, each filled with 1 + (r * 40 + c) % 250, so
// no square is colour 0 and neighbours differ; the square at row 1, column 2 is colour 43. The
// cleared target is all 0, so a target pixel that matches the level was copied.
class RedrawGridTest : public ::testing::Test {
protected:
    BITMAP* level = nullptr;
    BITMAP* target = nullptr;
    BITMAP* savedTarget = nullptr;

    void SetUp() override {
        pkTestStartAllegro();
        settingsRestoreDefaults();
        // The level bitmap: every 32x32 square a colour of its own.
        level = create_bitmap_ex(8, 40 * 32, 30 * 32);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 40; ++c)
                rectfill(level, c * 32, r * 32, c * 32 + 31, r * 32 + 31, 1 + (r * 40 + c) % 250);
        target = create_bitmap_ex(8, 640, 480);
        clear_bitmap(target);
        // The draw target is swapped for this fixture's bitmap and restored in TearDown. Dirty
        // rectangles start at -1; the forced-flush test sets 0 for its case without them.
        savedTarget = displayDrawTarget;
        displayDrawTarget = target;
        displayDirtyRectangles = -1;
        viewSetScroll(0, 0);
    }
    void TearDown() override {
        redrawGridShutdown();
        displayDrawTarget = savedTarget;
        destroy_bitmap(target);
        destroy_bitmap(level);
        viewSetScroll(0, 0);
    }

    // renderingtype is set first because redrawGridInit derives the page count from it. Init marks
    // every cell, so the cells are then cleared to start from an empty grid.
    void startWithPages(int32_t renderingMode) {
        renderingtype = renderingMode;
        ASSERT_EQ(redrawGridInit(), XO_OK);
        clearAll();
    }
    void clearAll() {
        for (int i = 0; i < redrawGridRows; ++i)
            for (int j = 0; j < redrawGridColumns; ++j) redrawGridCells[i][j] = 0;
    }
    int marked() {
        int n = 0;
        for (int i = 0; i < redrawGridRows; ++i)
            for (int j = 0; j < redrawGridColumns; ++j) n += redrawGridCells[i][j] != 0;
        return n;
    }
    // Clearing the target first lets copied() see only this flush's copies. The view passed is 21
    // by 14 cells and 640 by 416 pixels.
    xoRect flush(int32_t force = 0) {
        xoRect changed;
        clear_bitmap(target);
        redrawGridFlush(level, 21, 14, 640, 416, &changed, force);
        return changed;
    }
    // True when the screen pixel shows the level pixel under it.
    bool copied(int x, int y) {
        // The scroll is added because screen (x, y) shows level (x + sx, y + sy).
        int sx, sy;
        viewGetScroll(&sx, &sy);
        return getpixel(target, x, y) == getpixel(level, x + sx, y + sy);
    }
};

}  // namespace

// Modes 1 to 4 give 1, 1, 2 and 3 pages. The grid is always 21 by 14, every cell starts at the
// page count, and shutdown leaves redrawGridCells null.
TEST_F(RedrawGridTest, InitMarksEveryCellWithThePageCount) {
    const int32_t pages[][2] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}};
    for (const auto& p : pages) {
        renderingtype = p[0];
        ASSERT_EQ(redrawGridInit(), XO_OK);
        EXPECT_EQ(redrawGridPageCount, p[1]);
        EXPECT_EQ(redrawGridColumns, 21);
        EXPECT_EQ(redrawGridRows, 14);
        for (int i = 0; i < 14; ++i)
            for (int j = 0; j < 21; ++j) ASSERT_EQ(redrawGridCells[i][j], p[1]);
        redrawGridShutdown();
        EXPECT_EQ(redrawGridCells, nullptr);
    }
}

TEST_F(RedrawGridTest, AMarkedCellIsCopiedOncePerPage) {
    for (int32_t mode : {2, 3, 4}) {
        startWithPages(mode);
        int32_t pages = redrawGridPageCount;
        redrawGridMarkSquare(5, 3);
        redrawGridMarkSquare(5, 3);  // twice in a frame: still the page count
        EXPECT_EQ(redrawGridCells[3][5], pages);
        // Each flush copies the square and counts its cell down by one. The changed rectangle is
        // exactly the square, (160, 96) = (5 * 32, 3 * 32), 32 by 32, and the pixel just left of
        // it stays 0.
        for (int f = 0; f < pages; ++f) {
            xoRect changed = flush();
            EXPECT_TRUE(copied(5 * 32, 3 * 32)) << "mode " << mode << " flush " << f;
            EXPECT_TRUE(copied(5 * 32 + 31, 3 * 32 + 31));
            EXPECT_EQ(getpixel(target, 4 * 32 + 31, 3 * 32), 0);
            EXPECT_EQ(changed.x, 160);
            EXPECT_EQ(changed.y, 96);
            EXPECT_EQ(changed.w, 32);
            EXPECT_EQ(changed.h, 32);
        }
        // After as many flushes as there are pages the cell is 0, so this flush copies nothing and
        // reports width 0.
        xoRect changed = flush();
        EXPECT_EQ(getpixel(target, 5 * 32, 3 * 32), 0) << "mode " << mode;
        EXPECT_EQ(changed.w, 0);
        redrawGridShutdown();
    }
}

TEST_F(RedrawGridTest, RunsAreCopiedAsOneRectangleEach) {
    // Mode 2 gives one page, so a single flush empties the grid.
    startWithPages(2);
    redrawGridMarkCells(2, 1, 4, 1);
    redrawGridMarkCells(7, 1, 7, 1);
    redrawGridMarkCells(0, 5, 0, 5);
    xoRect changed = flush();
    for (int j : {2, 3, 4, 7}) EXPECT_TRUE(copied(j * 32 + 16, 48)) << j;
    // Cell 5 lies inside the reported rectangle but was not copied, so each run is copied on its
    // own rather than as their bounding box.
    EXPECT_EQ(getpixel(target, 5 * 32 + 16, 48), 0);
    EXPECT_TRUE(copied(16, 5 * 32 + 16));
    // The changed rectangle covers every run.
    EXPECT_EQ(changed.x, 0);
    EXPECT_EQ(changed.y, 32);
    // Columns 0 to 7 give a width of 8 * 32 = 256, and rows 1 to 5 give a height of 5 * 32 = 160
    // starting at y 32.
    EXPECT_EQ(changed.w, 8 * 32);
    EXPECT_EQ(changed.h, 5 * 32);
    EXPECT_EQ(marked(), 0);
}

TEST_F(RedrawGridTest, OnASquareBoundaryTwentyColumnsAndThirteenRowsAreScanned) {
    startWithPages(2);
    redrawGridMarkCells(0, 0, 20, 13);
    // At scroll (0, 0) the view covers exactly 640 / 32 = 20 columns and 416 / 32 = 13 rows, so
    // the last column and the last row stay marked.
    flush();
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 21; ++j) {
            bool scanned = i < 13 && j < 20;
            EXPECT_EQ(redrawGridCells[i][j], scanned ? 0 : 1) << i << "," << j;
        }
    // Scrolled within a square: all 21 x 14, the last row only sy high.
    viewSetScroll(5, 7);
    redrawGridMarkCells(0, 0, 20, 13);
    flush();
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 21; ++j) EXPECT_EQ(redrawGridCells[i][j], 0) << i << "," << j;
    EXPECT_TRUE(copied(0, 0));
    EXPECT_TRUE(copied(639, 415));
    EXPECT_EQ(getpixel(target, 320, 416), 0);  // below the view: the panel's
    // Fewer visible columns or rows limit the scan.
    clearAll();
    redrawGridMarkCells(0, 0, 20, 13);
    xoRect changed;
    // The scroll is still (5, 7) here. With 3 columns and 2 rows passed, only cells with i < 2 and
    // j < 3 are scanned.
    redrawGridFlush(level, 3, 2, 640, 416, &changed, 0);
    EXPECT_EQ(redrawGridCells[1][2], 0);
    EXPECT_EQ(redrawGridCells[0][3], 1);
    EXPECT_EQ(redrawGridCells[2][0], 1);
}

TEST_F(RedrawGridTest, ForcedFlushCopiesTheWholeViewOncePerPage) {
    startWithPages(3);  // two pages
    viewSetScroll(40, 70);
    // A forced flush copies the whole 640 by 416 view. The next flush copies it again for the
    // second page, and the third copies nothing.
    xoRect changed = flush(-1);
    EXPECT_TRUE(copied(0, 0));
    EXPECT_TRUE(copied(639, 415));
    EXPECT_EQ(changed.x, 0);
    EXPECT_EQ(changed.w, 640);
    EXPECT_EQ(changed.h, 416);
    changed = flush();
    EXPECT_TRUE(copied(320, 200));
    EXPECT_EQ(changed.w, 640);
    changed = flush();
    EXPECT_EQ(getpixel(target, 320, 200), 0);
    EXPECT_EQ(changed.w, 0);
    // Without dirty rectangles every flush copies the whole view.
    displayDirtyRectangles = 0;
    flush();
    EXPECT_TRUE(copied(320, 200));
    EXPECT_EQ(redrawGridForced, 0);
}

TEST_F(RedrawGridTest, MarkingScreenRectanglesAndSquares) {
    startWithPages(2);
    viewSetScroll(64 + 10, 32 + 20);  // first visible square (2, 1), 10, 20 into it
    redrawGridMarkSquare(2, 1);
    // Level square (2, 1) is the first visible square, so it maps to cell [0][0].
    EXPECT_EQ(redrawGridCells[0][0], 1);
    redrawGridMarkSquare(1, 1);  // left of the view
    // Column 23 = 2 + 21 lies past the 21 columns and row 15 = 1 + 14 past the 14 rows. These and
    // the square left of the view mark nothing.
    redrawGridMarkSquare(23, 1);
    redrawGridMarkSquare(2, 15);
    EXPECT_EQ(marked(), 1);
    clearAll();
    // Screen x 20 is 30 into the view's squares: cell 0; x 30 is cell 1.
    xoRect r = {20, 0, 11, 12};
    redrawGridMarkRect(&r);
    EXPECT_EQ(redrawGridCells[0][0], 1);
    EXPECT_EQ(redrawGridCells[0][1], 1);
    EXPECT_EQ(redrawGridCells[1][0], 0);  // y 0-11 lies 20-31 into row 0
    EXPECT_EQ(marked(), 2);
    clearAll();
    xoRect big = {0, 0, 100, 100};
    redrawGridMarkRectCorners(&big);
    // Corners (0,0), (99,0), (0,99), (99,99) + (10,20): cells (0,0), (3,0), (0,3), (3,3).
    EXPECT_EQ(marked(), 4);
    EXPECT_EQ(redrawGridCells[3][3], 1);
    clearAll();
    redrawGridMarkRect(&big);
    // The whole 100 by 100 rectangle, moved by (10, 20), spans cells 0 to 3 on both axes: 4 * 4 =
    // 16.
    EXPECT_EQ(marked(), 16);
    clearAll();
    xoRect outside = {-200, -200, 50, 50};
    redrawGridMarkRect(&outside);
    redrawGridMarkRectCorners(&outside);
    // A rectangle wholly above and left of the view marks no cell with either call.
    EXPECT_EQ(marked(), 0);
}
