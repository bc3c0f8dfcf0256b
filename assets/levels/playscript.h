// Play scripts: the player's actions on a level, one a line
// "STEP ACTION [ARGUMENTS]", as levelplay's actions files and the recorded
// solutions of the level sources hold them; and headless play of a level
// with such a script. An action is applied just before game step STEP
// (counting from 0) runs, in script order for actions of the same step.
//   STEP click COLUMN ROW   a click on the square
//   STEP release            releases every held egg
//   STEP speed N            asks for speed N
//   STEP quit               a confirmed quit
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_play.h"
#include "level/level.h"
#include "xo/xoerror.h"

enum PlayActionKind : int32_t { PLAY_CLICK, PLAY_RELEASE, PLAY_SPEED, PLAY_QUIT };

struct PlayAction {
    uint32_t step;
    PlayActionKind kind;
    int32_t a, b;  // click: column and row; speed: the speed
};

using PlayScript = std::vector<PlayAction>;

// A whole decimal number within [min, max], as scripts and tool options take.
bool playScriptNumber(const std::string& text, long long min, long long max, long long* out);
// One line: 1 for an action, 0 for a blank line or a # comment, -1 with
// *error (without a place: the caller adds file and line).
int32_t playScriptParseLine(const std::string& text, PlayAction* action, std::string* error);
// The word a script writes for the kind: "click", "release", ...
const char* playScriptActionName(PlayActionKind kind);
std::string playScriptActionText(const PlayAction& action);
// Orders by step, keeping the order of actions of one step.
void playScriptSort(PlayScript* script);

struct PlayOptions {
    unsigned seed = 1;         // the game's random source
    uint32_t maxSteps = 0;     // 0: the level's own bound (playScriptStepBound)
    bool holdRelease = false;  // the right button held: a release before every step
};

// Steps a level can run at most: its time limit with every extra-time
// pickup it holds, plus the closing second. The game ends every level
// within them.
uint32_t playScriptStepBound(const Level* level);
// Plays the level from its start until the game ends it, or until maxSteps
// ran (outcome "running" then, not a loss).
xoError playScriptRun(const Level* level, const PlayScript& script, const PlayOptions& options, GamePlayResult* result);
// "won step=N time=T release=R needed=D pocklets=P eggs=E incubated=I
// ducks=K duckeggs=G duckincubated=J"
std::string playScriptResultText(const GamePlayResult& result);

struct PlaySquare {
    int32_t column, row;
};
// The squares a click acts on at the start: player-switched interchanges
// and delay squares.
xoError playScriptClickable(const Level* level, std::vector<PlaySquare>* squares);
