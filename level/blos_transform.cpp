// Mirroring and turning a block.
#include "level/blos.h"
#include "level/square_transform.h"

// Every layer counts, empty ones too; returns 0 as soon as a kind's count is under minimum or,
// with a map, maps outside 0 to TILE_PLACEABLE_COUNT - 1, else -1.
int32_t blosCanTransform(const Blos* block, TileKindCount count, int32_t minimum, TileKindMap map) {
    for (uint32_t i = 0; i < block->height; ++i)
        for (uint32_t j = 0; j < block->width; ++j)
            for (const SquareLayer& layer : block->rows[i][j].layers) {
                TileKind k = squareLayerKind(&layer);
                if (count(k) < minimum) return 0;
                // A kind the table promises a transform for but has none would
                // stay as it is, out of line with its square.
                if (map) {
                    TileKind to = tileApplyKindMap(k, map);
                    if (to < 0 || to >= TILE_PLACEABLE_COUNT) return 0;
                }
            }
    return -1;
}

namespace {

void moveTransformed(Square* to, const Square* from, TileKindMap kinds, DirectionMap directions) {
    squareCopy(to, from);
    squareApplyTransform(to, kinds, directions);
}

// Exchanges two squares, each transformed on the way.
void exchangeTransformed(Square* a, Square* b, TileKindMap kinds, DirectionMap directions) {
    Square held;
    // a is saved first, since it is overwritten before b receives its old contents.
    squareCopy(&held, a);
    moveTransformed(a, b, kinds, directions);
    moveTransformed(b, &held, kinds, directions);
}

void transformInPlace(Square* s, TileKindMap kinds, DirectionMap directions) {
    squareApplyTransform(s, kinds, directions);
    s->redraw = -1;
}

xoError rotate(Blos* block, bool left) {
    const uint32_t w = block->width, h = block->height;
    Square** rows = nullptr;
    // The new grid has the old height as its width; on failure the block is untouched.
    xoError r = gridAlloc(&rows, h, w);
    if (r < 0) return r;
    TileKindMap kinds = left ? tileKindRotate90Acw : tileKindRotate90Cw;
    DirectionMap directions = left ? directionRotate90Acw : directionRotate90Cw;
    for (uint32_t i = 0; i < h; ++i)
        for (uint32_t j = 0; j < w; ++j) {
            // In a block 2 wide and 3 tall, the square at row 0, column 0 goes to row 1, column 0
            // turning left and to row 0, column 2 turning right.
            Square* to = left ? &rows[w - 1 - j][i] : &rows[j][h - 1 - i];
            moveTransformed(to, &block->rows[i][j], kinds, directions);
        }
    // The old grid is freed only after every square has been moved out.
    gridFree(&block->rows);
    block->rows = rows;
    block->width = h;
    block->height = w;
    return XO_OK;
}

}  // namespace

void blosFlipVertical(Blos* block) {
    const uint32_t h = block->height;
    // Pairs rows from the outside in; with 3 rows, rows 0 and 2 swap and row 1, pairing with
    // itself, is only mirrored in place.
    for (uint32_t i = 0; i < (h + 1) / 2; ++i)
        for (uint32_t j = 0; j < block->width; ++j) {
            if (i == h - 1 - i) transformInPlace(&block->rows[i][j], tileKindMirrorUpDown, directionMirrorUpDown);
            else
                exchangeTransformed(&block->rows[i][j], &block->rows[h - 1 - i][j], tileKindMirrorUpDown,
                                    directionMirrorUpDown);
        }
}

void blosFlipHorizontal(Blos* block) {
    const uint32_t w = block->width;
    for (uint32_t i = 0; i < block->height; ++i)
        for (uint32_t j = 0; j < (w + 1) / 2; ++j) {
            if (j == w - 1 - j) transformInPlace(&block->rows[i][j], tileKindMirrorLeftRight, directionMirrorLeftRight);
            else
                exchangeTransformed(&block->rows[i][j], &block->rows[i][w - 1 - j], tileKindMirrorLeftRight,
                                    directionMirrorLeftRight);
        }
}

xoError blosRotateLeft(Blos* block) { return rotate(block, true); }
xoError blosRotateRight(Blos* block) { return rotate(block, false); }
