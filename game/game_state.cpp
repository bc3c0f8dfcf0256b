// The state of the level being played.
#include "game/game_state.h"

#include "shell/display.h"

Level* gameLevel;
int32_t gameWon, gameQuit, gameFailed;
uint32_t gameTimeLeft;
uint16_t gameMinimumSpeed;
int32_t gameSpeed;
int32_t gameRequestedSpeed;
int32_t gameStepAccumulator;
uint32_t gameExtraTimePool, gameTakeAwayTimePool;
int32_t gameBendPerStep, gameBendAccumulator;
int32_t gameTimeRedraw, gameSpeedRedraw;
Square* gameExits;
Square* gameReleasePoints;
Square* gameDuckEggTaps;
int32_t gameKeyLocks[LEVEL_KEY_COLOURS];
uint32_t gameStepCounter;
uint32_t gameEndCountdown;
SpritePool gameSpritePool;
EffectSpritePool gameEffectPool;
Square* gameHoveredSquare;
xoguiList gameGui;
xoguiButton* gameSpeedBar;
DATAFILE* gameDataFile;
BITMAP* gamePanelBitmap;
uint32_t gameEndingStep;
char gameOutcomeTitle[96];
char gameOutcomeText[4096];

int32_t gamePageCount() {
    int32_t n = displayGetPageCount();
    return n < 1 ? 1 : n;
}

void gameStartEndCountdown() {
    if (gameEndCountdown != 0 || !gameLevel) return;
    // A level of speed 1 would start at 0, which means none: an outcome
    // must always end the level.
    uint32_t c = gameLevel->speed > 1 ? gameLevel->speed - 1u : 1u;
    gameEndCountdown = c;
}
