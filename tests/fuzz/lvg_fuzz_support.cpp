// Set-up shared by the level-group fuzz target and its seed writer.
#include "tests/fuzz/lvg_fuzz_support.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

#include "level/tiles.h"
#include "tests/level/lvg_testtiles.h"
#include "xo/xofile.h"
#include "xo/xogfx.h"

// The tiles stage is not linked here: the table is the tests' one.
TileDef* tileDefs = nullptr;

// Nor the graphics module: the fuzzer has no screen to scroll at.
int32_t xoGetScreenWidth() { return 0; }
int32_t xoGetScreenHeight() { return 0; }

void lvgFuzzStart() {
    set_uformat(U_ASCII);
    install_allegro(SYSTEM_NONE, &errno, atexit);
    xoInitErrors();
    xoIoRegisterErrors();
    lvgtest::installTiles();
}
