// The game's start-up stage: the game datafile and the panel.
#include "game/game_state.h"
#include "shell/stages.h"
#include "xo/xofile.h"

xoError gameInit() {
    xoLog("Loading game data.");
    xoError e = xoLoadDatafile(&gameDataFile, "datfiles/pkgame.dat");
    if (e < 0) return e;
    for (int32_t i = 0; i < GAME_DATA_OBJECTS; ++i)
        if (gameDataFile[i].type == DAT_END || gameDataFile[i].type != DAT_BITMAP || !gameDataFile[i].dat)
            return XO_ERR_SANITY;
    gamePanelBitmap = static_cast<BITMAP*>(gameDataFile[GAME_DATA_PANEL].dat);
    return gameBuildGui();
}

void gameShutdown() {
    gameDestroyGui();
    if (gameDataFile) xoUnloadDatafile(gameDataFile);
    gameDataFile = nullptr;
    gamePanelBitmap = nullptr;
}
