// The square grid: its block, clearing and copying rectangles, neighbours and corners.
#include "level/squaregrid.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "xo/xoutil.h"

xoError gridAlloc(Square*** rows, uint32_t width, uint32_t height) {
    if (!rows || width == 0 || height == 0) return XO_ERR_SANITY;
    if (width > INT32_MAX || height > INT32_MAX) return XO_ERR_OVERFLOW;
    // The block of xoAlloc2D, zeroed by calloc so that play state (sprite
    // lists, behaviours) starts cleared without a pass of its own over
    // memory fresh from the system.
    const size_t pointers = static_cast<size_t>(height) * sizeof(Square*);
    const size_t cells = static_cast<size_t>(width) * height;
    // Ensures that the pointer table plus all the squares fit in a size_t.
    if (cells > (SIZE_MAX - pointers) / sizeof(Square)) return XO_ERR_OVERFLOW;
    // One block holds height row pointers followed by width * height squares, so gridFree releases
    // the whole grid through the row table.
    char* block = static_cast<char*>(std::calloc(1, pointers + cells * sizeof(Square)));
    if (!block) return XO_ERR_NOMEM;
    Square** rowTable = reinterpret_cast<Square**>(block);
    Square* first = reinterpret_cast<Square*>(block + pointers);
    // Row r starts r * width squares after the first. Example: with width 40, row 2 starts at
    // first + 80.
    for (uint32_t r = 0; r < height; ++r) rowTable[r] = first + static_cast<size_t>(r) * width;
    *rows = rowTable;
    return XO_OK;
}

void gridFree(Square*** rows) {
    if (!rows) return;
    xoFree(*rows);
    *rows = nullptr;
}

// Nothing is bounds-checked here: the rectangle must lie inside the grid.
void gridClearRect(Square** rows, int32_t column, int32_t row, int32_t width, int32_t height) {
    for (int32_t r = row; r < row + height; ++r)
        for (int32_t c = column; c < column + width; ++c) squareClear(&rows[r][c]);
}

void gridCopyRect(Square** destination, Square** source, int32_t sourceColumn, int32_t sourceRow,
                  int32_t destinationColumn, int32_t destinationRow, int32_t width, int32_t height) {
    // Each destination square is marked for redraw by squareCopy.
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c)
            squareCopy(&destination[destinationRow + r][destinationColumn + c],
                       &source[sourceRow + r][sourceColumn + c]);
}

Square* gridNeighbour(Square** rows, Direction direction, int32_t column, int32_t row) {
    int32_t dx, dy;
    directionToDelta(direction, &dx, &dy);
    // No edge check: the neighbour must lie inside the grid.
    return &rows[row + dy][column + dx];
}

int32_t gridNeighbourAccepts(Square** rows, Direction direction, int32_t column, int32_t row) {
    const Square* n = gridNeighbour(rows, direction, column, row);
    // The neighbour accepts when it has an exit pointing back. Example: for DIR_RIGHT the
    // neighbour needs a left exit.
    return squareHasExitInMask(n, 1u << directionOpposite(direction));
}

namespace {

struct CornerRule {
    int32_t bit;
    Direction own;       // S's exit into the corner
    int32_t dx, dy;      // towards the corner
    Direction sideExit;  // the side neighbour's exit (column + dx)
    Direction upDown;    // the upper or lower neighbour's exit (row + dy)
    Direction diagonal;  // the diagonal neighbour's exit
};

// One rule per corner, giving the flag bit and the four diagonal exits that meet at that corner
// point.
const CornerRule CORNERS[4] = {
    {1, DIR_UP_LEFT, -1, -1, DIR_UP_RIGHT, DIR_DOWN_LEFT, DIR_DOWN_RIGHT},
    {2, DIR_UP_RIGHT, 1, -1, DIR_UP_LEFT, DIR_DOWN_RIGHT, DIR_DOWN_LEFT},
    {4, DIR_DOWN_LEFT, -1, 1, DIR_DOWN_RIGHT, DIR_UP_LEFT, DIR_UP_RIGHT},
    {8, DIR_DOWN_RIGHT, 1, 1, DIR_DOWN_LEFT, DIR_UP_RIGHT, DIR_UP_LEFT},
};

bool has(const Square* s, Direction d) { return squareHasExitInMask(s, 1u << d) != 0; }
bool deadEnd(const Square* s) { return squareHasKind(s, TILE_DEAD_END) != 0; }

}  // namespace

CornerSquares gridCornerSquares(Square** rows, int32_t column, int32_t row, int32_t dx, int32_t dy) {
    // The order is own, side, upDown, diagonal, matching CornerSquares.
    return {&rows[row][column], &rows[row][column + dx], &rows[row + dy][column], &rows[row + dy][column + dx]};
}

// A corner is set when this square exits diagonally into it, the side and upper or lower
// neighbours both exit towards it, and the diagonal neighbour exits back, so two diagonals cross.
// Example for top-left: this square needs up-left, the left neighbour up-right, the upper one
// down-left and the up-left one down-right. Corners at the grid edge are skipped, as are those
// where either diagonal has dead ends at both of its ends.
int32_t gridCornerCrossings(Square** rows, int32_t column, int32_t row, int32_t width, int32_t height) {
    const Square* s = &rows[row][column];
    int32_t mask = 0;
    for (const CornerRule& k : CORNERS) {
        int32_t c = column + k.dx;
        int32_t r = row + k.dy;
        if (c < 0 || c >= width || r < 0 || r >= height) continue;
        if (!has(s, k.own)) continue;
        const CornerSquares q = gridCornerSquares(rows, column, row, k.dx, k.dy);
        if (!has(q.side, k.sideExit) || !has(q.upDown, k.upDown) || !has(q.diagonal, k.diagonal)) continue;
        if ((deadEnd(q.side) && deadEnd(q.upDown)) || (deadEnd(s) && deadEnd(q.diagonal))) continue;
        mask |= k.bit;
    }
    return mask;
}

void gridMarkRectCornersDirty(Square** rows, int32_t width, int32_t height, const xoRect* rect) {
    const int32_t xs[2] = {rect->x, rect->x + rect->w - 1};
    const int32_t ys[2] = {rect->y, rect->y + rect->h - 1};
    for (int32_t y : ys) {
        for (int32_t x : xs) {
            // Level pixels are divided by the square size. Truncation maps pixels -31 to -1 to
            // square 0.
            int32_t c = x / SQUARE_SIZE;
            int32_t r = y / SQUARE_SIZE;
            if (c < 0 || c >= width || r < 0 || r >= height) continue;
            rows[r][c].redraw = -1;
        }
    }
}
