// The game step: the clock and its pools, release, duck eggs, winning and
// losing, and the accumulator that turns ticks into steps.
#include <sys/resource.h>

#include "shell/screen.h"
#include "tests/game/game_fixture.h"
#include "tests/support/sanitizer.h"

using namespace gamefixture;

namespace {

class GameStepTest : public GameFixture {
protected:
    // A level that neither wins nor loses for a long time.
    void beginQuiet(uint16_t speed = 60) {
        LevelParams p;
        p.pockletsAtStart = 10;
        p.pockletTarget = 10;
        p.releaseDelay = 500;
        p.speed = speed;
        begin({"T==========E"}, p);
    }
    uint32_t circulating() { return counterGet(0, COUNTER_FOWL) + counterGet(0, COUNTER_EGGS); }
};

}  // namespace

TEST_F(GameStepTest, APockletWalksFromTheTapToTheExitAndWins) {
    begin({"T===E"});
    EXPECT_EQ(gamePlayRun(2000), GAME_OUTCOME_WON);
    GamePlayResult r = result();
    // The win starts a countdown of speed - 1 steps before the level ends.
    EXPECT_GT(r.endingStep, 59u);
    EXPECT_EQ(r.timeLeft, 100u * 60u - r.endingStep - 1);
    EXPECT_EQ(r.stillNeeded, 0u);
    EXPECT_EQ(r.pocklets, 0u);
    EXPECT_EQ(gameLevel, nullptr);
}

TEST_F(GameStepTest, OneSecondAtTenStepsEndsInTheNinthStepOutOfTime) {
    LevelParams p;
    p.speed = 10;
    p.timeLimit = 1;
    p.releaseDelay = 500;
    p.pockletsAtStart = 5;
    p.pockletTarget = 5;
    begin({"T==========E"}, p);
    gamePlayStep();
    // The last second began with the first step: the iris runs.
    EXPECT_EQ(gameTimeLeft, 9u);
    EXPECT_EQ(gameEndCountdown, 8u);
    EXPECT_EQ(gamePlayRun(100), GAME_OUTCOME_OUT_OF_TIME);
    EXPECT_EQ(result().endingStep, 8u);
    EXPECT_EQ(result().timeLeft, 1u);
}

TEST_F(GameStepTest, ExtraTimeMovesTwentyAStepAndTheClockShowsGreen) {
    beginQuiet();
    const uint32_t before = gameTimeLeft;
    gameExtraTimePool = 15 * 60;
    int32_t half;
    EXPECT_EQ(gameTimeColour(&half), green);
    for (int i = 0; i < 44; ++i) gamePlayStep();
    EXPECT_EQ(gameExtraTimePool, 20u);
    gamePlayStep();
    EXPECT_EQ(gameExtraTimePool, 0u);
    EXPECT_EQ(gameTimeLeft, before + 900 - 45);
    EXPECT_EQ(gameTimeColour(&half), white);
}

struct PoolCase {
    const char* what;
    uint32_t time, countdown, extra, takeAway;
    // After one step, or the ending when endsNow.
    bool endsNow;
    uint32_t timeAfter, countdownAfter;
};

TEST_F(GameStepTest, TimePoolsAgainstTheLastSecond) {
    const PoolCase cases[] = {
        // Taking away what is left leaves 2 and a countdown of 1: the level
        // ends in that same step, out of time.
        {"take away all, no countdown", 15, 0, 0, 20, true, 1, 0},
        {"take away more than the countdown", 100, 10, 0, 20, true, 90, 0},
        {"take away, plenty of time", 1000, 0, 0, 20, false, 979, 0},
        {"take away into the last second", 70, 0, 0, 20, false, 49, 48},
        // The clock never wraps when hardly any time is left.
        {"take away at time 1", 1, 0, 0, 20, true, 0, 0},
        {"take away at time 0", 0, 0, 0, 20, true, 0, 0},
        // Extra time in the last second extends the countdown, or cancels
        // the iris once it lifts the time above one second.
        {"extra extends the last second", 30, 29, 40, 0, false, 49, 48},
        {"extra lifts out of the last second", 50, 49, 40, 0, false, 69, 0},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.what);
        beginQuiet();
        gamePlayStep();  // release the first pocklet
        gameTimeLeft = c.time;
        gameEndCountdown = c.countdown;
        gameExtraTimePool = c.extra;
        gameTakeAwayTimePool = c.takeAway;
        GamePlayOutcome o = gamePlayStep();
        if (c.endsNow) {
            EXPECT_EQ(o, GAME_OUTCOME_OUT_OF_TIME);
            EXPECT_EQ(result().timeLeft, c.timeAfter);
        } else {
            EXPECT_EQ(o, GAME_OUTCOME_RUNNING);
            EXPECT_EQ(gameTimeLeft, c.timeAfter);
            EXPECT_EQ(gameEndCountdown, c.countdownAfter);
        }
        pkTestEndPlay(level);
    }
}

TEST_F(GameStepTest, ReleaseAtStepZeroAndEveryDelayFromEachTap) {
    LevelParams p;
    p.pockletsAtStart = 5;
    p.pockletTarget = 5;
    p.releaseDelay = 10;
    begin({"T==========E", "T==========E"}, p);
    gamePlayStep();
    EXPECT_EQ(counterGet(0, COUNTER_FOWL), 2u);
    EXPECT_EQ(toReleaseGet(0), 3u);
    for (int i = 1; i < 10; ++i) gamePlayStep();
    EXPECT_EQ(counterGet(0, COUNTER_FOWL), 2u);
    gamePlayStep();  // step 10
    EXPECT_EQ(counterGet(0, COUNTER_FOWL), 4u);
    EXPECT_EQ(toReleaseGet(0), 1u);
    for (int i = 11; i <= 20; ++i) gamePlayStep();
    // One left for two taps: the first tap takes it.
    EXPECT_EQ(counterGet(0, COUNTER_FOWL), 5u);
    EXPECT_EQ(toReleaseGet(0), 0u);
}

TEST_F(GameStepTest, DuckEggsHeldBackNearPoolCapacity) {
    // Pool 256: eggs stop while 256 - 16 = 240 things circulate.
    const struct {
        uint32_t circulating;
        uint32_t eggs;
    } cases[] = {{239, 1}, {240, 0}, {300, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.circulating);
        LevelParams p;
        p.spritePoolSize = 256;
        p.pockletsAtStart = 5;
        p.pockletTarget = 5;
        begin({"T==========E", "D...........", "|...........", "X..........."}, p);
        statusCounters[1][COUNTER_FOWL].value = c.circulating;
        gamePlayStep();
        EXPECT_EQ(counterGet(1, COUNTER_EGGS_COLOUR_FIRST), c.eggs);
        EXPECT_EQ(counterGet(1, COUNTER_EGGS), c.eggs);
        pkTestEndPlay(level);
    }
}

TEST_F(GameStepTest, WinAndLossInTheSameStepIsAWin) {
    LevelParams p;
    p.pockletsAtStart = 0;
    begin({"====E"}, p);
    stillNeededSet(0, 0);
    gamePlayStep();
    EXPECT_TRUE(gameWon);
    EXPECT_FALSE(gameFailed);
    EXPECT_EQ(gameEndCountdown, 58u);
    EXPECT_EQ(gamePlayRun(100), GAME_OUTCOME_WON);
}

TEST_F(GameStepTest, LostWhilePockletsStillWaitAtTheTap) {
    LevelParams p;
    p.pockletsAtStart = 5;
    p.pockletTarget = 5;
    p.releaseDelay = 1000;
    begin({"T=X"}, p);
    uint32_t steps = 0;
    while (!gameFailed && steps < 900) {
        gamePlayStep();
        ++steps;
    }
    ASSERT_TRUE(gameFailed);
    EXPECT_EQ(toReleaseGet(0), 4u);
    EXPECT_EQ(circulating(), 0u);
    EXPECT_EQ(gamePlayRun(100), GAME_OUTCOME_FAILED);
    // The countdown of speed - 1 steps counts the step of the loss.
    EXPECT_EQ(result().endingStep, steps - 1 + 58);
}

TEST_F(GameStepTest, QuitEndsAfterTheCountdownAndKeepsARunningOne) {
    beginQuiet();
    gamePlayStep();
    gamePlayQuit();
    EXPECT_EQ(gameEndCountdown, 59u);
    gamePlayStep();
    gamePlayQuit();  // a second quit changes nothing
    EXPECT_EQ(gameEndCountdown, 58u);
    EXPECT_EQ(gamePlayRun(100), GAME_OUTCOME_QUIT);
    EXPECT_EQ(result().endingStep, 59u);
}

TEST_F(GameStepTest, TheCopyIsClampedAndTheGroupKeepsItsValues) {
    LevelParams p;
    p.speed = 0;
    p.releaseDelay = 0;
    p.timeLimit = 0;
    begin({"T==E"}, p);
    EXPECT_EQ(level->speed, 0);
    EXPECT_EQ(level->releaseDelay, 0);
    EXPECT_EQ(gameLevel->speed, 10);
    EXPECT_EQ(gameLevel->releaseDelay, 1);
    EXPECT_EQ(gameTimeLeft, 10u);
    EXPECT_EQ(gameMinimumSpeed, 10);
    EXPECT_EQ(gamePlayRun(100), GAME_OUTCOME_OUT_OF_TIME);
}

TEST_F(GameStepTest, AnEndingAlwaysGetsACountdownOfAtLeastOne) {
    beginQuiet();
    // A speed of 1 would make speed - 1 = 0, which means no countdown.
    gameLevel->speed = 1;
    gamePlayQuit();
    EXPECT_EQ(gameEndCountdown, 1u);
    EXPECT_EQ(gamePlayStep(), GAME_OUTCOME_QUIT);
}

TEST_F(GameStepTest, AccumulatorTurnsTicksIntoSteps) {
    const struct {
        uint16_t speed;
        int frames;
        uint32_t steps;
    } cases[] = {{60, 12, 12}, {10, 12, 2}, {10, 13, 3}, {180, 12, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        beginQuiet(c.speed);
        ScreenNode node{};
        gameSpeed = c.speed;
        for (int f = 0; f < c.frames; ++f) ASSERT_GE(gameRunSteps(&node, 1, true), 0);
        EXPECT_EQ(gameStepCounter, c.steps);
        pkTestEndPlay(level);
    }
}

TEST_F(GameStepTest, UnderABoxTheTimeIsSpentWithoutStepsOrBacklog) {
    beginQuiet(60);
    ScreenNode node{};
    for (int f = 0; f < 5; ++f) gameRunSteps(&node, 1, true);
    const uint32_t steps = gameStepCounter, time = gameTimeLeft;
    for (int f = 0; f < 120; ++f) gameRunSteps(&node, 1, false);
    EXPECT_EQ(gameStepCounter, steps);
    EXPECT_EQ(gameTimeLeft, time);
    EXPECT_LE(gameStepAccumulator, 0);
    gameRunSteps(&node, 1, true);
    EXPECT_EQ(gameStepCounter, steps + 1);
}

TEST_F(GameStepTest, ClockTextAndColours) {
    beginQuiet(60);
    // Minutes and seconds in steps of the level's own speed.
    const struct {
        uint32_t time;
        const char* text;
    } texts[] = {{6000, "   1:40"}, {3600u * 60u, "  60:00"}, {599, "   0:09"}, {0, "   0:00"}};
    for (const auto& t : texts) {
        gameTimeLeft = t.time;
        char text[32];
        gameFormatTime(text, sizeof text);
        EXPECT_STREQ(text, t.text) << t.time;
    }
    // Half-second count h = time / 30, quarter-second count q = time / 15.
    const struct {
        uint32_t time, extra, takeAway;
        int32_t colour;
    } colours[] = {
        {6000, 0, 0, white},    {6000, 7, 0, green},    {6000, 0, 7, red},
        {6000, 7, 7, yellow},   {600, 0, 0, white},      // ten seconds left: not blinking yet
        {599, 0, 0, redbright},                          // h 19, odd
        {540, 0, 0, white},                              // h 18
        {539, 0, 0, redbright},                          // h 17
        {2, 0, 0, white},                                // h 0
        {1, 0, 0, redbright},                            // the last step is always bright
        {1, 7, 7, redbright},   {360, 7, 0, redbright},  // one pool: h 12 has bit 2
        {240, 7, 0, green},                              // h 8 has not
        {240, 0, 7, red},       {465, 7, 7, redbright},  // both pools: q 31, odd
        {480, 7, 7, yellow},                             // q 32
    };
    for (const auto& c : colours) {
        gameTimeLeft = c.time;
        gameExtraTimePool = c.extra;
        gameTakeAwayTimePool = c.takeAway;
        int32_t half;
        EXPECT_EQ(gameTimeColour(&half), c.colour) << c.time << " " << c.extra << " " << c.takeAway;
    }
}

TEST_F(GameStepTest, TuneChoice) {
    Level* l = makeLevel({"T=E"});
    const struct {
        int32_t override_;
        uint8_t tune;
        int32_t expected;
    } cases[] = {{-1, 0, 1}, {-1, 5, 6}, {-1, 6, 1}, {-1, 254, 255 % 6}, {3, 5, 3}, {0, 2, 0}};
    for (const auto& c : cases) {
        leveltuneoverride = c.override_;
        l->tune = c.tune;
        EXPECT_EQ(gameTuneForLevel(l), c.expected) << c.override_ << " " << int(c.tune);
    }
    levelFree(l);
}

#if PK_TEST_ASAN
// AddressSanitizer reserves far more address space than the cap below
// allows; in that build its own allocation cap stands in for it.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=512"; }
#endif

namespace {
// Plays a level whose pool cannot be made, its address space capped.
[[noreturn]] void enterWithHugePool() {
    if (!PK_TEST_ASAN) {
        struct rlimit limit = {512u << 20, 512u << 20};
        setrlimit(RLIMIT_AS, &limit);
    }
    LevelParams p;
    p.spritePoolSize = 20000000;
    Level* l = makeLevel({"T==E"}, p);
    xoError e = gamePlayBegin(l);
    bool freed = gameLevel == nullptr && gameSpritePool.records == nullptr;
    std::exit(e == XO_ERR_NOMEM && freed ? 7 : 1);
}
}  // namespace

TEST_F(GameStepTest, APoolTooLargeToMakeEndsTheLevelWithOutOfMemory) {
    EXPECT_EXIT(enterWithHugePool(), ::testing::ExitedWithCode(7), "");
}
