// What a level-file test starts before it reads or writes a group: the
// library without a window, the known tile table and the error texts.
#pragma once
#include "tests/level/lvg_testtiles.h"
#include "tests/support/allegro_env.h"
#include "xo/xoerror.h"
#include "xo/xofile.h"

inline void lvgTestStart() {
    pkTestStartAllegro();
    lvgtest::installTiles();
    xoInitErrors();
    xoIoRegisterErrors();
}
