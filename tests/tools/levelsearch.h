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
    uint32_t randomSeed = 1;     // their generator's seed (with the level number)
    bool releaseWindow = true;   // single releases every half second
    bool timingWindow = true;    // the solution's tightest window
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
    // The narrowest range of steps one solution action can move in and still
    // win (seed 1), in seconds, and that action; negative when not measured.
    double windowSeconds = -1;
    std::string windowAction;
};

// level is the number in its group (mixed into the random generator's seed).
xoError levelSearch(const Level* level, int32_t number, const PlayScript& solution,
                    const LevelSearchOptions& options, LevelSearchReport* report);
std::string levelSearchSquares(const std::vector<PlaySquare>& squares);
