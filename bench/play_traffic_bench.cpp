// Cost of a game step with real traffic: a full view of busy squares of
// every kind, pocklets and ducks released often, fights, eggs, incubators.
// At speed 180 a frame runs three steps; 5% of a 60 Hz frame leaves about
// 280 us a step.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include "game/counters.h"
#include "game/game_play.h"
#include "game/game_state.h"
#include "level/level.h"
#include "level/tiles.h"
#include "tests/tools/headless_game.h"

namespace {

bool startGame() {
    static int started = 0;
    if (started) return started > 0;
    started = -1;
    set_uformat(U_ASCII);
    install_allegro(SYSTEM_NONE, &errno, atexit);
    if (headlessGameStart(POCKLETS_GAME_DIR) < 0) return false;
    started = 1;
    return true;
}

void put(Level* l, int c, int r, TileKind k, int32_t type = 0) {
    squareLayerSetKind(&l->rows[r][c].layers[0], k);
    l->rows[r][c].layers[0].tileType = type;
}

// 20 x 13 squares: rows of pipes fed by taps, with a special square every
// few columns, ducks' taps on top and exits on the right.
Level* busyLevel() {
    Level* l = nullptr;
    if (levelCreate(&l) < 0 || levelInitDefaults(l) < 0) return nullptr;
    std::mt19937 rng(180);
    const TileKind specials[] = {TILE_NEST_FIRST,
                                 TILE_CYCLING_NEST_FIRST,
                                 TILE_INCUBATOR_FIRST,
                                 TILE_DELAY_FIRST,
                                 TILE_COUNTER_FIRST,
                                 TILE_SPLITTER,
                                 tileFamilyKind(TILE_FAMILY_SEPARATOR5, DIR_LEFT),
                                 46,
                                 78};
    for (int r = 0; r < 13; ++r) {
        put(l, 0, r, TILE_POCKLET_TAP);
        for (int c = 1; c < 19; ++c) {
            if (c % 4 == 2) {
                TileKind k = specials[rng() % (sizeof specials / sizeof specials[0])];
                put(l, c, r, k, static_cast<int32_t>(rng() % tileKindStateCount(k)));
            } else {
                put(l, c, r, r % 2 ? TILE_PIPE_LEFT_RIGHT : TILE_PIPE_LEFT_RIGHT);
                if (rng() % 9 == 0) l->rows[r][c].obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_DUCK, DIR_LEFT);
                if (rng() % 23 == 0) l->rows[r][c].obstacle = OBSTACLE_SUPERFOWL;
            }
        }
        put(l, 19, r, TILE_EXIT);
    }
    l->pockletsAtStart = 1024;
    l->pockletTarget = 2048;
    l->releaseDelay = 8;
    l->duckConstipation = 16;
    l->timeLimit = 30000;
    l->speed = 180;
    l->layTime = 10;
    l->hatchTime = 40;
    l->maxIncubatorEggs = 8;
    l->spritePoolSize = 2048;
    return l;
}

void BM_GameStepWithTraffic(benchmark::State& state) {
    if (!startGame()) {
        state.SkipWithError("game data missing");
        return;
    }
    Level* level = busyLevel();
    srand(1);
    gamePlayBegin(level);
    // Warm up until the level is full of traffic.
    for (int i = 0; i < 1500 && gamePlayActive(); ++i) gamePlayStep();
    int64_t sprites = 0, steps = 0;
    for (auto _ : state) {
        if (!gamePlayActive()) {
            gamePlayBegin(level);
            for (int i = 0; i < 1500 && gamePlayActive(); ++i) gamePlayStep();
        }
        gamePlayStep();
        sprites += gameSpritePool.active;
        ++steps;
    }
    state.counters["live_sprites"] = steps ? static_cast<double>(sprites) / static_cast<double>(steps) : 0.0;
    gamePlayAbandon();
    levelFree(level);
}
BENCHMARK(BM_GameStepWithTraffic)->Unit(benchmark::kMicrosecond);

}  // namespace
