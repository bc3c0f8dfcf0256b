// What the game offers the front end and the editor: playing a level on the
// game screen and naming the group being played.
#pragma once
#include "game/game_play.h"
#include "level/level.h"
#include "xo/xoerror.h"

// Plays the level on the game screen (the level is handed to the screen as
// its user data); the outcome is written on success.
xoError gamePlayLevel(Level* level, GamePlayOutcome* outcome);
// The window title naming the group being played.
void gameSetWindowTitle(const char* groupName);
