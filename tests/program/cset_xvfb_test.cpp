// The construction set on an X server (Xvfb): every stage started, the
// editor run, a few squares drawn with the pointer, the level tested.
//
// The case runs this program again under an X server of its own with PK_CSET_CHILD set;
// the child starts the sixteen stages and runs the editor screen, telling on
// standard output what it sees.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cset/cset.h"
#include "game/game_state.h"
#include "main/main_stages.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_CSET_CHILD";

// Every dialog is told on standard output before it runs: the centres of its
// first two buttons, whether the game screen lies below, the level's
// completeness and the change state.
void describeBox(xoguiRunParams* p, char* text, size_t size) {
    int x0, y0, x1, y1;
    childdriver::buttonCentre(p->window->children, 0, &x0, &y0);
    childdriver::buttonCentre(p->window->children, 1, &x1, &y1);
    std::snprintf(text, size, "%d %d %d %d game=%d complete=%d state=%u", x0, y0, x1, y1,
                  screenTop() && screenTop()->ops == &gameScreenOps ? 1 : 0, csetState.light.bComplete ? 1 : 0,
                  static_cast<unsigned>(csetState.changeState));
}

// Frames of the level test are told as such.
const char* frameTag() { return screenTop() && screenTop()->ops == &gameScreenOps ? "game" : "editor"; }

}  // namespace

TEST(CsetChild, Run) {
    if (!std::getenv(CHILD_VAR)) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay();
    ASSERT_GE(mainStartup(), 0);
    childdriver::hookBoxes(describeBox, true);
    childdriver::countFrames(frameTag);
    childdriver::report("READY");
    xoError rc = csetRun();
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    childdriver::stopCountingFrames();
    mainShutdown();
}

TEST(CsetXvfb, DrawTestAndLeave) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("cset");
    std::ostringstream script;
    // Clicks and drags hold the button for some frames: the editor samples
    // the pointer once a frame. Menu cells: tab 1's window stands at (88, 94),
    // tab 0's at (44, 94); a cell is 40 pixels, 3 in from the corner.
    // The system's own pointer, through the case's own settings file: the
    // library does not warp it, so xdotool's positions are where the editor
    // sees them.
    const std::string program = childdriver::copyWithSettings(
        dir, "[DISPLAY]\niswindowed = 1\nrenderingtype = 2\nattempttousehardwarecursor = 1\n");
    ASSERT_FALSE(program.empty());
    script << childdriver::startLines(dir, CHILD_VAR, "CsetChild.Run", 320, 240, program)
           // Each position seen by a frame of its own.
           << "moveto() { xdotool mousemove $1 $2; frames 2; }\n"
           << "await READY 2\n"
           << "frames 10\n"
           << "focus\n"
           // Testing the empty level is refused.
           << "ctrl t\n"
           << "await 'BOX 1 ' 3\n"
           << "frames 5; press Return\n"
           << "await 'CLOSED 1' 4\n"
           // The pocklet tap from tab 1's menu, at the left edge of row 0.
           << "click 108 440 3\n"
           << "await 'BOX 2 ' 5\n"
           << "frames 5; click 111 157\n"
           << "await 'CLOSED 2' 6\n"
           << "click 16 16\n"
           // The exit, item 48: column 6, row 1 of the menu.
           << "click 108 440 3\n"
           << "await 'BOX 3 ' 7\n"
           << "frames 5; click 351 157\n"
           << "await 'CLOSED 3' 8\n"
           << "click 624 16\n"
           // The left-right pipe from tab 0's menu, dragged along the row.
           << "click 64 440 3\n"
           << "await 'BOX 4 ' 9\n"
           << "frames 5; click 67 277\n"
           << "await 'CLOSED 4' 10\n"
           << "moveto 48 16; xdotool mousedown 1; frames 2\n"
           << "for x in 80 112 144 176 208 240 272 304 336 368 400 432 464 496 528 560 592; do "
              "moveto $x 16; done\n"
           << "xdotool mouseup 1; frames 5\n"
           // A selection dragged up and left with the right button.
           << "moveto 176 240; xdotool mousedown 3; frames 2\n"
           << "moveto 112 176; xdotool mouseup 3; frames 5\n"
           // The level test runs the game: a while of play, then quit it.
           << "ctrl t\n"
           << "await '^FRAME [0-9]* game' 16; frames 60\n"
           << "press Escape\n"
           << "await 'BOX 5 ' 11\n"
           << "frames 5; press Return\n"
           << "await 'BOX 6 ' 12\n"
           << "frames 5; press Return\n"
           << "await 'CLOSED 6' 13\n"
           // Leaving asks about the unsaved group: No.
           << "frames 10; ctrl q\n"
           << "await 'BOX 7 ' 14\n"
           << "set -- $(grep 'BOX 7 ' \"$out\")\n"
           << "frames 5; click $5 $6\n"
           << "await LEFT 15\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 120, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    // The refusal came while the level was incomplete; the test ran the game
    // once the row was laid; the editor left cleanly.
    EXPECT_NE(child.find("BOX 1 "), std::string::npos) << child;
    EXPECT_NE(child.find("game=0 complete=0 state=1"), std::string::npos) << child;
    EXPECT_NE(child.find("game=1 complete=1 state=3"), std::string::npos) << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
}
