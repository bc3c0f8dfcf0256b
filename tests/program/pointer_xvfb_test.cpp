// The pointer in a window on a larger X screen, in each rendering mode: the
// game follows where the system pointer is, the pointer leaves the window
// and stays where it was put, and on its way back the game's pointer is
// where the system's is. The system draws it (on every frame, on no page).
// Clicks shorter than a frame are not lost, and a release followed at once
// by a move is seen where the button went up.
//
// The case runs this program again under an X server of its own with PK_POINTER_CHILD set
// to the rendering type; the child starts the stages and runs a screen that
// tells each new pointer position and every 20th frame.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "main/main_stages.h"
#include "shell/display.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "xo/xoinput.h"

namespace {

const char CHILD_VAR[] = "PK_POINTER_CHILD";

int frames = 0;

xoError watchEnter(ScreenNode* node) {
    screenInvalidate(node);
    return XO_OK;
}

xoError watchUpdate(ScreenNode* node, int32_t) {
    static int lastX = -1, lastY = -1;
    if (xoMouseX != lastX || xoMouseY != lastY) {
        lastX = xoMouseX;
        lastY = xoMouseY;
        childdriver::report("MOUSE %d %d", static_cast<int>(lastX), static_cast<int>(lastY));
    }
    static int clicks = 0;
    if (xoPDButtonPressed(XO_PD_BUTTON_LEFT)) childdriver::report("CLICK %d", ++clicks);
    if (xoPDButtonReleased(XO_PD_BUTTON_LEFT))
        childdriver::report("RELEASED AT %d %d", static_cast<int>(xoMouseX), static_cast<int>(xoMouseY));
    if (xoKeyPressed(KEY_ESC)) node->done = -1;
    return XO_OK;
}

xoError watchDraw(ScreenNode* node) {
    screenUpdateRedrawFlags(node);
    if (screenNeedsFullRedraw(node)) clear_to_color(displayDrawTarget, blue);
    screenInvalidate(node);
    if (++frames % 20 == 0) childdriver::report("FRAME %d", frames);
    return XO_OK;
}

const ScreenOps watchOps = {watchEnter, screenNoOp, screenReturnZero, watchUpdate, screenReturnZero, watchDraw};

}  // namespace

TEST(PointerChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    childdriver::reportReady((gfx_capabilities & GFX_HW_CURSOR) ? " hardware=1" : " hardware=0");
    xoError rc = screenRun(&watchOps, nullptr);
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    mainShutdown();
}

class PointerXvfb : public ::testing::TestWithParam<int> {};

TEST_P(PointerXvfb, LeavesTheWindowAndIsFollowedBack) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    std::string dir = pkTestTempDir(("pointer" + std::to_string(mode)).c_str());
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    std::ostringstream script;
    // frames N: until N more frames were drawn since the call.
    script << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
           << childdriver::startLines(dir, var, "PointerChild.Run", 700, 550)
           << "frames() { f=$(grep -c '^FRAME' \"$out\"); count=$((f + $1 / 20 + 1));"
           << " for i in $(seq 400); do [ $(grep -c '^FRAME' \"$out\") -ge $count ] && return 0; sleep 0.02; done;"
           << " return 1; }\n"
           << "await READY 2; focus\n"
           << "xdotool mousemove 100 120; await '^MOUSE 100 120' 3\n"
           << "xdotool mousemove 300 200; await '^MOUSE 300 200' 4\n"
           // Out of the window: the system pointer stays put while frames go by.
           << "xdotool mousemove 720 560; frames 60\n"
           << "echo OUTSIDE $(xdotool getmouselocation)\n"
           << "xdotool mousemove 760 300; frames 40\n"
           << "echo OUTSIDE $(xdotool getmouselocation)\n"
           // Back in at a new place: the game's pointer is there.
           << "xdotool mousemove 500 400; await '^MOUSE 500 400' 5\n"
           << "xdotool mousemove 20 460; await '^MOUSE 20 460' 6\n"
           << "echo INSIDE $(xdotool getmouselocation)\n"
           // Clicks far shorter than a frame are each seen once.
           << "for k in 1 2 3 4 5 6; do xdotool click 1; await \"^CLICK $k$\" 8; done\n"
           // Let go and moved away at once: the release is where it happened.
           // The pointer stands still a moment before the press and through it.
           << "for k in 1 2 3; do xdotool mousemove 337 135; sleep 0.1; xdotool mousedown 1; sleep 0.1;"
           << " xdotool mouseup 1; xdotool mousemove 630 10; awaitn '^RELEASED AT' $k 9; done\n"
           << "press Escape; await '^LEFT' 7\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 120, &log, &child, "800x600x24");
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(log.find("OUTSIDE x:720 y:560"), std::string::npos) << log;
    EXPECT_NE(log.find("OUTSIDE x:760 y:300"), std::string::npos) << log;
    EXPECT_NE(log.find("INSIDE x:20 y:460"), std::string::npos) << log;
    EXPECT_NE(child.find("hardware=1"), std::string::npos) << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    int releases = 0;
    for (size_t at = child.find("RELEASED AT 337 135"); at != std::string::npos;
         at = child.find("RELEASED AT 337 135", at + 1))
        ++releases;
    EXPECT_EQ(releases, 3) << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

INSTANTIATE_TEST_SUITE_P(Modes, PointerXvfb, ::testing::Values(1, 2, 3));
