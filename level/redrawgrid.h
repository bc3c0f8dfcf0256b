// The redraw grid: one countdown per visible square position, telling how
// many more frames that cell of the level bitmap must be copied to the
// screen (once into each video page).
#pragma once
#include <allegro.h>

#include <cstdint>

#include "xo/xoerror.h"
#include "xo/xogeom.h"

constexpr int32_t REDRAW_GRID_COLUMNS = 21;
constexpr int32_t REDRAW_GRID_ROWS = 14;

// Rows of 21 countdowns; null before redrawGridInit.
extern int32_t** redrawGridCells;
extern int32_t redrawGridColumns;
extern int32_t redrawGridRows;
extern int32_t redrawGridPageCount;
// Frames for which the whole view is still copied.
extern int32_t redrawGridForced;

// The origin is the level window's first visible square (viewState).
xoError redrawGridInit();
void redrawGridShutdown();

void redrawGridMarkCells(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow);
void redrawGridMarkSquare(int32_t column, int32_t row);
// Screen rectangles: every cell overlapped, or the cells under the corners.
void redrawGridMarkRect(const xoRect* rect);
void redrawGridMarkRectCorners(const xoRect* rect);

// Copies the marked cells (or the whole view) of the level bitmap to the
// draw target and accumulates what it copied into *changed.
void redrawGridFlush(BITMAP* levelBitmap, int32_t visibleColumns, int32_t visibleRows, int32_t viewWidth,
                     int32_t viewHeight, xoRect* changed, int32_t force);
