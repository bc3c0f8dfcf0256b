// Each square's board and shadow as last drawn, kept so a redraw copies it
// while the pictures casting its shadow stay the same.
#include "game/square_background_cache.h"

#include <cstdlib>
#include <cstring>

#include "level/leveldraw.h"
#include "shell/globaldata.h"
#include "shell/settings.h"

namespace {

// What a kept picture was drawn with, besides its casts.
struct CacheKey {
    BITMAP* board;
    COLOR_MAP* colours;
    int32_t shadows, solid, shadowX, shadowY;
    uint32_t initialBoardOffset, newBoardOffset;
    int depth;
};

// kept stays false until the square is drawn into the cache bitmap. casts records the shadow casts
// it was drawn with.
struct CacheEntry {
    bool kept;
    SquareShadowCasts casts;
};

// One bitmap of 32-pixel squares for the whole grid, with one entry per square in row-major order.
BITMAP* cacheBitmap = nullptr;
CacheEntry* cacheEntries = nullptr;
uint32_t cacheWidth = 0, cacheHeight = 0;
CacheKey cacheKey{};

CacheKey currentKey(BITMAP* target) {
    CacheKey k{};
    k.board = globalDataFile ? static_cast<BITMAP*>(globalDataFile[GLOBALDATA_BOARD].dat) : nullptr;
    k.colours = color_map;
    // Shadows count as on only when the setting is on and the scratch bitmap exists.
    k.shadows = levelbackgroundshadowdraw && tileScratchBitmap ? 1 : 0;
    k.solid = levelbackgroundshadowsolid ? 1 : 0;
    k.shadowX = shadowoffset.x;
    k.shadowY = shadowoffset.y;
    k.initialBoardOffset = levelbackgroundinitialboardoffset;
    k.newBoardOffset = levelbackgroundnewboardoffset;
    k.depth = bitmap_color_depth(target);
    return k;
}

bool sameKey(const CacheKey& a, const CacheKey& b) {
    return a.board == b.board && a.colours == b.colours && a.shadows == b.shadows && a.solid == b.solid &&
           a.shadowX == b.shadowX && a.shadowY == b.shadowY && a.initialBoardOffset == b.initialBoardOffset &&
           a.newBoardOffset == b.newBoardOffset && a.depth == b.depth;
}

// Casts match only with the same count, order, pictures and offsets, so the same casts in another
// order count as changed.
bool sameCasts(const SquareShadowCasts& a, const SquareShadowCasts& b) {
    if (a.count != b.count) return false;
    for (int32_t i = 0; i < a.count; ++i)
        if (a.casts[i].picture != b.casts[i].picture || a.casts[i].dx != b.casts[i].dx ||
            a.casts[i].dy != b.casts[i].dy)
            return false;
    return true;
}

// A cache the size of the grid, all of it to draw; false when there is no
// room (the squares are then drawn as they come).
bool cacheReady(BITMAP* target, const SquareGrid* grid) {
    const CacheKey key = currentKey(target);
    // For the same grid size the bitmap is reused, and a changed key only marks every square for
    // redrawing.
    if (cacheBitmap && cacheWidth == grid->width && cacheHeight == grid->height) {
        if (!sameKey(key, cacheKey)) {
            for (uint32_t i = 0; i < cacheWidth * cacheHeight; ++i) cacheEntries[i].kept = false;
            cacheKey = key;
        }
        return true;
    }
    // Any other size rebuilds the cache. A 20 by 15 grid gets a 640 by 480 bitmap at the target's
    // depth, with every entry cleared by calloc.
    squareBackgroundCacheShutdown();
    if (grid->width < 1 || grid->height < 1) return false;
    cacheEntries =
        static_cast<CacheEntry*>(std::calloc(static_cast<size_t>(grid->width) * grid->height, sizeof(CacheEntry)));
    cacheBitmap = create_bitmap_ex(key.depth, static_cast<int>(grid->width) * 32, static_cast<int>(grid->height) * 32);
    // If either allocation fails, both are released and the caller draws straight to the target.
    if (!cacheEntries || !cacheBitmap) {
        squareBackgroundCacheShutdown();
        return false;
    }
    cacheWidth = grid->width;
    cacheHeight = grid->height;
    cacheKey = key;
    return true;
}

// Brings the kept picture of the square up to date.
void keepBackground(int32_t column, int32_t row, const SquareGrid* grid, bool shadows) {
    // Row-major: column 3, row 2 of a 20-wide grid is entry 43.
    CacheEntry* entry = &cacheEntries[static_cast<size_t>(row) * cacheWidth + static_cast<size_t>(column)];
    SquareShadowCasts casts;
    casts.count = 0;
    if (shadows) squareShadowCastsFind(grid, column, row, &casts);
    // A square is redrawn into the cache only when it was never kept or its casts changed. An
    // unchanged square costs one cast search.
    if (!entry->kept || !sameCasts(casts, entry->casts)) {
        squareDrawBackgroundCasts(cacheBitmap, column, row, shadows ? &casts : nullptr);
        entry->casts = casts;
        entry->kept = true;
    }
}

}  // namespace

void squareBackgroundCacheDrawRun(BITMAP* target, int32_t c0, int32_t c1, int32_t row, const SquareGrid* grid) {
    const bool shadows = levelbackgroundshadowdraw != 0;
    if (c0 >= c1) return;
    // A run off the grid, or one with no cache, is drawn square by square onto the target, with -1
    // asking for shadows.
    if (c0 < 0 || row < 0 || static_cast<uint32_t>(c1) > grid->width || static_cast<uint32_t>(row) >= grid->height ||
        !cacheReady(target, grid)) {
        for (int32_t c = c0; c < c1; ++c) squareDrawBackground(target, c, row, shadows ? -1 : 0, grid);
        return;
    }
    for (int32_t c = c0; c < c1; ++c) keepBackground(c, row, grid, shadows);
    // One blit copies the whole run. Columns 3 to 6 of row 2 copy 96 by 32 pixels from 96,64.
    blit(cacheBitmap, target, c0 * 32, row * 32, c0 * 32, row * 32, (c1 - c0) * 32, 32);
}

void squareBackgroundCacheDraw(BITMAP* target, int32_t column, int32_t row, const SquareGrid* grid) {
    squareBackgroundCacheDrawRun(target, column, column + 1, row, grid);
}

// Clearing the key as well makes the next draw rebuild from nothing.
void squareBackgroundCacheShutdown() {
    if (cacheBitmap) destroy_bitmap(cacheBitmap);
    cacheBitmap = nullptr;
    std::free(cacheEntries);
    cacheEntries = nullptr;
    cacheWidth = cacheHeight = 0;
    cacheKey = CacheKey{};
}
