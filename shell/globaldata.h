// The global datafile "datfiles/pkglobal.dat": the game palette, the three
// fonts and the board texture behind levels.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "xo/xoerror.h"

constexpr int32_t GLOBALDATA_PALETTE = 0;
constexpr int32_t GLOBALDATA_FONT_SCALED = 1;
constexpr int32_t GLOBALDATA_FONT_GUI = 2;
constexpr int32_t GLOBALDATA_FONT_SMALL = 3;
constexpr int32_t GLOBALDATA_BOARD = 4;
constexpr int32_t GLOBALDATA_BOARD_WIDTH = 64;
constexpr int32_t GLOBALDATA_BOARD_HEIGHT = 512;

extern DATAFILE* globalDataFile;

// Checks that a loaded datafile holds the objects the game reads; false
// with the reason written into why.
bool globalDataCheck(const DATAFILE* data, char* why, int32_t room);

xoError globalDataLoad();
void globalDataUnload();
