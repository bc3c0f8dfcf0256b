// The level module's start-up stages: file access and the level views.
#pragma once
#include "xo/xoerror.h"

xoError ioInit();
void ioShutdown();
xoError levelsInit();
void levelsShutdown();
