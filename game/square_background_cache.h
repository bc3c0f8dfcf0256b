// Each square's board and shadow as last drawn, kept so a redraw copies it
// while the pictures casting its shadow stay the same.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "level/squaregrid.h"

// Draws the square's board, and its shadows when they are on, at its place in
// target, from the kept picture when it still holds.
void squareBackgroundCacheDraw(BITMAP* target, int32_t column, int32_t row, const SquareGrid* grid);
// The same for the squares of a row from column c0 up to c1, copied in one.
void squareBackgroundCacheDrawRun(BITMAP* target, int32_t c0, int32_t c1, int32_t row, const SquareGrid* grid);
// Frees the kept pictures; the next drawing starts afresh.
void squareBackgroundCacheShutdown();
