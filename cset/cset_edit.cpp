// Undoable square edits: record the square, change it through a primitive,
// and only when something changed push the record and raise the state.
#include "cset/cset_cmds.h"
#include "cset/cset_edit.h"
#include "level/leveledit.h"

void csetSetLastLaidPipe(const Level* level, int32_t object, int32_t column, int32_t row, int32_t layer,
                         int32_t tileType, Direction dirOfPrev) {
    LastLaidPipe& p = csetState.lastLaidPipe;
    // Only an object above LEVEL_OBJECT_OBSTACLE_BASE with a layer in 0..SQUARE_LAYER_COUNT-1 is
    // looked up in the square. Any other layer keeps the object and tile-type as passed, so no
    // layer is read out of range.
    if (object > LEVEL_OBJECT_OBSTACLE_BASE && layer >= 0 && layer < SQUARE_LAYER_COUNT) {
        const SquareLayer* l = &level->rows[row][column].layers[layer];
        object = squareLayerKind(l);
        tileType = l->tileType;
    }
    // The whole record is replaced, so no coordinate or direction from an earlier pipe survives.
    p = LastLaidPipe{object, column, row, layer, tileType, dirOfPrev};
}

namespace {

// Inside csetBeginEdits and csetEndEdits the state is raised and the
// completeness refreshed once, at the end, instead of after every square.
int32_t editsDepth = 0;
// Set by any edit that changed a square while editsDepth is above zero. csetEndEdits clears it
// when it raises the state, so the next batch starts clean.
bool editsChanged = false;

// One undoable edit: the square recorded, `apply` run on it (it returns
// `unchanged` when it left the square as it was); when it changed, the record
// is pushed, `follow` sees the result and the state is raised.
template <typename Apply, typename Follow>
int32_t edit(Level* level, int32_t column, int32_t row, int32_t unchanged, Apply apply, Follow follow) {
    // The entry is filled before apply runs, so it holds the square's old contents. When nothing
    // changed it is simply dropped and the undo stack stays as it was.
    UndoEntry e{};
    csetUndoRecord(&e, level, column, row);
    const int32_t r = apply(e);
    // Each apply must return exactly `unchanged` when it did nothing. Any other value counts as a
    // change and pushes the record.
    if (r == unchanged) return r;
    csetUndoPush(&csetState.undo, &e);
    // follow runs only after a push, so the last laid pipe is only moved by edits that can be
    // undone.
    follow(r);
    // Inside a batch only the flag is set; raising the state and refreshing completeness wait for
    // the outermost csetEndEdits.
    if (editsDepth > 0) {
        editsChanged = true;
        return r;
    }
    csetRaiseChangeState(CSET_CHANGED);
    csetRefreshCompleteness();
    return r;
}

// Points the last laid pipe at this layer of the square, taking its kind and tile-type from the
// level and no previous direction.
void setFromLayer(const Level* level, int32_t column, int32_t row, int32_t layer) {
    const SquareLayer* l = &level->rows[row][column].layers[layer];
    csetSetLastLaidPipe(level, squareLayerKind(l), column, row, layer, l->tileType, DIR_NONE);
}

// True only while a last laid pipe exists and sits on this column and row. The layer renumbering
// below uses it so that a pipe on another square is left alone.
bool onSquare(int32_t column, int32_t row) {
    return csetHasLastLaidPipe() && csetState.lastLaidPipe.x == column && csetState.lastLaidPipe.y == row;
}

// The follow step for edits whose result does not move the last laid pipe.
void nothingMore(int32_t) {}

}  // namespace

// Calls nest: each one must be paired with one csetEndEdits.
void csetBeginEdits() { ++editsDepth; }

void csetEndEdits() {
    // An end without a begin does nothing, an inner end only lowers the depth, and the outermost
    // end acts only if something changed. Example: Begin, Begin, edit, End takes the depth from 2
    // to 1 and returns; the second End takes it to 0 and raises the state once.
    if (editsDepth <= 0 || --editsDepth > 0 || !editsChanged) return;
    editsChanged = false;
    csetRaiseChangeState(CSET_CHANGED);
    csetRefreshCompleteness();
}

// On a removal the last laid pipe is forgotten, whatever square it was on.
int32_t csetEditRemoveLayer(Level* level, int32_t column, int32_t row, int32_t layer) {
    return edit(
        level, column, row, SQUARE_NO_LAYER,
        [&](const UndoEntry&) { return levelRemoveLayer(level, column, row, layer); },
        [](int32_t) { csetForgetLastLaidPipe(); });
}

// squareClearObstacle's true becomes -1 and false becomes 0; 0 is the no-change value handed to
// edit.
int32_t csetEditClearObstacle(Level* level, int32_t column, int32_t row) {
    return edit(
        level, column, row, 0,
        [&](const UndoEntry&) { return squareClearObstacle(&level->rows[row][column]) ? -1 : 0; }, nothingMore);
}

int32_t csetEditSetTileType(Level* level, int32_t column, int32_t row, int32_t layer, int32_t tileType) {
    if (layer < 0 || layer >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    Square* s = &level->rows[row][column];
    SquareLayer* l = &s->layers[layer];
    // A tile-type equal to the current one, or outside 0..states-1 of the layer's kind, is refused
    // before any undo entry is made.
    if (l->tileType == tileType || tileType < 0 || tileType >= tileKindStateCount(squareLayerKind(l)))
        return SQUARE_NO_LAYER;
    return edit(
        level, column, row, SQUARE_NO_LAYER,
        [&](const UndoEntry&) {
            l->tileType = tileType;
            s->redraw = -1;
            return layer;
        },
        [&](int32_t) {
            // With no last laid pipe this tile becomes it. Otherwise only the tile-type is
            // updated, and only when the last pipe's layer index equals this one.
            if (!csetHasLastLaidPipe())
                csetSetLastLaidPipe(level, squareLayerKind(l), column, row, layer, tileType, DIR_NONE);
            else if (csetState.lastLaidPipe.layer == layer) csetSetLastLaidPipeType(tileType);
        });
}

// Steps to the next state of the layer's kind through csetEditSetTileType, so the same refusals
// and undo apply. If the next state equals the current one, nothing is recorded.
int32_t csetEditNextTileType(Level* level, int32_t column, int32_t row, int32_t layer) {
    if (layer < 0 || layer >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    const SquareLayer* l = &level->rows[row][column].layers[layer];
    return csetEditSetTileType(level, column, row, layer, tileKindNextState(squareLayerKind(l), l->tileType));
}

// follow records the layer that levelPlaceTile returned, not the one requested.
int32_t csetEditPlaceTile(Level* level, int32_t column, int32_t row, int32_t layer, int32_t object, int32_t tileType) {
    return edit(
        level, column, row, SQUARE_NO_LAYER,
        [&](const UndoEntry&) { return levelPlaceTile(level, column, row, layer, object, tileType); },
        [&](int32_t r) { csetSetLastLaidPipe(level, object, column, row, r, tileType, DIR_NONE); });
}

int32_t csetEditReplaceLayer(Level* level, int32_t column, int32_t row, int32_t layer, int32_t object,
                             int32_t tileType) {
    if (layer < 0 || layer >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    return edit(
        level, column, row, SQUARE_NO_LAYER,
        [&](const UndoEntry& e) {
            // Removing a diagonal reorders the corners around the square: keep
            // the whole neighbourhood so that a refused placement leaves no trace.
            const int32_t w = static_cast<int32_t>(level->width), h = static_cast<int32_t>(level->height);
            // Flags and redraw marks of the 3x3 neighbourhood are saved before the removal. Cells
            // off the grid are skipped and stay zero.
            int32_t flags[3][3] = {}, marks[3][3] = {};
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    int32_t c = column + dx, r = row + dy;
                    if (c < 0 || r < 0 || c >= w || r >= h) continue;
                    flags[dy + 1][dx + 1] = level->rows[r][c].flags;
                    marks[dy + 1][dx + 1] = level->rows[r][c].redraw;
                }
            // The result of the removal is ignored: the placement is tried whether or not a layer
            // was removed.
            levelRemoveLayer(level, column, row, layer);
            int32_t r = levelPlaceTile(level, column, row, layer, object, tileType);
            // On success the removal and the placement form one undo entry, and the new layer is
            // returned.
            if (r != SQUARE_NO_LAYER) return r;
            Square* s = &level->rows[row][column];
            int32_t redraw = s->redraw;
            // The square's contents come back from the record edit took before apply ran.
            squareCopy(s, &e.square);
            s->redraw = redraw;
            // Every cell of the neighbourhood, the centre included, gets back its flags and redraw
            // mark from before the removal.
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    int32_t c = column + dx, rr = row + dy;
                    if (c < 0 || rr < 0 || c >= w || rr >= h) continue;
                    level->rows[rr][c].flags = flags[dy + 1][dx + 1];
                    level->rows[rr][c].redraw = marks[dy + 1][dx + 1];
                }
            // SQUARE_NO_LAYER tells edit that nothing changed, so the record is dropped.
            return SQUARE_NO_LAYER;
        },
        [&](int32_t r) { csetSetLastLaidPipe(level, object, column, row, r, tileType, DIR_NONE); });
}

// On a change, the last laid pipe moves to the square's top layer. If the square has no layer, the
// last laid pipe is left as it was.
int32_t csetEditSetObstacle(Level* level, int32_t column, int32_t row, int32_t obstacle) {
    Square* s = &level->rows[row][column];
    return edit(
        level, column, row, 0, [&](const UndoEntry&) { return squareSetObstacle(s, obstacle) ? -1 : 0; },
        [&](int32_t) {
            int32_t top = squareTopLayerIndex(s);
            if (top != SQUARE_NO_LAYER) setFromLayer(level, column, row, top);
        });
}

// The layer returned by squareToggleInterchange becomes the last laid pipe's layer;
// SQUARE_NO_LAYER means nothing changed.
int32_t csetEditToggleInterchange(Level* level, int32_t column, int32_t row, int32_t layer) {
    return edit(
        level, column, row, SQUARE_NO_LAYER,
        [&](const UndoEntry&) { return squareToggleInterchange(&level->rows[row][column], layer, SQUARE_NO_LAYER); },
        [&](int32_t r) { setFromLayer(level, column, row, r); });
}

int32_t csetEditFlipObstacle(Level* level, int32_t column, int32_t row, int32_t layer) {
    return edit(
        level, column, row, SQUARE_NO_LAYER,
        [&](const UndoEntry&) { return squareFlipObstacle(&level->rows[row][column], layer); },
        [&](int32_t r) { setFromLayer(level, column, row, r); });
}

// The obstacle is flipped only when the interchange changed nothing, so one call pushes at most
// one undo entry.
int32_t csetEditSwitchOrFlip(Level* level, int32_t column, int32_t row, int32_t layer) {
    int32_t r = csetEditToggleInterchange(level, column, row, layer);
    if (r != SQUARE_NO_LAYER) return r;
    return csetEditFlipObstacle(level, column, row, layer);
}

int32_t csetEditSwapLayers(Level* level, int32_t column, int32_t row, int32_t a, int32_t b) {
    if (a < 0 || a >= SQUARE_LAYER_COUNT || b < 0 || b >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    return edit(
        level, column, row, SQUARE_NO_LAYER,
        [&](const UndoEntry&) {
            // Every swap that passes the range check counts as a change and returns b.
            squareSwapLayers(&level->rows[row][column], a, b);
            return b;
        },
        [&](int32_t) {
            // The last laid pipe follows its tile, on this square only.
            if (!onSquare(column, row)) return;
            // Example: with the last pipe on layer 0, swapping 0 and 2 moves it to 2; a pipe on 2
            // moves to 0; a pipe on any other layer stays.
            if (csetState.lastLaidPipe.layer == a) csetSetLastLaidPipeLayer(b);
            else if (csetState.lastLaidPipe.layer == b) csetSetLastLaidPipeLayer(a);
        });
}

int32_t csetEditMoveLayer(Level* level, int32_t column, int32_t row, int32_t from, int32_t to) {
    if (from < 0 || from >= SQUARE_LAYER_COUNT || to < 0 || to >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
    return edit(
        level, column, row, SQUARE_NO_LAYER,
        [&](const UndoEntry&) {
            squareMoveLayer(&level->rows[row][column], from, to);
            return to;
        },
        [&](int32_t) {
            // Example, moving from 1 to 3: a pipe on 1 goes to 3, on 2 to 1, on 3 to 2, on 0
            // stays. Moving from 3 to 1: a pipe on 3 goes to 1, on 1 to 2, on 2 to 3.
            if (!onSquare(column, row)) return;
            int32_t l = csetState.lastLaidPipe.layer;
            if (l == from) l = to;
            else if (from < to && l > from && l <= to) --l;
            else if (from > to && l >= to && l < from) ++l;
            csetSetLastLaidPipeLayer(l);
        });
}

int32_t csetEditToggleCorners(Level* level, int32_t column, int32_t row, int32_t cornerBit) {
    return edit(
        level, column, row, 0,
        [&](const UndoEntry&) {
            // gridToggleCorners is given the whole grid with its width and height. Its true
            // becomes -1 and false becomes 0, the no-change value.
            return gridToggleCorners(level->rows, column, row, cornerBit, static_cast<int32_t>(level->width),
                                     static_cast<int32_t>(level->height))
                       ? -1
                       : 0;
        },
        nothingMore);
}
