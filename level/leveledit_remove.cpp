// Removing layers and obstacles, clearing squares and their shared corners.
#include "level/leveledit.h"

void gridRemoveLayer(const SquareGrid* grid, int32_t column, int32_t row, int32_t layer) {
    Square* s = &grid->rows[row][column];
    // The exits are read before the layer is cleared below, because the corner loop needs them and
    // the clear erases them.
    const DirectionMask exits = squareLayerExits(&s->layers[layer]);
    // The crossing diagonal, if any, takes the place of the one going.
    static const struct {
        // One of the four diagonal directions a layer can leave the square by.
        Direction corner;
        // Example: for DIR_DOWN_LEFT the shared corner point is below-right of the square to the
        // left, at (c - 1, r).
        int32_t pointDx, pointDy;  // the point is below-right of (c + dx, r + dy)
        // Passed to gridSetCornerOrder: -1 for the down-right and up-left corners, 0 for the
        // down-left and up-right corners.
        int32_t antiOnTop;
    } CORNERS[4] = {
        {DIR_DOWN_RIGHT, 0, 0, -1},
        {DIR_DOWN_LEFT, -1, 0, 0},
        {DIR_UP_RIGHT, 0, -1, 0},
        {DIR_UP_LEFT, -1, -1, -1},
    };
    for (const auto& k : CORNERS) {
        // Corners this layer has no exit toward are skipped.
        if (!(exits & (1u << k.corner))) continue;
        int32_t dx, dy;
        directionToDelta(k.corner, &dx, &dy);
        // The diagonal neighbour across this corner. The negative tests come before the unsigned
        // casts, so a -1 cannot wrap into a large value.
        int32_t c = column + dx, r = row + dy;
        if (c < 0 || r < 0 || static_cast<uint32_t>(c) >= grid->width || static_cast<uint32_t>(r) >= grid->height)
            continue;
        // The order is set only when the neighbour has an exit pointing back at this square. The
        // bounds check above also keeps column + pointDx and row + pointDy from going negative.
        if (!squareHasExitInMask(&grid->rows[r][c], 1u << directionOpposite(k.corner))) continue;
        // Example: removing a layer at (3, 5) with an up-left exit while (2, 4) has a down-right
        // exit sets the order at the point below-right of (2, 4) to -1.
        gridSetCornerOrder(grid->rows, column + k.pointDx, row + k.pointDy, k.antiOnTop);
    }
    squareLayerClear(&s->layers[layer]);
    // After the layer is gone, an obstacle that no longer fits the square's new top is dropped.
    if (s->obstacle != OBSTACLE_NONE && !squareObstacleFitsTop(s, s->obstacle)) s->obstacle = OBSTACLE_NONE;
    // -1 marks the square to be drawn again.
    s->redraw = -1;
}

// Removes one layer and returns its index, or SQUARE_NO_LAYER when nothing was removed. With
// SQUARE_NO_LAYER as the request, an obstacle goes first; otherwise the first non-empty layer in
// index order is removed.
int32_t levelRemoveLayer(Level* level, int32_t column, int32_t row, int32_t layer) {
    Square* s = &level->rows[row][column];
    if (layer == SQUARE_NO_LAYER) {
        // Only the obstacle is removed here. The result is the square's top layer index, and no
        // layer is touched.
        if (squareClearObstacle(s)) return squareTopLayerIndex(s);
        for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i) {
            if (squareKindAt(s, i) != TILE_EMPTY) {
                layer = i;
                break;
            }
        }
        if (layer == SQUARE_NO_LAYER) return SQUARE_NO_LAYER;
    } else if (layer < 0 || layer >= SQUARE_LAYER_COUNT || squareKindAt(s, layer) == TILE_EMPTY) {
        return SQUARE_NO_LAYER;
    }
    SquareGrid grid = levelGrid(level);
    gridRemoveLayer(&grid, column, row, layer);
    return layer;
}

// Returns -1 if an obstacle was removed and 0 if there was none, so callers can use the result as
// a truth value.
int32_t squareClearObstacle(Square* square) {
    if (square->obstacle == OBSTACLE_NONE) return 0;
    square->obstacle = OBSTACLE_NONE;
    square->redraw = -1;
    return -1;
}

void levelClearAllSquares(Level* level) {
    gridClearRect(level->rows, 0, 0, static_cast<int32_t>(level->width), static_cast<int32_t>(level->height));
}

// Only the given corner bits are dropped from flags, and the square is always marked for redraw.
void squareClearCornerBits(Square* square, int32_t bits) {
    square->flags &= ~bits;
    square->redraw = -1;
}

// Runs count squares rightward from firstColumn without a bounds check, so the caller must keep
// the whole run inside the grid.
void gridClearCornerBitsInRow(Square** rows, int32_t firstColumn, int32_t row, int32_t count, int32_t bits) {
    for (int32_t c = firstColumn; c < firstColumn + count; ++c) squareClearCornerBits(&rows[row][c], bits);
}

void gridClearCornerBitsInColumn(Square** rows, int32_t column, int32_t firstRow, int32_t count, int32_t bits) {
    for (int32_t r = firstRow; r < firstRow + count; ++r) squareClearCornerBits(&rows[r][column], bits);
}

// Clears a rectangle of at least one square, which must lie fully inside the level. The four outer
// corner bits of the rectangle's corner squares are saved first. The facing corner bits of every
// square bordering the rectangle are then cleared, and the saved bits are restored at the end.
void levelClearRect(Level* level, int32_t column, int32_t row, int32_t width, int32_t height) {
    Square** rows = level->rows;
    const int32_t right = column + width - 1;
    const int32_t bottom = row + height - 1;
    const int32_t topLeft = rows[row][column].flags & SQUARE_CORNER_TOP_LEFT;
    const int32_t topRight = rows[row][right].flags & SQUARE_CORNER_TOP_RIGHT;
    const int32_t bottomLeft = rows[bottom][column].flags & SQUARE_CORNER_BOTTOM_LEFT;
    const int32_t bottomRight = rows[bottom][right].flags & SQUARE_CORNER_BOTTOM_RIGHT;
    gridClearRect(rows, column, row, width, height);
    // The row above touches the rectangle only through its bottom corners. Example: a 4x2
    // rectangle at (2, 3) has right 5 and bottom 4, so squares (2..5, 2) lose their bottom corner
    // bits.
    if (row > 0)
        gridClearCornerBitsInRow(rows, column, row - 1, width, SQUARE_CORNER_BOTTOM_LEFT | SQUARE_CORNER_BOTTOM_RIGHT);
    // bottom is cast to unsigned so it compares with the unsigned height. The row below exists
    // only if bottom + 1 < height.
    if (static_cast<uint32_t>(bottom) + 1 < level->height)
        gridClearCornerBitsInRow(rows, column, bottom + 1, width, SQUARE_CORNER_TOP_LEFT | SQUARE_CORNER_TOP_RIGHT);
    // The column to the left loses its right-side corner bits on rows row..bottom.
    if (column > 0)
        gridClearCornerBitsInColumn(rows, column - 1, row, height,
                                    SQUARE_CORNER_TOP_RIGHT | SQUARE_CORNER_BOTTOM_RIGHT);
    if (static_cast<uint32_t>(right) + 1 < level->width)
        gridClearCornerBitsInColumn(rows, right + 1, row, height, SQUARE_CORNER_TOP_LEFT | SQUARE_CORNER_BOTTOM_LEFT);
    // A crossing of two pipes outside can still pass over the outer corners.
    rows[row][column].flags |= topLeft;
    rows[row][right].flags |= topRight;
    rows[bottom][column].flags |= bottomLeft;
    rows[bottom][right].flags |= bottomRight;
}
