// The pre-level screen: the level's information, the game, and on to the
// next level, the same one again, or the group's end.
#include <cstring>

#include "frontend/frontend_commands.h"
#include "frontend/frontend_links.h"
#include "frontend/groupfinished.h"
#include "frontend/groupplay.h"
#include "frontend/prelevel.h"
#include "level/levelbitmap.h"
#include "shell/debugtext.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "xo/xoinput.h"
#include "xogui/xogui.h"

const ScreenOps preLevelScreenOps = {preLevelEnter,  screenNoOp,    screenForwardTick,
                                     preLevelUpdate, preLevelErase, preLevelDraw};

namespace {

PreLevelPlayFn preLevelPlay = frontendLinkPlayLevel;

// Front-end colours on both styles and no drag left over.
void preparePreLevelGui(ScreenNode* node) {
    guiApplyFrontendColours();
    xoguiCancelDrag(guiStyleNormal);
    xoguiCancelDrag(guiStyleError);
    displayRequestPalette(DISPLAY_PALETTE_FRONTEND);
    screenInvalidate(node);
}

// A confirmed quit ends group play; a refused one is forgotten.
bool quitConfirmed() {
    if (screenConfirmQuit()) return true;
    screenQuitRequest = 0;
    return false;
}

void endPlay(ScreenNode* node) {
    frontendFreeGroup();
    node->done = -1;
}

// The level could not be played for want of memory (a huge sprite pool,
// say): the box, then the pre-level screen again with the group as it was.
void tellNoMemory(const Level* level) {
    frontendLastBoxTitle = "Out of memory";
    xoguiMessageBox(guiStyleError, "Oh dear!", frontendLastBoxTitle, 0x10000,
                    "There is not enough memory to play the level \"%s\".\nClose other programs and try again, or "
                    "play another level.",
                    level->name ? level->name : "");
}

}  // namespace

void preLevelSetPlayFn(PreLevelPlayFn fn) { preLevelPlay = fn ? fn : frontendLinkPlayLevel; }

xoError preLevelRun() {
    xoError rc = screenRun(&preLevelScreenOps, nullptr);
    return rc < 0 ? rc : XO_OK;
}

xoError preLevelEnter(ScreenNode* node) {
    preparePreLevelGui(node);
    return XO_OK;
}

xoError preLevelUpdate(ScreenNode* node, int32_t n) {
    if (screenTop() != node) return screenForwardUpdate(node, n);
    if (!frontendGroup || !frontendLevel) {
        endPlay(node);
        return XO_OK;
    }
    preLevelSetupDialog(frontendGroup, frontendLevel);
    int32_t answer = preLevelRunDialog();
    screenResetTicks();
    if (answer != XOGUI_ID_AFFIRMATIVE) endPlay(node);
    // The close button pressed while the dialog was up is asked about, however it ended.
    if (screenQuitRequest && quitConfirmed()) endPlay(node);
    if (node->done) return XO_OK;

    Level* level = frontendLevel;
    xoError rc = levelBitmapCreate(level);
    GamePlayOutcome outcome = GAME_OUTCOME_RUNNING;
    if (rc >= 0) rc = preLevelPlay(level, &outcome);
    levelBitmapDestroy();
    if (rc == XO_ERR_NOMEM) {
        tellNoMemory(level);
        rc = XO_OK;
        outcome = GAME_OUTCOME_RUNNING;
    }
    if (rc < 0) return rc;
    if (screenQuitRequest && outcome == GAME_OUTCOME_QUIT) {
        endPlay(node);
        return XO_OK;
    }
    preparePreLevelGui(node);

    if (outcome == GAME_OUTCOME_WON) {
        frontendLevel = groupNextLevel(frontendGroup, level);
        if (frontendLevel) {
            // The next Play group dialog of this group starts with it.
            if (frontendCurrentPassword) {
                const char* next = frontendLevel->password ? frontendLevel->password : "";
                size_t len = strnlen(next, FRONTEND_PASSWORD_SIZE - 1);
                std::memcpy(frontendCurrentPassword, next, len);
                frontendCurrentPassword[len] = '\0';
            }
        } else {
            frontendApplyFixedGuiColours();
            rc = groupFinishedRun(frontendGroup);
            if (rc < 0) return rc;
            guiApplyFrontendColours();
            endPlay(node);
        }
    }
    if (!node->done && screenQuitRequest && quitConfirmed()) {
        endPlay(node);
        return XO_OK;
    }
    return screenForwardUpdate(node, n);
}

xoError preLevelErase(ScreenNode* node) {
    if (!node->below) return XO_OK;
    xoError rc = node->below->ops->erase(node->below);
    return rc < 0 ? rc : XO_OK;
}

xoError preLevelDraw(ScreenNode* node) {
    if (node->below) {
        xoError rc = node->below->ops->draw(node->below);
        if (rc < 0) return rc;
    }
    screenUpdateRedrawFlags(node);
    if (screenTop() == node && xoKeyHeldDown(KEY_TAB)) {
        debugTextSetX(32);
        debugTextSetY(52);
        debugTextDisplayInfo();
        debugTextPrintf("About to start level");
    }
    return XO_OK;
}
