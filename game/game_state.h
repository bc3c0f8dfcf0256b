// The state of the level being played, shared by the game screen, the game
// step, the panel, the counters, sprite motion and the square behaviours.
// Every field is valid only while a level is played unless said otherwise.
#pragma once
#include <allegro.h>

#include <cstddef>
#include <cstdint>

#include "game/effect.h"
#include "game/game_play.h"
#include "game/sprite.h"
#include "level/level.h"
#include "level/square.h"
#include "xo/xoerror.h"
#include "xogui/xogui.h"

struct ScreenNode;
struct ScreenOps;

constexpr int32_t GAME_MAXIMUM_SPEED = 180;
constexpr int32_t GAME_PANEL_Y = 416;  // the status panel covers y 416 to 479
constexpr int32_t GAME_PANEL_HEIGHT = 64;
constexpr int32_t GAME_LEVEL_AREA_BOTTOM = 415;

// Objects of datfiles/pkgame.dat.
constexpr int32_t GAME_DATA_PANEL = 0;
constexpr int32_t GAME_DATA_ICON_SIDE0_FIRST = 1;  // 1-13: side 0 counters 0-12
constexpr int32_t GAME_DATA_ICON_SIDE1_FOWL = 14;
constexpr int32_t GAME_DATA_ICON_SIDE1_EGGS = 15;
constexpr int32_t GAME_DATA_ICON_SIDE1_INCUBATORS = 16;
constexpr int32_t GAME_DATA_RELEASE_EGGS = 17;
constexpr int32_t GAME_DATA_OBJECTS = 18;

// ---- The game state ----
extern Level* gameLevel;                       // the working copy (null outside a game)
extern int32_t gameWon, gameQuit, gameFailed;  // -1 / 0
extern uint32_t gameTimeLeft;                  // game steps
extern uint16_t gameMinimumSpeed;              // starts at the level's speed, only rises
extern int32_t gameSpeed;                      // game steps per second
extern int32_t gameRequestedSpeed;             // what the controls ask for within a frame
extern int32_t gameStepAccumulator;            // speed x ticks, less 60 per step run
extern uint32_t gameExtraTimePool, gameTakeAwayTimePool;
// The hurry-up bend: the accumulator counts in 384ths of a pitch-bend unit,
// and the last ten seconds bend the tune 60 units a second.
constexpr int32_t GAME_BEND_PARTS_PER_UNIT = 384;
constexpr int32_t GAME_BEND_UNITS_PER_SECOND = 60;
extern int32_t gameBendPerStep, gameBendAccumulator;
extern int32_t gameTimeRedraw, gameSpeedRedraw;  // frames still to draw them
// Square lists in row-major order, linked through layer 0's heldSquare
// (null ends a list): exits (158), pocklet taps (110), ducks'-egg taps (111).
extern Square* gameExits;
extern Square* gameReleasePoints;
extern Square* gameDuckEggTaps;
extern int32_t gameKeyLocks[LEVEL_KEY_COLOURS];  // per key colour
extern uint32_t gameStepCounter;                 // steps run since the start
extern uint32_t gameEndCountdown;                // steps until the end; 0 when not ending
extern SpritePool gameSpritePool;
extern EffectSpritePool gameEffectPool;
extern Square* gameHoveredSquare;  // the square with highlighted behaviours installed
// From start-up to shutdown.
extern xoguiList gameGui;
extern xoguiButton* gameSpeedBar;
extern DATAFILE* gameDataFile;
extern BITMAP* gamePanelBitmap;
// The step in which the level ended (valid once gameLevel is null again) and
// the texts of the last outcome box.
extern uint32_t gameEndingStep;
extern char gameOutcomeTitle[96];
extern char gameOutcomeText[4096];

// ---- Provided by sprite motion and the square behaviours ----
// Every square's update and draw behaviour and its run-time words for play;
// prepends taps and exits to the three lists above (the caller reverses them).
void squareInstallBehaviour(Square* square, Level* level, int32_t column, int32_t row);
// One sprite's turn by its main state (the step has already lowered a
// non-zero countdown by one).
void spriteTakeTurn(Sprite* sprite);
// A bomb's wick has burnt down on the sprite.
void spriteExplode(Sprite* sprite);
// Pointer button 1 or Enter on a square; nothing for a null square.
void squareClick(Square* square, int32_t column, int32_t row);
// Releases every egg held by a delay square.
void gameReleaseDelayedEggs();
// Behaviours the screen swaps for the square under the pointer.
void squareUpdateNone(Square* square, int32_t column, int32_t row);
void squareUpdateIllumination(Square* square, int32_t column, int32_t row);
void squareUpdateHighlighted(Square* square, int32_t column, int32_t row);
void squareUpdateDelayHighlighted(Square* square, int32_t column, int32_t row);
void squareDrawPlayerInterchange(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawPlayerInterchangeHighlighted(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawDelay(Square* square, BITMAP* target, int32_t x, int32_t y);
void squareDrawDelayHighlighted(Square* square, BITMAP* target, int32_t x, int32_t y);

// ---- The game screen, step and panel ----
extern const ScreenOps gameScreenOps;
xoError gameScreenDraw(ScreenNode* node);
// Draws one square into the level bitmap as play shows it.
void gameDrawSquare(Square* square, int32_t column, int32_t row);
// The squares of a row from column c0 up to c1, their boards copied in one
// run first.
void gameDrawSquareRun(int32_t c0, int32_t c1, int32_t row);
// How the level ended, once it has (while it runs, what it would be).
GamePlayOutcome gameOutcome();
// Starts the end countdown at the level's speed - 1 (at least 1) unless one runs.
void gameStartEndCountdown();
// The video page count: what gameTimeRedraw and gameSpeedRedraw are set to.
int32_t gamePageCount();
// One game step; marks the node done when the level is over (whoever runs
// the steps then shows the outcome with gameEndLevel).
xoError gameStep(ScreenNode* node);
void gameEndLevel();
// The per-tick work of the effect sprites: n ticks of every live effect.
void gameTickEffects(int32_t n);
// Tune of the level: leveltuneoverride, or 1 + tune mod 6.
int32_t gameTuneForLevel(const Level* level);
// Adds speed x n ticks to the accumulator and runs a step for each 60 in it;
// with top false the time is spent without steps.
xoError gameRunSteps(ScreenNode* node, int32_t n, bool top);
// The clock's colour by the pool and blink rules (*half: the half-second
// count) and its text "%4d:%02d".
int32_t gameTimeColour(int32_t* half);
void gameFormatTime(char* text, size_t size);
// Recomputes the hurry-up bend for the time left (music enabled and a tune current).
void gameBringBendUpToDate(uint32_t timeLeft);

// Panel controls.
void gameChangeSpeed(int32_t delta, int32_t fast);
void gameSpeedToMinimum();
void gameSpeedToMaximum();
int32_t gameClampSpeed(int32_t speed);
void gameSetRequestedSpeed(int32_t speed);
void gameShowInfo();
void gamePause();
void gameViewToStart();
void gameSaveLevelImage();
void gameRequestQuit();
void gameDrawSpeedBar(int32_t speed);
xoError gameBuildGui();
void gameDestroyGui();
