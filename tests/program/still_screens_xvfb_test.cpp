// The idle editor and the paused game, in a real window under Xvfb, in each
// rendering type: left alone, the main loop sleeps between frames instead of
// going round, the editor waking only when its light shows another picture
// and the paused game when a counter's light goes out; both wake at once on
// input, and the editor's selection keeps its ants marching.
//
// The case runs this program again under an X server of its own with
// PK_STILLSCREENS_CHILD set to the rendering type; the child runs the editor,
// then plays a level, and tells each frame with what it shows and each sleep
// of the loop.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cset/cset.h"
#include "game/counters.h"
#include "game/game.h"
#include "game/game_state.h"
#include "main/main_stages.h"
#include "shell/colourmap.h"
#include "tests/game/game_fixture.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "xo/xoinput.h"

namespace {

const char CHILD_VAR[] = "PK_STILLSCREENS_CHILD";

// "SLEEP n" the first time the loop waits for input with time to wait after
// a frame: it sleeps until input comes (or a light changes).
ScreenPlatform tellingPlatform;
bool sleepTold = false;
int sleeps = 0;
int32_t tellingWait(int32_t ms) {
    if (ms > 0 && !sleepTold) {
        sleepTold = true;
        childdriver::report("SLEEP %d", ++sleeps);
    }
    return screenTestRealPlatform()->waitForInput(ms);
}
void tellingEndFrame() {
    childdriver::endCountedFrame();
    sleepTold = false;
}

bool inGame() { return screenTopNonDialog() && screenTopNonDialog()->ops == &gameScreenOps; }

char tag[160];
const char* frameTag() {
    if (inGame())
        std::snprintf(tag, sizeof tag, "game box=%d steps=%u lit=%d", screenTop() != screenTopNonDialog() ? 1 : 0,
                      static_cast<unsigned>(gameStepCounter), static_cast<int>(countersTicksUntilChange()));
    else
        std::snprintf(tag, sizeof tag, "editor sel=%d light=%d,%d ants=%d ptr=%d,%d", csetHasSelection() ? 1 : 0,
                      static_cast<int>(csetLightAnimation()), static_cast<int>(csetState.light.frame),
                      static_cast<int>(marchingAntsPhase >> 16), static_cast<int>(xoMouseX),
                      static_cast<int>(xoMouseY));
    return tag;
}

// A counter lit just as the pause box opens: it goes out while the box waits.
void describeBox(xoguiRunParams*, char* text, size_t size) {
    if (inGame()) {
        StatusCounter& c = statusCounters[COUNTER_SIDE_POCKLETS][COUNTER_TO_RELEASE];
        c.illumination = 40;
        c.bDirty = -1;
    }
    std::snprintf(text, size, "game=%d", inGame() ? 1 : 0);
}

// What one line of the child says.
struct Line {
    std::string text;
    bool frame, sleep;
};

std::vector<Line> linesOf(const std::string& out) {
    std::vector<Line> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        lines.push_back({l, l.compare(0, 6, "FRAME ") == 0, l.compare(0, 6, "SLEEP ") == 0});
    return lines;
}

size_t findLine(const std::vector<Line>& lines, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) return i;
    return lines.size();
}

// The number after `key` in a line ("light=1,3" gives 1 for "light=").
int numberAfter(const std::string& line, const char* key) {
    const size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + std::string(key).size());
}
std::string wordAfter(const std::string& line, const char* key) {
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + std::string(key).size();
    return line.substr(from, line.find(' ', from) - from);
}

}  // namespace

TEST(StillScreensChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    childdriver::hookBoxes(describeBox);
    childdriver::countFrames(frameTag);
    tellingPlatform = childdriver::countingPlatform;
    tellingPlatform.endFrame = tellingEndFrame;
    tellingPlatform.waitForInput = tellingWait;
    screenTestUsePlatform(&tellingPlatform);
    childdriver::reportReady();
    xoError rc = csetRun();
    childdriver::report("EDITOR LEFT rc=%d", static_cast<int>(rc));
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
    childdriver::report("GAME");
    GamePlayOutcome outcome = GAME_OUTCOME_RUNNING;
    rc = gamePlayLevel(level, &outcome);
    childdriver::report("GAME LEFT rc=%d quit=%d", static_cast<int>(rc), outcome == GAME_OUTCOME_QUIT ? 1 : 0);
    childdriver::stopCountingFrames();
    childdriver::unhookBoxes();
    levelFree(level);
    mainShutdown();
}

class StillScreensXvfb : public ::testing::TestWithParam<int> {};

TEST_P(StillScreensXvfb, TheIdleEditorAndThePausedGameSleepAndWakeOnInputAndOnWhatMoves) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    std::string dir = pkTestTempDir(("stillscreens" + std::to_string(mode)).c_str());
    // The system's own pointer: the library does not warp it, so xdotool's
    // positions are where the editor sees them.
    const std::string program = childdriver::copyWithSettings(dir, "[DISPLAY]\nattempttousehardwarecursor = 1\n");
    ASSERT_FALSE(program.empty());
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    std::ostringstream script;
    script << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
           << childdriver::startLines(dir, var, "StillScreensChild.Run", 300, 200, program)
           // sleepsafter TEXT N CODE: until N sleeps came after the first
           // line holding TEXT.
           << "sleepsafter() { n=$(grep -n \"$1\" \"$out\" | head -1 | cut -d: -f1);"
           << " s=$(head -n $n \"$out\" | grep -c '^SLEEP'); awaitn '^SLEEP' $((s + $2)) $3; }\n"
           << "await READY 2; focus\n"
           // Left alone the editor sleeps, and wakes for its light: eight
           // sleeps after the first.
           << "awaitn '^SLEEP' 1 3; awaitn '^SLEEP' 9 4\n"
           << "echo IDLE_DONE\n"
           // The pointer moved: a frame shows it at once.
           << "xdotool mousemove 340 220; awaitn 'ptr=340,220' 1 5\n"
           // A selection dragged with the right button: its ants march.
           << "xdotool mousemove 100 100; xdotool mousedown 3; frames 3; xdotool mousemove 200 170; frames 3;"
           << " xdotool mouseup 3\n"
           << "awaitn 'sel=1' 40 6\n"
           // Esc takes the selection away: still again.
           << "press Escape; awaitn 'sel=0' 1 7; sleepsafter 'sel=0' 2 8\n"
           << "ctrl q; await 'EDITOR LEFT' 9\n"
           // The game plays on, then its pause box: still under it once the
           // counter lit as it opened went out.
           << "await '^GAME' 10; frames 30\n"
           << "press space; await 'BOX 1 game=1' 11\n"
           << "awaitn 'box=1 .*lit=0' 1 12; sleepsafter 'box=1 .*lit=0' 1 13\n"
           // Return answers it at once, and play goes on.
           << "press Return; await 'CLOSED 1' 14; awaitn 'box=0' 1 15\n"
           << "press Escape; await 'BOX 2 ' 16; press Return; await 'BOX 3 ' 17; press Return\n"
           << "await 'GAME LEFT' 18\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 200, &log, &child);
    ASSERT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    EXPECT_NE(child.find("EDITOR LEFT rc=0"), std::string::npos) << child;
    EXPECT_NE(child.find("GAME LEFT rc=0 quit=1"), std::string::npos) << child;
    const std::vector<Line> lines = linesOf(child);

    // Idle: after the first sleep, at most one frame between two sleeps, each
    // showing the light's next picture.
    const size_t firstSleep = findLine(lines, "SLEEP 1");
    const size_t moved = findLine(lines, "ptr=340,220", firstSleep);
    ASSERT_LT(moved, lines.size()) << child;
    int framesSinceSleep = 0, idleFrames = 0;
    std::string lastLight;
    for (size_t i = firstSleep; i < moved; ++i) {
        if (lines[i].sleep) framesSinceSleep = 0;
        if (!lines[i].frame) continue;
        ++idleFrames;
        SCOPED_TRACE(lines[i].text);
        EXPECT_LE(++framesSinceSleep, 1);
        const std::string light = wordAfter(lines[i].text, "light=");
        EXPECT_NE(light, lastLight);
        lastLight = light;
    }
    EXPECT_GE(idleFrames, 6) << child;

    // The selection: frames one after another with no sleep, the ants moving.
    const size_t selected = findLine(lines, "sel=1", moved);
    ASSERT_LT(selected, lines.size()) << child;
    int selectedFrames = 0, antsSteps = 0, lastAnts = -1;
    for (size_t i = selected; i < lines.size() && selectedFrames < 40; ++i) {
        if (lines[i].frame && lines[i].text.find("sel=1") == std::string::npos) break;
        // A sleep while the ants march would stop them.
        EXPECT_FALSE(lines[i].sleep) << lines[i].text << "\n" << child;
        if (!lines[i].frame) continue;
        ++selectedFrames;
        const int ants = numberAfter(lines[i].text, "ants=");
        if (lastAnts >= 0 && ants != lastAnts) ++antsSteps;
        lastAnts = ants;
    }
    EXPECT_EQ(selectedFrames, 40) << child;
    EXPECT_GE(antsSteps, 5) << child;

    // Paused: the lit counter went out while the box waited, then sleeps
    // with no frame between them until Return.
    const size_t box = findLine(lines, "BOX 1 game=1");
    const size_t out = findLine(lines, "lit=0", box);
    const size_t closed = findLine(lines, "CLOSED 1", box);
    ASSERT_LT(out, closed) << child;
    EXPECT_LT(findLine(lines, "SLEEP", box), out) << "the box slept while the counter was lit\n" << child;
    // After the sleep, only the Return that closes the box wakes the loop:
    // one frame for its press at the most.
    int framesAfterOut = 0, sleepsAfterOut = 0;
    for (size_t i = out + 1; i < closed; ++i) {
        if (lines[i].sleep) ++sleepsAfterOut;
        else if (lines[i].frame && sleepsAfterOut > 0) ++framesAfterOut;
    }
    EXPECT_GE(sleepsAfterOut, 1) << child;
    EXPECT_LE(framesAfterOut, 1) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

// Straight to the screen, double buffering, page flipping and triple
// buffering (which runs as page flipping on X).
INSTANTIATE_TEST_SUITE_P(Modes, StillScreensXvfb, ::testing::Values(1, 2, 3, 4));
