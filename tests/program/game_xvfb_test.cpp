// The game screen on an X server (Xvfb): a level played through the real
// screen stack, with the speed raised by a held key, the pause box, and the
// quit confirmation answered by injected keys.
//
// The case runs this program again under an X server of its own with PK_GAME_CHILD set;
// the child starts every stage, plays a level and tells on standard output
// when each box opens, with the speed and the steps run so far.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "game/game.h"
#include "game/game_state.h"
#include "main/main_stages.h"
#include "tests/game/game_fixture.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_GAME_CHILD";

// Each box is told with the speed and the steps run so far.
void describeBox(xoguiRunParams*, char* text, size_t size) {
    std::snprintf(text, size, "speed=%d steps=%u level=%d", static_cast<int>(gameSpeed),
                  static_cast<unsigned>(gameStepCounter), gameLevel ? 1 : 0);
}

// Each frame is told with the speed and the steps run so far.
const char* playTag() {
    static char text[48];
    std::snprintf(text, sizeof text, "speed=%d steps=%u", static_cast<int>(gameSpeed),
                  static_cast<unsigned>(gameStepCounter));
    return text;
}

}  // namespace

TEST(GameChild, Run) {
    if (!std::getenv(CHILD_VAR)) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    childdriver::chooseWindowedDisplay();
    ASSERT_GE(mainStartup(), 0);
    // A long pipe with many pocklets: the level runs well past the test.
    gamefixture::LevelParams p;
    p.pockletsAtStart = 40;
    p.pockletTarget = 40;
    p.releaseDelay = 30;
    p.timeLimit = 300;
    p.speed = 60;
    Level* level = gamefixture::makeLevel(
        {"....................", "T==================E", "....................", "D...................",
         "|...................", "|...................", "X..................."},
        p);
    ASSERT_NE(level, nullptr);
    childdriver::hookBoxes(describeBox);
    childdriver::countFrames(playTag);
    childdriver::report("READY");
    GamePlayOutcome outcome = GAME_OUTCOME_RUNNING;
    xoError rc = gamePlayLevel(level, &outcome);
    childdriver::stopCountingFrames();
    childdriver::report("RESULT rc=%d won=%d quit=%d title=%s", static_cast<int>(rc),
                        outcome == GAME_OUTCOME_WON ? -1 : 0, outcome == GAME_OUTCOME_QUIT ? -1 : 0, gameOutcomeTitle);
    childdriver::unhookBoxes();
    levelFree(level);
    mainShutdown();
}

TEST(GameXvfb, SpeedPauseAndQuitThroughTheRealScreen) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("gamexvfb");
    std::string shot = childdriver::buildPath("game_xvfb.png");
    std::ostringstream script;
    script << childdriver::startLines(dir, CHILD_VAR, "GameChild.Run", 100, 300) << "await READY 2\n"
           << "focus; atleast steps 150 || exit 8\n"
           // Down raises the speed by one a frame while held.
           << "press Down 0.6\n"
           << "atleast speed 61 || exit 9\n"
           << "import -window root '" << shot << "'\n"
           << "press space\n"
           // A box takes keys once it runs: after its first frame (framed).
           << "await 'BOX 1' 3; framed '^BOX 1 '\n"
           << "press Return\n"
           << "await 'CLOSED 1' 4\n"
           // The play goes on after the pause.
           << "atleast steps $(($(told steps) + 20)) || exit 10\n"
           << "press Escape\n"
           << "await 'BOX 2' 5; framed '^BOX 2 '\n"
           << "press Return\n"  // yes, quit
           << "await 'BOX 3' 6; framed '^BOX 3 '\n"
           << "press Return\n"
           << "await RESULT 7\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 0, &log, &child);
    ASSERT_EQ(status, 0) << log << child;

    int box1 = 0, speed1 = 0, box2 = 0, speed2 = 0, box3 = 0, speed3 = 0;
    unsigned steps1 = 0, steps2 = 0, steps3 = 0;
    int level1 = 0, level2 = 0, level3 = 0;
    const char* c = child.c_str();
    const char* b1 = std::strstr(c, "BOX 1 ");
    const char* b2 = std::strstr(c, "BOX 2 ");
    const char* b3 = std::strstr(c, "BOX 3 ");
    ASSERT_TRUE(b1 && b2 && b3) << child;
    ASSERT_EQ(std::sscanf(b1, "BOX %d speed=%d steps=%u level=%d", &box1, &speed1, &steps1, &level1), 4);
    ASSERT_EQ(std::sscanf(b2, "BOX %d speed=%d steps=%u level=%d", &box2, &speed2, &steps2, &level2), 4);
    ASSERT_EQ(std::sscanf(b3, "BOX %d speed=%d steps=%u level=%d", &box3, &speed3, &steps3, &level3), 4);
    // The held key raised the speed from the level's 60.
    EXPECT_GT(speed1, 60) << child;
    EXPECT_LE(speed1, 180);
    // Steps ran before the pause and went on after it.
    EXPECT_GT(steps1, 100u);
    EXPECT_GT(steps2, steps1);
    // The quit box (the outcome) comes after the quit was confirmed.
    EXPECT_GE(steps3, steps2);
    EXPECT_NE(child.find("RESULT rc=0 won=0 quit=-1 title=Level failed (quit)"), std::string::npos) << child;
    EXPECT_EQ(access(shot.c_str(), R_OK), 0);
}
