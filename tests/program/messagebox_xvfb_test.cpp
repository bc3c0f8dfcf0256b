// Real message boxes over a running screen on an X server (Xvfb), answered by
// injected keys and a pointer click.
//
// The case runs this program again under an X server of its own with PK_MSGBOX_CHILD set;
// the child starts the stages up to the GUI, runs a backdrop screen and opens
// three boxes from it, telling on standard output when each one shows.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "main/main_stages.h"
#include "shell/display.h"
#include "shell/globaldata.h"
#include "shell/screen.h"
#include "level/stage.h"
#include "shell/guistyle.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "xo/xoinput.h"

namespace {

const char CHILD_VAR[] = "PK_MSGBOX_CHILD";

// The backdrop screen: opens the boxes one after another from its update and
// reports each box once it has been drawn a few times.
int backdropStep = 0;
int framesUnderBox = 0;
int32_t answers[3];

xoError backdropEnter(ScreenNode* node) {
    screenInvalidate(node);
    return XO_OK;
}

xoError backdropUpdate(ScreenNode* node, int32_t) {
    if (screenTop() != node) return XO_OK;
    framesUnderBox = 0;
    switch (backdropStep++) {
        case 0:
            answers[0] = xoguiMessageBoxYesNo(guiStyleNormal, "Question", 0x10000, "%s", "Answer this box with Enter.");
            break;
        case 1:
            answers[1] = xoguiMessageBoxYesNo(guiStyleError, nullptr, 0x90000, "%s", "Answer this box with Esc.");
            break;
        case 2:
            answers[2] = xoguiMessageBoxYesNoCancel(guiStyleNormal, "Save changes", 0x10000, "%s",
                                                    "The level group has been changed.\nClick \"No\" to leave it.");
            break;
        default: node->done = -1;
    }
    return XO_OK;
}

xoError backdropErase(ScreenNode*) { return XO_OK; }

xoError backdropDraw(ScreenNode* node) {
    screenUpdateRedrawFlags(node);
    BITMAP* target = displayDrawTarget;
    if (screenNeedsFullRedraw(node)) {
        BITMAP* board = static_cast<BITMAP*>(globalDataFile[GLOBALDATA_BOARD].dat);
        for (int x = 0; x < target->w; x += board->w) blit(board, target, 0, 0, x, 0, board->w, board->h);
        textout_ex(target, displayFontGui, "Message box test", 8, 8, 1, -1);
    }
    static int lastX = -1, lastY = -1;
    if (xoMouseX != lastX || xoMouseY != lastY) {
        lastX = xoMouseX;
        lastY = xoMouseY;
        childdriver::report("MOUSE %d %d", static_cast<int>(lastX), static_cast<int>(lastY));
    }
    if (screenTop() != node && ++framesUnderBox == 4) {
        // The centre of the second button of the box on top.
        int x, y;
        childdriver::buttonCentre(static_cast<xoguiRunParams*>(screenTop()->user)->window->children, 1, &x, &y);
        childdriver::report("SHOWN %d %d %d", backdropStep, x, y);
    }
    return XO_OK;
}

const ScreenOps backdropOps = {backdropEnter,  screenNoOp,    screenReturnZero,
                               backdropUpdate, backdropErase, backdropDraw};

}  // namespace

TEST(MessageBoxChild, Run) {
    if (!std::getenv(CHILD_VAR)) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    ASSERT_GE(mainGeneralInit(), 0);
    ASSERT_GE(ioInit(), 0);
    ASSERT_GE(globalDataLoad(), 0);
    childdriver::chooseWindowedDisplay();
    ASSERT_GE(displayInit(), 0);
    ASSERT_GE(guiInit(), 0);
    childdriver::report("READY");
    xoError rc = screenRun(&backdropOps, nullptr);
    childdriver::report("ANSWERS %08X %08X %08X rc=%d", static_cast<unsigned>(answers[0]),
                        static_cast<unsigned>(answers[1]), static_cast<unsigned>(answers[2]), static_cast<int>(rc));
    guiShutdown();
    displayShutdown();
    globalDataUnload();
    ioShutdown();
    mainGeneralTeardown();
}

TEST(MessageBoxXvfb, AnsweredByKeysAndClick) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("msgbox");
    std::string shot = childdriver::buildPath("messagebox_xvfb.png");
    std::string errorShot = childdriver::buildPath("messagebox_xvfb_error.png");
    // The driver waits for each box to show (no fixed delays), then answers it.
    std::ostringstream script;
    // Keys and buttons are held for a while: the game samples them at 60 Hz.
    // The X screen is as large as the window, which then sits where the
    // library expects it.
    // The pointer starts where the library puts its own.
    script << childdriver::startLines(dir, CHILD_VAR, "MessageBoxChild.Run", 320, 240) << "await 'SHOWN 1' 2\n"
           << "focus; press Return\n"
           << "await 'SHOWN 2' 3\n"
           << "import -window root '" << errorShot << "'\n"
           << "press Escape\n"
           << "await 'SHOWN 3' 4\n"
           << "import -window root '" << shot << "'\n"
           << "set -- $(grep 'SHOWN 3' \"$out\")\n"
           << "click $3 $4 1 0.5\n"
           << "await 'ANSWERS' 5\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 0, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find("ANSWERS FFFFFFFF 00000000 1A7EF00D rc=0"), std::string::npos) << child;
    EXPECT_EQ(access(shot.c_str(), R_OK), 0);
}
