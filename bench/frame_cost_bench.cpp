// The worst frame of play and what the pool's size costs. A frame: three
// steps at speed 180, a tick of the effects, every square in view drawn
// again, the view and the panel flushed to the page, and the present (the
// page converted to the window's 32-bit pixels by the library's 8-to-32
// blitter, as the X11 window shows a flipped page of its 8-bit screen; the
// X server's own copy is not counted). 2048 pocklets
// walk to and fro on the rows of a 20 x 13 level, all of them in view. Each
// row also gives the mean time of the steps, the drawing and the present.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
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
#include "tests/support/level_builder.h"
#include "game/stage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int COLUMNS = 20, ROWS = 13;
constexpr int SPRITES = 2048;

BITMAP* windowPixels = nullptr;  // its 32-bit picture in the window
COLORCONV_BLITTER_FUNC* convert = nullptr;

bool startUp() {
    static int ok = -1;
    if (ok >= 0) return ok == 1;
    ok = 0;
    if (!benchGameStart()) return false;
    windowPixels = create_bitmap_ex(32, 640, 480);
    convert = _get_colorconv_blitter(8, 32);
    if (!windowPixels || !convert) return false;
    _set_colorconv_palette(displayPaletteGlobal, 0, 255);
    ok = 1;
    return true;
}

// Rows of left-right pipes with no way out: a pocklet at a row's end turns
// back, so none ever leaves.
Level* rowsLevel(uint32_t poolSize) {
    Level* l = pkTestLevel(COLUMNS, ROWS);
    if (!l) return nullptr;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) squareLayerSetKind(&l->rows[r][c].layers[0], TILE_PIPE_LEFT_RIGHT);
    l->pockletsAtStart = 0;
    l->pockletTarget = 1;
    l->timeLimit = 30000;
    l->speed = GAME_MAXIMUM_SPEED;
    l->spritePoolSize = static_cast<int32_t>(poolSize);
    return l;
}

// Enters the level (the time it takes in *enterSeconds) and spreads the
// pocklets over every square.
bool enterWithPocklets(const Level* level, double* enterSeconds) {
    const auto t0 = Clock::now();
    if (gamePlayBegin(level) < 0) return false;
    if (enterSeconds) *enterSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const SquareGrid grid = levelGrid(gameLevel);
    for (int i = 0; i < SPRITES; ++i) {
        const int square = i % (COLUMNS * ROWS);
        Sprite* s = spritePoolSpawn(&gameSpritePool, SPRITE_KIND_POCKLET, &grid, square % COLUMNS, square / COLUMNS, 0,
                                    &tileDefs[TILE_PIPE_LEFT_RIGHT], i % 2 ? DIR_LEFT : DIR_RIGHT, (i * 37) % 120);
        if (!s) return false;
        counterIncrementQuiet(0, COUNTER_FOWL);
    }
    if (levelBitmapCreate(gameLevel) < 0) return false;
    gameSpeed = GAME_MAXIMUM_SPEED;
    return true;
}

// The page is drawn in place and shown by flipping: the window converts it
// straight from the page, with no copy between.
void present() {
    BITMAP* page = displayDrawTarget;
    GRAPHICS_RECT from = {640, 480, static_cast<int>(page->line[1] - page->line[0]), page->line[0]};
    GRAPHICS_RECT to = {640, 480, static_cast<int>(windowPixels->line[1] - windowPixels->line[0]),
                        windowPixels->line[0]};
    convert(&from, &to);
}

// Seconds spent in each part of the frames run so far.
struct FrameParts {
    double steps, draw, present;
};

double since(Clock::time_point* t) {
    const Clock::time_point now = Clock::now();
    const double s = std::chrono::duration<double>(now - *t).count();
    *t = now;
    return s;
}

// One worst frame of the game screen on top.
void worstFrame(ScreenNode* node, FrameParts* parts) {
    Clock::time_point t = Clock::now();
    for (uint32_t r = 0; r < gameLevel->height; ++r)
        for (uint32_t c = 0; c < gameLevel->width; ++c) gameLevel->rows[r][c].redraw = -1;
    screenInvalidate(node);
    gameRunSteps(node, 1, true);
    countersTickIllumination(1);
    gameTickEffects(1);
    parts->steps += since(&t);
    gameScreenOps.draw(node);
    parts->draw += since(&t);
    present();
    parts->present += since(&t);
}

// Memory in use now (resident pages).
double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int32_t spritesInView() {
    int32_t n = 0;
    for (Sprite* s = spritePoolLiveAfter(&gameSpritePool, nullptr); s; s = spritePoolLiveAfter(&gameSpritePool, s))
        if (s->pixelX + s->frameWidth > 0 && s->pixelX < 640 && s->pixelY + s->frameHeight > 0 && s->pixelY < 416) ++n;
    return n;
}

// Runs frames of a level with the given pool, paced at 60 Hz or back to
// back, each iteration timed as one frame.
void runFrames(benchmark::State& state, uint32_t poolSize, bool paced) {
    if (!startUp()) {
        state.SkipWithError("game data missing");
        return;
    }
    Level* level = rowsLevel(poolSize);
    double enterSeconds = 0;
    const double residentBefore = residentMegabytes();
    if (!level || !enterWithPocklets(level, &enterSeconds)) {
        state.SkipWithError("could not enter the level");
        if (level) levelFree(level);
        return;
    }
    const double residentEntered = residentMegabytes() - residentBefore;
    ScreenNode node{};
    node.ops = &gameScreenOps;
    screenStackTop = &node;
    std::vector<double> frames;
    FrameParts parts{};
    auto due = Clock::now();
    for (auto _ : state) {
        if (paced) {
            due += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(due);
        }
        const auto t0 = Clock::now();
        worstFrame(&node, &parts);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    if (!frames.empty()) {
        double sum = 0;
        for (double f : frames) sum += f;
        std::sort(frames.begin(), frames.end());
        state.counters["frame_share_%"] = 100.0 * sum / static_cast<double>(frames.size()) / FRAME_SECONDS;
        state.counters["p99_share_%"] = 100.0 * frames[frames.size() * 99 / 100] / FRAME_SECONDS;
        state.counters["worst_share_%"] = 100.0 * frames.back() / FRAME_SECONDS;
        const double n = static_cast<double>(frames.size());
        state.counters["steps_us"] = parts.steps / n * 1e6;
        state.counters["draw_us"] = parts.draw / n * 1e6;
        state.counters["present_us"] = parts.present / n * 1e6;
    }
    state.counters["enter_ms"] = enterSeconds * 1000.0;
    state.counters["live"] = gameSpritePool.active;
    state.counters["in_view"] = spritesInView();
    state.counters["entered_MB"] = residentEntered;
    screenStackTop = nullptr;
    levelBitmapDestroy();
    gamePlayAbandon();
    levelFree(level);
}

void BM_FrameByPoolSize(benchmark::State& state) { runFrames(state, static_cast<uint32_t>(state.range(0)), false); }
BENCHMARK(BM_FrameByPoolSize)
    ->Arg(2048)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(20000000)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Paced as the game runs: the caches are as cold as a real frame finds them.
void BM_WorstFramePaced(benchmark::State& state) { runFrames(state, 2048, true); }
BENCHMARK(BM_WorstFramePaced)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
