// The game's start-up stage: its datafile, its panel, its screen's traits.
#pragma once
#include "xo/xoerror.h"

xoError gameInit();
void gameShutdown();
