// The quit transition: an overlay whose circle shrinks over the screen below.
#include "frontend/quit_transition.h"

#include <allegro.h>

#include "shell/debugtext.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

// The six handlers go in the same slots, and in the same order, as every other screen's table; the
// second and third slots are shared no-op and forwarding handlers.
const ScreenOps quitTransitionScreenOps = {
    quitTransitionEnter, screenNoOp, screenForwardTick, quitTransitionUpdate, quitTransitionErase, quitTransitionDraw,
};

namespace {

// Stays 0 until quitTransitionStart has run the transition once, then -1, so later calls only mark
// the top screen done; quitTransitionReset clears it.
int32_t transitionRan = 0;
// -1 while idle or finished; the enter handler sets it to QUIT_TRANSITION_TICKS and the update
// handler counts it down.
int32_t transitionCountdown = -1;
// Kept from the last run when the requested palette matches none of the cases in the enter
// handler.
int32_t circleColour = 45;

bool onTop(const ScreenNode* node) { return screenTop() == node; }

}  // namespace

int32_t quitTransitionCountdown() { return transitionCountdown; }

// Scales linearly with integer division: 59 ticks give 400, 30 give 30*400/59 = 203, and 0 gives
// 0.
int32_t quitTransitionRadius(int32_t countdown) { return countdown * QUIT_TRANSITION_RADIUS / QUIT_TRANSITION_TICKS; }

void quitTransitionReset() {
    transitionRan = 0;
    transitionCountdown = -1;
}

xoError quitTransitionStart() {
    if (!transitionRan) {
        // A failed run is returned before transitionRan is set, so the next call tries the
        // transition again.
        xoError e = screenRun(&quitTransitionScreenOps, nullptr);
        if (e < 0) return e;
        transitionRan = -1;
    }
    if (ScreenNode* top = screenTop()) top->done = -1;
    return XO_OK;
}

xoError quitTransitionEnter(ScreenNode* node) {
    if (fastexit) {
        node->done = -1;
        return XO_OK;
    }
    // Cleared so that the quit request which started the transition does not end it on its first
    // update.
    screenQuitRequest = 0;
    switch (displayGetRequestedPalette()) {
        case DISPLAY_PALETTE_GLOBAL: circleColour = colourexitstategameexitcircle; break;
        case DISPLAY_PALETTE_FRONTEND: circleColour = colourexitstatefrontexitcircle; break;
        case DISPLAY_PALETTE_INTERLUDE: circleColour = 194; break;
        default: break;
    }
    transitionCountdown = QUIT_TRANSITION_TICKS;
    return XO_OK;
}

xoError quitTransitionUpdate(ScreenNode* node, int32_t n) {
    if (onTop(node)) {
        // A countdown that has reached 0 is kept for one more update, so radius 0 is drawn once
        // before it becomes -1 and ends the screen. An n that overshoots is clamped to 0 for the
        // same reason.
        if (transitionCountdown == 0) transitionCountdown = -1;
        else {
            transitionCountdown -= n;
            if (transitionCountdown < 0) transitionCountdown = 0;
        }
        if (transitionCountdown == -1 || screenQuitRequest || xoKeyPressed(KEY_ESC) ||
            xoPDButtonPressed(XO_PD_BUTTON_ANY)) {
            node->done = -1;
            // Set again so that the screens below still see a quit request after the transition
            // has ended.
            screenQuitRequest = -1;
        }
    }
    // The screen below is updated only while the transition is still running.
    if (!node->done && node->below) {
        xoError e = node->below->ops->update(node->below, n);
        if (e < 0) return e;
    }
    return XO_OK;
}

xoError quitTransitionErase(ScreenNode* node) {
    if (node->below) {
        xoError e = node->below->ops->erase(node->below);
        if (e < 0) return e;
    }
    return XO_OK;
}

xoError quitTransitionDraw(ScreenNode* node) {
    if (node->below) {
        xoError e = node->below->ops->draw(node->below);
        if (e < 0) return e;
    }
    screenUpdateRedrawFlags(node);
    int32_t w = xoGetScreenWidth();
    int32_t h = xoGetScreenHeight();
    // The iris is drawn over what the screen below has drawn, centred and clipped to the whole
    // screen.
    xoDrawIris(displayDrawTarget, w / 2, h / 2, quitTransitionRadius(transitionCountdown), 0, 0, w - 1, h - 1,
               circleColour);
    if (onTop(node) && xoKeyHeldDown(KEY_TAB)) {
        debugTextSetX(32);
        debugTextSetY(52);
        debugTextDisplayInfo();
    }
    return XO_OK;
}
