// The game screen without a window for the benchmarks: headless data, an
// 8-bit page to draw on, the GUI and the game set up once.
#pragma once
#include <allegro.h>

#include <cerrno>
#include <cstdlib>

#include "level/redrawgrid.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "game/stage.h"
#include "tests/tools/headless_game.h"

inline bool benchGameStart() {
    static int ok = -1;
    if (ok >= 0) return ok == 1;
    ok = 0;
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
    set_color_conversion(COLORCONV_NONE);
    if (headlessGameStart(POCKLETS_GAME_DIR) < 0) return false;
    displayDrawTarget = create_bitmap_ex(8, 640, 480);
    if (!displayDrawTarget || guiInit() < 0) return false;
    xoguiSetTarget(guiStyleNormal, displayDrawTarget);
    xoguiSetFont(guiStyleNormal, displayFontGui);
    if (gameInit() < 0 || redrawGridInit() < 0) return false;
    ok = 1;
    return true;
}
