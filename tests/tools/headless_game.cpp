// Bringing up headless play without a window, a timer or sound.
#include "tests/tools/headless_game.h"

#include <allegro.h>
#include <unistd.h>

#include "game/spriteanim.h"
#include "level/level.h"
#include "level/lvg.h"
#include "shell/colourmap.h"
#include "shell/display.h"
#include "shell/globaldata.h"
#include "shell/settings.h"
#include "xo/xofile.h"
#include "level/tiles.h"
#include "xo/xogfx.h"

namespace {
// Discards every log message, so headless runs print nothing through the game's log.
int quietLog(const char*, va_list) { return 0; }
// Set only once every step of the start has succeeded; a second start then returns at once, and a
// stop without a start does nothing.
bool started = false;
}  // namespace

xoError headlessGameStart(const std::string& gameDir) {
    if (started) return XO_OK;
    // The game data is found beneath the working directory, so this change must come before
    // globalDataLoad.
    if (chdir(gameDir.c_str()) != 0) return XO_ERR_GENERIC;
    xoInitErrors();
    // The level-file texts, for the messages of a refused file.
    xoIoRegisterErrors();
    xoSetLogHandler(quietLog);
    settingsRestoreDefaults();
    // No sound, no music: the step's sound calls must stay harmless.
    enablesoundeffects = 0;
    enablemusic = 0;
    xoSetScreenSize(640, 480);
    xoSetColourDepth(8);
    xoError e = globalDataLoad();
    if (e < 0) return e;
    RGB* pal = static_cast<RGB*>(globalDataFile[GLOBALDATA_PALETTE].dat);
    // The recolour map is built from displayPaletteGlobal, so the palette is copied in first.
    for (int i = 0; i < PAL_SIZE; ++i) displayPaletteGlobal[i] = pal[i];
    displayRebuildRecolourMap(displayPaletteGlobal);
    displayFontSmall = static_cast<FONT*>(globalDataFile[GLOBALDATA_FONT_SMALL].dat);
    displayFontGui = static_cast<FONT*>(globalDataFile[GLOBALDATA_FONT_GUI].dat);
    e = spritesInit();
    if (e < 0) return e;
    e = tilesInit();
    if (e < 0) return e;
    started = true;
    return XO_OK;
}

void headlessGameStop() {
    if (!started) return;
    // Shuts down in the reverse order of the start.
    tilesShutdown();
    spritesShutdown();
    globalDataUnload();
    started = false;
}

xoError headlessLoadLevel(const std::string& path, int32_t n, LevelGroup** group, Level** level) {
    *group = nullptr;
    *level = nullptr;
    xoError e = lvgLoad(group, path.c_str(), nullptr, nullptr);
    if (e < 0) {
        // What was read before the failure.
        groupFree(*group);
        *group = nullptr;
        return e;
    }
    // Levels count from 1, so an n of 0 or above the count leaves *level null while still
    // returning XO_OK.
    int32_t i = 1;
    // The list is circular around its head node; the walk stops on coming back to it.
    for (xoList* l = (*group)->head.next; l != &(*group)->head; l = l->next, ++i)
        if (i == n) {
            *level = levelFromList(l);
            break;
        }
    return XO_OK;
}
