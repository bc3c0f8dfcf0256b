#include "tests/fuzz/lvg_fuzz_support.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

#include "level/tiles.h"
#include "tests/level/lvg_testtiles.h"
#include "xo/xofile.h"

// The tiles stage is not linked here: the table is the tests' one.
TileDef* tileDefs = nullptr;

void lvgFuzzStart() {
    set_uformat(U_ASCII);
    install_allegro(SYSTEM_NONE, &errno, atexit);
    xoInitErrors();
    xoIoRegisterErrors();
    lvgtest::installTiles();
}
