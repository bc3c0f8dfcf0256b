// Small levels built square by square and played headless, for the tests of
// sprite motion and the square behaviours.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "game/counters.h"
#include "game/game_play.h"
#include "game/game_state.h"
#include "game/play_rules.h"
#include "level/level.h"
#include "level/tiles.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"
#include "tests/support/level_builder.h"
#include "tests/support/play_reset.h"
#include "tests/tools/headless_game.h"

// Gives each play test a fresh level and helpers to build it square by square, start headless
// play, spawn sprites and step play until a condition holds. Allegro and the headless game start
// once per suite; SetUp restores play defaults and seeds rand with 7 so random choices repeat, and
// TearDown ends play of whatever level is left in level. The builders write to level, while live,
// sprites and the counters read gameLevel and the global pools that play uses after begin, so
// tests edit through at and put before begin and inspect through live afterwards. spawn counts
// what it creates, because sprites spawned by hand do not come through a tap.
class PlayTest : public ::testing::Test {
protected:
    Level* level = nullptr;

    static void SetUpTestSuite() {
        pkTestStartAllegro();
        ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    }

    void SetUp() override {
        pkTestPlayDefaults();
        srand(7);
    }

    void TearDown() override { pkTestEndPlay(level); }

    // An empty level with one pocklet to release and one needed.
    void makeLevel(uint32_t width, uint32_t height) {
        // pkTestLevel may return null; the ASSERT then stops this helper only, so later steps of a
        // test still run on a null level.
        level = pkTestLevel(width, height);
        ASSERT_NE(level, nullptr);
        level->pockletsAtStart = 1;
        level->pockletTarget = 1;
        level->releaseDelay = 512;
        level->duckConstipation = 512;
        level->timeLimit = 600;
        level->speed = 60;
        level->maxIncubatorEggs = 4;
        level->hatchTime = 40;
        level->layTime = 10;
        level->superfowlLayTime = 3;
        level->spritePoolSize = 256;
    }

    // Rows are indexed by row first, then by column.
    Square* at(int32_t column, int32_t row) { return &level->rows[row][column]; }

    void put(int32_t column, int32_t row, TileKind kind, int32_t type = 0, int32_t layer = 0) {
        pkTestPut(level, column, row, layer, kind, type);
    }

    // A row of left-right pipes from first to last column.
    void pipes(int32_t row, int32_t first, int32_t last) {
        for (int32_t c = first; c <= last; ++c) put(c, row, TILE_PIPE_LEFT_RIGHT);
    }

    // Starts play on the built level; from here on gameLevel holds the squares that play changes.
    void begin() { ASSERT_EQ(gamePlayBegin(level), XO_OK); }

    Square* live(int32_t column, int32_t row) { return &gameLevel->rows[row][column]; }

    std::vector<Sprite*> sprites() {
        std::vector<Sprite*> v;
        // A record counts as live while its kind is set; removed sprites have their kind cleared.
        for (uint32_t i = 0; i < gameSpritePool.capacity; ++i)
            if (gameSpritePool.records[i].kind) v.push_back(&gameSpritePool.records[i]);
        return v;
    }

    std::vector<Sprite*> spritesOfKind(int32_t kind) {
        std::vector<Sprite*> v;
        for (Sprite* s : sprites())
            if (spriteKindOf(s) == kind) v.push_back(s);
        return v;
    }

    // Spawns a sprite at the start of a square's path for the entry side.
    Sprite* spawn(int32_t kind, int32_t column, int32_t row, Direction entry, int32_t index = 0, int32_t layer = 0) {
        // The grid is taken from gameLevel, so spawns only make sense after begin.
        const SquareGrid grid = levelGrid(gameLevel);
        Sprite* s = spritePoolSpawn(&gameSpritePool, kind, &grid, column, row, layer,
                                    live(column, row)->layers[layer].tile, entry, index);
        // Fowl are counted under their side; eggs under the counter for their colour. A failed
        // spawn returns null and counts nothing.
        if (s && !spriteKindIsEgg(kind)) counterIncrement(spriteSide(kind), COUNTER_FOWL);
        if (s && spriteKindIsEgg(kind))
            counterIncrement(spriteSide(kind), COUNTER_EGGS_COLOUR_FIRST + spriteEggColour(kind));
        return s;
    }

    uint32_t counter(int32_t side, int32_t index) { return counterGet(side, index); }

    // Runs steps until the predicate holds; the steps run, or -1.
    template <typename F>
    int32_t runUntil(F done, int32_t maxSteps) {
        for (int32_t i = 0; i < maxSteps; ++i) {
            // The predicate is checked before each step, so an already true condition returns 0
            // without stepping.
            if (done()) return i;
            // If a step ends play, the steps run so far count only when the predicate now holds; a
            // condition first true after a winning first step returns 1.
            if (gamePlayStep() != GAME_OUTCOME_RUNNING) return done() ? i + 1 : -1;
        }
        // After maxSteps steps the condition gets one last check.
        return done() ? maxSteps : -1;
    }
};
