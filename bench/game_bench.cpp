// Cost of play on a busy level: 128 x 128 squares, a full pool of 2048
// pocklets walking their pipes. One game step, and a whole frame at speed
// 180 (three steps, the effects, drawing the view and the panel), each with
// its share of the 16.7 ms a frame may take.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/bench_game.h"
#include "game/counters.h"
#include "game/game_play.h"
#include "game/game_state.h"
#include "level/levelbitmap.h"
#include "level/redrawgrid.h"
#include "level/tiles.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "game/stage.h"
#include "tests/tools/headless_game.h"

namespace {

// One frame at 60 Hz, about 16.7 ms.
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int SIDE = 128;
constexpr int SPRITES = 2048;

bool startUp() { return benchGameStart(); }

// Every row a tap, 126 pipes and an exit.
Level* busyLevel() {
    Level* l = nullptr;
    // The default grid is freed and replaced by a 128 × 128 one, then cleared before the kinds are
    // set.
    if (levelCreate(&l) < 0 || levelInitDefaults(l) < 0) return nullptr;
    gridFree(&l->rows);
    l->width = l->height = SIDE;
    if (gridAlloc(&l->rows, SIDE, SIDE) < 0) return nullptr;
    gridClearRect(l->rows, 0, 0, SIDE, SIDE);
    // Column 0 is the tap, column 127 the exit, and the 126 columns between are pipes.
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            squareLayerSetKind(&l->rows[r][c].layers[0],
                               c == 0 ? TILE_POCKLET_TAP : (c == SIDE - 1 ? TILE_EXIT : TILE_PIPE_LEFT_RIGHT));
    l->pockletsAtStart = 1024;
    l->pockletTarget = 1024;
    l->releaseDelay = 512;
    l->timeLimit = 30000;
    l->speed = 60;
    // Sized to the 2048 pocklets that enterBusy spawns.
    l->spritePoolSize = SPRITES;
    return l;
}

// Enters the level and fills the pool with walking pocklets, 16 to a row.
bool enterBusy(Level* level) {
    if (gamePlayBegin(level) < 0) return false;
    const SquareGrid grid = levelGrid(gameLevel);
    for (int i = 0; i < SPRITES; ++i) {
        // i / 128 runs from 0 to 15, giving columns 1, 8, …, 106. For example, i = 300 lands at
        // row 44, column 15. (i × 37) % 120 staggers the starting positions.
        int row = i % SIDE, column = 1 + (i / SIDE) * 7;
        Sprite* s = spritePoolSpawn(&gameSpritePool, SPRITE_KIND_POCKLET, &grid, column, row, 0,
                                    &tileDefs[TILE_PIPE_LEFT_RIGHT], DIR_LEFT, (i * 37) % 120);
        if (!s) return false;
        // Counted once for each spawned pocklet, so that the counter matches the pool.
        counterIncrementQuiet(0, COUNTER_FOWL);
    }
    return true;
}

void report(benchmark::State& state, double seconds, int64_t frames) {
    // The mean frame time over the 16.7 ms budget; a 4 ms mean gives 0.24.
    if (frames > 0) state.counters["frame_budget_fraction"] = seconds / static_cast<double>(frames) / FRAME_SECONDS;
}

void BM_GameStepBusyLevel(benchmark::State& state) {
    if (!startUp()) {
        state.SkipWithError("game data missing");
        return;
    }
    Level* level = busyLevel();
    double seconds = 0;
    int64_t steps = 0, sinceStart = 0;
    if (!enterBusy(level)) {
        state.SkipWithError("could not fill the pool");
        return;
    }
    for (auto _ : state) {
        if (++sinceStart > 1000) {
            // Before the first pocklet reaches an exit, start over.
            state.PauseTiming();
            gamePlayAbandon();
            enterBusy(level);
            sinceStart = 0;
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        gameStep(nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++steps;
    }
    state.counters["sprites"] = gameSpritePool.active;
    report(state, seconds, steps);
    gamePlayAbandon();
    levelFree(level);
}
BENCHMARK(BM_GameStepBusyLevel)->Unit(benchmark::kMicrosecond);

void BM_GameFrameAtTopSpeed(benchmark::State& state) {
    if (!startUp()) {
        state.SkipWithError("game data missing");
        return;
    }
    Level* level = busyLevel();
    if (!enterBusy(level) || levelBitmapCreate(gameLevel) < 0) {
        state.SkipWithError("could not set up the level");
        return;
    }
    ScreenNode node{};
    node.ops = &gameScreenOps;
    screenStackTop = &node;
    // After screenInvalidate, the first whole-screen draw happens here, before any timing.
    screenInvalidate(&node);
    gameSpeed = GAME_MAXIMUM_SPEED;
    gameScreenOps.draw(&node);
    double seconds = 0;
    int64_t frames = 0, sinceStart = 0;
    for (auto _ : state) {
        // At three steps a frame, 330 frames make 990 steps, below the 1000 that the step
        // benchmark allows before starting over.
        if (++sinceStart > 330) {
            state.PauseTiming();
            gamePlayAbandon();
            enterBusy(level);
            // The picture and the speed are set again after each re-entry, just as they were
            // before the loop.
            levelBitmapCreate(gameLevel);
            gameSpeed = GAME_MAXIMUM_SPEED;
            sinceStart = 0;
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        gameRunSteps(&node, 1, true);
        countersTickIllumination(1);
        gameTickEffects(1);
        gameScreenOps.draw(&node);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    state.counters["sprites"] = gameSpritePool.active;
    report(state, seconds, frames);
    // node lives on this function's stack, so the stack top is cleared before node goes out of
    // scope.
    screenStackTop = nullptr;
    gamePlayAbandon();
    levelFree(level);
}
BENCHMARK(BM_GameFrameAtTopSpeed)->Unit(benchmark::kMicrosecond);

}  // namespace
