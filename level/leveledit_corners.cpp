// Which of two crossing diagonals lies on top at a corner point.
#include "level/leveledit.h"

namespace {

bool has(const Square* s, Direction d) { return squareHasExitInMask(s, 1u << d) != 0; }
bool deadEnds(const Square* a, const Square* b) {
    return squareHasKind(a, TILE_DEAD_END) && squareHasKind(b, TILE_DEAD_END);
}

}  // namespace

void gridSetCornerOrder(Square** rows, int32_t column, int32_t row, int32_t antiOnTop) {
    // p, q, r and t are the squares above-left, above-right, below-left and below-right of the
    // point; p–t is the main diagonal and q–r the anti-diagonal.
    Square* p = &rows[row][column];
    Square* q = &rows[row][column + 1];
    Square* r = &rows[row + 1][column];
    Square* t = &rows[row + 1][column + 1];
    // The bits go on the pair whose diagonal lies underneath, and only when the diagonal on top
    // really runs through the point and is not two dead ends; the other pair's bits are cleared
    // either way.
    if (antiOnTop) {
        if (has(q, DIR_DOWN_LEFT) && has(r, DIR_UP_RIGHT) && !deadEnds(q, r)) {
            p->flags |= SQUARE_CORNER_BOTTOM_RIGHT;
            t->flags |= SQUARE_CORNER_TOP_LEFT;
        }
        q->flags &= ~SQUARE_CORNER_BOTTOM_LEFT;
        r->flags &= ~SQUARE_CORNER_TOP_RIGHT;
    } else {
        p->flags &= ~SQUARE_CORNER_BOTTOM_RIGHT;
        t->flags &= ~SQUARE_CORNER_TOP_LEFT;
        if (has(p, DIR_DOWN_RIGHT) && has(t, DIR_UP_LEFT) && !deadEnds(p, t)) {
            q->flags |= SQUARE_CORNER_BOTTOM_LEFT;
            r->flags |= SQUARE_CORNER_TOP_RIGHT;
        }
    }
    p->redraw = q->redraw = r->redraw = t->redraw = -1;
}

int32_t gridToggleCorners(Square** rows, int32_t column, int32_t row, int32_t bits, int32_t width, int32_t height) {
    // Only corners where diagonals cross can flip; the result is the set actually flipped, 0 when
    // nothing crosses.
    const int32_t toggled = bits & gridCornerCrossings(rows, column, row, width, height);
    for (Direction corner = DIR_UP_LEFT; corner <= DIR_DOWN_RIGHT; ++corner) {
        if (!(toggled & cornerBitOf(corner))) continue;
        int32_t dx, dy;
        directionToDelta(corner, &dx, &dy);
        Square* s = &rows[row][column];
        Square* d = &rows[row + dy][column + dx];
        Square* a = &rows[row][column + dx];
        Square* b = &rows[row + dy][column];
        // All four squares round the point flip together: for the down-right corner, the square's
        // own bit, its diagonal neighbour's opposite bit and the two side neighbours' mirrored
        // bits.
        s->flags ^= cornerBitOf(corner);
        d->flags ^= cornerBitOf(directionOpposite(corner));
        a->flags ^= cornerBitOf(directionMirrorLeftRight(corner));
        b->flags ^= cornerBitOf(directionMirrorUpDown(corner));
        s->redraw = d->redraw = a->redraw = b->redraw = -1;
    }
    return toggled;
}
