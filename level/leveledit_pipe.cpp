// Finding the way on for a pipe drawn with the keyboard.
#include "level/leveledit.h"

int32_t squareCanTakePipe(const SquareGrid* grid, Direction d, Direction entry, const Square* square, int32_t column,
                          int32_t row) {
    const DirectionMask bit = 1u << d;
    const int32_t lastColumn = static_cast<int32_t>(grid->width) - 1;
    const int32_t lastRow = static_cast<int32_t>(grid->height) - 1;
    // A direction that would leave the level from an edge square is refused before any pipe is
    // looked up.
    if (column == 0) {
        if (bit & (DIRMASK_UP_LEFT | DIRMASK_DOWN_LEFT | DIRMASK_LEFT)) return 0;
    } else if (column == lastColumn) {
        if (bit & (DIRMASK_UP_RIGHT | DIRMASK_DOWN_RIGHT | DIRMASK_RIGHT)) return 0;
    }
    if (row == 0) {
        if (bit & (DIRMASK_UP_LEFT | DIRMASK_UP_RIGHT | DIRMASK_UP)) return 0;
    } else if (row == lastRow) {
        if (bit & (DIRMASK_DOWN_LEFT | DIRMASK_DOWN_RIGHT | DIRMASK_DOWN)) return 0;
    }
    // The pipe looked up joins d with the entry side; if there is none, or the square's layers
    // refuse it, the answer is 0.
    TileKind pipe = tileFindPipeByExits(bit | (1u << entry));
    if (pipe == TILE_KIND_NONE) return 0;
    return squareCanTakeKind(square, pipe);
}

Direction levelFindPipeDirection(const SquareGrid* grid, Direction start, Direction entry, const Square* square,
                                 int32_t column, int32_t row) {
    for (int32_t i = 0; i < DIRECTION_COUNT; ++i) {
        // Directions are tried in turn from start, wrapping: start 6 tries 6, 7, 0, 1 and on to 5,
        // skipping the entry side.
        Direction d = (start + i) % DIRECTION_COUNT;
        if (d == entry) continue;
        if (squareCanTakePipe(grid, d, entry, square, column, row)) return d;
    }
    return DIR_NONE;
}
