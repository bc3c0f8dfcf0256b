// What a headless play test restores between the rows of its table.
#pragma once
#include "game/game_play.h"
#include "level/level.h"

// Ends the play and frees its level, so the next row starts clean.
inline void pkTestEndPlay(Level*& level) {
    gamePlayAbandon();
    if (level) levelFree(level);
    level = nullptr;
}
