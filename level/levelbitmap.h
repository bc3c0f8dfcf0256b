// The level bitmap: a picture of the whole level, or the draw target itself
// when the level is drawn straight onto the screen.
#pragma once
#include <allegro.h>

#include "xo/xoerror.h"

struct Level;

extern BITMAP* levelBitmap;

xoError levelBitmapCreate(const Level* level);
void levelBitmapDestroy();
