// The editor's controls at run time: showing and polling the main list, the
// selected-square panel, the faces of the test, eraser and random-tile
// buttons, the change indicator, the error box and the empty hooks.
#include <allegro.h>

#include <algorithm>

#include "cset/cset.h"
#include "cset/cset_gui.h"
#include "level/leveldraw.h"
#include "level/level.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xoinput.h"

namespace {

// Returns null when the button is null or has no face picture; every caller stops on null, so a
// missing button or face is simply not drawn.
BITMAP* faceBitmap(xoguiButton* b) {
    xoguiPicture* p = b ? xoguiButtonGetFace(b) : nullptr;
    return p ? xoguiPictureGetBitmap(p) : nullptr;
}

// The layer must be below SQUARE_LAYER_COUNT, because the index into the button table is not
// checked here.
xoguiButton* layerButton(int32_t layer) { return csetGui.buttons[CSET_BTN_LAYER_FIRST + layer]; }

}  // namespace

// Reapplies the game colours and cancels any drag left over, then invalidates the list so that the
// next draw paints every control.
void csetShowGui() {
    guiApplyGameColours();
    xoguiCancelDrag(guiStyleNormal);
    xoguiListSetShown(&csetGui.main, -1);
    xoguiListInvalidate(&csetGui.main);
}

// Drag update and drag end bracket the list update. *activated is 0 when nothing fired and -1 when
// any component did. A negative list result is returned as it is, while any other result, for
// example 3, becomes XO_OK.
xoError csetPollGui(int32_t* activated, int32_t ticks) {
    xoguiComponent* which = nullptr;
    xoguiDragUpdate(guiStyleNormal);
    xoError r = xoguiListUpdate(&csetGui.main, &which, 0, static_cast<uint32_t>(ticks));
    xoguiDragEnd(guiStyleNormal);
    *activated = 0;
    if (which) {
        *activated = -1;
        // The press that activated it is used up; what came since the poll
        // is the next frame's.
        xoConsumeInputEdges();
        screenResetTicks();
    }
    return r < 0 ? r : XO_OK;
}

void csetListRestoreTooltipBackgrounds() { xoguiListRestoreTooltipBackgrounds(&csetGui.main); }
void csetListInvalidate() { xoguiListInvalidate(&csetGui.main); }

namespace {

// The panel's own picture under a component of it, on its target.
bool paintPanelUnder(xoguiComponent* c) {
    // The frame picture holds the panel from screen row CSET_PANEL_Y down, so a component at
    // screen y CSET_PANEL_Y + 10 copies row 10 of it. It returns false without a picture or a
    // target, so the caller then skips the redraw.
    if (!csetState.framePicture || !c->instance->target) return false;
    xoRect r;
    xoguiComponentGetAbsoluteRect(&r, c);
    blit(csetState.framePicture, c->instance->target, r.x, r.y - CSET_PANEL_Y, r.x, r.y, r.w, r.h);
    return true;
}

// The change mark is drawn masked: the panel goes under it first, or a mark
// taken away would stay on view.
void paintUnderChangeMark() {
    // Only a change mark that asks for a redraw has the panel painted under it, so an idle mark
    // costs nothing.
    xoguiComponent* c = csetGui.changeIndicator ? csetGui.changeIndicator->base : nullptr;
    if (c && xoguiComponentRequests(c)) paintPanelUnder(c);
}

// A disabled button's stipple also covers what lies between its frames, which
// its own draw never paints: once enabled, each page has the panel painted
// under it and the button drawn whole.
void paintUnderEnabledButtons() {
    // A button's counter drops once per draw while it is above zero, even if the button is greyed
    // again. The counter is set by enableButton.
    for (int32_t i = 0; i < CSET_MAIN_BUTTONS; ++i) {
        xoguiButton* b = csetGui.buttons[i];
        if (csetGui.panelUnderPages[i] <= 0 || !b) continue;
        --csetGui.panelUnderPages[i];
        xoguiComponent* c = b->base;
        // A button greyed again before its pages run out keeps its stipple and gets no panel
        // paint.
        if (!c->greyed && paintPanelUnder(c)) c->ops->message(c, 0);
    }
}

void paintUnderControls() {
    paintUnderEnabledButtons();
    paintUnderChangeMark();
}

}  // namespace

// The list is never still while any button still owes panel pages, so the caller keeps drawing
// until each page has had its repaint. With updated set it asks whether the list is still,
// otherwise whether it is drawn.
bool csetListIsStill(bool updated) {
    for (int32_t i = 0; i < CSET_MAIN_BUTTONS; ++i)
        if (csetGui.panelUnderPages[i] > 0) return false;
    return updated ? xoguiListIsStill(&csetGui.main) : xoguiListIsDrawn(&csetGui.main);
}

// The panel goes under the controls before the list draws them over it.
void csetListDraw() {
    paintUnderControls();
    xoguiListDraw(&csetGui.main);
}

namespace {

// A button counts as pending when it or any of its direct children asks for a redraw. Other
// component types count only themselves. The child list is circular and is walked from the
// sentinel's next until the sentinel comes round again.
bool redrawPending(xoguiComponent* c) {
    if (xoguiComponentRequests(c)) return true;
    if (c->type != XOGUI_TYPE_BUTTON) return false;
    xoguiList* children = &xoguiButtonFromComponent(c)->children;
    for (xoguiComponent* k = children->sentinel->next; k != children->sentinel; k = k->next)
        if (xoguiComponentRequests(k)) return true;
    return false;
}

// Only dialog screens above the editor that carry run parameters are tested. The overlap test
// treats edges as open: r at x 0, w 10 and a box at x 10 do not overlap.
bool underBox(const xoRect& r, ScreenNode* editor) {
    for (ScreenNode* n = editor->above; n; n = n->above) {
        if (!screenIsDialog(n) || !n->user) continue;
        xoRect w;
        xoguiWindowGetRect(static_cast<xoguiRunParams*>(n->user)->window, &w);
        if (r.x < w.x + w.w && w.x < r.x + r.w && r.y < w.y + w.h && w.y < r.y + r.h) return true;
    }
    return false;
}

}  // namespace

// A greyed control is stippled on every pass and the light changes on its
// own; under a box either would cover the box. The stipple of a control that
// is not drawn again is left out; one that is drawn under a box has the boxes
// drawn again over it.
bool csetListDrawUnderBoxes(ScreenNode* editor) {
    // Each button's greyed flag is snapshotted so it can be restored once the draw is done.
    int32_t greyed[CSET_MAIN_BUTTONS];
    bool covered = false;
    for (int32_t i = 0; i < CSET_MAIN_BUTTONS; ++i) {
        xoguiButton* b = csetGui.buttons[i];
        greyed[i] = b ? b->base->greyed : 0;
        if (!b) continue;
        // A button with nothing to redraw and no pages owed is drawn this pass as not greyed, so
        // its stipple is not laid over a box. Its flag comes back after the draw.
        if (!redrawPending(b->base) && csetGui.panelUnderPages[i] <= 0) {
            b->base->greyed = 0;
            continue;
        }
        xoRect r;
        xoguiComponentGetAbsoluteRect(&r, b->base);
        // Only controls that will actually be drawn can mark the result as covered.
        if (underBox(r, editor)) covered = true;
    }
    if (csetGui.changeIndicator && xoguiComponentRequests(csetGui.changeIndicator->base)) {
        xoRect r;
        xoguiComponentGetAbsoluteRect(&r, csetGui.changeIndicator->base);
        if (underBox(r, editor)) covered = true;
    }
    paintUnderControls();
    xoguiListDraw(&csetGui.main);
    // Restoring the flags means the greyed state seen outside this draw is unchanged.
    for (int32_t i = 0; i < CSET_MAIN_BUTTONS; ++i)
        if (csetGui.buttons[i]) csetGui.buttons[i]->base->greyed = greyed[i];
    return covered;
}

void csetListSaveTooltipBackgrounds() { xoguiListSaveTooltipBackgrounds(&csetGui.main); }
void csetListBlitTooltips() { xoguiListBlitTooltips(&csetGui.main); }

// ---- the selected-square panel ----

void csetShowLayer(int32_t layer, const Square* square) {
    // The face is cleared to black, and a null square leaves it black. The obstacle is drawn only
    // on the square's top layer, so it appears on one face of the panel.
    xoguiButton* b = layerButton(layer);
    BITMAP* face = faceBitmap(b);
    if (!face) return;
    clear_to_color(face, black);
    if (square) {
        if (!squareLayerIsEmpty(&square->layers[layer])) squareLayerDrawInCell(face, &square->layers[layer], -1);
        if (squareTopLayerIndex(square) == layer) squareDrawObstacle(square, face, 0, 0);
    }
    xoguiButtonSendMessage(b, XOGUI_MSG_REDRAW);
}

void csetShowSquareCorners(const Level* level, int32_t column, int32_t row) {
    xoguiButton* b = csetGui.buttons[CSET_BTN_CORNERS];
    BITMAP* face = faceBitmap(b);
    if (!face) return;
    clear_to_color(face, black);
    BITMAP* work = csetState.workBitmap;
    // The unsigned casts also reject negative positions: column -1 becomes a huge value and fails
    // the width test, leaving the face black.
    if (level && work && static_cast<uint32_t>(column) < level->width && static_cast<uint32_t>(row) < level->height) {
        // The work bitmap is cleared to 0 before the corner edges are drawn, then it is
        // sprite-drawn onto the face, with the obstacle on top.
        clear_to_color(work, 0);
        squareDrawCornerEdges(level->rows, column, row, work, static_cast<int32_t>(level->width),
                              static_cast<int32_t>(level->height));
        draw_sprite(face, work, 0, 0);
        squareDrawObstacle(&level->rows[row][column], face, 0, 0);
    }
    xoguiButtonSendMessage(b, XOGUI_MSG_REDRAW);
}

// A position outside the level gives a null square, so every layer face is black and the corner
// face is blank.
void csetShowSquare(const Level* level, int32_t column, int32_t row) {
    const Square* square = nullptr;
    if (level && static_cast<uint32_t>(column) < level->width && static_cast<uint32_t>(row) < level->height)
        square = &level->rows[row][column];
    for (int32_t layer = 0; layer < SQUARE_LAYER_COUNT; ++layer) csetShowLayer(layer, square);
    csetShowSquareCorners(level, column, row);
}

// The faces are blanked before the buttons are disabled. The greyed state set here is what
// enableButton later checks to schedule panel repaints.
void csetClearSquarePanel() {
    for (int32_t layer = 0; layer < SQUARE_LAYER_COUNT; ++layer) {
        csetShowLayer(layer, nullptr);
        if (layerButton(layer)) xoguiComponentDisable(layerButton(layer)->base);
    }
    csetShowSquareCorners(nullptr, 0, 0);
    if (csetGui.buttons[CSET_BTN_CORNERS]) xoguiComponentDisable(csetGui.buttons[CSET_BTN_CORNERS]->base);
}

namespace {

// Only a button that was greyed gets pages, so enabling an enabled button leaves its counter
// alone. The count is the instance's page count with a minimum of 1: a count of 0 gives 1, and 3
// gives 3.
void enableButton(int32_t index) {
    xoguiButton* b = csetGui.buttons[index];
    if (!b) return;
    if (b->base->greyed) csetGui.panelUnderPages[index] = std::max<int32_t>(1, b->base->instance->pageCount);
    xoguiComponentEnable(b->base);
}

}  // namespace

void csetEnableSquarePanel() {
    for (int32_t layer = 0; layer < SQUARE_LAYER_COUNT; ++layer) enableButton(CSET_BTN_LAYER_FIRST + layer);
    enableButton(CSET_BTN_CORNERS);
}

// The first layer whose button rectangle holds the mouse wins. SQUARE_NO_LAYER means no layer
// button is under the pointer.
int32_t csetLayerUnderPointer() {
    for (int32_t layer = 0; layer < SQUARE_LAYER_COUNT; ++layer) {
        xoguiButton* b = layerButton(layer);
        if (b && xoRectContainsPoint(b->base->rect, xoMouseX, xoMouseY)) return layer;
    }
    return SQUARE_NO_LAYER;
}

// The position is 4 pixels inside the button's corner on both axes, or 0, 0 when the button is
// missing.
void csetLayerFacePosition(int32_t* x, int32_t* y, int32_t layer) {
    xoguiButton* b = layerButton(layer);
    *x = b ? b->base->rect->x + 4 : 0;
    *y = b ? b->base->rect->y + 4 : 0;
}

// Both results are reset first, so a component that is no layer button leaves SQUARE_NO_LAYER. The
// same component passed twice gives the same layer to both.
void csetFindLayerButtons(int32_t* a, int32_t* b, const xoguiComponent* componentA, const xoguiComponent* componentB) {
    *a = *b = SQUARE_NO_LAYER;
    for (int32_t layer = 0; layer < SQUARE_LAYER_COUNT; ++layer) {
        xoguiButton* button = layerButton(layer);
        if (!button) continue;
        if (button->base == componentA) *a = layer;
        if (button->base == componentB) *b = layer;
    }
}

void csetLayerPanelRect(xoRect* out) {
    // The leftmost button (layer 4) grown by 2 pixels, four buttons wide.
    *out = xoRect{250, 418, 164, 44};
}

// ---- faces and toggles ----

void csetSetTestButtonFace(BITMAP* bitmap) {
    // A missing test button is ignored. Otherwise the face is swapped and a redraw requested.
    xoguiButton* b = csetGui.buttons[CSET_BTN_TEST];
    if (!b) return;
    xoguiButtonSetFace(b, bitmap);
    xoguiButtonSendMessage(b, XOGUI_MSG_REDRAW);
}

void csetSetEraserToggle(int32_t on) {
    if (csetGui.buttons[CSET_BTN_ERASER]) xoguiButtonSetToggled(csetGui.buttons[CSET_BTN_ERASER], on);
}

void csetSetRandomTileToggle(int32_t on) {
    if (csetGui.buttons[CSET_BTN_RANDOM_TILE]) xoguiButtonSetToggled(csetGui.buttons[CSET_BTN_RANDOM_TILE], on);
}

// The bitmap is cleared to 0 every time, so CSET_SAVED shows no mark. CSET_DRASTIC draws the mark
// in red and every other unsaved state in green, using the scaled font when there is one.
void csetShowChangeState(uint32_t state) {
    xoguiPicture* p = csetGui.changeIndicator;
    BITMAP* bmp = p ? xoguiPictureGetBitmap(p) : nullptr;
    if (!bmp) return;
    clear_to_color(bmp, 0);
    if (state != CSET_SAVED)
        textout_ex(bmp, displayFontScaled ? displayFontScaled : font, csetChangeMark(state), 0, 0,
                   state == CSET_DRASTIC ? red : green, black);
    xoguiPictureSendMessage(p, XOGUI_MSG_REDRAW);
}

// Code 0 shows no box. Out of memory gets its fixed advice text, and any other code shows the
// library's string for it.
void csetReportError(xoError code) {
    if (code == 0) return;
    const char* message = xoGetErrorString(code);
    if (code == XO_ERR_NOMEM)
        xoguiMessageBox(guiStyleError, "Oh dear", message, XOGUI_WINDOW_CENTRE, "%s",
                        "The level-editor was not able to perform this task because the memory required for it "
                        "could not be allocated.\nIt is recommended that you save the group you are working on, "
                        "exit Pocklets, close all other open applications and then re-start Pocklets.\nIf that "
                        "fails, re-boot your machine between exiting Pocklets and re-starting. Is that still fails, "
                        "then consider getting a memory-upgrade for your computer.");
    else
        xoguiMessageBox(guiStyleError, "Oh dear", message, XOGUI_WINDOW_CENTRE, "The The following error occured:\n%s",
                        message);
}

// ---- level buttons ----

const char* csetLevelName(const Level* level) { return level && level->name ? level->name : ""; }

// The level being edited has its completeness worked out now; any other level uses the
// completeness it kept. A null face or level draws nothing.
void csetShowLevelOverview(xoguiButton* button, Level* level) {
    BITMAP* face = faceBitmap(button);
    if (!face || !level) return;
    int32_t complete = level == csetCurrentLevel() ? levelIsComplete(level) : levelKeptComplete(level);
    levelDrawOverviewMarked(face, level, complete);
    xoguiButtonSendMessage(button, XOGUI_MSG_REDRAW);
}

// ---- empty hooks ----

void csetOnUndoUnavailable() {}
// Each of these hooks has an empty body, so undo, redo and selection changes leave the panel's
// controls as they are.
void csetOnUndoAvailable() {}
void csetOnRedoUnavailable() {}
void csetOnRedoAvailable() {}
void csetOnSelectionCleared() {}
void csetOnSelectionMade() {}
