// The quit transition: its countdown, radius and colour, how it ends, and
// that it runs once per program run.
#include "frontend/quit_transition.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/display.h"
#include "shell/settings.h"
#include "tests/xogui/gui_screen_fixture.h"

namespace {

using guiscreen::GuiScreenFixture;

// A screen below the transition that counts what it is passed.
struct Below {
    int updates = 0, draws = 0, erases = 0;
    // When updates reaches this number while the node is on top, the transition is started.
    int startAt = -1;      // update number that starts the transition
    // Returned only by updates made while another node is above this one.
    xoError failWith = 0;  // returned by updates while the transition runs
    // Starts at 1, which quitTransitionStart's results in these tests never are. A 0 or a negative
    // value after a run shows the start was called.
    xoError startResult = 1;
    // Counts draws made while another node is on top, that is, frames during which the transition
    // is above.
    int transitionsSeen = 0;
};
Below below;

// While covered, it passes back failWith. On top, it starts the transition at update startAt or
// whenever a quit request is pending, and hands a negative start result back to the loop.
xoError belowUpdate(ScreenNode* node, int32_t) {
    ++below.updates;
    if (screenTop() != node) return below.failWith;
    if (below.updates == below.startAt || screenQuitRequest) {
        below.startResult = quitTransitionStart();
        return below.startResult < 0 ? below.startResult : XO_OK;
    }
    return XO_OK;
}
xoError belowDraw(ScreenNode* node) {
    ++below.draws;
    if (screenTop() != node) ++below.transitionsSeen;
    return XO_OK;
}
xoError belowErase(ScreenNode*) {
    ++below.erases;
    return XO_OK;
}
// The update, erase and draw entries are the counting functions above, and the other entries use
// the shared defaults.
const ScreenOps belowOps = {screenReturnZero, screenNoOp, screenReturnZero, belowUpdate, belowErase, belowDraw};

class QuitTransitionTest : public GuiScreenFixture {
protected:
    void SetUp() override {
        GuiScreenFixture::SetUp();
        below = Below();
        // The transition runs once per program run, so its state is reset before each test.
        quitTransitionReset();
        fastexit = 0;
        // An 8-bit 640x480 target filled with colour 3, so pixels the transition paints stand out
        // from those it leaves alone.
        target = create_bitmap_ex(8, 640, 480);
        clear_to_color(target, 3);
        displayDrawTarget = target;
        displayRequestPalette(DISPLAY_PALETTE_FRONTEND);
    }
    void TearDown() override {
        displayDrawTarget = nullptr;
        destroy_bitmap(target);
        fastexit = 0;
        // The HandStack nodes are locals, so the top pointer must not outlive the test.
        screenStackTop = nullptr;
        GuiScreenFixture::TearDown();
    }
    BITMAP* target = nullptr;
};

// Drives the transition's operations by hand on a two-node stack.
struct HandStack {
    ScreenNode base{};
    ScreenNode iris{};
    // Links base under iris by hand and makes iris the top, so the transition's functions can be
    // called without the screen loop.
    HandStack() {
        base.ops = &belowOps;
        iris.ops = &quitTransitionScreenOps;
        iris.below = &base;
        base.above = &iris;
        screenStackTop = &iris;
    }
};

TEST_F(QuitTransitionTest, CountsDownOneTickPerUpdateAndFinishesAfterZero) {
    HandStack s;
    ASSERT_EQ(quitTransitionEnter(&s.iris), 0);
    EXPECT_EQ(screenQuitRequest, 0);
    std::vector<int32_t> seen{quitTransitionCountdown()};
    while (!s.iris.done && seen.size() < 100) {
        ASSERT_EQ(quitTransitionUpdate(&s.iris, 1), 0);
        seen.push_back(quitTransitionCountdown());
    }
    // Sixty values from 59 down to 0, then -1 from the update that finishes and raises the quit
    // request.
    ASSERT_EQ(seen.size(), 61u);
    for (int32_t i = 0; i <= 59; ++i) EXPECT_EQ(seen[i], 59 - i) << i;
    EXPECT_EQ(seen.back(), -1);
    EXPECT_EQ(screenQuitRequest, -1);
    // The screen below got every update but the finishing one.
    EXPECT_EQ(below.updates, 59);
}

TEST_F(QuitTransitionTest, LargeTickCountsStopAtZeroFirst) {
    HandStack s;
    quitTransitionEnter(&s.iris);
    // 59 - 50 = 9. The next 50 ticks stop at 0 rather than going to -41, and only the update after
    // that finishes.
    quitTransitionUpdate(&s.iris, 50);
    EXPECT_EQ(quitTransitionCountdown(), 9);
    quitTransitionUpdate(&s.iris, 50);
    EXPECT_EQ(quitTransitionCountdown(), 0);
    EXPECT_FALSE(s.iris.done);
    quitTransitionUpdate(&s.iris, 50);
    EXPECT_EQ(quitTransitionCountdown(), -1);
    EXPECT_TRUE(s.iris.done);
}

TEST_F(QuitTransitionTest, RadiusTable) {
    struct Case {
        int32_t countdown, radius;
    } cases[] = {{59, 400}, {30, 203}, {1, 6}, {0, 0}, {-1, -6}};
    for (const Case& c : cases) EXPECT_EQ(quitTransitionRadius(c.countdown), c.radius) << c.countdown;
}

TEST_F(QuitTransitionTest, PaintsOutsideTheCircleInThePaletteColour) {
    struct Case {
        PaletteId palette;
        int32_t colour;
    } cases[] = {{DISPLAY_PALETTE_GLOBAL, 77}, {DISPLAY_PALETTE_FRONTEND, 88}, {DISPLAY_PALETTE_INTERLUDE, 194}};
    // Set to two distinct values and put back to 45 at the end. The interlude palette's colour,
    // 194, is tested as fixed.
    colourexitstategameexitcircle = 77;
    colourexitstatefrontexitcircle = 88;
    for (const Case& c : cases) {
        HandStack s;
        clear_to_color(target, 3);
        displayRequestPalette(c.palette);
        quitTransitionEnter(&s.iris);
        // 29 updates take the countdown from 59 to 30, the radius-203 entry of the table, so x 515
        // lies inside the circle and x 530 lies outside.
        for (int i = 0; i < 29; ++i) quitTransitionUpdate(&s.iris, 1);
        ASSERT_EQ(quitTransitionCountdown(), 30);
        ASSERT_EQ(quitTransitionDraw(&s.iris), 0);
        // Radius 203 around the centre (320, 240).
        EXPECT_EQ(getpixel(target, 320, 240), 3);
        EXPECT_EQ(getpixel(target, 320 + 195, 240), 3);
        EXPECT_EQ(getpixel(target, 320 + 210, 240), c.colour);
        EXPECT_EQ(getpixel(target, 0, 0), c.colour);
        EXPECT_EQ(getpixel(target, 639, 479), c.colour);
    }
    colourexitstategameexitcircle = 45;
    colourexitstatefrontexitcircle = 45;
}

TEST_F(QuitTransitionTest, EscPointerOrQuitRequestFinishAtOnce) {
    for (int way = 0; way < 3; ++way) {
        HandStack s;
        quitTransitionEnter(&s.iris);
        quitTransitionUpdate(&s.iris, 1);
        if (way == 0) key(KEY_ESC, true);
        if (way == 1) pointer(10, 10, 1);
        xoPollInput();
        if (way == 2) screenQuitRequest = -1;
        quitTransitionUpdate(&s.iris, 1);
        EXPECT_TRUE(s.iris.done) << way;
        EXPECT_EQ(screenQuitRequest, -1) << way;
        // The update that finishes early still counts its tick, from 58 to 57.
        EXPECT_EQ(quitTransitionCountdown(), 57) << way;
        // Releases the key and the button so the next way starts with no input held.
        key(KEY_ESC, false);
        pointer(10, 10, 0);
        xoPollInput();
    }
}

TEST_F(QuitTransitionTest, RunsOverTheCallerOnceAndMarksItDone) {
    below.startAt = 1;
    // The caller starts the transition at its first update, and screenRun returns 0 once both have
    // ended.
    ASSERT_EQ(screenRun(&belowOps, nullptr), 0);
    EXPECT_EQ(below.startResult, 0);
    EXPECT_EQ(screenQuitRequest, -1);
    EXPECT_GE(below.transitionsSeen, 50);
    // The caller left after the transition; a second start shows nothing.
    int seen = below.transitionsSeen;
    screenQuitRequest = 0;
    below.updates = 0;
    ASSERT_EQ(screenRun(&belowOps, nullptr), 0);
    EXPECT_EQ(below.transitionsSeen, seen);
    // On the second run, start shows nothing, so the caller ends after its single update.
    EXPECT_EQ(below.updates, 1);
}

TEST_F(QuitTransitionTest, FastExitShowsNothingButEndsTheCaller) {
    fastexit = -1;
    below.startAt = 1;
    screenQuitRequest = 0;
    // With fastexit set, the start shows no frames, leaves the quit request at 0, and still ends
    // the caller.
    ASSERT_EQ(screenRun(&belowOps, nullptr), 0);
    EXPECT_EQ(below.transitionsSeen, 0);
    EXPECT_EQ(below.updates, 1);
    EXPECT_EQ(screenQuitRequest, 0);
}

TEST_F(QuitTransitionTest, AFailureBelowIsPassedToTheCaller) {
    below.startAt = 1;
    below.failWith = XO_ERR_NOMEM;
    // The caller returns XO_ERR_NOMEM while the transition runs above it, and screenRun passes
    // that value on.
    EXPECT_EQ(screenRun(&belowOps, nullptr), XO_ERR_NOMEM);
    EXPECT_EQ(below.startResult, XO_ERR_NOMEM);
}

}  // namespace
