// The game's start-up stage: the game datafile and the panel.
#include "game/game_state.h"
#include "game/stage.h"
#include "shell/screen.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"

namespace {

// The panel fills the bottom of the screen; icons and the release-eggs
// picture are drawn into areas of the panel.
const xoDatafileObjects gameDataObjects[] = {
    {GAME_DATA_PANEL, GAME_DATA_PANEL, DAT_BITMAP, 640, 64, 640, 64, 0, "the game panel"},
    {GAME_DATA_ICON_SIDE0_FIRST, GAME_DATA_ICON_SIDE1_INCUBATORS, DAT_BITMAP, 1, 1, 20, 24, 0, "a counter icon"},
    {GAME_DATA_RELEASE_EGGS, GAME_DATA_RELEASE_EGGS, DAT_BITMAP, 1, 1, 16, 16, 0, "the release-eggs picture"},
};

const xoDatafileLayout gameDataLayout = {"datfiles/pkgame.dat", GAME_DATA_OBJECTS, gameDataObjects,
                                         static_cast<int32_t>(sizeof gameDataObjects / sizeof gameDataObjects[0]), 0};

}  // namespace

xoError gameInit() {
    xoLog("Loading game data.");
    // No switch-in sound over the game.
    xoError k = screenRegisterKind(&gameScreenOps, SCREEN_NO_SWITCH_IN_SOUND);
    if (k < 0) return k;
    xoError e = xoLoadDatafileAs(&gameDataFile, &gameDataLayout);
    if (e < 0) return e;
    gamePanelBitmap = static_cast<BITMAP*>(gameDataFile[GAME_DATA_PANEL].dat);
    return gameBuildGui();
}

void gameShutdown() {
    gameDestroyGui();
    if (gameDataFile) xoUnloadDatafile(gameDataFile);
    gameDataFile = nullptr;
    gamePanelBitmap = nullptr;
    screenForgetKind(&gameScreenOps);
}
