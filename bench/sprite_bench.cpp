// Cost of the per-step sprite bookkeeping: relinking a full pool of moving
// sprites and the pixel-mask touch test.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "game/sprite.h"
#include "level/path.h"
#include "level/square.h"
#include "platform/pmask.h"

namespace {

// Sets up Allegro with no graphics system, then the pixel masks, once per process; the static flag
// makes later calls return at once.
void startAllegro() {
    static bool started = false;
    if (started) return;
    set_uformat(U_ASCII);
    install_allegro(SYSTEM_NONE, &errno, atexit);
    pmaskInit();
    started = true;
}

// Makes an 8-bit picture cleared to colour 0 with a filled ellipse of colour 5 that stops a pixel
// short of each edge; the caller destroys it.
BITMAP* fowlPicture(int w, int h) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    clear_bitmap(b);
    ellipsefill(b, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 5);
    return b;
}

void BM_MaskOverlapFowl(benchmark::State& state) {
    startAllegro();
    BITMAP* a = fowlPicture(14, 10);
    PixelMask* ma = pmaskCreate(a);
    int dx = 0;
    for (auto _ : state) {
        // The mask is tested against itself, shifted down 3 and across by 13 - (dx & 15), which
        // runs 13, 12, ... down to -2, so each cycle goes from a bare edge overlap to nearly full
        // overlap.
        benchmark::DoNotOptimize(pmaskOverlap(ma, 0, 0, ma, 13 - (dx & 15), 3));
        ++dx;
    }
    pmaskDestroy(ma);
    destroy_bitmap(a);
}
BENCHMARK(BM_MaskOverlapFowl);

void BM_RelinkFullPool(benchmark::State& state) {
    startAllegro();
    const int n = static_cast<int>(state.range(0));
    std::vector<PathPoint> path;
    path.push_back({0, 0xfffff});
    for (int i = 1; i < 128; ++i) path.push_back({0x4000, 0});
    path.push_back({PATH_END, PATH_END});
    TileDef pipe{};
    // Every side is closed except the left, which leads out to the right along the path above.
    for (int d = 0; d < 8; ++d) pipe.exitSide[d] = DIR_NONE;
    pipe.exitSide[DIR_LEFT] = DIR_RIGHT;
    pipe.paths[DIR_LEFT] = path.data();

    BITMAP* strips[8];
    for (auto& s : strips) s = fowlPicture(12, 40);
    spriteAnimSetBuild(SPRITE_KIND_POCKLET, strips, 4, 4);

    SquareGrid grid{64, 64, nullptr};
    gridAlloc(&grid.rows, 64, 64);
    for (uint32_t r = 0; r < 64; ++r)
        for (uint32_t c = 0; c < 64; ++c) {
            Square* s = &grid.rows[r][c];
            squareClear(s);
            for (xoList& l : s->spriteLists) xoListMakeEmpty(&l);
            s->layers[0].tile = &pipe;
        }
    SpritePool pool{};
    spritePoolCreate(&pool, static_cast<uint32_t>(n));
    // Sprites fill columns 1 to 62 row by row (i = 100 gives column 39, row 1) and start at path
    // point i % 128.
    for (int i = 0; i < n; ++i)
        spritePoolSpawn(&pool, SPRITE_KIND_POCKLET, &grid, i % 62 + 1, (i / 62) % 64, 0, &pipe, DIR_LEFT, i % 128);
    int32_t step = 0;
    for (auto _ : state) {
        // Everyone moves a quarter pixel right and back, and is relinked.
        int32_t dx = (step++ & 32) ? -0x4000 : 0x4000;
        for (uint32_t i = 0; i < pool.capacity; ++i) {
            Sprite* s = &pool.records[i];
            s->x += dx;
            spriteUpdatePixel(s);
            spriteRelink(s, &grid);
        }
    }
    // An item is one sprite moved and relinked.
    state.SetItemsProcessed(state.iterations() * n);
    spritePoolDestroy(&pool);
    gridFree(&grid.rows);
    spriteAnimSetFree(SPRITE_KIND_POCKLET);
    for (BITMAP* s : strips) destroy_bitmap(s);
}
BENCHMARK(BM_RelinkFullPool)->Arg(256)->Arg(2048);

}  // namespace
