// The dialog screen: a toolkit dialog run on the screen stack.
#include "shell/dialogscreen.h"

#include "platform/process_end.h"
#include "shell/debugtext.h"
#include "shell/display.h"
#include "xo/xoinput.h"
#include "xogui/xogui.h"

const ScreenOps dialogScreenOps = {
    dialogScreenEnter, dialogScreenLeave, screenForwardTick, dialogScreenUpdate, dialogScreenErase, dialogScreenDraw,
};

// The dialog whose debug text is on the pages.
static ScreenNode* dialogDebugNode = nullptr;

static xoguiRunParams* dialogParams(ScreenNode* node) { return static_cast<xoguiRunParams*>(node->user); }

xoError dialogScreenEnter(ScreenNode* node) {
    xoguiWindow* w = dialogParams(node)->window;
    xoguiCancelDrag(w->base->instance);
    xoguiWindowOpen(w);
    xoguiWindowSendMessage(w, 0);
    screenInvalidate(node);
    return XO_OK;
}

// The box goes from the screen: what lies under it is drawn again on every
// page before the caller's work goes on, so none of it stays on view while
// that work runs. Once hidden, the node draws only the screens below it.
static void dialogHide(ScreenNode* node) {
    if (node->hidden) return;
    node->hidden = -1;
    node->done = -1;
    xoguiWindow* w = dialogParams(node)->window;
    if (w->children) xoguiListCloseTooltips(w->children);
    xoguiWindowClose(w);
    // A drag must not outlive the window it moves.
    xoguiCancelDrag(w->base->instance);
    screenInvalidateBelow(node);
    if (dialogDebugNode == node) dialogDebugNode = nullptr;
    if (node->below && screenTop() == node && !platformEndSignal()) screenDrawTopOnEveryPage();
}

void dialogScreenLeave(ScreenNode* node) { dialogHide(node); }

void dialogScreenEndWindow(xoguiWindow* window) {
    for (ScreenNode* n = screenTop(); n; n = n->below)
        if (screenIsDialog(n) && dialogParams(n)->window == window) {
            dialogHide(n);
            return;
        }
}

xoError dialogScreenUpdate(ScreenNode* node, int32_t n) {
    xoguiRunParams* params = dialogParams(node);
    xoguiWindow* w = params->window;
    xoguiInstance* in = w->base->instance;
    if (screenTop() == node) {
        xoguiDragUpdate(in);
        xoguiComponent* activated = nullptr;
        xoError r = xoguiWindowUpdate(w, &activated, params->argument, static_cast<uint32_t>(n));
        if (r < 0) return r;
        xoguiDragEnd(in);
        // The press that activated a component is not seen again below; what
        // came since the poll is the next pass's.
        if (activated) xoConsumeInputEdges();
        xoRect rect;
        xoguiWindowGetRect(w, &rect);
        if (activated && activated->closesDialog) node->done = -1;
        else if (w->bPressingButtonOutsideClosesDialog && !xoguiRectContainsPointer(&rect) &&
                 xoPDButtonPressed(XO_PD_BUTTON_ANY))
            node->done = -1;
        else if (screenQuitRequest && !w->bCritical) node->done = -1;
    }
    if (w->bModal || !node->below) return XO_OK;
    xoError r = node->below->ops->update(node->below, n);
    return r < 0 ? r : XO_OK;
}

xoError dialogScreenErase(ScreenNode* node) {
    xoguiWindow* w = dialogParams(node)->window;
    if (node->hidden) {
        xoError r = node->below ? node->below->ops->erase(node->below) : XO_OK;
        return r < 0 ? r : XO_OK;
    }
    if (screenTop() == node && w->children) xoguiListRestoreTooltipBackgrounds(w->children);
    if (w->bModal || !node->below) return XO_OK;
    xoError r = node->below->ops->erase(node->below);
    return r < 0 ? r : XO_OK;
}

static void dialogDebugText(xoguiWindow* w) {
    debugTextSetX(32);
    debugTextSetY(52);
    debugTextDisplayInfo();
    xoRect r;
    xoguiWindowGetRect(w, &r);
    debugTextPrintf("Dialog-rectangle : x=%d, y=%d, w=%d, h=%d      ", static_cast<int>(r.x), static_cast<int>(r.y),
                    static_cast<int>(r.w), static_cast<int>(r.h));
    debugTextPrintf("%s", xoguiWindowRemembersBackground(w) ? "Remembers Background. " : "");
    debugTextPrintf("bDlgCreatedBitmap: %d, bPressingButtonOutsideClosesDialog: %d  ",
                    static_cast<int>(w->bDlgCreatedBitmap), static_cast<int>(w->bPressingButtonOutsideClosesDialog));
    debugTextPrintf("bCritical: %d, bModal: %d  ", static_cast<int>(w->bCritical), static_cast<int>(w->bModal));
}

// On top, with nothing of the box waiting on time, held, dragged or still to
// be drawn on some page, and the screen below frozen (a modal box) or still
// itself: only input changes what it shows.
static bool dialogIsStill(const ScreenNode* node, xoguiWindow* w, bool belowStill) {
    if (screenTop() != node || dialogDebugNode == node || screenQuitRequest || node->done) return false;
    if (node->redrawRequest || node->requestHistory1 || node->requestHistory2) return false;
    if (displayPaletteSwitchPending()) return false;
    if (!w->bModal && node->below && !belowStill) return false;
    return xoguiComponentRequests(w->base) == 0 && xoguiListIsStill(w->children);
}

// A hidden box is as still as what it lets show.
static xoError dialogDrawHidden(ScreenNode* node) {
    if (!node->below) return XO_OK;
    xoError r = node->below->ops->draw(node->below);
    if (r < 0) return r;
    if (screenIsMarkedStill(node->below)) screenMarkStill(node);
    return XO_OK;
}

xoError dialogScreenDraw(ScreenNode* node) {
    if (node->hidden) return dialogDrawHidden(node);
    xoguiWindow* w = dialogParams(node)->window;
    const bool top = screenTop() == node;
    const bool debug = top && xoKeyHeldDown(KEY_TAB);
    if (w->base->requestCurrent & XOGUI_MSG_RESTORE_BACKGROUND) screenInvalidateBelow(node);
    if (dialogDebugNode == node && !debug) {
        // Tab let go: what lies under the text is drawn again.
        screenInvalidateBelow(node);
        screenInvalidate(node);
        dialogDebugNode = nullptr;
    }
    bool belowStill = false;
    if (!w->bModal && node->below) {
        xoError r = node->below->ops->draw(node->below);
        if (r < 0) return r;
        belowStill = screenIsMarkedStill(node->below);
    }
    screenUpdateRedrawFlags(node);
    if (screenRedrawRequested(node)) xoguiWindowSendMessage(w, 0);
    xoguiWindowDraw(w);
    if (top && w->children) {
        xoguiListSaveTooltipBackgrounds(w->children);
        xoguiListBlitTooltips(w->children);
    }
    if (debug) {
        dialogDebugText(w);
        dialogDebugNode = node;
    }
    if (dialogIsStill(node, w, belowStill)) screenMarkStill(node);
    return XO_OK;
}
