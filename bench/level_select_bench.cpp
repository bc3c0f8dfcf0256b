// Opening the editor's select-level dialog on the biggest group: 255 levels
// of 128 x 128 squares, each level's picture and completeness mark built as
// the dialog opens; the dialog is answered at once. Either every level is
// complete (the completeness check reads every square) or a quarter of the
// squares hold a pipe as in lvg_bench (the check stops at the first pipe).
// Run it alone on an idle machine: the grids take about 1 GB.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>

#include "bench/bench_game.h"
#include "cset/cset.h"
#include "cset/cset_group.h"
#include "level/levelgroup.h"
#include "level/lvg.h"
#include "level/tiles.h"
#include "tests/support/level_builder.h"

namespace {

constexpr int LEVELS = 255;
constexpr uint32_t SIDE = 128;

void put(Level* l, uint32_t c, uint32_t r, TileKind kind, int32_t type) {
    SquareLayer* layer = &l->rows[r][c].layers[0];
    squareLayerSetKind(layer, kind);
    layer->tileType = type;
}

// Rows of pipes across the level, every fourth row empty, each row of its own
// colour; a tap and an exit walled in by dead ends near the middle.
void fillComplete(Level* l, int index) {
    const TileKind across = tileFindPipeByExits((1u << DIR_LEFT) | (1u << DIR_RIGHT));
    for (uint32_t r = 0; r < SIDE; ++r) {
        if (r % 4 == 3) continue;
        for (uint32_t c = 0; c < SIDE; ++c) put(l, c, r, across, static_cast<int32_t>((r + index) % 4));
    }
    const uint32_t mid = SIDE / 2;
    for (uint32_t r = mid - 1; r <= mid + 1; ++r)
        for (uint32_t c = mid - 1; c <= mid + 3; ++c) put(l, c, r, TILE_DEAD_END, 0);
    put(l, mid, mid, TILE_POCKLET_TAP, 0);
    put(l, mid + 2, mid, TILE_EXIT, 0);
}

// As lvg_bench builds its levels.
void fillScattered(Level* l, uint32_t* seed) {
    for (uint32_t r = 0; r < SIDE; ++r)
        for (uint32_t c = 0; c < SIDE; ++c) {
            *seed = *seed * 1103515245u + 12345u;
            if ((*seed >> 20) % 4) continue;
            put(l, c, r, TILE_PIPE_LEFT_RIGHT, static_cast<int32_t>((*seed >> 8) & 3));
        }
}

LevelGroup* biggestGroup(bool complete) {
    LevelGroup* g = nullptr;
    if (groupCreate(&g) < 0 || groupInitNew(g) < 0) return g;
    levelFree(groupFirstLevel(g));
    uint32_t seed = 1;
    for (int i = 0; i < LEVELS; ++i) {
        Level* l = pkTestLevel(SIDE, SIDE);
        if (complete) fillComplete(l, i);
        else fillScattered(l, &seed);
        groupInsertBefore(g, l);
    }
    g->current = groupFirstLevel(g);
    return g;
}

// The dialog is built and drawn, then answered "Cancel" without a frame.
xoError answerAtOnce(xoguiRunParams*) { return XO_OK; }

bool start() {
    if (!benchGameStart()) return false;
    xoguiSetRunDialogHook(guiStyleNormal, answerAtOnce);
    guiStyleError = guiStyleNormal;
    return true;
}

bool openSelector(benchmark::State& state) {
    int32_t answer = 0, index = 0;
    if (csetSelectLevelDialog(&answer, &index, csetState.group) < 0 || answer != XOGUI_ID_NEGATIVE) {
        state.SkipWithError("the dialog did not open");
        return false;
    }
    return true;
}

bool takeGroup(benchmark::State& state, bool complete) {
    csetState.group = biggestGroup(complete);
    if (!csetState.group || groupCountLevels(csetState.group) != LEVELS) {
        state.SkipWithError("no group");
        return false;
    }
    if (complete && !levelIsComplete(groupFirstLevel(csetState.group))) {
        state.SkipWithError("the levels are not complete");
        return false;
    }
    return true;
}

void dropGroup() {
    groupFree(csetState.group);
    csetState.group = nullptr;
}

// Every opening after the first on the same group.
void BM_SelectLevelOpening(benchmark::State& state) {
    if (!start()) return state.SkipWithError("no game data");
    if (!takeGroup(state, state.range(0) != 0)) return dropGroup();
    if (openSelector(state))
        for (auto _ : state)
            if (!openSelector(state)) break;
    dropGroup();
}

// The first opening of a group just made.
void BM_SelectLevelFirstOpening(benchmark::State& state) {
    if (!start()) return state.SkipWithError("no game data");
    for (auto _ : state) {
        state.PauseTiming();
        bool ok = takeGroup(state, state.range(0) != 0);
        state.ResumeTiming();
        if (ok) ok = openSelector(state);
        state.PauseTiming();
        dropGroup();
        state.ResumeTiming();
        if (!ok) break;
    }
}

}  // namespace

// The first opening of a group just loaded from a file; the load's own time
// is the counter load_ms.
void BM_SelectLevelFirstOpeningAfterLoad(benchmark::State& state) {
    if (!start()) return state.SkipWithError("no game data");
    char path[] = "/tmp/level_select_benchXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return state.SkipWithError("no temporary file");
    close(fd);
    if (!takeGroup(state, state.range(0) != 0)) return dropGroup();
    const bool saved = lvgSave(csetState.group, path) >= 0;
    dropGroup();
    if (!saved) {
        unlink(path);
        return state.SkipWithError("the group was not saved");
    }
    double loadMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto before = std::chrono::steady_clock::now();
        int32_t version = 0, scheme = 0;
        const bool ok = lvgLoad(&csetState.group, path, &version, &scheme) >= 0;
        loadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the group did not load");
            break;
        }
        const bool opened = openSelector(state);
        state.PauseTiming();
        dropGroup();
        state.ResumeTiming();
        if (!opened) break;
    }
    state.counters["load_ms"] = loadMs / static_cast<double>(state.iterations());
    unlink(path);
}

BENCHMARK(BM_SelectLevelOpening)->Arg(0)->Arg(1)->ArgName("complete")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_SelectLevelFirstOpening)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("complete")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_SelectLevelFirstOpeningAfterLoad)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("complete")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
