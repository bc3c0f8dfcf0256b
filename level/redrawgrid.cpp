// The redraw grid: the countdowns of the squares still to draw.
#include "level/redrawgrid.h"

#include "level/levelwindow.h"
#include "shell/display.h"
#include "xo/xoutil.h"

// Indexed [row][column]; each cell counts the frames for which that cell must still be copied to
// the screen. The pointer is null until redrawGridInit succeeds and again after
// redrawGridShutdown, and every function here checks for that.
int32_t** redrawGridCells = nullptr;
int32_t redrawGridColumns = REDRAW_GRID_COLUMNS;
int32_t redrawGridRows = REDRAW_GRID_ROWS;
// A marked cell is set to this count, so it is copied once into each video page before it reaches
// zero. Example: with 2 pages a marked cell reads 2, is copied on the next two flushes, then stays
// at 0.
int32_t redrawGridPageCount = 1;
int32_t redrawGridForced = 0;

// Frees any earlier block first, so a second call replaces the grid instead of keeping the old
// one. The page count is read from the display here, so the display must be set up before this is
// called.
xoError redrawGridInit() {
    redrawGridShutdown();
    redrawGridColumns = REDRAW_GRID_COLUMNS;
    redrawGridRows = REDRAW_GRID_ROWS;
    redrawGridPageCount = displayGetPageCount();
    redrawGridForced = 0;
    xoError r = xoAlloc2D(&redrawGridCells, redrawGridColumns, redrawGridRows);
    // On failure the pointer stays null: the mark functions then do nothing and redrawGridFlush
    // copies the whole view every frame.
    if (r < 0) {
        redrawGridCells = nullptr;
        return r;
    }
    // Every cell starts at the page count, so the first flushes after init copy the whole grid
    // into every page.
    for (int32_t i = 0; i < redrawGridRows; ++i)
        for (int32_t j = 0; j < redrawGridColumns; ++j) redrawGridCells[i][j] = redrawGridPageCount;
    return XO_OK;
}

void redrawGridShutdown() {
    if (redrawGridCells) xoFree(redrawGridCells);
    // Resetting to null lets shutdown run twice, and lets init call it unconditionally.
    redrawGridCells = nullptr;
}

// The arguments are grid cells counted from the view's first visible square, inclusive at both
// ends. They are clipped to the grid, and a range lying wholly outside leaves an empty loop.
// Example: (-3, 2, 30, 2) marks columns 0 to 20 of row 2.
void redrawGridMarkCells(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow) {
    if (!redrawGridCells) return;
    if (firstColumn < 0) firstColumn = 0;
    if (firstRow < 0) firstRow = 0;
    if (lastColumn > redrawGridColumns - 1) lastColumn = redrawGridColumns - 1;
    if (lastRow > redrawGridRows - 1) lastRow = redrawGridRows - 1;
    for (int32_t i = firstRow; i <= lastRow; ++i)
        for (int32_t j = firstColumn; j <= lastColumn; ++j) redrawGridCells[i][j] = redrawGridPageCount;
}

void redrawGridMarkSquare(int32_t column, int32_t row) {
    // Turns a level square into a grid cell by subtracting the first visible square; squares off
    // the grid are ignored. Example: firstColumn 10 and column 12 give cell 2.
    int32_t j = column - viewState.firstColumn, i = row - viewState.firstRow;
    if (i < 0 || j < 0 || i >= redrawGridRows || j >= redrawGridColumns) return;
    redrawGridMarkCells(j, i, j, i);
}

// The cell of a screen pixel (truncating toward zero, as the squares do).
static void cellOf(int32_t x, int32_t y, int32_t* column, int32_t* row) {
    int32_t sx, sy;
    viewGetScrollInSquare(&sx, &sy);
    *column = (x + sx) / 32;
    *row = (y + sy) / 32;
}

void redrawGridMarkRect(const xoRect* rect) {
    // An empty or negative-sized rectangle marks nothing.
    if (rect->w <= 0 || rect->h <= 0) return;
    int32_t c0, r0, c1, r1;
    cellOf(rect->x, rect->y, &c0, &r0);
    // The last pixel is at w - 1 and h - 1, so a rectangle that ends exactly on a square edge does
    // not spill into the next cell. Example: x 0, w 64, sx 0 gives cells 0 and 1, since 63 / 32 is
    // 1.
    cellOf(rect->x + rect->w - 1, rect->y + rect->h - 1, &c1, &r1);
    redrawGridMarkCells(c0, r0, c1, r1);
}

void redrawGridMarkRectCorners(const xoRect* rect) {
    if (rect->w <= 0 || rect->h <= 0) return;
    // Marks only the cells under the four corner pixels, not those between them, and skips corners
    // off the grid. A rectangle inside one cell gives the same cell four times; marking it again
    // writes the same value.
    const int32_t xs[2] = {rect->x, rect->x + rect->w - 1};
    const int32_t ys[2] = {rect->y, rect->y + rect->h - 1};
    for (int32_t y : ys)
        for (int32_t x : xs) {
            int32_t c, r;
            cellOf(x, y, &c, &r);
            if (c >= 0 && r >= 0 && c < redrawGridColumns && r < redrawGridRows) redrawGridMarkCells(c, r, c, r);
        }
}

// Copies a screen rectangle from the level position under it.
static void copyRun(BITMAP* levelBitmap, int32_t x, int32_t y, int32_t w, int32_t h, xoRect* changed) {
    int32_t scrollX, scrollY;
    viewGetScroll(&scrollX, &scrollY);
    // When the level bitmap is itself the draw target, nothing is copied, but the rectangle is
    // still added to *changed.
    if (levelBitmap != displayDrawTarget) blit(levelBitmap, displayDrawTarget, x + scrollX, y + scrollY, x, y, w, h);
    xoRectAccumulate(changed, x, y, w, h);
}

void redrawGridFlush(BITMAP* levelBitmap, int32_t visibleColumns, int32_t visibleRows, int32_t viewWidth,
                     int32_t viewHeight, xoRect* changed, int32_t force) {
    // *changed is emptied first, so it holds only what this flush copies.
    xoRectSet(changed, 0, 0, 0, 0);
    // A forced flush sets the countdown to the page count, so the whole view reaches every page.
    // Example: with 2 pages, forced becomes 2; this flush lowers it to 1, and the next one copies
    // everything again and lowers it to 0.
    if (force) redrawGridForced = redrawGridPageCount;
    if (!displayDirtyRectangles || redrawGridForced != 0 || !redrawGridCells) {
        copyRun(levelBitmap, 0, 0, viewWidth, viewHeight, changed);
        if (redrawGridForced > 0) --redrawGridForced;
        return;
    }
    int32_t sx, sy;
    viewGetScrollInSquare(&sx, &sy);
    // With no scroll inside the square, the view lines up with the squares and the grid's last
    // column or row lies off screen, so it is skipped. The counts are then limited to the visible
    // ones.
    int32_t columns = redrawGridColumns - (sx == 0 ? 1 : 0);
    int32_t rows = redrawGridRows - (sy == 0 ? 1 : 0);
    if (columns > visibleColumns) columns = visibleColumns;
    if (rows > visibleRows) rows = visibleRows;
    for (int32_t i = 0; i < rows; ++i) {
        // Row 0 starts sy pixels above the screen, so each row's top is i * 32 - sy.
        int32_t y = i * 32 - sy;
        // The last grid row shows only sy pixels. Example: sy 12 gives row 13 a top of 13 * 32 -
        // 12 = 404 and a height of 12.
        int32_t h = i == redrawGridRows - 1 ? sy : 32;
        int32_t runX = 0, runW = 0;
        for (int32_t j = 0; j < columns; ++j) {
            int32_t* cell = &redrawGridCells[i][j];
            // Each marked cell counts down once per flush. Neighbouring marked cells in a row join
            // one run, so each run takes a single copy.
            if (*cell != 0) {
                --*cell;
                if (runW == 0) runX = j * 32 - sx;
                runW += 32;
            } else if (runW) {
                copyRun(levelBitmap, runX, y, runW, h, changed);
                runW = 0;
            }
        }
        // A run that reaches the last counted column is copied after the loop.
        if (runW) copyRun(levelBitmap, runX, y, runW, h, changed);
    }
}
