// Searches a level for cheap wins: lazy strategies, random scripts, the
// recorded solution on other seeds and its tightest timing window. Used by
// levelcheck and the standard-groups checks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/levels/playscript.h"

struct LevelSearchOptions {
    int32_t seeds = 10;          // seeds the solution is played on: 1..seeds
    int32_t lazySeeds = 1;       // seeds each lazy strategy is played on
    int32_t randomScripts = 40;  // random 1-4-action scripts
    uint32_t randomSeed = 1;     // their generator's seed (with the level's content)
    bool releaseWindow = true;   // single releases every half second
    bool timingWindow = true;    // the solution's tightest window
    // The solution played late, every action by the same delay: each delay
    // of 1 step up to lateSeconds (at the level's speed) must win; 0: not
    // checked.
    double lateSeconds = 0;
    // How late the whole solution may be, measured up to this; 0: not
    // measured.
    double lateMarginLimit = 0;
    // The same for the solution played early (levelSearchEarly): a player
    // who acts too soon.
    double earlySeconds = 0;
    double earlyMarginLimit = 0;
    // Looks for wins without each square the solution clicks: the report's
    // skippable squares.
    bool skippable = false;
};

// A square the recorded solution clicks and a script that wins with no
// click on it (nor a release, for a delay square).
struct LevelSkip {
    PlaySquare square;
    std::string winner;  // "300 click 8 3; 555 click 8 1"
};

struct LevelSearchReport {
    std::vector<PlaySquare> clickable;
    bool hasDelay = false;
    uint32_t span = 0;  // steps the random actions fall in
    // Lazy strategies that won, by name: "doing nothing", "clicking (4,5) at
    // step 0", "holding the right button", "one release at step 300", with
    // the seed.
    std::vector<std::string> lazyWins;
    int32_t solutionWins = 0, solutionSeeds = 0;
    std::vector<unsigned> lostSeeds;
    int32_t randomWins = 0, randomScripts = 0;
    std::string firstRandomWin;  // the first random script that won
    std::vector<PlayScript> randomWinners;
    // The narrowest range of steps one solution action can move in and still
    // win (seed 1), in seconds, and that action; negative when not measured.
    double windowSeconds = -1;
    std::string windowAction;
    // The first delay in steps (of 1 up to options.lateSeconds) at which the
    // late solution does not win, 0 when every one wins.
    uint32_t lateLostStep = 0;
    // The longest delay in seconds that the whole solution may be late by,
    // every shorter delay winning too (seed 1), up to lateMarginLimit;
    // negative when not measured.
    double lateMarginSeconds = -1;
    // The same for the solution played early.
    uint32_t earlyLostStep = 0;
    double earlyMarginSeconds = -1;
    // The squares the solution clicks that a script wins without: a random
    // winner, or the solution without its actions on the square (a release
    // counts as a click on each delay square), or that with one of its other
    // actions moved to any half second before the solution's ending step.
    std::vector<LevelSkip> skippable;
};

// The random scripts are drawn from the level's own content (its name and
// map), so a level keeps its sample wherever it stands in its group.
xoError levelSearch(const Level* level, const PlayScript& solution, const LevelSearchOptions& options,
                    LevelSearchReport* report);
// Steps of the level's speed in a time (nearest whole step), as the search
// measures its windows and delays.
uint32_t levelSearchSteps(const Level* level, double seconds);
// The solution with every action moved the same steps later.
PlayScript levelSearchLate(const PlayScript& solution, uint32_t steps);
// The solution with every action moved the same steps earlier; an action
// would go before step 0 is played at step 0.
PlayScript levelSearchEarly(const PlayScript& solution, uint32_t steps);
std::string levelSearchSquares(const std::vector<PlaySquare>& squares);
// The squares as text: the size, then each square's layers (kind.type) and
// obstacle.
std::string levelSearchMapText(const Level* level);
// The random generator's seed for a level.
uint32_t levelSearchSampleSeed(const Level* level, uint32_t randomSeed);

// The clickable squares (of report->clickable, after levelSearch) that no
// winner of the search needs (the solution and each random winner still win
// without their clicks on it) and whose one click added to the solution
// loses at no quarter second of the span.
std::vector<PlaySquare> levelSearchDecoys(const Level* level, const PlayScript& solution,
                                          const LevelSearchReport& report);
