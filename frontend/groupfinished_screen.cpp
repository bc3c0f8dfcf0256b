// The group-finished screen and its start-up stage.
#include <new>

#include "frontend/frontend.h"
#include "frontend/groupfinished.h"
#include "shell/debugtext.h"
#include "shell/display.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

// Shared by the screen's hooks: groupFinishedEnter resets them, groupFinishedUpdate advances them
// and groupFinishedDraw reads them.
FxPhases groupFinishedPhases;
// groupFinishedInit creates it and groupFinishedShutdown destroys it; the scroller is not drawn
// while it is null.
BITMAP* groupFinishedLineBitmap = nullptr;

const ScreenOps groupFinishedScreenOps = {groupFinishedEnter,  screenNoOp,         screenReturnZero,
                                          groupFinishedUpdate, groupFinishedErase, groupFinishedDraw};

namespace {

// Null until the front-end datafile is loaded.
BITMAP* groupFinishedPicture() {
    if (!frontendData) return nullptr;
    return static_cast<BITMAP*>(frontendData[FRONTDATA_GROUPFINISHED].dat);
}

}  // namespace

xoError groupFinishedInit() {
    // 640 by 32 in the display's colour depth: the 32 rows are the LINE_ROWS that
    // groupFinishedDrawLine copies.
    groupFinishedLineBitmap = create_bitmap_ex(xoGetColourDepth(), 640, 32);
    return groupFinishedLineBitmap ? XO_OK : XO_ERR_GFX_FAILURE;
}

void groupFinishedShutdown() {
    if (groupFinishedLineBitmap) destroy_bitmap(groupFinishedLineBitmap);
    groupFinishedLineBitmap = nullptr;
}

xoError groupFinishedRun(LevelGroup* group) {
    GroupFinishedScroller s{};
    s.group = group;
    // The line buffer and the scroller live only for this run; the scroller reaches the hooks as
    // the node's user data.
    s.line = new (std::nothrow) char[GROUPFINISHED_LINE_SIZE];
    if (!s.line) return XO_ERR_NOMEM;
    s.line[0] = '\0';
    s.rasterAngle = 0;
    // Starting at GROUPFINISHED_START, the message enters behind leading spaces.
    s.position = GROUPFINISHED_START;
    xoError rc = screenRun(&groupFinishedScreenOps, &s);
    // The line buffer is freed only after screenRun has returned, once no hook can still use it.
    delete[] s.line;
    // Positive results from screenRun are reported as XO_OK.
    return rc < 0 ? rc : XO_OK;
}

xoError groupFinishedEnter(ScreenNode* node) {
    fxResetPhases(&groupFinishedPhases);
    displayRequestPalette(DISPLAY_PALETTE_INTERLUDE);
    screenInvalidate(node);
    return XO_OK;
}

xoError groupFinishedUpdate(ScreenNode* node, int32_t n) {
    auto* s = static_cast<GroupFinishedScroller*>(node->user);
    // The effects keep moving even while another screen is on top; only the top screen takes keys.
    fxAdvancePhases(&groupFinishedPhases, n);
    if (s) groupFinishedAdvance(s, n, groupFinishedCharWidth());
    if (screenTop() != node) return XO_OK;
    // The quit request stays set for the screens below.
    if (screenQuitRequest || xoKeyPressed(KEY_SPACE) || xoKeyPressed(KEY_ESC) || xoKeyPressed(KEY_ENTER) ||
        xoKeyPressed(KEY_ENTER_PAD) || xoPDButtonPressed(XO_PD_BUTTON_ANY))
        node->done = -1;
    return XO_OK;
}

xoError groupFinishedErase(ScreenNode*) {
    // The whole draw target is cleared before each redraw.
    clear_bitmap(displayDrawTarget);
    return XO_OK;
}

xoError groupFinishedDraw(ScreenNode* node) {
    auto* s = static_cast<GroupFinishedScroller*>(node->user);
    screenUpdateRedrawFlags(node);
    BITMAP* picture = groupFinishedPicture();
    fxDrawWavyPicture(&groupFinishedPhases, displayDrawTarget, picture, GROUPFINISHED_SPECIAL_COLOUR);
    // Without a picture its height counts as 0 and the bars centre 25 pixels below the middle.
    if (s) groupFinishedDrawRaster(s, displayDrawTarget, picture ? picture->h : 0);
    // Holding Tab shows the debug text while this screen is on top.
    if (screenTop() == node && xoKeyHeldDown(KEY_TAB)) {
        debugTextSetX(32);
        debugTextSetY(52);
        debugTextDisplayInfo();
        if (s) {
            debugTextPrintf("Rasterbars angle: %06X  ", static_cast<unsigned>(s->rasterAngle));
            debugTextPrintf("Scroller position: %d  ", s->position);
        }
    }
    return XO_OK;
}
