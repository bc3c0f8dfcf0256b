// The title screen: the boards on the pole, the super-fowl and the keys;
// it stays at the bottom of the stack for the whole run.
#include <allegro.h>

#include <cstring>

#include "frontend/frontend.h"
#include "frontend/frontend_commands.h"
#include "frontend/groupplay.h"
#include "frontend/prelevel.h"
#include "frontend/quit_transition.h"
#include "frontend/title.h"
#include "shell/audio.h"
#include "shell/debugtext.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "xo/xoinput.h"

namespace {

xoError frontendEnter(ScreenNode* node);
xoError frontendUpdate(ScreenNode* node, int32_t n);
xoError frontendErase(ScreenNode* node);
xoError frontendDraw(ScreenNode* node);

const char* const WINDOW_TITLE = "Pocklets";

struct GlobalKey {
    int32_t key;
    xoguiKeyShortcutCallback action;
};

const GlobalKey GLOBAL_KEYS[] = {
    {KEY_C, frontendCmdEditor}, {KEY_K, frontendCmdCredits},    {KEY_A, frontendCmdAbout},
    {KEY_ESC, frontendCmdExit}, {KEY_Z, frontendRestartCharge},
};

bool onTop(const ScreenNode* node) { return screenTop() == node; }

xoError frontendEnter(ScreenNode* node) {
    frontendRestoreTitle(node);
    frontendChargeRestart();
    frontendThrown[0].active = frontendThrown[1].active = 0;
    frontendResetBoards();
    musicPlayTune(0);
    return XO_OK;
}

xoError frontendUpdate(ScreenNode* node, int32_t n) {
    if (onTop(node)) {
        xoError r = frontendPlayCommandLineGroup();
        if (r < 0) return r;
    }
    if (onTop(node)) {
        xoguiDragUpdate(guiStyleNormal);
        xoguiComponent* activated = nullptr;
        xoError r = xoguiListUpdate(&frontendTitleKeys, &activated, 0, static_cast<uint32_t>(n));
        if (activated) screenResetTicks();
        if (r < 0) return r;
        activated = nullptr;
        r = frontendUpdateBoardWindows(&activated, n);
        if (activated) screenResetTicks();
        if (r < 0) return r;
        xoguiDragEnd(guiStyleNormal);
        if (screenQuitRequest || node->done) {
            r = quitTransitionStart();
            return r < 0 ? r : XO_OK;
        }
    }
    frontendUpdateBoards(n);
    frontendUpdateFowl(n);
    frontendSwitchMenus();
    return XO_OK;
}

xoError frontendErase(ScreenNode* node) {
    if (!onTop(node)) return XO_OK;
    xoguiListRestoreTooltipBackgrounds(&frontendTitleKeys);
    frontendRestoreBoardTooltips();
    return XO_OK;
}

// An overlay over the animated part is drawn again every frame.
bool overlayNeedsRedraw(const ScreenNode* above) {
    if (!above->user) return true;
    if (!screenIsDialog(above)) return true;
    const xoguiRunParams* params = static_cast<const xoguiRunParams*>(above->user);
    xoRect rect;
    xoguiWindowGetRect(params->window, &rect);
    return rect.y < frontendFowlAreaBottom();
}

// What moves on the title: while it keeps still the title is not drawn
// again, only the keys, boards and tooltips that ask for it.
struct TitleLook {
    int32_t pockletX, duckX;
    int32_t thrown[2][3];
    int32_t boards[FRONTEND_BOARD_COUNT][3];
};

TitleLook titleLookDrawn;
bool titleLookKnown = false;
bool titleDebugDrawn = false;  // the debug text is on the pages: draw them again without it

TitleLook titleLookNow() {
    TitleLook look{};
    look.pockletX = frontendSuperFowl.pockletX;
    look.duckX = frontendSuperFowl.duckX;
    for (int32_t i = 0; i < 2; ++i) {
        const ThrownSprite& t = frontendThrown[i];
        look.thrown[i][0] = t.active;
        look.thrown[i][1] = t.active ? t.x : 0;
        look.thrown[i][2] = t.active ? t.y : 0;
    }
    for (int32_t i = 0; i < FRONTEND_BOARD_COUNT; ++i) {
        const FrontendBoard& b = frontendBoards[i];
        look.boards[i][0] = b.state;
        look.boards[i][1] = b.x;
        look.boards[i][2] = b.y;
    }
    return look;
}

bool titleLookSame(const TitleLook& a, const TitleLook& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Just below a box on top, which draws the title first and keeps still
// only when the title does.
bool underTopDialog(const ScreenNode* node) {
    return node->above && node->above == screenTop() && screenIsDialog(node->above);
}

// On top or under a box, with every board up or down, the fowl arrived,
// nothing in flight, nothing of it left to draw on any page and no tooltip
// counting down: only input moves anything.
bool titleIsStill(const ScreenNode* node) {
    if (!(onTop(node) || underTopDialog(node)) || titleDebugDrawn || screenQuitRequest || node->done) return false;
    if (node->redrawRequest || node->requestHistory1 || node->requestHistory2) return false;
    if (displayPaletteSwitchPending()) return false;
    const SuperFowlState& f = frontendSuperFowl;
    if (f.pockletCharge != FOWL_ARRIVED || f.duckCharge != FOWL_ARRIVED) return false;
    if (frontendThrown[0].active || frontendThrown[1].active) return false;
    const int32_t menuTitle = frontendCurrentMenu == MENU_MAIN ? BOARD_MAIN_TITLE : BOARD_SELECT_TITLE;
    if (frontendBoards[menuTitle].state != BOARD_SHOWN) return false;
    for (const FrontendBoard& b : frontendBoards) {
        if (b.state != BOARD_SHOWN && b.state != BOARD_HIDDEN) return false;
        // A board out of sight is neither drawn nor worked.
        if (b.state == BOARD_HIDDEN || !b.window) continue;
        if (xoguiComponentRequests(b.window->base) != 0 || !xoguiListIsStill(b.window->children)) return false;
    }
    return xoguiListIsStill(&frontendTitleKeys);
}

xoError frontendDraw(ScreenNode* node) {
    const TitleLook look = titleLookNow();
    const bool debug = onTop(node) && xoKeyHeldDown(KEY_TAB);
    if (!titleLookKnown || !titleLookSame(look, titleLookDrawn) || debug || titleDebugDrawn) screenInvalidate(node);
    titleLookDrawn = look;
    titleLookKnown = true;
    titleDebugDrawn = debug;
    screenUpdateRedrawFlags(node);
    BITMAP* target = displayDrawTarget;
    if (screenNeedsFullRedraw(node))
        blit(static_cast<BITMAP*>(frontendData[FRONTDATA_BACKGROUND].dat), target, 0, 0, 0, 0, 640, 480);
    if (screenRedrawRequested(node)) {
        xoguiListInvalidate(&frontendTitleKeys);
        frontendRedrawBoards();
    }
    xoguiListDraw(&frontendTitleKeys);
    frontendDrawBoards();
    // Still boards keep clear of the cover and the fowl.
    if (screenNeedsFullRedraw(node)) {
        const xoVec& cover = frontendboardcoverpos;
        BITMAP* coverImage = static_cast<BITMAP*>(frontendData[FRONTDATA_COVER].dat);
        masked_blit(coverImage, target, 0, 0, cover.x, cover.y, coverImage->w, coverImage->h);
        frontendDrawFowl(target);
    }
    if (onTop(node)) {
        xoguiListSaveTooltipBackgrounds(&frontendTitleKeys);
        frontendSaveBoardTooltips();
        xoguiListBlitTooltips(&frontendTitleKeys);
        frontendBlitBoardTooltips();
    }
    // A still title drew nothing under the overlay.
    const bool still = titleIsStill(node);
    if (node->above && overlayNeedsRedraw(node->above) && !still) screenInvalidateAbove(node);
    if (debug) {
        debugTextSetX(32);
        debugTextSetY(72);
        debugTextDisplayInfo();
        debugTextPointerInfo();
    }
    if (still) screenMarkStill(node);
    return XO_OK;
}

}  // namespace

const ScreenOps frontendScreenOps = {
    frontendEnter, screenNoOp, screenReturnZero, frontendUpdate, frontendErase, frontendDraw,
};

xoguiList frontendTitleKeys;

xoError frontendCreateGlobalKeys() {
    xoError r = xoguiListInit(&frontendTitleKeys, guiStyleNormal);
    if (r < 0) return r;
    for (const GlobalKey& k : GLOBAL_KEYS) {
        xoguiKeyShortcut* shortcut = nullptr;
        r = xoguiKeyShortcutCreate(&shortcut, guiStyleNormal, k.key, 0x1F, XOGUI_TRIGGER_PRESSED, 0, &k.action, 0, 0);
        if (r < 0) return r;
        xoguiListAddKeyShortcut(&frontendTitleKeys, shortcut);
    }
    groupPlayConvertDialogColours(displayPaletteFrontend);
    return XO_OK;
}

void frontendDestroyGlobalKeys() {
    if (frontendTitleKeys.sentinel) xoguiListDestroy(&frontendTitleKeys);
    frontendTitleKeys = xoguiList();
}

void frontendPrepareGui() {
    guiApplyFrontendColours();
    xoguiCancelDrag(guiStyleNormal);
    xoguiListSetShown(&frontendTitleKeys, -1);
    xoguiListInvalidate(&frontendTitleKeys);
}

void frontendRestoreTitle(ScreenNode* node) {
    frontendPrepareGui();
    frontendRedrawBoards();
    displayRequestPalette(DISPLAY_PALETTE_FRONTEND);
    if (node) screenInvalidate(node);
    set_window_title(WINDOW_TITLE);
}
