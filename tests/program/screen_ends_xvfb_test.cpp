// Screens over the title, in a real window: the click that ends the credits,
// the group-finished screen or the quit transition presses no title button
// under the pointer, whichever button that is; and the window's close
// button pressed while the Play group or the pre-level dialog is up is
// asked about once that dialog has ended.
//
// The case runs this program again under an X server of its own with
// PK_SCREEN_ENDS_CHILD set to "press" or "close"; the child starts every
// stage and runs the title screen, telling on standard output which screen
// is on top after each frame, where the buttons of a menu that has come to
// rest are, and (with "press") every title button that acts, in place of its
// action. A sender case (PK_CLOSE_SENDER = a window id) sends the close
// request from outside.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/credits.h"
#include "frontend/frontend.h"
#include "frontend/frontend_run.h"
#include "frontend/groupfinished.h"
#include "frontend/groupplay.h"
#include "frontend/prelevel.h"
#include "frontend/quit_transition.h"
#include "frontend/title.h"
#include "main/main_stages.h"
#include "platform/input_pump.h"
#include "shell/audio.h"
#include "shell/dialogscreen.h"
#include "shell/display.h"
#include "tests/program/child_driver.h"
#include "tests/program/close_request.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_SCREEN_ENDS_CHILD";

struct Named {
    xoguiButton* button;
    std::string name;
};
std::vector<Named> titleButtons;

const char* topName() {
    const ScreenNode* top = screenTop();
    if (!top) return "none";
    if (top->ops == &frontendScreenOps) return "title";
    if (top->ops == &creditsScreenOps) return "credits";
    if (top->ops == &groupFinishedScreenOps) return "groupfinished";
    if (top->ops == &quitTransitionScreenOps) return "quit";
    if (top->ops == &preLevelScreenOps) return "prelevel";
    if (top->ops == &dialogScreenOps) return "dialog";
    return "other";
}

// The boards of the menu shown, once all of them stand still.
void tellRestingMenu() {
    static int told = 0;
    const int first = frontendCurrentMenu == MENU_PLAY ? BOARDS_PER_MENU : 0;
    bool resting = true;
    for (int b = first; b < first + BOARDS_PER_MENU; ++b) resting = resting && frontendBoards[b].state == BOARD_SHOWN;
    const int now = resting ? frontendCurrentMenu : 0;
    if (now == told) return;
    told = now;
    if (!now) return;
    const char* menu = now == MENU_PLAY ? "play" : "main";
    for (const Named& n : titleButtons) {
        xoRect r;
        xoguiComponentGetAbsoluteRect(&r, n.button->base);
        if (n.name.compare(0, 4, menu) == 0)
            childdriver::report("AT %s %d %d", n.name.c_str(), r.x + r.w / 2, r.y + r.h / 2);
    }
    childdriver::report("SHOWN %s", menu);
}

// The real frame's end, told, then what is on top.
void endFrameAndTell() {
    displayEndFrame();
    platformPumpInput();
    static int frames = 0;
    childdriver::report("FRAME %d", ++frames);
    static const char* told = nullptr;
    const char* top = topName();
    if (top != told) childdriver::report("TOP %s", top);
    told = top;
    if (screenTop() && screenTop()->ops == &frontendScreenOps) tellRestingMenu();
}

void retargetStyles() {
    for (xoguiInstance* style : {guiStyleError, guiStyleNormal}) {
        xoguiSetCurrentPage(style, displayPageIndex);
        xoguiSetTarget(style, displayDrawTarget);
    }
}
void sleepMs(int32_t ms) { rest(ms); }
void switchSound() { soundPlayAt(SOUND_SWITCH_IN, 0, 0); }
const ScreenPlatform tellingPlatform = {sleepMs,        displayBeginFrame, endFrameAndTell,   displayGetPageCount,
                                        retargetStyles, switchSound,       screenWaitForTick, nullptr};

xoError tellAction(xoguiComponent* c, intptr_t, xoguiEventInfo*) {
    for (const Named& n : titleButtons)
        if (n.button->base == c) childdriver::report("ACT %s", n.name.c_str());
    return XO_OK;
}

int probes = 0;
xoError tellProbe(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    childdriver::report("PROBE %d", ++probes);
    return XO_OK;
}

// The dialogs of group play answer "Play group" and "Play level" at once,
// and every level is won: the last win brings the group-finished screen.
int answerAtOnce(DIALOG*, int) { return 1; }
xoError winAtOnce(Level*, GamePlayOutcome* outcome) {
    *outcome = GAME_OUTCOME_WON;
    return XO_OK;
}
xoError playEasyGroup(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    xoError r = frontendPlayGroupFile("levels/easy_gp.lvg", 1);
    return r < 0 ? r : XO_OK;
}
xoError sinkMainMenu(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    frontendSinkMainMenu();
    return XO_OK;
}

// The real dialogs, told as they open and close.
int dialogsTold = 0;
int tellDialog(DIALOG* d, int focus) {
    const int n = ++dialogsTold;
    // Where its first button is: "Play group" or "Play level".
    childdriver::report("DIALOG %d %s %d %d", n,
                        d == playGroupDialog  ? "group"
                        : d == preLevelDialog ? "prelevel"
                                              : "other",
                        d[1].x + d[1].w / 2, d[1].y + d[1].h / 2);
    int r = popup_dialog(d, focus);
    childdriver::report("DIALOG_END %d", n);
    return r;
}

void describeBox(xoguiRunParams*, char* text, size_t size) {
    std::snprintf(text, size, "quit=%d", screenQuitRequest ? 1 : 0);
}

void addTitleKey(int key, xoguiKeyShortcutCallback callback) {
    xoguiKeyShortcut* s = nullptr;
    ASSERT_GE(
        xoguiKeyShortcutCreate(&s, guiStyleNormal, key, XOGUI_MOD_NONE, XOGUI_TRIGGER_PRESSED, 0, &callback, 0, 0), 0);
    xoguiListAddKeyShortcut(&frontendTitleKeys, s);
}

}  // namespace

TEST(ScreenEndsChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    const bool press = std::strncmp(mode, "press", 5) == 0;
    set_uformat(U_ASCII);
    xoInitErrors();
    childdriver::chooseWindowedDisplay();
    ASSERT_GE(mainStartup(), 0);
    for (int b = 0; b < FRONTEND_BOARD_COUNT; ++b) {
        xoguiList* list = &frontendBoards[b].components;
        int k = 0;
        for (xoguiComponent* c = xoguiListFirst(list); c && c != list->sentinel; c = c->next) {
            if (c->type != XOGUI_TYPE_BUTTON) continue;
            xoguiButton* button = xoguiButtonFromComponent(c);
            titleButtons.push_back({button, std::string(b < BOARDS_PER_MENU ? "main" : "play") + std::to_string(b) +
                                                "." + std::to_string(k++)});
            if (press) button->action = tellAction;
        }
    }
    xoguiList* keys = &frontendTitleKeys;
    for (xoguiComponent* c = xoguiListFirst(keys); c && c != keys->sentinel; c = c->next) {
        xoguiKeyShortcut* k = xoguiKeyShortcutFromComponent(c);
        if (k->key == KEY_Z) k->targetCallback = tellProbe;
    }
    if (press) {
        addTitleKey(KEY_F9, playEasyGroup);
        addTitleKey(KEY_F10, sinkMainMenu);
        guiSetPopupDialogFn(answerAtOnce);
        preLevelSetPlayFn(winAtOnce);
    } else {
        guiSetPopupDialogFn(tellDialog);
        childdriver::hookBoxes(describeBox);
    }
    screenTestUsePlatform(&tellingPlatform);
    childdriver::report("READY");
    xoError rc = frontendRun();
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    screenTestUsePlatform(nullptr);
    childdriver::unhookBoxes();
    guiSetPopupDialogFn(nullptr);
    preLevelSetPlayFn(nullptr);
    mainShutdown();
}

TEST(CloseSenderChild, Send) {
    const char* window = std::getenv("PK_CLOSE_SENDER");
    if (!window) GTEST_SKIP() << "runs only inside the Xvfb case";
    ASSERT_TRUE(closerequest::send(std::strtoul(window, nullptr, 0)));
}

namespace {

// Shell lines shared by both runs: the child started, counting helpers.
std::string commonLines(const std::string& dir, const char* mode, const std::string& program) {
    char var[48];
    std::snprintf(var, sizeof var, "%s=%s", CHILD_VAR, mode);
    std::ostringstream s;
    s << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
      << childdriver::startLines(dir, var, "ScreenEndsChild.Run", 630, 470, program) << "close() { PK_CLOSE_SENDER=$w '"
      << program << "' --gtest_filter=CloseSenderChild.Send > /dev/null; }\n"
      << "await READY 2; focus\n";
    return s.str();
}

std::string childCopy(const std::string& dir) {
    return childdriver::copyWithSettings(dir, "[DISPLAY]\niswindowed = 1\nattempttousehardwarecursor = 1\n");
}

}  // namespace

// Each screen is opened over a resting menu and ended by a click on one of
// the menu's buttons; two taps of Z after the release (told as PROBE) mark
// the end of the case: a title button acting on that release would be told
// before the second.
TEST(ScreenEndsXvfb, TheClickThatEndsAScreenPressesNoTitleButton) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("screen_ends_press");
    const std::string program = childCopy(dir);
    ASSERT_FALSE(program.empty());
    std::ostringstream s;
    s << commonLines(dir, "press", program) << "n_credits=0; n_groupfinished=0; t=1; p=0; cases=0\n"
      << "case_() { eval \"k=\\$n_$1\"; k=$((k + 1)); eval \"n_$1=$k\"; t=$((t + 1)); p=$((p + 2));"
      << " cases=$((cases + 1))\n"
      << "  xdotool mousemove 630 470; press $2; awaitn \"^TOP $1\" $k 3\n"
      << "  click $3 $4; awaitn '^TOP title' $t 4; xdotool mousemove 630 470; xdotool key z z\n"
      << "  awaitn '^PROBE' $p 5; echo CASE $1 $3 $4 acted=$(grep -c '^ACT' \"$out\"); }\n"
      << "menu() { awaitn \"^SHOWN $1\" 1 6; grep \"^AT $1\" \"$out\" > '" << dir << "/at.txt'\n"
      << "  while read at name x y; do case_ credits k $x $y; case_ groupfinished F9 $x $y;"
      << " done < '" << dir << "/at.txt'; }\n"
      << "menu main\n"
      << "press F10; menu play\n"
      // A click of its own on a title button still acts.
      << "set -- $(grep '^AT play' \"$out\" | head -1); click $3 $4; awaitn '^ACT' 1 7\n"
      << "xdotool mousemove 630 470\n"
      // The quit transition ended by a click on that button: the program ends.
      << "press Escape; awaitn '^TOP quit' 1 8; click $3 $4; await '^LEFT' 9\n"
      << "echo CASES $cases\n";
    std::string log, child;
    int status = childdriver::run(dir, s.str(), 300, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    size_t cases = log.find("CASES ");
    ASSERT_NE(cases, std::string::npos) << log << child;
    EXPECT_GE(std::atoi(log.c_str() + cases + 6), 2 * 12) << "fewer title buttons than the two menus hold\n" << log;
    // Only the click of its own acted.
    size_t first = child.find("ACT ");
    ASSERT_NE(first, std::string::npos) << child;
    EXPECT_EQ(child.find("ACT ", first + 1), std::string::npos) << "a click that ended a screen acted\n"
                                                                << log << child;
    EXPECT_LT(first, child.find("TOP quit")) << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

// The close request while a dialog of group play is up: once the dialog is
// cancelled or left with Back, "Exit confirmation" asks; No keeps the
// program, Yes ends it.
TEST(ScreenEndsXvfb, TheCloseButtonDuringAGroupPlayDialogIsAsked) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("screen_ends_close");
    const std::string program = childCopy(dir);
    ASSERT_FALSE(program.empty());
    std::ostringstream s;
    s << commonLines(dir, "close", program)
      << "awaitn '^SHOWN main' 1 3; press p; awaitn '^SHOWN play' 1 3\n"
      // The Play group dialog, closed, cancelled: asked; No.
      // A library dialog is told once it reads the input; a box takes keys
      // once it runs, after its first frame.
      << "press F2; awaitn '^DIALOG 1 group' 1 4; close; press Escape\n"
      << "awaitn '^DIALOG_END 1' 1 4; awaitn '^BOX 1 quit=1' 1 5; framed '^BOX 1 '; press Escape; awaitn '^CLOSED 1' 1 5\n"
      // Still on the title: the pre-level dialog, closed, Back: asked; Yes.
      << "awaitn '^SHOWN play' 1 6; press F2; awaitn '^DIALOG 2 group' 1 6\n"
      << "set -- $(grep '^DIALOG 2 ' \"$out\"); click $4 $5\n"
      << "awaitn '^DIALOG 3 prelevel' 1 7; close; press Escape\n"
      << "awaitn '^DIALOG_END 3' 1 7; awaitn '^BOX 2 quit=1' 1 8; framed '^BOX 2 '; press Return\n"
      << "await '^LEFT' 9\n";
    std::string log, child;
    int status = childdriver::run(dir, s.str(), 120, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    // The program left only after the second answer.
    EXPECT_LT(child.find("CLOSED 2"), child.find("LEFT")) << child;
    EXPECT_NE(child.find("TOP quit"), std::string::npos) << "left without the quit transition\n" << child;
    pkTestRun("rm -rf '" + dir + "'");
}
