// What a headless play test restores before it starts and between the rows
// of its table.
#pragma once
#include "game/game_play.h"
#include "level/level.h"
#include "shell/settings.h"

// The default settings, without sound or music.
inline void pkTestPlayDefaults() {
    settingsRestoreDefaults();
    enablesoundeffects = 0;
    enablemusic = 0;
}

// Ends the play and frees its level, so the next row starts clean.
inline void pkTestEndPlay(Level*& level) {
    gamePlayAbandon();
    if (level) levelFree(level);
    level = nullptr;
}
