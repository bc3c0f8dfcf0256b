// The editor's commands that change many squares, on the biggest level: a
// fill of a closed pipe loop, a paste of a block and an undo after a fill,
// in a group of 255 levels of 128 x 128 squares. The loop and the block are
// side x side squares at the top left, so the cost per square shows.
// Run it alone on an idle machine: the grids take about 1 GB.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cset/cset.h"
#include "cset/cset_cmds.h"
#include "level/leveldraw.h"
#include "level/levelgroup.h"
#include "level/tiles.h"
#include "tests/support/level_builder.h"
#include "tests/tools/headless_game.h"

namespace {

constexpr int LEVELS = 255;
constexpr uint32_t SIDE = 128;
constexpr uint32_t UNDO_LEVELS = 128;  // numundolevels' default

bool started = false;
LevelGroup* group = nullptr;

TileKind pipe(Direction a, Direction b) { return tileFindPipeByExits((1u << a) | (1u << b)); }

Direction towards(std::pair<int, int> from, std::pair<int, int> to) {
    int dx = to.first - from.first, dy = to.second - from.second;
    if (dx > 0) return DIR_RIGHT;
    if (dx < 0) return DIR_LEFT;
    return dy > 0 ? DIR_DOWN : DIR_UP;
}

// A closed loop through every square of the side x side corner: up column
// 0, then back and forth along the rows over columns 1 to side - 1.
void drawLoop(Level* level, int side) {
    std::vector<std::pair<int, int>> path;
    for (int r = 0; r < side; ++r)
        for (int i = 1; i < side; ++i) path.emplace_back(r % 2 ? side - i : i, r);
    for (int r = side - 1; r >= 0; --r) path.emplace_back(0, r);
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& here = path[i];
        Direction a = towards(here, path[(i + n - 1) % n]), b = towards(here, path[(i + 1) % n]);
        SquareLayer* l = &level->rows[here.second][here.first].layers[0];
        squareLayerSetKind(l, pipe(a, b));
        l->tileType = 0;
    }
}

Level* bigLevel() { return pkTestLevel(SIDE, SIDE); }

bool start() {
    if (started) return group != nullptr;
    started = true;
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
    if (headlessGameStart(POCKLETS_GAME_DIR) < 0) return false;
    if (groupCreate(&group) < 0 || groupInitNew(group) < 0) return false;
    levelFree(groupFirstLevel(group));
    for (int i = 0; i < LEVELS; ++i) groupInsertBefore(group, bigLevel());
    group->current = groupFirstLevel(group);
    csetState.group = group;
    if (csetUndoAllocate(UNDO_LEVELS) < 0) return false;
    csetState.currentLayer = 0;
    csetState.changeState = CSET_SAVED;
    return true;
}

// The current level cleared and a loop of that side drawn in it, the loop's
// first square selected.
void freshLoop(int side) {
    Level* level = csetCurrentLevel();
    gridClearRect(level->rows, 0, 0, SIDE, SIDE);
    drawLoop(level, side);
    csetState.selection = SelectedArea{1, 0, 1, 1};
    csetState.lastLaidPipe = LastLaidPipe{0, -1, 0, 0, 0, DIR_NONE};
    csetState.light.bComplete = levelIsComplete(level);
    csetUndoClear();
}

void squareCounters(benchmark::State& state, int side) {
    state.counters["squares"] = side * side;
    state.counters["squares/s"] =
        benchmark::Counter(static_cast<double>(side) * side, benchmark::Counter::kIsIterationInvariantRate);
}

// Fill, one way and back: every fill turns the whole loop.
void BM_CsetFillLoop(benchmark::State& state) {
    if (!start()) return state.SkipWithError("no editor state");
    const int side = static_cast<int>(state.range(0));
    freshLoop(side);
    int32_t type = 0;
    for (auto _ : state) {
        type ^= 1;
        csetState.tileType = type;
        csetCmdFloodFillPipe(nullptr, 0, nullptr);
    }
    if (csetCurrentLevel()->rows[side - 1][0].layers[0].tileType != type) state.SkipWithError("fill stopped short");
    squareCounters(state, side);
}

// The fill and the next frame's drawing of the squares it changed into
// the level's picture, as the editor answers a fill.
void BM_CsetFillAndDraw(benchmark::State& state) {
    if (!start()) return state.SkipWithError("no editor state");
    const int side = static_cast<int>(state.range(0));
    freshLoop(side);
    Level* level = csetCurrentLevel();
    BITMAP* picture = create_bitmap_ex(8, SIDE * SQUARE_SIZE, SIDE * SQUARE_SIZE);
    if (!picture) return state.SkipWithError("no level picture");
    const SquareGrid grid = levelGrid(level);
    levelDrawSquares(&grid, picture, 0, 0, grid.width, grid.height);
    int32_t type = 0;
    for (auto _ : state) {
        type ^= 1;
        csetState.tileType = type;
        csetCmdFloodFillPipe(nullptr, 0, nullptr);
        levelDrawDirtySquares(&grid, picture, 0, 0, grid.width, grid.height);
    }
    destroy_bitmap(picture);
    squareCounters(state, side);
}

// Paste-overwrite of a block of side x side squares copied from the loop.
void BM_CsetPasteOverwrite(benchmark::State& state) {
    if (!start()) return state.SkipWithError("no editor state");
    const int side = static_cast<int>(state.range(0));
    freshLoop(side);
    csetState.selection = SelectedArea{0, 0, side, side};
    csetCmdCopy(nullptr, 0, nullptr);
    for (auto _ : state) {
        csetState.selection = SelectedArea{0, 0, 1, 1};
        csetCmdPasteOverwrite(nullptr, 0, nullptr);
    }
    squareCounters(state, side);
}

// One undo or redo of a square of a fill: the ring's entries are undone to
// the first, then redone to the last, and so on.
void BM_CsetUndoAfterFill(benchmark::State& state) {
    if (!start()) return state.SkipWithError("no editor state");
    freshLoop(static_cast<int>(state.range(0)));
    csetState.tileType = 1;
    csetCmdFloodFillPipe(nullptr, 0, nullptr);
    const UndoBuffer& u = csetState.undo;
    bool undoing = true;
    for (auto _ : state) {
        if (undoing && u.index == u.start && !u.bIsFull) undoing = false;
        if (!undoing && u.index == u.end && !(u.index == u.start && !u.bIsFull)) undoing = true;
        if (undoing) csetCmdUndo(nullptr, 0, nullptr);
        else csetCmdRedo(nullptr, 0, nullptr);
    }
}

}  // namespace

BENCHMARK(BM_CsetFillLoop)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsetFillAndDraw)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsetPasteOverwrite)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsetUndoAfterFill)->Arg(128)->Unit(benchmark::kMicrosecond);
