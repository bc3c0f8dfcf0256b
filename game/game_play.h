// Playing a level without a screen: enter it, run steps one at a time, act
// as the player would, and read the outcome. Used by tests and levelplay.
#pragma once
#include <cstdint>

#include "level/level.h"
#include "xo/xoerror.h"

enum GamePlayOutcome : int32_t {
    GAME_OUTCOME_RUNNING = 0,
    GAME_OUTCOME_WON,
    GAME_OUTCOME_FAILED,
    GAME_OUTCOME_OUT_OF_TIME,
    GAME_OUTCOME_QUIT,
};

// Enters the level as the game screen does (a copy is played; the level is
// left as it is). The outcome box goes through the normal GUI style's
// run-dialog hook when one is set, and is skipped otherwise.
xoError gamePlayBegin(const Level* level);
// One game step; returns the outcome (GAME_OUTCOME_RUNNING while it goes on).
GamePlayOutcome gamePlayStep();
// Runs steps until the level ends or maxSteps more have run.
GamePlayOutcome gamePlayRun(uint32_t maxSteps);
// n 60 Hz ticks of the effects and counter lights.
void gamePlayTicks(int32_t n);
// Frees the level when it has not ended (safe to call at any time).
void gamePlayAbandon();
int32_t gamePlayActive();

// Player actions.
void gamePlayClick(int32_t column, int32_t row);
void gamePlayReleaseEggs();
// The speed the player asks for (clamped as the controls clamp it).
void gamePlaySetSpeed(int32_t speed);
// A confirmed quit.
void gamePlayQuit();

struct GamePlayResult {
    GamePlayOutcome outcome;
    uint32_t endingStep;  // the step in which the level ended (or the steps run)
    uint32_t timeLeft;
    uint32_t toRelease, stillNeeded;
    uint32_t pocklets, pockletEggs, incubatedPocklets;
    uint32_t ducks, duckEggs, incubatedDucks;
};
void gamePlayGetResult(GamePlayResult* result);
const char* gamePlayOutcomeName(GamePlayOutcome outcome);
