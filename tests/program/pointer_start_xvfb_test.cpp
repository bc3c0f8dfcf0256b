// A fresh start with the pointer parked outside the window, in each
// rendering type: until the pointer comes in, no button of the title is lit
// and no tooltip opens, neither on the first menu nor on the menu after
// Play. Once it moves onto the window's middle, the button there is lit and
// its tooltip opens.
//
// The game never moves the player's pointer: one resting on a button of the
// title when the game starts stays there, and nothing is lit until it
// moves; one moved into the window as soon as the window shows stays where
// it was put. The X server tells where the pointer is.
//
// The case runs this program again on an X screen larger than the window,
// with PK_POINTER_START_CHILD set to the rendering type. The child runs the
// title and tells each frame with the number of lit buttons and open
// tooltips of the boards.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "frontend/frontend_run.h"
#include "frontend/title.h"
#include "main/main_stages.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_POINTER_START_CHILD";

// "lit=N tips=N on=WORD": the first word of the lit button's tooltip, or -.
const char* boardsTag() {
    static char text[80];
    int lit = 0, tips = 0;
    char on[24] = "-";
    for (FrontendBoard& b : frontendBoards)
        for (xoguiComponent* c = xoguiListFirst(&b.components); c && c != b.components.sentinel; c = c->next) {
            if (c->over && c->tooltipText) std::sscanf(c->tooltipText, "%23[A-Za-z]", on);
            lit += c->over != 0;
            tips += c->tooltipWindow != nullptr;
        }
    std::snprintf(text, sizeof text, "lit=%d tips=%d on=%s", lit, tips, on);
    return text;
}

// Shell lines: settled NAME, once the title has drawn nothing new for half
// a second (a second at least, past the tooltips' delay), tells NAME and
// the tag of its last frame.
const char SETTLED_LINES[] =
    "settled() { sleep 1; n=0; for i in $(seq 200); do c=$(wc -c < \"$out\"); sleep 0.05;"
    " [ \"$(wc -c < \"$out\")\" = \"$c\" ] && n=$((n + 1)) || n=0; [ $n -ge 10 ] && break; done;"
    " echo $1 $(grep '^FRAME' \"$out\" | tail -1 | cut -d' ' -f3-); }\n";

// Every frame the child told before the log's "MOVE_AT N" (the first N
// frames), or every frame without one, shows nothing lit.
void expectNothingLitBefore(const std::string& log, const std::string& child) {
    const size_t moveAt = log.find("MOVE_AT ");
    int framesBefore = 0;
    if (moveAt != std::string::npos) {
        framesBefore = std::atoi(log.c_str() + moveAt + 8);
    } else {
        for (size_t at = child.find("FRAME "); at != std::string::npos; at = child.find("FRAME ", at + 1))
            ++framesBefore;
    }
    EXPECT_GT(framesBefore, 0) << log;
    for (int f = 1; f <= framesBefore; ++f) {
        const std::string line = "FRAME " + std::to_string(f) + " ";
        const size_t at = child.find(line);
        ASSERT_NE(at, std::string::npos) << line << child;
        if (child.compare(at + line.size(), 18, "lit=0 tips=0 on=-\n") == 0) continue;
        ADD_FAILURE() << "lit before the pointer moved: " << child.substr(at, 40);
        return;
    }
}

}  // namespace

TEST(PointerStartChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    xoguiSetTooltipDelay(guiStyleNormal, 20);
    childdriver::countFrames(boardsTag);
    childdriver::reportReady();
    xoError rc = screenRunProgram(frontendRun);
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    childdriver::stopCountingFrames();
    mainShutdown();
}

class PointerStartXvfb : public ::testing::TestWithParam<int> {};

TEST_P(PointerStartXvfb, NothingIsLitBeforeThePointerComesIn) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    std::string dir = pkTestTempDir(("pointer_start" + std::to_string(mode)).c_str());
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    const std::string shot = childdriver::buildPath("pointer_start_" + std::to_string(mode) + ".png");
    std::ostringstream s;
    s << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
      << childdriver::startLines(dir, var, "PointerStartChild.Run", 790, 590) << SETTLED_LINES
      << "await READY 2; focus\n"
      << "settled START; import -window root '" << shot << "'\n"
      << "after '^FRAME' press p; settled PLAY\n"
      // Lit at once, the tooltip once its delay has passed.
      << "echo MOVE_AT $(grep -c '^FRAME' \"$out\"); xdotool mousemove 320 240\n"
      << "awaitn '^FRAME .* tips=1' 1 4; settled MOVED\n"
      << "after '^FRAME' press b; press Escape; await '^LEFT' 3\n";
    std::string log, child;
    int status = childdriver::run(dir, s.str(), 120, &log, &child, "800x600x24");
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    // Every frame drawn before the pointer moved shows nothing lit.
    ASSERT_NE(log.find("MOVE_AT "), std::string::npos) << log;
    expectNothingLitBefore(log, child);
    EXPECT_NE(log.find("START lit=0 tips=0"), std::string::npos) << log;
    EXPECT_NE(log.find("PLAY lit=0 tips=0"), std::string::npos) << log;
    EXPECT_NE(log.find("MOVED lit=1 tips=1 on=Logic"), std::string::npos) << "the middle of the window lights nothing\n"
                                                                          << log;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

TEST_P(PointerStartXvfb, APointerRestingInTheWindowStaysAndLightsNothingUntilItMoves) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    std::string dir = pkTestTempDir(("pointer_rest" + std::to_string(mode)).c_str());
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    std::ostringstream s;
    // On the Setup button, away from the window's middle.
    s << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
      << childdriver::startLines(dir, var, "PointerStartChild.Run", 396, 181) << SETTLED_LINES
      << "await READY 2; focus\n"
      << "settled START; echo START_AT $(xdotool getmouselocation)\n"
      << "echo MOVE_AT $(grep -c '^FRAME' \"$out\"); xdotool mousemove 397 182; settled MOVED\n"
      << "echo MOVED_AT $(xdotool getmouselocation)\n"
      << "press Escape; await '^LEFT' 3\n";
    std::string log, child;
    int status = childdriver::run(dir, s.str(), 120, &log, &child, "800x600x24");
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    EXPECT_NE(log.find("START_AT x:396 y:181 "), std::string::npos) << "the pointer was moved\n" << log;
    EXPECT_NE(log.find("START lit=0 tips=0"), std::string::npos) << log;
    expectNothingLitBefore(log, child);
    EXPECT_NE(log.find("MOVED_AT x:397 y:182 "), std::string::npos) << log;
    EXPECT_NE(log.find("MOVED lit=1 tips=1 on=Settings"), std::string::npos) << "the moved pointer lights nothing\n"
                                                                             << log;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

TEST_P(PointerStartXvfb, APointerMovedInAsTheWindowShowsStaysWhereItWasPut) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    std::string dir = pkTestTempDir(("pointer_in" + std::to_string(mode)).c_str());
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    std::ostringstream s;
    // In as soon as the window is on view, while the game still starts, in
    // a few steps as a hand moves it, onto grass where no button is.
    s << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
      << childdriver::startLines(dir, var, "PointerStartChild.Run", 790, 590) << SETTLED_LINES
      << "for i in $(seq 2000); do xdotool search --onlyvisible --name . >/dev/null && break; sleep 0.01; done\n"
      << "for x in 520 540 560 580 590 600; do xdotool mousemove $x 460; done\n"
      << "echo IN_BEFORE $(grep -c '^READY' \"$out\")\n"
      << "await READY 2; focus\n"
      << "settled START; echo START_AT $(xdotool getmouselocation)\n"
      << "press Escape; await '^LEFT' 3\n";
    std::string log, child;
    int status = childdriver::run(dir, s.str(), 120, &log, &child, "800x600x24");
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    EXPECT_NE(log.find("IN_BEFORE 0"), std::string::npos) << "the pointer came in after the start\n" << log;
    EXPECT_NE(log.find("START_AT x:600 y:460 "), std::string::npos) << "the pointer was moved\n" << log;
    EXPECT_NE(log.find("START lit=0 tips=0"), std::string::npos) << log;
    expectNothingLitBefore(log, child);
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

INSTANTIATE_TEST_SUITE_P(Modes, PointerStartXvfb, ::testing::Values(1, 2, 3, 4));
