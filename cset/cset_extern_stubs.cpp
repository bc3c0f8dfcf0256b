// Stand-ins for the game screen, the quit transition and the level picture
// until those modules are merged in; this file goes then.
#include "cset/cset_extern.h"
#include "level/levelgroup.h"
#include "shell/screen.h"
#include "xo/xogfx.h"

xoError gamePlayLevel(Level*, int32_t* won, int32_t* quit) {
    *won = 0;
    *quit = -1;
    return XO_OK;
}

void gameSetWindowTitle(const LevelGroup* group) { xoSetWindowTitlef("Pocklets - %s", group->name); }

xoError quitTransitionStart() {
    if (screenTop()) screenTop()->done = -1;
    return XO_OK;
}

xoError levelSaveImage() { return XO_OK; }
