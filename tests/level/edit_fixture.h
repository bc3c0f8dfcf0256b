// A level over the real tile table of the generated datafile, for the
// editing tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include "level/level.h"
#include "level/tiles.h"
#include "tests/support/allegro_env.h"
#include "tests/support/level_builder.h"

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

inline int32_t bits(const Level* level, int32_t c, int32_t r) { return level->rows[r][c].flags & 15; }

}  // namespace edittest
