// The square commands: drawing the palette item, the layer buttons, the
// obstacle-and-corners button, switching, random positions and layer drags.
#include "cset/cset_cmds.h"
#include "cset/cset_edit.h"
#include "cset/cset_gui.h"
#include "level/leveledit.h"
#include "xo/xoutil.h"

namespace {

// A button's value, or the argument when called without a component.
int32_t valueOf(xoguiComponent* component, intptr_t argument) {
    return static_cast<int32_t>(component ? csetUserValue(component) : argument);
}

// The top-left square of the selection, or null without a level or a selection.
Square* selectedSquare() {
    Level* level = csetCurrentLevel();
    if (!level || !csetHasSelection()) return nullptr;
    return &level->rows[csetState.selection.y][csetState.selection.x];
}

}  // namespace

// Returns the layer changed, or SQUARE_NO_LAYER. The eraser removes instead of placing. The random
// tile tries every placeable kind once, in cyclic order from a random start (e.g. from 5: 5, 6,
// ..., last, 0, ..., 4), skipping TILE_EMPTY and TILE_UNUSED, each with a random state; the first
// placement that succeeds wins.
int32_t csetDrawItemAt(int32_t column, int32_t row, int32_t layer, int32_t object, int32_t tileType) {
    Level* level = csetCurrentLevel();
    if (!level) return SQUARE_NO_LAYER;
    if (csetState.bEraser) return csetEditRemoveLayer(level, column, row, layer);
    if (csetState.bRandomTile) {
        const int32_t start = xoRandom(TILE_PLACEABLE_COUNT);
        for (int32_t i = 0; i < TILE_PLACEABLE_COUNT; ++i) {
            TileKind k = (start + i) % TILE_PLACEABLE_COUNT;
            if (k == TILE_EMPTY || k == TILE_UNUSED) continue;
            int32_t r = csetEditPlaceTile(level, column, row, layer, k, xoRandom(tileKindStateCount(k)));
            if (r != SQUARE_NO_LAYER) return r;
        }
        return SQUARE_NO_LAYER;
    }
    return csetEditPlaceTile(level, column, row, layer, object, tileType);
}

xoError csetOnLayerButton(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info) {
    const int32_t n = valueOf(component, argument);
    if (n < 0 || n >= SQUARE_LAYER_COUNT) return XO_OK;
    Level* level = csetCurrentLevel();
    Square* s = selectedSquare();
    // Without event info or a selected square the button only sets the current layer.
    if (!info || !s) {
        csetState.currentLayer = n;
        return XO_OK;
    }
    const int32_t c = csetState.selection.x, r = csetState.selection.y;
    int32_t edited = SQUARE_NO_LAYER;
    // F1 to F4 only choose the layer; nothing is recorded when the layer stays the same.
    if (info->key >= KEY_F1 && info->key <= KEY_F4) {
        if (n != csetState.currentLayer) {
            // Choosing a layer is undoable: undo returns to the layer before.
            UndoEntry e{};
            csetUndoRecord(&e, level, c, r);
            csetUndoPush(&csetState.undo, &e);
            csetForgetLastLaidPipe();
            s->redraw = -1;
        }
    } else if (info->button == 1) {
        const int32_t top = squareTopLayerIndex(s);
        edited = csetDrawItemAt(c, r, n, csetState.items[csetState.paletteTab], csetState.tileType);
        if (edited != SQUARE_NO_LAYER) {
            csetShowSquareCorners(level, c, r);
            const int32_t newTop = squareTopLayerIndex(s);
            if (newTop != SQUARE_NO_LAYER) csetShowLayer(newTop, s);
            if (top != newTop && top != SQUARE_NO_LAYER) csetShowLayer(top, s);
        }
    } else if (info->button == 2 || info->button == 4) {
        edited = csetEditNextTileType(level, c, r, n);
    } else if (info->button == 3) {
        edited = csetEditSwitchOrFlip(level, c, r, n);
        if (edited != SQUARE_NO_LAYER) csetShowSquareCorners(level, c, r);
    }
    if (edited != SQUARE_NO_LAYER) csetShowLayer(n, s);
    // Every path that reaches here makes n current, also when nothing was edited.
    csetState.currentLayer = n;
    return XO_OK;
}

// The corner zone of a point of the obstacle-and-corners button's picture.
int32_t csetCornerZone(int32_t x, int32_t y) {
    // Tested in order, so a point in two zones goes to the first: (0,0) is top-left, (36,0)
    // top-right, (0,36) bottom-left, (36,36) bottom-right and (18,18) none (0).
    if (y <= 15 - x) return SQUARE_CORNER_TOP_LEFT;
    if (y <= x - 21) return SQUARE_CORNER_TOP_RIGHT;
    if (y >= x + 21) return SQUARE_CORNER_BOTTOM_LEFT;
    if (y >= 57 - x) return SQUARE_CORNER_BOTTOM_RIGHT;
    return 0;
}

xoError csetOnSquareCornersPanel(xoguiComponent*, intptr_t, xoguiEventInfo* info) {
    Level* level = csetCurrentLevel();
    Square* s = selectedSquare();
    if (!s || !info) return XO_OK;
    const int32_t c = csetState.selection.x, r = csetState.selection.y;
    const int32_t zone = csetCornerZone(info->x, info->y);
    int32_t cornerChanged = 0;
    // Zone 0, the middle, leaves the corners alone but still lets the obstacle change.
    if (zone) cornerChanged = csetEditToggleCorners(level, c, r, zone);
    const int32_t item = csetState.items[csetState.paletteTab];
    int32_t obstacleChanged = 0;
    // The eraser clears an existing obstacle; otherwise the current item sets one only when it is
    // an obstacle object above LEVEL_OBJECT_OBSTACLE_BASE that fits the top layer.
    if (csetState.bEraser) {
        if (s->obstacle != OBSTACLE_NONE) obstacleChanged = csetEditClearObstacle(level, c, r);
    } else if (item > LEVEL_OBJECT_OBSTACLE_BASE && item <= LEVEL_OBJECT_LAST &&
               squareObstacleFitsTop(s, item - LEVEL_OBJECT_OBSTACLE_BASE)) {
        obstacleChanged = csetEditSetObstacle(level, c, r, item - LEVEL_OBJECT_OBSTACLE_BASE);
    }
    // An obstacle change shows the top layer and the corners again, which also covers any corner
    // change.
    if (obstacleChanged) {
        int32_t top = squareTopLayerIndex(s);
        if (top != SQUARE_NO_LAYER) csetShowLayer(top, s);
        csetShowSquareCorners(level, c, r);
        return XO_OK;
    }
    if (cornerChanged) csetShowSquareCorners(level, c, r);
    return XO_OK;
}

xoError csetCmdFlipOrSwitchSquare(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    Level* level = csetCurrentLevel();
    if (!selectedSquare()) return XO_OK;
    const int32_t c = csetState.selection.x, r = csetState.selection.y;
    if (csetEditSwitchOrFlip(level, c, r, SQUARE_NO_LAYER) != SQUARE_NO_LAYER) csetShowSquare(level, c, r);
    return XO_OK;
}

xoError csetCmdRandomPosition(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    Level* level = csetCurrentLevel();
    if (!level) return XO_OK;
    // Any square of the level can be picked; a failed placement leaves selection and layer as they
    // are.
    const int32_t c = xoRandom(static_cast<int32_t>(level->width));
    const int32_t r = xoRandom(static_cast<int32_t>(level->height));
    const int32_t placed =
        csetDrawItemAt(c, r, SQUARE_NO_LAYER, csetState.items[csetState.paletteTab], csetState.tileType);
    if (placed == SQUARE_NO_LAYER) return XO_OK;
    xoError e = csetSetSelection(c, r, 1, 1);
    if (e < 0) return e;
    if (placed != csetState.currentLayer) return csetUseLayer(placed);
    return XO_OK;
}

// Where a layer dragged from f lands when dropped on t's button: the
// buttons stand from layer 3 at the left to layer 0 at the right.
int32_t csetLayerMoveDestination(int32_t from, int32_t to, int32_t leftHalf) {
    // e.g. dragging 0 onto 2: left half gives 2, right half 1; dragging 3 onto 1: left half gives
    // 2, right half 1.
    if (leftHalf) return from < to ? to : to + 1;
    return from < to ? to - 1 : to;
}

int32_t csetOnLayerDragDrop(xoguiComponent* target, xoguiComponent* source, xoguiEventInfo* info) {
    // Returns -1 for a drag not between two layer buttons, without event info, or with a button
    // other than 1 or 2, and 0 otherwise. Button 1 swaps the two layers; button 2 moves f to the
    // side of t the pointer is on.
    int32_t f = -1, t = -1;
    csetFindLayerButtons(&f, &t, source, target);
    if (f < 0 || f >= SQUARE_LAYER_COUNT || t < 0 || t >= SQUARE_LAYER_COUNT || !info) return -1;
    Level* level = csetCurrentLevel();
    Square* s = selectedSquare();
    if (!s) return 0;
    const int32_t c = csetState.selection.x, r = csetState.selection.y;
    const int32_t oldTop = squareTopLayerIndex(s);
    if (info->button == 1) {
        csetEditSwapLayers(level, c, r, f, t);
        csetShowLayer(f, s);
        csetShowLayer(t, s);
    } else if (info->button == 2) {
        // Without a rect, half is 0, so the drop counts as the right half for any non-negative x.
        const int32_t half = target->rect ? target->rect->w / 2 : 0;
        const int32_t d = csetLayerMoveDestination(f, t, info->x < half ? -1 : 0);
        if (d == f) return 0;
        csetEditMoveLayer(level, c, r, f, d);
        // A move shifts every layer between f and d, so all of them are shown again.
        for (int32_t l = f < d ? f : d; l <= (f < d ? d : f); ++l) csetShowLayer(l, s);
    } else {
        return -1;
    }
    const int32_t newTop = squareTopLayerIndex(s);
    if (newTop != oldTop) {
        if (oldTop != SQUARE_NO_LAYER) csetShowLayer(oldTop, s);
        if (newTop != SQUARE_NO_LAYER) csetShowLayer(newTop, s);
    }
    csetShowSquareCorners(level, c, r);
    return 0;
}
