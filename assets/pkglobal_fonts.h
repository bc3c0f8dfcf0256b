// The glyph grids of the three fonts of pkglobal.dat (pkglobal_fonts.cpp):
// every glyph from space to tilde in a cell framed by colour 255, ink 1.
#pragma once

#include <allegro.h>

BITMAP* fontGridGui();
BITMAP* fontGridScaled();
BITMAP* fontGridSmall();
