// The editor screen: entering and leaving, the per-frame update with the
// pointer work over the level, the selection, the carried object and the
// completeness light.
#include <allegro.h>

#include <cstring>

#include "cset/cset.h"
#include "cset/cset_boxes.h"
#include "cset/cset_cmds.h"
#include "cset/cset_extern.h"
#include "cset/cset_gui.h"
#include "level/leveldraw.h"
#include "level/leveledit.h"
#include "level/levelbitmap.h"
#include "level/levelwindow.h"
#include "level/lvg.h"
#include "level/redrawgrid.h"
#include "shell/colourmap.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

// Handlers in ScreenOps field order for screenRun; csetResetViewForLevel also compares a screen's
// ops with this table's address to find the editor.
const ScreenOps csetScreenOps = {csetScreenEnter,  csetScreenLeave, screenReturnZero,
                                 csetScreenUpdate, csetScreenErase, csetScreenDraw};

// Objects, not item indexes: csetScreenEnter copies them into csetState.items and passes each to
// csetSelectPaletteObject. Tab 0 object 2 is its item 1, tab 2 object 35 is item 5, and the other
// tabs start at item 0.
static const int32_t initialItems[CSET_TAB_COUNT] = {2, 110, 35, 188, 175, 159};

xoError csetRun() {
    xoError r = screenRun(&csetScreenOps, nullptr);
    // Positive results of screenRun are folded into XO_OK.
    return r < 0 ? r : XO_OK;
}

// ---- completeness light ----

int32_t csetLightAnimation() {
    // bComplete picks ready or unready; bChanging picks the transition into that state over the
    // steady strip.
    if (csetState.light.bComplete) return csetState.light.bChanging ? CSET_LIGHT_TO_READY : CSET_LIGHT_READY;
    return csetState.light.bChanging ? CSET_LIGHT_TO_UNREADY : CSET_LIGHT_UNREADY;
}

// Counts every completeness test of the current level, readable through csetCompletenessChecks.
static uint32_t completenessChecks = 0;

uint32_t csetCompletenessChecks() { return completenessChecks; }

// -1 for complete, 0 otherwise, the same true/false convention as the light's flags.
static int32_t currentLevelComplete() {
    ++completenessChecks;
    Level* level = csetCurrentLevel();
    return level && levelIsComplete(level) ? -1 : 0;
}

// Settles the light straight on the steady strip for the current state, with a full frame delay
// and a redraw, whatever was playing.
void csetRefreshCompletenessNoAnimation() {
    StatusLight& l = csetState.light;
    int32_t complete = currentLevelComplete();
    if (complete != l.bComplete) l.bComplete = complete;
    l.frame = 0;
    l.bChanging = 0;
    l.ticksLeft = csetLightTicksPerFrame(l.bComplete ? CSET_LIGHT_READY : CSET_LIGHT_UNREADY);
    l.bRedraw = -1;
}

// Starts the transition strip only when the state actually changed; otherwise any animation in
// progress goes on untouched.
void csetRefreshCompleteness() {
    StatusLight& l = csetState.light;
    int32_t complete = currentLevelComplete();
    if (complete == l.bComplete) return;
    l.bComplete = complete;
    l.frame = 0;
    l.ticksLeft = csetLightTicksPerFrame(complete ? CSET_LIGHT_TO_READY : CSET_LIGHT_TO_UNREADY);
    l.bChanging = -1;
    l.bRedraw = -1;
}

// Each tick, a frame whose ticksLeft reached 0 moves on, then ticksLeft drops by one. Past the
// last frame the strip wraps to 0 and bChanging clears, so csetLightAnimation turns a transition
// into its steady strip and the delay is reloaded from that. E.g. with a delay of 3 the reload is
// decremented at once to 2, and the next advance comes 3 ticks later.
void csetAdvanceStatusLight(int32_t ticks) {
    StatusLight& l = csetState.light;
    for (int32_t i = 0; i < ticks; ++i) {
        if (l.ticksLeft <= 0) {
            ++l.frame;
            if (l.frame >= csetLightFrameCount(csetLightAnimation())) {
                l.frame = 0;
                l.bChanging = 0;
            }
            l.ticksLeft = csetLightTicksPerFrame(csetLightAnimation());
            l.bRedraw = -1;
        }
        --l.ticksLeft;
    }
}

// Only memory bitmaps are compared by pixels; for others equality means the same bitmap. Rows are
// compared one by one through line[], w times whole bytes per pixel, e.g. (15+7)/8 = 2 bytes at
// depth 15.
static bool samePicture(BITMAP* a, BITMAP* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || bitmap_color_depth(a) != bitmap_color_depth(b)) return false;
    if (!is_memory_bitmap(a) || !is_memory_bitmap(b)) return a == b;
    const size_t bytes = static_cast<size_t>(a->w) * static_cast<size_t>((bitmap_color_depth(a) + 7) / 8);
    for (int32_t y = 0; y < a->h; ++y)
        if (std::memcmp(a->line[y], b->line[y], bytes) != 0) return false;
    return true;
}

int32_t csetLightTicksUntilChange() {
    const StatusLight& l = csetState.light;
    // The frame changes on the tick that finds no ticks left.
    int32_t ticks = l.ticksLeft > 0 ? l.ticksLeft + 1 : 1;
    const int32_t animation = csetLightAnimation();
    BITMAP** strip = csetState.lightStrips[animation];
    // A change plays once, then the light goes over to another strip.
    if (l.bChanging || !strip) return ticks;
    const int32_t count = csetLightFrameCount(animation), delay = csetLightTicksPerFrame(animation);
    if (l.frame < 0 || l.frame >= count) return ticks;
    // Each following frame identical to the current one adds one frame delay; if all are identical
    // the count runs round to the current frame again.
    for (int32_t k = 1; k < count; ++k) {
        if (!samePicture(strip[(l.frame + k) % count], strip[l.frame])) return ticks;
        ticks += delay;
    }
    return ticks;
}

// ---- selection ----

xoError csetSetSelection(int32_t x, int32_t y, int32_t w, int32_t h) {
    SelectedArea& s = csetState.selection;
    // Before the new area is stored, the part of the old one inside the view is marked for redraw,
    // clipped and made view-relative; e.g. view columns 10..29 and old columns 8..12 mark cells
    // 0..2. Going from no selection to one enables the square panel; a negative x or y clears it
    // again.
    if (s.x >= 0 && s.y >= 0) {
        int32_t c0 = viewState.firstColumn, r0 = viewState.firstRow;
        int32_t c1 = c0 + redrawGridColumns - 1, r1 = r0 + redrawGridRows - 1;
        int32_t a0 = s.x > c0 ? s.x : c0, b0 = s.y > r0 ? s.y : r0;
        int32_t a1 = s.x + s.w - 1 < c1 ? s.x + s.w - 1 : c1, b1 = s.y + s.h - 1 < r1 ? s.y + s.h - 1 : r1;
        if (a0 <= a1 && b0 <= b1) redrawGridMarkCells(a0 - c0, b0 - r0, a1 - c0, b1 - r0);
    } else {
        csetEnableSquarePanel();
        csetOnSelectionMade();
    }
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    if (x < 0 || y < 0) {
        csetClearSquarePanel();
        csetOnSelectionCleared();
    } else {
        csetShowSquare(csetCurrentLevel(), x, y);
    }
    return XO_OK;
}

// ---- view ----

xoError csetResetViewForLevel() {
    // The level taken up may change from now on: its kept completeness goes.
    levelForgetComplete(csetCurrentLevel());
    csetSetSelection(-1, -1, 0, 0);
    csetForgetLastLaidPipe();
    // The old level bitmap is destroyed before the level is checked, so without a level none
    // remains; recoverFromFailure looks for exactly that.
    levelBitmapDestroy();
    Level* level = csetCurrentLevel();
    if (!level) return XO_ERR_SANITY;
    xoError r = levelBitmapCreate(level);
    if (r < 0) return r;
    // The view covers the screen above the panel and starts at the level's stored view position;
    // the whole level is then drawn into the new bitmap.
    viewInit(static_cast<int32_t>(level->width), static_cast<int32_t>(level->height), xoGetScreenWidth(),
             xoGetScreenHeight() - CSET_PANEL_HEIGHT, level->startViewX, level->startViewY);
    SquareGrid grid = levelGrid(level);
    if (levelBitmap) levelDrawSquares(&grid, levelBitmap, 0, 0, grid.width, grid.height);
    if (screenTop()) screenInvalidate(screenTop());
    // Under a menu the top screen is the menu; the editor below is drawn again too.
    ScreenNode* editor = screenTopNonDialog();
    if (editor && editor->ops == &csetScreenOps) screenInvalidate(editor);
    // The light shows the new level's state at once, without a transition.
    csetRefreshCompletenessNoAnimation();
    return XO_OK;
}

int32_t csetPointerOverLevel() {
    Level* level = csetCurrentLevel();
    // Nothing counts as over the level on the panel rows or with no level; the unsigned casts make
    // negative squares fail the size test too.
    if (!level || xoMouseY > CSET_PANEL_Y - 1) return 0;
    int32_t column, row;
    viewScreenToSquare(&column, &row, xoMouseX, xoMouseY);
    return static_cast<uint32_t>(column) < level->width && static_cast<uint32_t>(row) < level->height ? -1 : 0;
}

void csetUpdateCarriedObject() {
    int32_t x, y;
    // The carried face sits on the face of the layer under the pointer, else snaps to the level
    // square under it, else is centred on the pointer as a 32-pixel face (offset 16).
    int32_t layer = csetLayerUnderPointer();
    if (layer != SQUARE_NO_LAYER) {
        csetLayerFacePosition(&x, &y, layer);
    } else if (csetPointerOverLevel()) {
        viewSnapToSquare(&x, &y, xoMouseX, xoMouseY);
    } else {
        x = xoMouseX - 16;
        y = xoMouseY - 16;
    }
    if (!csetState.bEraser && !csetState.bRandomTile) {
        int32_t tab = csetState.paletteTab, item = csetState.items[tab];
        int32_t shift = 0;
        // The eight-pixel pictures (splitter arrows, egg colours) are carried further in.
        const ObstacleFamilyId family = obstacleFamily(item - LEVEL_OBJECT_OBSTACLE_BASE);
        const bool small = family == OBSTACLE_FAMILY_SPLITTER_ARROW || family == OBSTACLE_FAMILY_EGG_COLOUR;
        // Smaller faces in tabs 3 to 5 are pushed in: e.g. a splitter arrow in tab 4 by 12, other
        // tab 4 objects by 10, tab 5 non-small ones by 8. The eraser and random tile keep the
        // plain position.
        if (tab == 3 || tab == 4) shift = small ? 12 : 10;
        if (tab == 5) shift = small ? 12 : 8;
        x += shift;
        y += shift;
    }
    csetState.carriedX = x;
    csetState.carriedY = y;
}

void csetRestoreScreen() {
    csetShowGui();
    displayRequestPalette(DISPLAY_PALETTE_GLOBAL);
    if (screenTop()) screenInvalidate(screenTop());
    csetUpdateCarriedObject();
    csetState.pendingRestores = 0;
    viewClearChanged();
    csetSetWindowTitle();
}

// ---- enter and leave ----

xoError csetScreenEnter(ScreenNode*) {
    xoguiCancelDrag(guiStyleNormal);
    displayEnsureTransTable();
    LevelGroup* group = nullptr;
    xoError r = groupCreate(&group);
    if (r < 0) return r;
    csetState.group = group;
    r = groupInitNew(group);
    if (r < 0) return r;
    lvgDefaultLevelDir(csetState.fileName);
    // Set directly so the first csetSetSelection, in csetResetViewForLevel, finds no old area to
    // redraw.
    csetState.selection = SelectedArea{-1, -1, 0, 0};
    csetState.frameFailure = XO_OK;
    csetState.changeState = CSET_SAVED;
    csetSetWindowTitle();
    csetShowChangeState(CSET_SAVED);
    csetState.dragAnchorColumn = csetState.dragAnchorRow = 0;
    csetState.bEraser = csetState.bRandomTile = 0;
    csetSetEraserToggle(0);
    csetSetRandomTileToggle(0);
    csetState.paletteTab = 0;
    std::memcpy(csetState.items, initialItems, sizeof initialItems);
    csetState.tileType = 0;
    // The tab, each tab's palette button, layer 3 and tile-type 0 are chosen through their
    // buttons, before the view is built.
    r = csetActivateTab(0);
    if (r < 0) return r;
    for (int32_t t = 0; t < CSET_TAB_COUNT; ++t) {
        r = csetSelectPaletteObject(t, initialItems[t]);
        if (r < 0) return r;
    }
    r = csetActivateLayer(3);
    if (r < 0) return r;
    r = csetActivateTileType(0);
    if (r < 0) return r;
    // Starting from unready, the no-animation refresh in csetResetViewForLevel settles the light
    // on the new level's state.
    csetState.light.bComplete = 0;
    r = csetResetViewForLevel();
    if (r < 0) return r;
    csetRestoreScreen();
    return XO_OK;
}

void csetScreenLeave(ScreenNode*) {
    csetUndoClear();
    levelBitmapDestroy();
    groupFree(csetState.group);
    csetState.group = nullptr;
}

// ---- update ----

static xoError pointerWork(int32_t* column, int32_t* row, int32_t n) {
    // Returns an error, 1 once a quit transition has started (the caller then skips the rest of
    // the frame), or XO_OK.
    int32_t activated = 0;
    xoError r = csetPollGui(&activated, n);
    if (r < 0) return r;
    // GUI activity may have moved the view, so the square under the pointer is worked out again.
    if (activated) {
        viewUpdateFirstSquare();
        viewScreenToSquare(column, row, xoMouseX, xoMouseY);
    }
    if (screenQuitRequest) {
        if (csetConfirmUnsavedChanges(1)) {
            r = quitTransitionStart();
            return r < 0 ? r : 1;
        }
        // An unconfirmed quit request is dropped, so it is not asked again next frame.
        screenQuitRequest = 0;
    }
    // Anything the GUI ran may have ended the level being edited.
    Level* level = csetCurrentLevel();
    if (!level) return XO_OK;
    int32_t over = csetPointerOverLevel();
    // Holding the left button draws the current item on every frame over the level, selects that
    // square and makes the changed layer current.
    if (xoPDButtonHeldDown(XO_PD_BUTTON_LEFT) && over) {
        int32_t changed =
            csetDrawItemAt(*column, *row, SQUARE_NO_LAYER, csetState.items[csetState.paletteTab], csetState.tileType);
        csetSetSelection(*column, *row, 1, 1);
        if (changed != SQUARE_NO_LAYER && changed != csetState.currentLayer) {
            r = csetActivateLayer(changed);
            if (r < 0) return r;
        }
        // The last laid pipe is kept only while drawing stays on its square.
        if (csetState.lastLaidPipe.x != *column || csetState.lastLaidPipe.y != *row) csetForgetLastLaidPipe();
    }
    if (xoPDButtonHeldDown(XO_PD_BUTTON_RIGHT) && over) {
        // A right press anchors a selection; dragging spans the rectangle between anchor and
        // pointer, e.g. anchor (5,7) and pointer (2,9) give x 2, y 7, 4 wide, 3 high.
        if (xoPDButtonPressed(XO_PD_BUTTON_RIGHT)) {
            csetSetSelection(*column, *row, 1, 1);
            csetState.dragAnchorColumn = *column;
            csetState.dragAnchorRow = *row;
        } else {
            int32_t ac = csetState.dragAnchorColumn, ar = csetState.dragAnchorRow;
            int32_t x0 = ac < *column ? ac : *column, y0 = ar < *row ? ar : *row;
            int32_t x1 = ac < *column ? *column : ac, y1 = ar < *row ? *row : ar;
            csetSetSelection(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        }
        csetForgetLastLaidPipe();
    }
    xoRect panel;
    csetLayerPanelRect(&panel);
    int32_t inPanel = xoRectContainsPoint(&panel, xoMouseX, xoMouseY);
    // A right release off the level, off the layer panel and with no GUI activation clears the
    // selection.
    if (xoPDButtonReleased(XO_PD_BUTTON_RIGHT) && !activated && !inPanel && !over) {
        csetSetSelection(-1, -1, 0, 0);
        csetForgetLastLaidPipe();
    }
    // The middle button switches or flips the square under the pointer, then toggles the current
    // item and reselects its palette button, the latter also off the level.
    if (xoPDButtonPressed(XO_PD_BUTTON_MIDDLE)) {
        if (over) {
            int32_t changed = csetEditSwitchOrFlip(level, *column, *row, SQUARE_NO_LAYER);
            if (changed != SQUARE_NO_LAYER) {
                csetSetSelection(*column, *row, 1, 1);
                r = csetActivateLayer(changed);
                if (r < 0) return r;
            }
        }
        csetToggleCurrentItem();
        r = csetSelectPaletteObject(csetState.paletteTab, csetState.items[csetState.paletteTab]);
        if (r < 0) return r;
    }
    // The fourth button steps the current layer of the selection's top-left square to its next
    // tile-type.
    if (xoPDButtonPressed(XO_PD_BUTTON_FOURTH) && csetHasSelection() && !inPanel) {
        SelectedArea& s = csetState.selection;
        Square* square = &level->rows[s.y][s.x];
        int32_t layer = csetState.currentLayer;
        TileKind kind = squareKindAt(square, layer);
        int32_t next = tileKindNextState(kind, square->layers[layer].tileType);
        if (next != square->layers[layer].tileType) csetEditSetTileType(level, s.x, s.y, layer, next);
        csetShowSquare(level, s.x, s.y);
    }
    if (xoMickeyZ != 0) {
        // Shift passes -1 as ninety; a positive wheel turn rotates left unless the setting inverts
        // it.
        int32_t ninety = xoKeyHeldDown(KEY_LSHIFT) || xoKeyHeldDown(KEY_RSHIFT) ? -1 : 0;
        int32_t left = xoMickeyZ > 0;
        if (invertmousewheelrotatedir) left = !left;
        r = left ? csetRotateItemLeft(ninety) : csetRotateItemRight(ninety);
        if (r < 0) return r;
    }
    return XO_OK;
}

// A failed command or frame (out of memory, say) leaves the group as it
// was: the box tells why, the unsaved group may be saved at once, and
// editing goes on. A level that can no longer be shown ends the editor as
// leaving it does, its group freed.
static xoError recoverFromFailure(ScreenNode* node, xoError failure) {
    csetReportError(failure);
    if (csetIsUnsaved(csetState.changeState) &&
        csetAskYesNo(guiStyleError, "Save after an error", XOGUI_WINDOW_CENTRE,
                     "The group \"%s\" has unsaved changes. Do you want to save it now?",
                     csetState.group && csetState.group->name ? csetState.group->name : ""))
        csetSaveGroup(0);  // its own boxes tell how that went
    screenResetTicks();
    // The view is rebuilt only when the bitmap or the level is gone; if that fails the screen is
    // marked done and XO_OK returned, so the failure is not passed on.
    if ((!levelBitmap || !csetCurrentLevel()) && csetResetViewForLevel() < 0) {
        node->done = -1;
        return XO_OK;
    }
    csetRestoreScreen();
    return XO_OK;
}

xoError csetScreenUpdate(ScreenNode* node, int32_t n) {
    // The pointer movement is scaled by n, the frames this update covers.
    viewEdgeScroll(xoMouseX, xoMouseY, n * xoMickeyX, n * xoMickeyY);
    int32_t column, row;
    viewScreenToSquare(&column, &row, xoMouseX, xoMouseY);
    bool top = screenTop() == node;
    // A failure left in frameFailure by an earlier command is handled only while the editor is the
    // top screen, and is cleared first so it is reported once.
    if (top && csetState.frameFailure < 0) {
        const xoError failure = csetState.frameFailure;
        csetState.frameFailure = XO_OK;
        return recoverFromFailure(node, failure);
    }
    // Under a menu, pointer work and the carried object wait, but the light keeps running.
    if (top) {
        xoError r = pointerWork(&column, &row, n);
        if (r < 0) return recoverFromFailure(node, r);
        if (r > 0) return XO_OK;
        csetUpdateCarriedObject();
        marchingAntsAdvance(n);
    }
    csetAdvanceStatusLight(n);
    return XO_OK;
}
