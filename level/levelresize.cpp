// Adding borders to a level and cropping it.
#include "level/levelresize.h"

#include "level/leveledit.h"
#include "level/levelgroup.h"

namespace {

// Each edge mask holds the three directions that cross that edge, both diagonals included.
constexpr DirectionMask TOP_EDGE = DIRMASK_UP_LEFT | DIRMASK_UP | DIRMASK_UP_RIGHT;
constexpr DirectionMask BOTTOM_EDGE = DIRMASK_DOWN_LEFT | DIRMASK_DOWN | DIRMASK_DOWN_RIGHT;
constexpr DirectionMask LEFT_EDGE = DIRMASK_UP_LEFT | DIRMASK_LEFT | DIRMASK_DOWN_LEFT;
constexpr DirectionMask RIGHT_EDGE = DIRMASK_UP_RIGHT | DIRMASK_RIGHT | DIRMASK_DOWN_RIGHT;

// A new level of the given size whose grid is cleared, then source squares
// copied to (toColumn, toRow), then the texts and other fields.
xoError makeResized(Level** copy, const Level* level, int64_t width, int64_t height, int32_t fromColumn,
                    int32_t fromRow, int32_t toColumn, int32_t toRow, int32_t copyWidth, int32_t copyHeight) {
    if (!copy) return XO_ERR_SANITY;
    *copy = nullptr;
    // Sizes arrive as int64, so a crop larger than the level shows up as zero or negative here.
    // Example: width 10 with left 6 and right 5 gives -1, which returns XO_ERR_SANITY.
    if (!level || width <= 0 || height <= 0) return XO_ERR_SANITY;
    if (width > 0xfffe || height > 0xfffe) return XO_ERR_OVERFLOW;
    Level* l = nullptr;
    xoError r = levelCreate(&l);
    if (r < 0) return r;
    l->width = static_cast<uint32_t>(width);
    l->height = static_cast<uint32_t>(height);
    r = gridAlloc(&l->rows, l->width, l->height);
    if (r >= 0) {
        // The whole grid is cleared first so that any border squares the copy does not reach start
        // empty.
        gridClearRect(l->rows, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
        if (level->rows && copyWidth > 0 && copyHeight > 0)
            gridCopyRect(l->rows, level->rows, fromColumn, fromRow, toColumn, toRow, copyWidth, copyHeight);
        r = levelCopyFields(l, level);
    }
    // Any failure frees the partial level, and *copy stays null.
    if (r < 0) {
        levelFree(l);
        return r;
    }
    *copy = l;
    return XO_OK;
}

// The new record takes the old one's list place; the old one is freed.
void replace(Level** level, Level* copy) {
    Level* old = *level;
    // Only a level that is linked (next or prev set) is swapped in its list. A detached one is
    // simply freed.
    if (old->next || old->prev) groupReplaceLevel(old, copy);
    levelFree(old);
    *level = copy;
}

void removeKind(Level* level, int32_t column, int32_t row, TileKind kind) {
    SquareGrid grid = levelGrid(level);
    // Checks each layer index once and removes every layer of the given kind from the one square.
    for (int32_t layer = 0; layer < SQUARE_LAYER_COUNT; ++layer)
        if (squareKindAt(&level->rows[row][column], layer) == kind) gridRemoveLayer(&grid, column, row, layer);
}

// Layers other than dead ends with an exit through the edge.
void removeThroughEdge(Level* level, int32_t column, int32_t row, DirectionMask edge) {
    SquareGrid grid = levelGrid(level);
    for (int32_t layer = 0; layer < SQUARE_LAYER_COUNT; ++layer) {
        const SquareLayer* l = &level->rows[row][column].layers[layer];
        // Empty layers and dead ends are kept even if their exits point across the edge.
        if (squareLayerKind(l) == TILE_EMPTY || squareLayerKind(l) == TILE_DEAD_END) continue;
        if (squareLayerExits(l) & edge) gridRemoveLayer(&grid, column, row, layer);
    }
}

}  // namespace

xoError levelCopyWithBorders(Level** copy, const Level* level, int32_t left, int32_t right, int32_t top,
                             int32_t bottom) {
    if (!level || left < 0 || right < 0 || top < 0 || bottom < 0) {
        if (copy) *copy = nullptr;
        return XO_ERR_SANITY;
    }
    // Computed in int64 so that large borders reach the overflow check instead of wrapping.
    // Example: 20x15 with left 2, right 3 and top 1 gives 25x16, with the source copied to (2, 1).
    int64_t width = int64_t(level->width) + left + right;
    int64_t height = int64_t(level->height) + top + bottom;
    return makeResized(copy, level, width, height, 0, 0, left, top, static_cast<int32_t>(level->width),
                       static_cast<int32_t>(level->height));
}

xoError levelCopyCropped(Level** copy, const Level* level, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    if (!level || left < 0 || right < 0 || top < 0 || bottom < 0) {
        if (copy) *copy = nullptr;
        return XO_ERR_SANITY;
    }
    int64_t width = int64_t(level->width) - left - right;
    int64_t height = int64_t(level->height) - top - bottom;
    // The copied area is the new size, taken from (left, top) of the source.
    return makeResized(copy, level, width, height, left, top, 0, 0, static_cast<int32_t>(width),
                       static_cast<int32_t>(height));
}

xoError levelAddBorders(Level** level, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    if (!level || !*level) return XO_ERR_SANITY;
    Level* copy = nullptr;
    xoError r = levelCopyWithBorders(&copy, *level, left, right, top, bottom);
    if (r < 0) return r;
    // From here on, l is the new record and the old one is freed.
    replace(level, copy);
    Level* l = *level;
    int32_t width = static_cast<int32_t>(l->width), height = static_cast<int32_t>(l->height);
    // Taps and exits left away from their edge.
    if (left > 0)
        for (int32_t row = 0; row < height; ++row) removeKind(l, left, row, TILE_POCKLET_TAP);
    if (right > 0)
        for (int32_t row = 0; row < height; ++row) removeKind(l, width - right - 1, row, TILE_EXIT);
    if (top > 0)
        for (int32_t column = 0; column < width; ++column) removeKind(l, column, top, TILE_DUCK_EGG_TAP);
    return XO_OK;
}

xoError levelCrop(Level** level, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    if (!level || !*level) return XO_ERR_SANITY;
    Level* copy = nullptr;
    xoError r = levelCopyCropped(&copy, *level, left, right, top, bottom);
    if (r < 0) return r;
    replace(level, copy);
    Level* l = *level;
    int32_t width = static_cast<int32_t>(l->width), height = static_cast<int32_t>(l->height);
    // After cropping, any layer on the outer ring whose exit leads out of the level is removed,
    // and the outer corner bits are cleared. Corner squares are visited by both loops.
    for (int32_t column = 0; column < width; ++column) {
        removeThroughEdge(l, column, 0, TOP_EDGE);
        removeThroughEdge(l, column, height - 1, BOTTOM_EDGE);
        squareClearCornerBits(&l->rows[0][column], SQUARE_CORNER_TOP_LEFT | SQUARE_CORNER_TOP_RIGHT);
        squareClearCornerBits(&l->rows[height - 1][column], SQUARE_CORNER_BOTTOM_LEFT | SQUARE_CORNER_BOTTOM_RIGHT);
    }
    for (int32_t row = 0; row < height; ++row) {
        removeThroughEdge(l, 0, row, LEFT_EDGE);
        removeThroughEdge(l, width - 1, row, RIGHT_EDGE);
        squareClearCornerBits(&l->rows[row][0], SQUARE_CORNER_TOP_LEFT | SQUARE_CORNER_BOTTOM_LEFT);
        squareClearCornerBits(&l->rows[row][width - 1], SQUARE_CORNER_TOP_RIGHT | SQUARE_CORNER_BOTTOM_RIGHT);
    }
    return XO_OK;
}
