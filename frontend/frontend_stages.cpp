// The front-end start-up stage: the datafile, the boards and the keys of
// the title screen.
#include <allegro.h>

#include <cstring>

#include "frontend/frontend.h"
#include "frontend/prelevel.h"
#include "frontend/quit_transition.h"
#include "frontend/title.h"
#include "shell/display.h"
#include "shell/screen.h"

xoError frontendInit() {
    xoLog("Loading front-end data.");
    // The quit transition is registered only if the pre-level kind was; k keeps the first failure
    // and returns it before any data is loaded.
    xoError k = screenRegisterKind(&preLevelScreenOps, SCREEN_OVERLAY);
    if (k >= 0) k = screenRegisterKind(&quitTransitionScreenOps, SCREEN_OVERLAY | SCREEN_NO_SWITCH_IN_SOUND);
    if (k < 0) return k;
    xoError r = frontendLoadData();
    if (r < 0) return r;
    // The palettes are copied out of the datafile, so this must come after frontendLoadData
    // succeeds.
    std::memcpy(displayPaletteFrontend, frontendData[FRONTDATA_PALETTE].dat, sizeof(PALETTE));
    std::memcpy(displayPaletteInterlude, frontendData[FRONTDATA_PALETTE_INTERLUDE].dat, sizeof(PALETTE));
    r = frontendCreateBoards();
    if (r < 0) return r;
    return frontendCreateGlobalKeys();
}

// Undoes frontendInit in reverse order: keys, boards, data, then the two screen kinds.
void frontendShutdown() {
    frontendDestroyGlobalKeys();
    frontendFreeBoards();
    frontendUnloadData();
    screenForgetKind(&quitTransitionScreenOps);
    screenForgetKind(&preLevelScreenOps);
}
