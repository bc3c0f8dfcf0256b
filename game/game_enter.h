// Starting and freeing the level being played, shared by the game screen
// and headless play.
#pragma once
#include "level/level.h"
#include "xo/xoerror.h"

// Copies the level (clamped), makes the pools, installs the squares, sets
// the counters, outcome, clock, speeds and view. Frees what it made on failure.
xoError gameEnterLevel(const Level* level);
// Removes every sprite and effect, destroys the pools, frees the copy.
void gameFreeWorkingState();
