// Levels drawn as text for the game tests, played headless with the real
// tiles and sprites of the built game folder.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/counters.h"
#include "game/game_play.h"
#include "game/game_state.h"
#include "level/level.h"
#include "level/square.h"
#include "level/tilekind.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"
#include "tests/support/level_builder.h"
#include "tests/support/play_reset.h"
#include "tests/tools/headless_game.h"

namespace gamefixture {

// One character per square: '.' empty, '=' left-right pipe, '|' up-down
// pipe, 'T' pocklet tap, 'D' ducks'-egg tap, 'E' exit, 'X' dead end.
inline TileKind kindOf(char c) {
    // Any character not in the switch, '.' included, becomes TILE_EMPTY, so a mistyped letter in a
    // row yields an empty square rather than an error.
    switch (c) {
        case '=': return TILE_PIPE_LEFT_RIGHT;
        case '|': return TILE_PIPE_UP_DOWN;
        case 'T': return TILE_POCKLET_TAP;
        case 'D': return TILE_DUCK_EGG_TAP;
        case 'E': return TILE_EXIT;
        case 'X': return TILE_DEAD_END;
        default: return TILE_EMPTY;
    }
}

// With the defaults, one pocklet is released and one is needed, so a single arrival at the exit
// wins. The step tests read the 100-second limit at speed 60 as 100 * 60 = 6000 steps of clock.
struct LevelParams {
    uint16_t pockletsAtStart = 1, pockletTarget = 1;
    uint16_t releaseDelay = 100, duckConstipation = 100;
    uint16_t timeLimit = 100, speed = 60;
    int32_t spritePoolSize = 2048;
};

// Builds the grid from the text, setting only layer 0 of each square from kindOf, then copies
// every parameter over. It returns null when the grid cannot be built, and leaves the check to the
// caller.
inline Level* makeLevel(const std::vector<std::string>& rows, const LevelParams& p = {}) {
    Level* l = pkTestLevelFromText(rows, [](Square* s, char c) { squareLayerSetKind(&s->layers[0], kindOf(c)); });
    if (!l) return nullptr;
    l->pockletsAtStart = p.pockletsAtStart;
    l->pockletTarget = p.pockletTarget;
    l->releaseDelay = p.releaseDelay;
    l->duckConstipation = p.duckConstipation;
    l->timeLimit = p.timeLimit;
    l->speed = p.speed;
    l->spritePoolSize = p.spritePoolSize;
    return l;
}

class GameFixture : public ::testing::Test {
protected:
    Level* level = nullptr;

    // Runs once for the whole suite, before any test, so every test shares one started game
    // folder.
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        ASSERT_GE(headlessGameStart(pkTestGameDir()), 0);
    }
    void SetUp() override { pkTestPlayDefaults(); }
    // level stays null when a test never calls begin.
    void TearDown() override { pkTestEndPlay(level); }
    void begin(const std::vector<std::string>& rows, const LevelParams& p = {}) {
        // The level is stored before the asserts, so TearDown still ends play on it when
        // gamePlayBegin fails.
        level = makeLevel(rows, p);
        ASSERT_NE(level, nullptr);
        ASSERT_GE(gamePlayBegin(level), 0);
    }
    // Meant for after a run has ended; the result is copied into a fresh struct on each call.
    GamePlayResult result() {
        GamePlayResult r;
        gamePlayGetResult(&r);
        return r;
    }
};

}  // namespace gamefixture
