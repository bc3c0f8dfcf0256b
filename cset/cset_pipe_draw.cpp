// Drawing a pipe run with the keypad, and giving a pipe run one tile-type.
#include "cset/cset_cmds.h"
#include "cset/cset_edit.h"
#include "cset/cset_gui.h"
#include "level/leveledit.h"
#include "level/levelwindow.h"
#include "level/redrawgrid.h"
#include "level/tiles.h"

namespace {

// Negative values are rejected before the casts to uint32_t, which would otherwise turn them into
// huge values that still fail the test only by chance of size.
bool inside(const Level* level, int32_t c, int32_t r) {
    return c >= 0 && r >= 0 && static_cast<uint32_t>(c) < level->width && static_cast<uint32_t>(r) < level->height;
}

// Whether the neighbour towards d exists and leads back.
bool neighbourAccepts(const Level* level, Direction d, int32_t c, int32_t r) {
    int32_t dx, dy;
    directionToDelta(d, &dx, &dy);
    // The bounds check comes first so gridNeighbourAccepts is only reached for a neighbour inside
    // the level.
    return inside(level, c + dx, r + dy) && gridNeighbourAccepts(level->rows, d, c, r);
}

DirectionMask bit(Direction d) { return 1u << d; }

}  // namespace

// Turns the last laid plain pipe so one end faces a while keeping the end that leads back. With no
// recorded previous direction it keeps the first exit d if its neighbour accepts, otherwise the
// other exit e; if both already connect nothing changes. E.g. a west-east pipe whose west
// neighbour accepts, turned north, becomes the pipe with north and west exits.
void csetConnectLastLaidPipe(Direction a, Level* level) {
    const LastLaidPipe p = csetState.lastLaidPipe;
    if (!csetHasLastLaidPipe() || !tileKindIsPlainPipe(p.index) || a < 0 || a >= DIRECTION_COUNT) return;
    if (!inside(level, p.x, p.y) || p.layer < 0 || p.layer >= SQUARE_LAYER_COUNT) return;
    // Already open towards a: nothing to turn.
    if (squareHasExitInMask(&level->rows[p.y][p.x], bit(a))) return;
    Direction keep = p.dirOfPrev;
    if (keep == DIR_NONE) {
        const Direction d = directionFromMaskBit(tileFirstExitBit(p.index));
        const Direction e = tileExitForEntry(&tileDefs[p.index], d);
        if (neighbourAccepts(level, d, p.x, p.y)) {
            if (neighbourAccepts(level, e, p.x, p.y)) return;  // both ends are taken
            keep = d;
        } else {
            keep = e;
        }
    }
    // keep equal to a, or no pipe having exactly those two exits, leaves the square as it is.
    if (keep < 0 || keep >= DIRECTION_COUNT || keep == a) return;
    const TileKind kind = tileFindPipeByExits(bit(a) | bit(keep));
    if (kind == TILE_KIND_NONE) return;
    if (csetEditReplaceLayer(level, p.x, p.y, p.layer, kind, p.tileType) == SQUARE_NO_LAYER) return;
    // Recorded so a later turn keeps the same end.
    csetSetLastLaidPipeDirOfPrev(keep);
}

// Moves the selection one square towards the keypad direction, extending the pipe run from the
// last laid pipe; commands without a component take the direction from argument.
xoError csetKeyDrawPipe(xoguiComponent* component, intptr_t argument, xoguiEventInfo*) {
    Level* level = csetCurrentLevel();
    if (!level || !csetHasSelection() || !csetHasLastLaidPipe()) return XO_OK;
    Direction a = static_cast<Direction>(component ? csetUserValue(component) : argument);
    if (a < 0 || a >= DIRECTION_COUNT) return XO_OK;
    int32_t dx, dy;
    directionToDelta(a, &dx, &dy);
    int32_t tc = csetState.selection.x + dx, tr = csetState.selection.y + dy;
    const int32_t w = static_cast<int32_t>(level->width), h = static_cast<int32_t>(level->height);
    // A target off the left or right edge is pulled back onto it and a is narrowed by
    // directionVertical; off the top or bottom, by directionHorizontal.
    if (tc < 0 || tc >= w) {
        tc = tc < 0 ? 0 : w - 1;
        a = directionVertical(a);
    }
    if (tr < 0 || tr >= h) {
        tr = tr < 0 ? 0 : h - 1;
        a = directionHorizontal(a);
    }
    // A move that left the level altogether does nothing, not even scroll.
    if (a == DIR_NONE) return XO_OK;
    const LastLaidPipe last = csetState.lastLaidPipe;
    // The last laid piece must be a plain pipe, which can be turned, or a placeable tile already
    // open towards a.
    if (!tileKindIsPlainPipe(last.index) &&
        !(last.index >= 0 && last.index < TILE_PLACEABLE_COUNT && (tileDefs[last.index].exitMask & bit(a))))
        return XO_OK;
    const Direction b = directionOpposite(a);
    Square* target = &level->rows[tr][tc];
    // When the target already opens back towards the last piece, only the last pipe is turned to
    // meet it; otherwise levelFindPipeDirection picks the new pipe's far end c, the last pipe is
    // turned, and a pipe with exits b and c is placed, selected and made current on tab 0.
    if (squareHasExitInMask(target, bit(b))) {
        csetConnectLastLaidPipe(a, level);
    } else {
        const SquareGrid grid = levelGrid(level);
        const Direction c = levelFindPipeDirection(&grid, a, b, target, tc, tr);
        csetConnectLastLaidPipe(a, level);
        if (c != DIR_NONE) {
            const TileKind kind = tileFindPipeByExits(bit(b) | bit(c));
            const int32_t placed = csetEditPlaceTile(level, tc, tr, SQUARE_NO_LAYER, kind, csetState.tileType);
            if (placed != SQUARE_NO_LAYER) {
                xoError r = csetSetSelection(tc, tr, 1, 1);
                if (r >= 0) r = csetUseLayer(placed);
                if (r >= 0) r = csetUseTab(0);
                // dirOfPrev is set to b before an earlier failure is returned.
                csetSetLastLaidPipeDirOfPrev(b);
                if (r < 0) return r;
            }
        }
    }
    // The turned pipe may lie in the selected square.
    if (csetHasSelection()) csetShowSquare(level, csetState.selection.x, csetState.selection.y);
    // Recomputed because clamping may have changed a.
    directionToDelta(a, &dx, &dy);
    const int32_t c0 = viewState.firstColumn, r0 = viewState.firstRow;
    // Scrolls one square towards a unless the target lies strictly inside the view, away from its
    // outer ring of cells; e.g. with firstColumn 10 and 20 columns, tc must be 11..28.
    const bool within = c0 < tc && tc < c0 + redrawGridColumns - 1 && r0 < tr && tr < r0 + redrawGridRows - 1;
    if (!within) viewScrollBy(dx * SQUARE_SIZE, dy * SQUARE_SIZE);
    return XO_OK;
}

// Walks from the given square towards a along connected plain pipes of oldType, giving each
// newType; each neighbour must take the pipe back through b, and its other exit becomes the next
// a. A closed loop ends on reaching a pipe already set to newType, since it no longer matches
// oldType; csetFillPipeRun only calls this with the two different.
void csetFillPipeRunFrom(Level* level, int32_t column, int32_t row, Direction a, int32_t oldType, int32_t newType) {
    for (;;) {
        if (a < 0 || a >= DIRECTION_COUNT || !neighbourAccepts(level, a, column, row)) return;
        const Direction b = directionOpposite(a);
        int32_t dx, dy;
        directionToDelta(a, &dx, &dy);
        const Square* n = &level->rows[row + dy][column + dx];
        const int32_t layer = squareLayerForEntry(n, b);
        if (layer == SQUARE_NO_LAYER) return;
        const SquareLayer* l = &n->layers[layer];
        if (!tileKindIsPlainPipe(squareLayerKind(l)) || l->tileType != oldType) return;
        column += dx;
        row += dy;
        a = tileExitForEntry(l->tile, b);
        if (csetEditSetTileType(level, column, row, layer, newType) == SQUARE_NO_LAYER) return;
    }
}

// Returns -1 when the start pipe was changed, 0 when the layer is out of range, not a plain pipe,
// already of tileType, or the change failed. The run is followed from both exits of the start
// pipe: its first exit d and the exit paired with d.
int32_t csetFillPipeRun(Level* level, int32_t column, int32_t row, int32_t layer, int32_t tileType) {
    if (layer < 0 || layer >= SQUARE_LAYER_COUNT) return 0;
    const SquareLayer* l = &level->rows[row][column].layers[layer];
    const TileKind kind = squareLayerKind(l);
    if (!tileKindIsPlainPipe(kind) || l->tileType == tileType) return 0;
    const int32_t old = l->tileType;
    const Direction d = directionFromMaskBit(tileFirstExitBit(kind));
    csetBeginEdits();
    const bool filled = csetEditSetTileType(level, column, row, layer, tileType) != SQUARE_NO_LAYER;
    if (filled) {
        csetFillPipeRunFrom(level, column, row, d, old, tileType);
        csetFillPipeRunFrom(level, column, row, tileExitForEntry(&tileDefs[kind], d), old, tileType);
    }
    // Reached on every path after csetBeginEdits, also when the first change fails.
    csetEndEdits();
    return filled ? -1 : 0;
}

xoError csetCmdFloodFillPipe(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    Level* level = csetCurrentLevel();
    if (!level || !csetHasSelection()) return XO_OK;
    const int32_t c = csetState.selection.x, r = csetState.selection.y;
    // Uses the top-left square of the selection and the current layer; the square is shown again
    // only when csetFillPipeRun reports a change.
    if (csetFillPipeRun(level, c, r, csetState.currentLayer, csetState.tileType)) csetShowSquare(level, c, r);
    return XO_OK;
}
