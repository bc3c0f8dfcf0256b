// A level over the real tile table of the generated datafile, for the
// editing tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include "level/level.h"
#include "level/tiles.h"
#include "tests/support/allegro_env.h"

namespace edittest {

// The plain pipe with these two exits.
inline TileKind pipe(Direction a, Direction b) { return tileFindPipeByExits((1u << a) | (1u << b)); }

// Loads the tiles once for the whole test program.
inline void startTiles() {
    static bool loaded = false;
    if (loaded) return;
    pkTestStartAllegro();
    ASSERT_EQ(chdir(pkTestGameDir().c_str()), 0);
    ASSERT_EQ(tilesInit(), XO_OK);
    loaded = true;
}

// A cleared level of w x h squares with its defaults.
inline Level* makeLevel(uint32_t w, uint32_t h) {
    Level* level = nullptr;
    if (levelCreate(&level) < 0 || levelInitDefaults(level) < 0) return nullptr;
    gridFree(&level->rows);
    level->width = w;
    level->height = h;
    if (gridAlloc(&level->rows, w, h) < 0) {
        levelFree(level);
        return nullptr;
    }
    gridClearRect(level->rows, 0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h));
    return level;
}

inline void put(Level* level, int32_t c, int32_t r, int32_t layer, TileKind kind, int32_t type = 0) {
    SquareLayer* l = &level->rows[r][c].layers[layer];
    squareLayerSetKind(l, kind);
    l->tileType = type;
}

inline int32_t bits(const Level* level, int32_t c, int32_t r) { return level->rows[r][c].flags & 15; }

}  // namespace edittest
