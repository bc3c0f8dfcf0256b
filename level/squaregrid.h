// The square grid: a row table of rows of squares in one block.
#pragma once
#include <cstdint>

#include "level/direction.h"
#include "level/square.h"
#include "xo/xoerror.h"
#include "xo/xogeom.h"

struct SquareGrid {
    uint32_t width;   // squares
    uint32_t height;  // squares
    Square** rows;    // height pointers, each to width squares
};

// The squares are not cleared; 0x8000029a for a null out pointer or size 0.
xoError gridAlloc(Square*** rows, uint32_t width, uint32_t height);
void gridFree(Square*** rows);
void gridClearRect(Square** rows, int32_t column, int32_t row, int32_t width, int32_t height);
void gridCopyRect(Square** destination, Square** source, int32_t sourceColumn, int32_t sourceRow,
                  int32_t destinationColumn, int32_t destinationRow, int32_t width, int32_t height);

// The neighbour must exist: callers check the edges.
Square* gridNeighbour(Square** rows, Direction direction, int32_t column, int32_t row);
int32_t gridNeighbourAccepts(Square** rows, Direction direction, int32_t column, int32_t row);

// The four squares that meet at a corner point of a square: the square, its
// neighbour beside it towards the corner, the one above or below, and the
// diagonal one. All four must lie in the grid.
struct CornerSquares {
    Square *own, *side, *upDown, *diagonal;
};
CornerSquares gridCornerSquares(Square** rows, int32_t column, int32_t row, int32_t dx, int32_t dy);

// Corners (bits 1, 2, 4, 8) at which two diagonal connections cross.
int32_t gridCornerCrossings(Square** rows, int32_t column, int32_t row, int32_t width, int32_t height);
// Marks the squares under the four corner pixels of a level-pixel rectangle.
void gridMarkRectCornersDirty(Square** rows, int32_t width, int32_t height, const xoRect* rect);
