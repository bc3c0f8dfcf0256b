// Loading and saving the biggest level group: 255 levels of 128 x 128
// squares, plain and packed. Counters: squares a second and the peak memory.
// Run it alone on an idle machine: the grids take over 800 MB.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "level/lvg.h"
#include "shell/settings.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/level_builder.h"

namespace {

constexpr int LEVELS = 255;
constexpr uint32_t SIDE = 128;

void startAllegro() {
    static bool started = false;
    if (started) return;
    set_uformat(U_ASCII);
    install_allegro(SYSTEM_NONE, &errno, atexit);
    xoInitErrors();
    xoIoRegisterErrors();
    lvgtest::installTiles();
    started = true;
}

LevelGroup* biggestGroup() {
    LevelGroup* g = nullptr;
    groupCreate(&g);
    groupInitNew(g);
    levelFree(groupFirstLevel(g));
    uint32_t seed = 1;
    for (int i = 0; i < LEVELS; ++i) {
        Level* l = pkTestLevel(SIDE, SIDE);
        // A quarter of the squares hold a pipe, as a built level might.
        for (uint32_t r = 0; r < SIDE; ++r)
            for (uint32_t c = 0; c < SIDE; ++c) {
                seed = seed * 1103515245u + 12345u;
                if ((seed >> 20) % 4) continue;
                squareLayerSetKind(&l->rows[r][c].layers[0], TILE_PIPE_LEFT_RIGHT);
                l->rows[r][c].layers[0].tileType = static_cast<int32_t>((seed >> 8) & 3);
            }
        groupInsertBefore(g, l);
    }
    g->current = groupFirstLevel(g);
    return g;
}

std::string benchPath(int scheme) {
    return "/tmp/pocklets_bench_" + std::to_string(getpid()) + (scheme ? "_packed.lvg" : "_plain.lvg");
}

void setCounters(benchmark::State& state) {
    state.counters["squares/s"] =
        benchmark::Counter(static_cast<double>(LEVELS) * SIDE * SIDE, benchmark::Counter::kIsIterationInvariantRate);
    struct rusage use;
    getrusage(RUSAGE_SELF, &use);
    state.counters["peak MB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
}

void BM_LvgSaveBiggestGroup(benchmark::State& state) {
    startAllegro();
    int scheme = static_cast<int>(state.range(0));
    compressionschemetouseforsaving = scheme;
    LevelGroup* g = biggestGroup();
    std::string path = benchPath(scheme);
    for (auto _ : state)
        if (lvgSave(g, path.c_str()) < 0) state.SkipWithError("save failed");
    setCounters(state);
    groupFree(g);
}

void BM_LvgLoadBiggestGroup(benchmark::State& state) {
    startAllegro();
    int scheme = static_cast<int>(state.range(0));
    compressionschemetouseforsaving = scheme;
    std::string path = benchPath(scheme);
    LevelGroup* g = biggestGroup();
    if (lvgSave(g, path.c_str()) < 0) state.SkipWithError("save failed");
    groupFree(g);
    for (auto _ : state) {
        LevelGroup* loaded = nullptr;
        if (lvgLoad(&loaded, path.c_str(), nullptr, nullptr) < 0) state.SkipWithError("load failed");
        groupFree(loaded);
    }
    setCounters(state);
    unlink(path.c_str());
}

// The same with freed grids kept in the heap: after the first round the
// load no longer pays for memory fresh from the system, which on a loaded
// virtual machine costs more than the reading itself.
void BM_LvgLoadBiggestGroupWarmHeap(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    BM_LvgLoadBiggestGroup(state);
}

}  // namespace

BENCHMARK(BM_LvgSaveBiggestGroup)->Arg(0)->Arg(1)->ArgName("packed")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LvgLoadBiggestGroup)->Arg(0)->Arg(1)->ArgName("packed")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LvgLoadBiggestGroupWarmHeap)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("packed")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
