// The screen stack: running screens, queries and redraw bookkeeping.
#include <cstdlib>

#include "shell/dialogscreen.h"
#include "shell/screen.h"
#include "xo/xoinput.h"

ScreenNode* screenStackTop = nullptr;

// calloc zero-fills the node, so its above link, flags and redraw history start at zero. On
// allocation failure it returns null and the stack is unchanged.
static ScreenNode* screenPush(const ScreenOps* ops, void* user) {
    ScreenNode* node = static_cast<ScreenNode*>(std::calloc(1, sizeof(ScreenNode)));
    if (!node) return nullptr;
    node->ops = ops;
    node->user = user;
    node->below = screenStackTop;
    if (screenStackTop) screenStackTop->above = node;
    screenStackTop = node;
    return node;
}

// Only the top node can be removed, and the new top's above link is cleared. It does nothing on an
// empty stack.
static void screenPop() {
    ScreenNode* node = screenStackTop;
    if (!node) return;
    screenStackTop = node->below;
    if (screenStackTop) screenStackTop->above = nullptr;
    std::free(node);
}

// If enter fails, or the loop fails with any error but SCREEN_ERR_ENDED, the node is popped
// without leave running.
xoError screenRun(const ScreenOps* ops, void* user) {
    ScreenNode* node = screenPush(ops, user);
    if (!node) return XO_ERR_NOMEM;
    xoError rc = ops->enter(node);
    if (rc < 0) {
        screenPop();
        return rc;
    }
    rc = screenLoop(node);
    if (rc < 0 && rc != SCREEN_ERR_ENDED) {
        screenPop();
        return rc;
    }
    // Told to end, each screen is left as at the program's own end.
    ops->leave(node);
    screenPop();
    // Only SCREEN_ERR_ENDED can still be negative here. It is returned after leave, and the input
    // is not settled.
    if (rc < 0) return rc;
    // The key or click that ended the screen is not seen again below it.
    xoSettleInput();
    return XO_OK;
}

ScreenNode* screenTop() { return screenStackTop; }

bool screenIsDialog(const ScreenNode* node) { return node && node->ops == &dialogScreenOps; }

bool screenIsOverlay(const ScreenNode* node) {
    if (!node) return false;
    // A dialog is always an overlay. Any other screen is one only when its kind traits carry
    // SCREEN_OVERLAY.
    return node->ops == &dialogScreenOps || (screenKindTraits(node->ops) & SCREEN_OVERLAY);
}

bool screenIsTop(const ScreenOps* ops) { return screenStackTop && screenStackTop->ops == ops; }

// Returns null if the node is null or only dialogs lie beneath it.
ScreenNode* screenSkipDialogsBelow(ScreenNode* node) {
    while (node && screenIsDialog(node)) node = node->below;
    return node;
}

ScreenNode* screenTopNonDialog() { return screenSkipDialogsBelow(screenStackTop); }

// The -1 is read and cleared by screenUpdateRedrawFlags at the node's next update.
void screenInvalidate(ScreenNode* node) {
    if (node) node->redrawRequest = -1;
}

// The node itself is not marked, only those beneath it; screenInvalidateAbove likewise skips the
// node.
void screenInvalidateBelow(ScreenNode* node) {
    for (ScreenNode* n = node ? node->below : nullptr; n; n = n->below) n->redrawRequest = -1;
}

void screenInvalidateAbove(ScreenNode* node) {
    for (ScreenNode* n = node ? node->above : nullptr; n; n = n->above) n->redrawRequest = -1;
}

// A full-screen request is honoured once on every page of the flip chain.
void screenUpdateRedrawFlags(ScreenNode* node) {
    // With one page the request passes straight through. With two pages it also counts if the
    // previous frame asked, and with three or more if either of the last two did.
    int32_t pages = screenCurrentPageCount();
    int32_t request = node->redrawRequest;
    if (pages <= 1) {
        node->fullRedraw = node->newRequest = request;
    } else if (pages == 2) {
        // Example with two pages: a request on frame 1 redraws frames 1 and 2, since history1
        // still holds -1. Frame 2 stores its 0, so frame 3 does not redraw.
        if (request || node->requestHistory1) {
            node->fullRedraw = -1;
            node->newRequest = request;
            node->requestHistory1 = request;
        } else {
            node->fullRedraw = node->newRequest = 0;
        }
    } else {
        if (request || node->requestHistory1 || node->requestHistory2) {
            node->fullRedraw = -1;
            node->newRequest = request;
            node->requestHistory2 = node->requestHistory1;
            node->requestHistory1 = request;
        } else {
            node->fullRedraw = node->newRequest = 0;
        }
    }
    // Cleared so a request counts only once; the history fields carry it on to later pages.
    node->redrawRequest = 0;
}

bool screenNeedsFullRedraw(const ScreenNode* node) { return node->fullRedraw != 0; }

bool screenRedrawRequested(const ScreenNode* node) { return node->newRequest != 0; }

void screenNoOp(ScreenNode*) {}

xoError screenReturnZero(ScreenNode*) { return XO_OK; }

// Hands the tick to the screen beneath unless this one is done or at the bottom. Positive results
// from below become XO_OK; screenForwardUpdate works the same way.
xoError screenForwardTick(ScreenNode* node) {
    if (node->done || !node->below) return XO_OK;
    xoError rc = node->below->ops->tick(node->below);
    return rc < 0 ? rc : XO_OK;
}

xoError screenForwardUpdate(ScreenNode* node, int32_t n) {
    if (node->done || !node->below) return XO_OK;
    xoError rc = node->below->ops->update(node->below, n);
    return rc < 0 ? rc : XO_OK;
}
