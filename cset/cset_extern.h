// What the editor needs from the game screen, the quit transition and the
// level-group file dialogs.
#pragma once
#include "xo/xoerror.h"

struct Level;
struct LevelGroup;

xoError gamePlayLevel(Level* level, int32_t* won, int32_t* quit);
void gameSetWindowTitle(const LevelGroup* group);
xoError quitTransitionStart();
xoError levelSaveImage();
