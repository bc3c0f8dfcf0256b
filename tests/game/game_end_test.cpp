// The end of a level and the panel's boxes: the outcome box goes through
// the run-dialog hook, is answered by a scripted key, and tells the outcome
// with its exact text; quitting outweighs winning.
#include <string>

#include "tests/game/game_fixture.h"
#include "tests/xogui/gui_screen_fixture.h"
#include "xo/xoutil.h"

using namespace guiscreen;
using namespace gamefixture;

namespace {

// What the hook saw at each box: how many were shown, the outcome title and text at that moment,
// and whether the level was still loaded.
struct Seen {
    int boxes = 0;
    std::string title, text;
    bool levelAlive = false;
};
Seen seen;

// Installed as the run-dialog hook, it records the state and then runs the real dialog, so the
// scripted key still answers the box.
xoError capturingHook(xoguiRunParams* params) {
    ++seen.boxes;
    seen.title = gameOutcomeTitle;
    seen.text = gameOutcomeText;
    seen.levelAlive = gameLevel != nullptr;
    return guiRunDialog(params);
}

class GameEndTest : public GuiScreenFixture {
protected:
    Level* level = nullptr;
    void SetUp() override {
        GuiScreenFixture::SetUp();
        ASSERT_GE(headlessGameStart(pkTestGameDir()), 0);
        pkTestPlayDefaults();
        guiStyleNormal->runDialogHook = capturingHook;
        // Cleared so counts from earlier tests do not leak into this one.
        seen = Seen{};
    }
    void TearDown() override {
        pkTestEndPlay(level);
        GuiScreenFixture::TearDown();
    }
    // Starts a level with 5 pocklets at start, the given target and a release delay of 500; a null
    // finished message leaves the level's own message unchanged.
    void begin(uint16_t target, const char* finished) {
        LevelParams p;
        p.pockletsAtStart = 5;
        p.pockletTarget = target;
        p.releaseDelay = 500;
        level = makeLevel({"T========E"}, p);
        ASSERT_NE(level, nullptr);
        if (finished) {
            xoStrReplace(&level->finishedMessage, finished);
        }
        ASSERT_GE(gamePlayBegin(level), 0);
        gamePlayStep();  // 6000 - 1 steps left: "1:39"
    }
};

// One row of the table: the three end flags (-1 set, 0 clear), the target, the finished message
// and the expected outcome, title and text.
struct EndCase {
    const char* what;
    int32_t won, quit, failed;
    uint16_t target;
    const char* finished;
    GamePlayOutcome outcome;
    const char* title;
    const char* text;
};

}  // namespace

TEST_F(GameEndTest, OutcomeBoxesInTheirOrderWithTheirTexts) {
    // Quit outweighs won and failed, and won outweighs failed; a target of 1 gives the singular
    // "pocklet", and the finished message follows a blank line only when it is non-empty.
    const EndCase cases[] = {
        {"quit beats won", -1, -1, 0, 3, "", GAME_OUTCOME_QUIT, "Level failed (quit)",
         "Game exited by player. You still had to get 3 more pocklets to the end to complete the level, and you "
         "had 1:39 left."},
        {"quit beats failed", 0, -1, -1, 1, "", GAME_OUTCOME_QUIT, "Level failed (quit)",
         "Game exited by player. You still had to get 1 more pocklet to the end to complete the level, and you had "
         "1:39 left."},
        {"won beats failed", -1, 0, -1, 3, "Well done.", GAME_OUTCOME_WON, "Congratulations!",
         "You got all 3 pocklets needed to complete the level, and you still had 1:39 left.\n\nWell done."},
        {"won, one pocklet, no message", -1, 0, 0, 1, "", GAME_OUTCOME_WON, "Congratulations!",
         "You got the 1 pocklet needed to complete the level, and you still had 1:39 left."},
        {"failed", 0, 0, -1, 2, "", GAME_OUTCOME_FAILED, "Level failed (no more pocklets or pocklet-eggs)",
         "Oh dear! You still had to get 2 more pocklets to the end to complete the level, and you had 1:39 left."},
        {"out of time", 0, 0, 0, 2, "", GAME_OUTCOME_OUT_OF_TIME, "Level failed (out of time)",
         "Out of time! You still had to get 2 more pocklets to the end to complete the level, and you ran out of "
         "time."},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        begin(c.target, c.finished);
        gameWon = c.won;
        gameQuit = c.quit;
        gameFailed = c.failed;
        // A countdown of 1 makes the next step end the level; Enter, tapped at the third wait,
        // answers the box.
        gameEndCountdown = 1;
        fake.waits = 0;
        fake.script = tapAt(KEY_ENTER, 3);
        EXPECT_EQ(gamePlayStep(), c.outcome);
        EXPECT_EQ(seen.boxes, 1);
        // The box is shown while the level is still loaded; after the step the game no longer
        // holds it.
        EXPECT_TRUE(seen.levelAlive);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(gameLevel, nullptr);
        EXPECT_EQ(gameOutcome(), c.outcome);
        // The test frees the level itself and clears the pointer, so the next case and TearDown
        // start from nullptr.
        levelFree(level);
        level = nullptr;
        seen = Seen{};
    }
}

// The step only ends the level; the screen running it shows the box.
TEST_F(GameEndTest, TheGameScreenNotTheStepShowsTheOutcome) {
    // First half: a plain gameStep marks the node done but shows no box and keeps the level
    // loaded.
    begin(3, "");
    gameWon = -1;
    gameEndCountdown = 1;
    ScreenNode node{};
    node.ops = &gameScreenOps;
    node.user = level;
    ASSERT_GE(gameStep(&node), 0);
    EXPECT_TRUE(node.done);
    EXPECT_EQ(seen.boxes, 0);
    EXPECT_NE(gameLevel, nullptr);

    // Second half: the GUI is built and the node made the top screen, so the screen update runs
    // the outcome box; both are undone before the checks.
    pkTestEndPlay(level);
    ASSERT_GE(gameBuildGui(), 0);
    begin(3, "");
    gameWon = -1;
    gameEndCountdown = 1;
    node = ScreenNode{};
    node.ops = &gameScreenOps;
    node.user = level;
    screenStackTop = &node;
    gameSpeed = 60;
    fake.waits = 0;
    fake.script = tapAt(KEY_ENTER, 3);
    const xoError updated = gameScreenOps.update(&node, 1);
    screenStackTop = nullptr;
    gameDestroyGui();
    ASSERT_GE(updated, 0);
    EXPECT_TRUE(node.done);
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_EQ(seen.title, "Congratulations!");
    EXPECT_EQ(gameLevel, nullptr);
}

TEST_F(GameEndTest, QuitConfirmationYesStartsTheCountdownNoClearsTheRequest) {
    begin(3, "");
    // No: Esc answers the confirmation; a window-close request is dropped.
    screenQuitRequest = 1;
    fake.waits = 0;
    fake.script = tapAt(KEY_ESC, 3);
    gameRequestQuit();
    EXPECT_FALSE(gameQuit);
    EXPECT_EQ(screenQuitRequest, 0);
    EXPECT_EQ(gameEndCountdown, 0u);
    // Yes: Enter.
    fake.waits = 0;
    fake.script = tapAt(KEY_ENTER, 3);
    gameRequestQuit();
    EXPECT_TRUE(gameQuit);
    // Yes sets quit and starts a countdown of 59.
    EXPECT_EQ(gameEndCountdown, 59u);
    // Once quitting, the button asks nothing more.
    const int boxesBefore = seen.boxes;
    gameRequestQuit();
    EXPECT_EQ(seen.boxes, boxesBefore);
}

TEST_F(GameEndTest, PauseBoxWaitsForItsButton) {
    begin(3, "");
    fake.waits = 0;
    // Enter comes only at the fifth wait, so the pause box must have waited at least five times;
    // play stays active afterwards.
    fake.script = tapAt(KEY_ENTER, 5);
    gamePause();
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_GE(fake.waits, 5);
    EXPECT_TRUE(gamePlayActive());
}
