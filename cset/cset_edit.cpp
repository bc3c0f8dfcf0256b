// Undoable square edits: record the square, change it through a primitive,
// and only when something changed push the record and raise the state.
#include "cset/cset_cmds.h"
#include "cset/cset_edit.h"
#include "level/leveledit.h"

void csetSetLastLaidPipe(const Level* level, int32_t object, int32_t column, int32_t row, int32_t layer,
                         int32_t tileType, Direction dirOfPrev) {
    LastLaidPipe& p = csetState.lastLaidPipe;
    if (object > LEVEL_OBJECT_OBSTACLE_BASE && layer >= 0 && layer < SQUARE_LAYER_COUNT) {
        const SquareLayer* l = &level->rows[row][column].layers[layer];
        object = squareLayerKind(l);
        tileType = l->tileType;
    }
    p = LastLaidPipe{object, column, row, layer, tileType, dirOfPrev};
}

namespace {

// Records for undo an edit that changed its square.
void changed(const UndoEntry* entry) { csetUndoPush(&csetState.undo, entry); }

void raised() {
    csetRaiseChangeState(CSET_CHANGED);
    csetRefreshCompleteness();
}

void setFromLayer(const Level* level, int32_t column, int32_t row, int32_t layer) {
    const SquareLayer* l = &level->rows[row][column].layers[layer];
    csetSetLastLaidPipe(level, squareLayerKind(l), column, row, layer, l->tileType, DIR_NONE);
}

bool onSquare(int32_t column, int32_t row) {
    return csetHasLastLaidPipe() && csetState.lastLaidPipe.x == column && csetState.lastLaidPipe.y == row;
}

}  // namespace

int32_t csetEditRemoveLayer(Level* level, int32_t column, int32_t row, int32_t layer) {
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    int32_t r = levelRemoveLayer(level, column, row, layer);
    if (r == SQUARE_NO_LAYER) return r;
    changed(&e);
    csetForgetLastLaidPipe();
    raised();
    return r;
}

int32_t csetEditClearObstacle(Level* level, int32_t column, int32_t row) {
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    if (!squareClearObstacle(&level->rows[row][column])) return 0;
    changed(&e);
    raised();
    return -1;
}

int32_t csetEditSetTileType(Level* level, int32_t column, int32_t row, int32_t layer, int32_t tileType) {
    if (layer < 0 || layer >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    Square* s = &level->rows[row][column];
    SquareLayer* l = &s->layers[layer];
    if (l->tileType == tileType || tileType < 0 || tileType >= tileKindStateCount(squareLayerKind(l)))
        return SQUARE_NO_LAYER;
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    l->tileType = tileType;
    s->redraw = -1;
    changed(&e);
    if (!csetHasLastLaidPipe()) csetSetLastLaidPipe(level, squareLayerKind(l), column, row, layer, tileType, DIR_NONE);
    else if (csetState.lastLaidPipe.layer == layer) csetSetLastLaidPipeType(tileType);
    raised();
    return layer;
}

int32_t csetEditNextTileType(Level* level, int32_t column, int32_t row, int32_t layer) {
    if (layer < 0 || layer >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    const SquareLayer* l = &level->rows[row][column].layers[layer];
    return csetEditSetTileType(level, column, row, layer, tileKindNextState(squareLayerKind(l), l->tileType));
}

int32_t csetEditPlaceTile(Level* level, int32_t column, int32_t row, int32_t layer, int32_t object, int32_t tileType) {
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    int32_t r = levelPlaceTile(level, column, row, layer, object, tileType);
    if (r == SQUARE_NO_LAYER) return r;
    changed(&e);
    csetSetLastLaidPipe(level, object, column, row, r, tileType, DIR_NONE);
    raised();
    return r;
}

int32_t csetEditReplaceLayer(Level* level, int32_t column, int32_t row, int32_t layer, int32_t object,
                             int32_t tileType) {
    if (layer < 0 || layer >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    // Removing a diagonal reorders the corners around the square: keep the
    // whole neighbourhood so that a refused placement leaves no trace.
    const int32_t w = static_cast<int32_t>(level->width), h = static_cast<int32_t>(level->height);
    int32_t flags[3][3] = {}, marks[3][3] = {};
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            int32_t c = column + dx, r = row + dy;
            if (c < 0 || r < 0 || c >= w || r >= h) continue;
            flags[dy + 1][dx + 1] = level->rows[r][c].flags;
            marks[dy + 1][dx + 1] = level->rows[r][c].redraw;
        }
    levelRemoveLayer(level, column, row, layer);
    int32_t r = levelPlaceTile(level, column, row, layer, object, tileType);
    if (r == SQUARE_NO_LAYER) {
        Square* s = &level->rows[row][column];
        int32_t redraw = s->redraw;
        squareCopy(s, &e.square);
        s->redraw = redraw;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                int32_t c = column + dx, rr = row + dy;
                if (c < 0 || rr < 0 || c >= w || rr >= h) continue;
                level->rows[rr][c].flags = flags[dy + 1][dx + 1];
                level->rows[rr][c].redraw = marks[dy + 1][dx + 1];
            }
        return SQUARE_NO_LAYER;
    }
    changed(&e);
    csetSetLastLaidPipe(level, object, column, row, r, tileType, DIR_NONE);
    raised();
    return r;
}

int32_t csetEditSetObstacle(Level* level, int32_t column, int32_t row, int32_t obstacle) {
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    Square* s = &level->rows[row][column];
    if (!squareSetObstacle(s, obstacle)) return 0;
    changed(&e);
    int32_t top = squareTopLayerIndex(s);
    if (top != SQUARE_NO_LAYER) setFromLayer(level, column, row, top);
    raised();
    return -1;
}

int32_t csetEditToggleInterchange(Level* level, int32_t column, int32_t row, int32_t layer) {
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    int32_t r = squareToggleInterchange(&level->rows[row][column], layer, SQUARE_NO_LAYER);
    if (r == SQUARE_NO_LAYER) return r;
    changed(&e);
    setFromLayer(level, column, row, r);
    raised();
    return r;
}

int32_t csetEditFlipObstacle(Level* level, int32_t column, int32_t row, int32_t layer) {
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    int32_t r = squareFlipObstacle(&level->rows[row][column], layer);
    if (r == SQUARE_NO_LAYER) return r;
    changed(&e);
    setFromLayer(level, column, row, r);
    raised();
    return r;
}

int32_t csetEditSwitchOrFlip(Level* level, int32_t column, int32_t row, int32_t layer) {
    int32_t r = csetEditToggleInterchange(level, column, row, layer);
    if (r != SQUARE_NO_LAYER) return r;
    return csetEditFlipObstacle(level, column, row, layer);
}

int32_t csetEditSwapLayers(Level* level, int32_t column, int32_t row, int32_t a, int32_t b) {
    if (a < 0 || a >= SQUARE_LAYER_COUNT || b < 0 || b >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    squareSwapLayers(&level->rows[row][column], a, b);
    changed(&e);
    // The last laid pipe follows its tile, on this square only.
    if (onSquare(column, row)) {
        if (csetState.lastLaidPipe.layer == a) csetSetLastLaidPipeLayer(b);
        else if (csetState.lastLaidPipe.layer == b) csetSetLastLaidPipeLayer(a);
    }
    raised();
    return b;
}

int32_t csetEditMoveLayer(Level* level, int32_t column, int32_t row, int32_t from, int32_t to) {
    if (from < 0 || from >= SQUARE_LAYER_COUNT || to < 0 || to >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    squareMoveLayer(&level->rows[row][column], from, to);
    changed(&e);
    if (onSquare(column, row)) {
        int32_t l = csetState.lastLaidPipe.layer;
        if (l == from) l = to;
        else if (from < to && l > from && l <= to) --l;
        else if (from > to && l >= to && l < from) ++l;
        csetSetLastLaidPipeLayer(l);
    }
    raised();
    return to;
}

int32_t csetEditToggleCorners(Level* level, int32_t column, int32_t row, int32_t cornerBit) {
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    if (!gridToggleCorners(level->rows, column, row, cornerBit, static_cast<int32_t>(level->width),
                           static_cast<int32_t>(level->height)))
        return 0;
    changed(&e);
    raised();
    return -1;
}
