// The game screen run through the screen loop: what the first frame shows.
#include "game/game.h"
#include "game/game_enter.h"
#include "shell/display.h"
#include "shell/screen.h"
#include "tests/game/game_fixture.h"
#include "tests/xogui/gui_screen_fixture.h"

using namespace guiscreen;
using namespace gamefixture;

namespace {

// The first frame put on view ends the screen, with what it showed noted.
struct FirstFrame {
    bool seen = false;
    uint32_t timeLeft = 0, steps = 0;
};
FirstFrame first;

void endAtFirstFrame() {
    fakeEndFrame();
    if (first.seen) return;
    first.seen = true;
    first.timeLeft = gameTimeLeft;
    first.steps = gameStepCounter;
    if (screenStackTop) screenStackTop->done = -1;
}

class GameScreenTest : public GuiScreenFixture {
protected:
    Level* level = nullptr;
    ScreenPlatform platform = fakePlatform;
    void SetUp() override {
        GuiScreenFixture::SetUp();
        ASSERT_GE(headlessGameStart(pkTestGameDir()), 0);
        pkTestPlayDefaults();
        ASSERT_GE(gameBuildGui(), 0);
        displayDrawTarget = fake.pages[0];
        platform.endFrame = endAtFirstFrame;
        screenTestUsePlatform(&platform);
        first = FirstFrame{};
    }
    void TearDown() override {
        gameFreeWorkingState();
        pkTestEndPlay(level);
        gameDestroyGui();
        GuiScreenFixture::TearDown();
    }
};

}  // namespace

// Ticks that came before the level showed (while it was entered) are not
// played: the first frame shows the whole time limit, the pocklets unmoved.
TEST_F(GameScreenTest, TheClockStartsWhenTheLevelShows) {
    LevelParams p;
    p.timeLimit = 500;
    p.speed = 60;
    level = makeLevel({"T========E", "..........", ".........."}, p);
    ASSERT_NE(level, nullptr);
    for (int32_t pending : {0, 1, 59, 300, 3000}) {
        SCOPED_TRACE(pending);
        first = FirstFrame{};
        screenPendingTicks = pending;
        GamePlayOutcome outcome = GAME_OUTCOME_RUNNING;
        ASSERT_GE(gamePlayLevel(level, &outcome), 0);
        ASSERT_TRUE(first.seen);
        // The frame follows one tick of play at the level's speed: one step.
        EXPECT_LE(first.steps, 1u);
        EXPECT_GE(first.timeLeft, 500u * 60u - 60u) << "a second at most of the clock is gone";
        gameFreeWorkingState();
    }
}
