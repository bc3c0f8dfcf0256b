// Init and shutdown operations of the start-up stages 1-15, in stage order.
// Each module defines its own pair.
#pragma once
#include "xo/xoerror.h"

xoError ioInit();
void ioShutdown();
xoError globalDataLoad();
void globalDataUnload();
xoError displayInit();
void displayShutdown();
xoError audioInit();
void audioShutdown();
xoError soundInit();
void soundShutdown();
xoError musicInit();
void musicShutdown();
xoError guiInit();
void guiShutdown();
xoError spritesInit();
void spritesShutdown();
xoError tilesInit();
void tilesShutdown();
xoError levelsInit();
void levelsShutdown();
xoError frontendInit();
void frontendShutdown();
xoError creditsInit();
void creditsShutdown();
xoError groupFinishedInit();
void groupFinishedShutdown();
xoError gameInit();
void gameShutdown();
xoError csetInit();
void csetShutdown();
