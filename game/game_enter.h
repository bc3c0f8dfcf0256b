// Starting and freeing the level being played, shared by the game screen
// and headless play.
#pragma once
#include "xo/xoerror.h"

// Copies gameLevelToPlay (clamped), makes the pools, installs the squares,
// sets the counters, clock, speeds and view. Frees what it made on failure.
xoError gameEnterLevel();
// Removes every sprite and effect, destroys the pools, frees the copy.
void gameFreeWorkingState();
