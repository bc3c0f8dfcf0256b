// The paste checks and the two pastes with their corner repair.
#include "level/blos.h"
#include "level/leveledit.h"

namespace {

// Spacewarp sets 0 to 3; index WARP_SETS is the overflow slot.
constexpr int32_t WARP_SETS = 4;

bool isSpacewarp(TileKind k) { return tileKindFamily(k) == TILE_FAMILY_SPACEWARP; }
bool has(const Square* s, Direction d) { return squareHasExitInMask(s, 1u << d) != 0; }
bool deadEnd(const Square* s) { return squareHasKind(s, TILE_DEAD_END) != 0; }

// Spacewarps by set in a rectangle of a grid; types outside the sets are
// counted in the last slot, which no check reads.
void countWarps(Square** rows, int32_t column, int32_t row, int32_t width, int32_t height, int32_t* sets) {
    for (int32_t r = row; r < row + height; ++r)
        for (int32_t c = column; c < column + width; ++c)
            for (const SquareLayer& layer : rows[r][c].layers)
                if (isSpacewarp(squareLayerKind(&layer))) {
                    int32_t t = layer.tileType;
                    // A tileType of 7 or -1 lands in slot WARP_SETS.
                    ++sets[t >= 0 && t < WARP_SETS ? t : WARP_SETS];
                }
}

// Every set ends with at most two spacewarps: the level's, less those the
// paste overwrites, plus the block's own.
bool warpsFit(const Blos* block, const Level* level, int32_t column, int32_t row, bool overwrite) {
    int32_t level_[WARP_SETS + 1] = {}, gone[WARP_SETS + 1] = {}, added[WARP_SETS + 1] = {};
    const int32_t w = static_cast<int32_t>(block->width), h = static_cast<int32_t>(block->height);
    countWarps(level->rows, 0, 0, static_cast<int32_t>(level->width), static_cast<int32_t>(level->height), level_);
    // A transparent paste removes no tiles, so gone stays all zero there.
    if (overwrite) countWarps(level->rows, column, row, w, h, gone);
    countWarps(block->rows, 0, 0, w, h, added);
    for (int32_t t = 0; t < WARP_SETS; ++t)
        if (added[t] && level_[t] - gone[t] + added[t] > LEVEL_SPACEWARP_SET_MAX) return false;
    return true;
}

bool layerFitsEdges(const SquareLayer* layer, const Level* level, int32_t column, int32_t row) {
    return levelKindFitsEdges(level->width, level->height, column, row, squareLayerKind(layer)) != 0;
}

}  // namespace

// Returns -1 to allow and 0 to refuse: every non-empty layer must fit the edges at its target
// square, then the spacewarp totals must fit with the covered rectangle taken away.
int32_t blosCanPasteOverwrite(const Blos* block, const Level* level, int32_t column, int32_t row) {
    for (uint32_t i = 0; i < block->height; ++i)
        for (uint32_t j = 0; j < block->width; ++j)
            for (const SquareLayer& layer : block->rows[i][j].layers)
                if (squareLayerKind(&layer) != TILE_EMPTY &&
                    !layerFitsEdges(&layer, level, column + static_cast<int32_t>(j), row + static_cast<int32_t>(i)))
                    return 0;
    return warpsFit(block, level, column, row, true) ? -1 : 0;
}

int32_t blosCanPasteTransparent(const Blos* block, const Level* level, int32_t column, int32_t row) {
    // Spacewarps are counted without removal, as nothing under the block is replaced.
    if (!warpsFit(block, level, column, row, false)) return 0;
    for (uint32_t i = 0; i < block->height; ++i) {
        for (uint32_t j = 0; j < block->width; ++j) {
            const int32_t c = column + static_cast<int32_t>(j), r = row + static_cast<int32_t>(i);
            Square scratch;
            // The block's layers are stacked onto a copy of the level square in order, so each
            // later layer is tested against the free layers the earlier ones leave; the level
            // itself is not changed.
            squareCopy(&scratch, &level->rows[r][c]);
            for (const SquareLayer& layer : block->rows[i][j].layers) {
                TileKind k = squareLayerKind(&layer);
                if (k == TILE_EMPTY) continue;
                if (!layerFitsEdges(&layer, level, c, r) || !squareCanTakeKind(&scratch, k)) return 0;
                int32_t free = squareFreeLayer(&scratch, SQUARE_NO_LAYER);
                if (free == SQUARE_NO_LAYER) return 0;
                scratch.layers[free] = layer;
            }
        }
    }
    return -1;
}

// Each non-empty block layer goes into the first free layer of its level square and is dropped
// when none is free; an obstacle is set only where it fits on top, and corner bits are repaired
// afterwards.
void blosPasteTransparent(const Blos* block, Level* level, int32_t column, int32_t row) {
    const SquareGrid grid = levelGrid(level);
    const int32_t w = static_cast<int32_t>(block->width), h = static_cast<int32_t>(block->height);
    const int32_t W = static_cast<int32_t>(level->width), H = static_cast<int32_t>(level->height);
    for (int32_t i = 0; i < h; ++i) {
        for (int32_t j = 0; j < w; ++j) {
            const Square* from = &block->rows[i][j];
            Square* to = &level->rows[row + i][column + j];
            for (const SquareLayer& layer : from->layers) {
                TileKind k = squareLayerKind(&layer);
                if (k == TILE_EMPTY) continue;
                int32_t free = squareFreeLayer(to, SQUARE_NO_LAYER);
                if (free == SQUARE_NO_LAYER) continue;
                gridStoreTile(&grid, column + j, row + i, k, free, layer.tileType);
            }
            to->redraw = -1;
            if (from->obstacle != OBSTACLE_NONE && squareObstacleFitsTop(to, from->obstacle))
                squareSetObstacle(to, from->obstacle);
        }
    }
    // Where the block shows a crossing, its order of the two diagonals wins.
    Square** b = block->rows;
    // Corner bits 1, 2, 4 and 8 mark a square's top-left, top-right, bottom-left and bottom-right
    // points; apply toggles the level's crossing at one point only when the block's bit there
    // differs from the level's.
    auto apply = [&](int32_t bj, int32_t bi, int32_t bit) {
        Square* target = &level->rows[row + bi][column + bj];
        if ((b[bi][bj].flags & bit) != (target->flags & bit))
            gridToggleCorners(level->rows, column + bj, row + bi, bit, W, H);
    };
    for (int32_t i = 0; i < h; ++i) {
        // A top-left crossing is this square's up-left diagonal against its left neighbour's
        // up-right one; the bottom row also handles bottom-left points unless it lies on the
        // level's last row.
        for (int32_t j = 1; j < w; ++j) {
            const Square* s = &b[i][j];
            const Square* left = &b[i][j - 1];
            if (((s->flags & 1) || (left->flags & 2)) && has(s, DIR_UP_LEFT) && has(left, DIR_UP_RIGHT)) apply(j, i, 1);
            if (i == h - 1 && row + i < H - 1 && ((s->flags & 4) || (left->flags & 8)) && has(s, DIR_DOWN_LEFT) &&
                has(left, DIR_DOWN_RIGHT))
                apply(j, i, 4);
        }
        if (i < 1) continue;
        // At the first column the left neighbour is outside the block, so the top-left point is
        // judged from the square above, for rows from 1 on.
        const Square* first = &b[i][0];
        const Square* firstAbove = &b[i - 1][0];
        if (((first->flags & 1) || (firstAbove->flags & 4)) && has(first, DIR_UP_LEFT) &&
            has(firstAbove, DIR_DOWN_LEFT))
            apply(0, i, 1);
        // The last column's top-right points likewise, skipped when that column is the level's
        // last.
        const Square* last = &b[i][w - 1];
        const Square* lastAbove = &b[i - 1][w - 1];
        if (column + w - 1 < W - 1 && ((last->flags & 2) || (lastAbove->flags & 8)) && has(last, DIR_UP_RIGHT) &&
            has(lastAbove, DIR_DOWN_RIGHT))
            apply(w - 1, i, 2);
    }
}

namespace {

// A view of the level grid with its size, used to repair corner bits around a pasted rectangle.
struct Outline {
    Square** rows;
    int32_t W, H;
    Square* at(int32_t c, int32_t r) const { return &rows[r][c]; }
    bool inside(int32_t c, int32_t r) const { return c >= 0 && r >= 0 && c < W && r < H; }

    // Pass 1: a diagonal of S's own that runs across the outline goes on top.
    void ownDiagonal(int32_t c, int32_t r, Direction corner) const {
        int32_t dx, dy;
        directionToDelta(corner, &dx, &dy);
        if (!inside(c + dx, r + dy)) return;
        const Square* s = at(c, r);
        const Square* d = at(c + dx, r + dy);
        if (!has(s, corner) || !has(d, directionOpposite(corner))) return;
        // When both squares already mark the shared point, or both are dead ends, the diagonal is
        // left as it is.
        if ((s->flags & cornerBitOf(corner)) && (d->flags & cornerBitOf(directionOpposite(corner)))) return;
        if (deadEnd(s) && deadEnd(d)) return;
        gridPutDiagonalOnTop(rows, c, r, corner);
    }

    // Clears bit only when it is set and clear holds, redrawing just then.
    static void clearIf(Square* s, int32_t bit, bool clear) {
        if ((s->flags & bit) && clear) {
            s->flags &= ~bit;
            s->redraw = -1;
        }
    }

    // Pass 2, one square of each side of the outline.
    void staleTop(int32_t c, int32_t r) const {
        // A bit at a shared point is dropped when the other diagonal of that crossing is missing
        // or the point is on the level's edge; r == 0 is tested first, so has never sees the null
        // n.
        Square* s = at(c, r);
        Square* n = r > 0 ? at(c, r - 1) : nullptr;
        clearIf(s, 1, r == 0 || c == 0 || !has(n, DIR_DOWN_LEFT));
        clearIf(s, 2, r == 0 || c == W - 1 || !has(n, DIR_DOWN_RIGHT));
        if (!n) return;
        clearIf(n, 4, !has(s, DIR_UP_LEFT));
        clearIf(n, 8, !has(s, DIR_UP_RIGHT));
    }
    // The same for the bottom row and the square below.
    void staleBottom(int32_t c, int32_t r) const {
        Square* s = at(c, r);
        Square* u = r < H - 1 ? at(c, r + 1) : nullptr;
        clearIf(s, 4, c == 0 || r == H - 1 || !has(u, DIR_UP_LEFT));
        clearIf(s, 8, r == H - 1 || c == W - 1 || !has(u, DIR_UP_RIGHT));
        if (!u) return;
        clearIf(u, 1, !has(s, DIR_DOWN_LEFT));
        clearIf(u, 2, !has(s, DIR_DOWN_RIGHT));
    }
    // The same for the left column and the square to its left.
    void staleLeft(int32_t c, int32_t r) const {
        Square* s = at(c, r);
        Square* l = c > 0 ? at(c - 1, r) : nullptr;
        clearIf(s, 1, c == 0 || r == 0 || !has(l, DIR_UP_RIGHT));
        clearIf(s, 4, c == 0 || r == H - 1 || !has(l, DIR_DOWN_RIGHT));
        if (!l) return;
        clearIf(l, 2, !has(s, DIR_UP_LEFT));
        clearIf(l, 8, !has(s, DIR_DOWN_LEFT));
    }
    void staleRight(int32_t c, int32_t r) const {
        Square* s = at(c, r);
        Square* n = c < W - 1 ? at(c + 1, r) : nullptr;
        clearIf(s, 2, r == 0 || c == W - 1 || !has(n, DIR_UP_LEFT));
        clearIf(s, 8, c == W - 1 || r == H - 1 || !has(n, DIR_DOWN_LEFT));
        if (!n) return;
        clearIf(n, 1, !has(s, DIR_UP_RIGHT));
        clearIf(n, 4, !has(s, DIR_DOWN_RIGHT));
    }

    // Pass 3: an outer corner takes the outside diagonal neighbour's bit.
    void outerCorner(int32_t c, int32_t r, Direction corner) const {
        int32_t dx, dy;
        directionToDelta(corner, &dx, &dy);
        if (!inside(c + dx, r + dy)) return;
        if (at(c + dx, r + dy)->flags & cornerBitOf(directionOpposite(corner))) at(c, r)->flags |= cornerBitOf(corner);
    }
};

}  // namespace

void blosPasteOverwrite(Level* level, const Blos* block, int32_t column, int32_t row) {
    const int32_t w = static_cast<int32_t>(block->width), h = static_cast<int32_t>(block->height);
    // Arguments run destination, source, source corner, destination corner, as in
    // blosCopyFromLevel.
    gridCopyRect(level->rows, block->rows, 0, 0, column, row, w, h);
    const Outline o{level->rows, static_cast<int32_t>(level->width), static_cast<int32_t>(level->height)};
    const int32_t top = row, bottom = row + h - 1, left = column, right = column + w - 1;
    // All diagonals across the outline are placed before any stale bit is cleared, and the four
    // outer corners are settled last.
    for (int32_t c = left; c <= right; ++c) {
        o.ownDiagonal(c, top, DIR_UP_LEFT);
        o.ownDiagonal(c, top, DIR_UP_RIGHT);
        o.ownDiagonal(c, bottom, DIR_DOWN_LEFT);
        o.ownDiagonal(c, bottom, DIR_DOWN_RIGHT);
    }
    for (int32_t r = top; r <= bottom; ++r) {
        o.ownDiagonal(left, r, DIR_UP_LEFT);
        o.ownDiagonal(left, r, DIR_DOWN_LEFT);
        o.ownDiagonal(right, r, DIR_UP_RIGHT);
        o.ownDiagonal(right, r, DIR_DOWN_RIGHT);
    }
    for (int32_t c = left; c <= right; ++c) {
        o.staleTop(c, top);
        o.staleBottom(c, bottom);
    }
    for (int32_t r = top; r <= bottom; ++r) {
        o.staleLeft(left, r);
        o.staleRight(right, r);
    }
    o.outerCorner(left, top, DIR_UP_LEFT);
    o.outerCorner(right, top, DIR_UP_RIGHT);
    o.outerCorner(left, bottom, DIR_DOWN_LEFT);
    o.outerCorner(right, bottom, DIR_DOWN_RIGHT);
}
