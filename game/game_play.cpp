// Headless play: the game screen's level handling without a screen.
#include "game/game_play.h"

#include "game/counters.h"
#include "game/game_enter.h"
#include "game/game_state.h"
#include "shell/screen.h"

namespace {
ScreenNode playNode;
bool playActive = false;
GamePlayOutcome playOutcome = GAME_OUTCOME_RUNNING;
// 60 Hz ticks owed to the effects, in units of 1/speed tick: a step at speed
// s takes 60 / s ticks of real time.
int32_t playTickDebt = 0;

void readCounters(GamePlayResult* r) {
    r->timeLeft = gameTimeLeft;
    r->toRelease = toReleaseGet(COUNTER_SIDE_POCKLETS);
    r->stillNeeded = stillNeededGet(COUNTER_SIDE_POCKLETS);
    r->pocklets = counterGet(COUNTER_SIDE_POCKLETS, COUNTER_FOWL);
    r->pockletEggs = counterGet(COUNTER_SIDE_POCKLETS, COUNTER_EGGS);
    r->incubatedPocklets = counterGet(COUNTER_SIDE_POCKLETS, COUNTER_INCUBATED);
    r->ducks = counterGet(COUNTER_SIDE_DUCKS, COUNTER_FOWL);
    r->duckEggs = counterGet(COUNTER_SIDE_DUCKS, COUNTER_EGGS);
    r->incubatedDucks = counterGet(COUNTER_SIDE_DUCKS, COUNTER_INCUBATED);
}
}  // namespace

xoError gamePlayBegin(const Level* level) {
    gamePlayAbandon();
    if (!level) return XO_ERR_SANITY;
    xoError e = gameEnterLevel(level);
    if (e < 0) return e;
    playNode = ScreenNode{};
    playActive = true;
    playOutcome = GAME_OUTCOME_RUNNING;
    playTickDebt = 0;
    return XO_OK;
}

// Once the level has ended this does nothing and keeps returning the outcome that was stored when
// it ended.
GamePlayOutcome gamePlayStep() {
    if (!playActive) return playOutcome;
    gameStep(&playNode);
    // The level is over when gameStep marks the node done or the working level is gone. The
    // outcome is read before gameEndLevel runs, and it stays in playOutcome for later calls.
    if (playNode.done || !gameLevel) {
        playActive = false;
        playOutcome = gameOutcome();
        gameEndLevel();
        return playOutcome;
    }
    // The ticks that pass with the step at the current speed, as the screen
    // runs them after its steps.
    playTickDebt += 60;
    // A speed of 0 or less counts as 1, so the division never divides by zero.
    const int32_t speed = gameSpeed > 0 ? gameSpeed : 1;
    int32_t ticks = playTickDebt / speed;
    playTickDebt -= ticks * speed;
    if (ticks > 0) gamePlayTicks(ticks);
    return playOutcome;
}

GamePlayOutcome gamePlayRun(uint32_t maxSteps) {
    // With maxSteps 0 no step runs. The loop also stops as soon as a step ends the level.
    for (uint32_t i = 0; i < maxSteps && playActive; ++i) gamePlayStep();
    return playOutcome;
}

void gamePlayTicks(int32_t n) {
    if (!playActive) return;
    countersTickIllumination(n);
    gameTickEffects(n);
}

void gamePlayAbandon() {
    // Working state is freed whenever a level exists, even one this file did not enter.
    // playOutcome is left as it was.
    if (playActive || gameLevel) gameFreeWorkingState();
    playActive = false;
}

// Returns -1 or 0, like the game's other flags.
int32_t gamePlayActive() { return playActive ? -1 : 0; }

void gamePlayClick(int32_t column, int32_t row) {
    if (!playActive) return;
    // A click off the board still goes to squareClick, with a null square, as the screen passes
    // one for a pointer outside the level.
    if (column < 0 || row < 0 || column >= static_cast<int32_t>(gameLevel->width) ||
        row >= static_cast<int32_t>(gameLevel->height)) {
        squareClick(nullptr, column, row);
        return;
    }
    squareClick(&gameLevel->rows[row][column], column, row);
}

void gamePlayReleaseEggs() {
    if (playActive) gameReleaseDelayedEggs();
}

void gamePlaySetSpeed(int32_t speed) {
    if (!playActive) return;
    // Both values are set. The screen's input copies gameSpeed into gameRequestedSpeed each frame,
    // so the two must agree.
    gameSpeed = gameRequestedSpeed = gameClampSpeed(speed);
}

void gamePlayQuit() {
    // A second quit while one is already under way is ignored. Otherwise the level ends once the
    // end countdown has run out in later steps.
    if (!playActive || gameQuit) return;
    gameQuit = -1;
    gameStartEndCountdown();
}

void gamePlayGetResult(GamePlayResult* result) {
    *result = GamePlayResult{};
    result->outcome = playOutcome;
    // While the level runs, this is the number of steps so far; after it ends, it is the step in
    // which it ended.
    result->endingStep = playActive ? gameStepCounter : gameEndingStep;
    // The clock and the counters outlive the working state of an ended level.
    readCounters(result);
}

const char* gamePlayOutcomeName(GamePlayOutcome outcome) {
    switch (outcome) {
        case GAME_OUTCOME_WON: return "won";
        case GAME_OUTCOME_FAILED: return "failed";
        case GAME_OUTCOME_OUT_OF_TIME: return "out of time";
        case GAME_OUTCOME_QUIT: return "quit";
        // Covers GAME_OUTCOME_RUNNING and any value outside the enum.
        default: return "running";
    }
}
