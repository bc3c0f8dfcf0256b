// What the editor needs from the game screen, the quit transition and the
// level-group file dialogs.
#pragma once
#include "game/game_state.h"
#include "xo/xoerror.h"

xoError quitTransitionStart();
xoError levelSaveImage();
