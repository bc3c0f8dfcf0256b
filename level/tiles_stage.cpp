// The tiles stage: the tile datafiles, the work bitmaps and the tables.
#include "level/tiles.h"
#include "shell/stages.h"
#include "xo/xofile.h"
#include "xo/xogfx.h"

DATAFILE* tilesDataFile = nullptr;
DATAFILE* tileAnimDataFile = nullptr;
BITMAP* tileScratchBitmap = nullptr;
BITMAP* keyBitmaps[TILE_COLOUR_COUNT];
BITMAP* eggColourBitmaps[TILE_COLOUR_COUNT];

static void destroyBitmapPtr(BITMAP** bmp) {
    if (*bmp) destroy_bitmap(*bmp);
    *bmp = nullptr;
}

static void tilesDestroyWorkBitmaps() {
    for (BITMAP*& b : eggColourBitmaps) destroyBitmapPtr(&b);
    for (BITMAP*& b : keyBitmaps) destroyBitmapPtr(&b);
    destroyBitmapPtr(&tileScratchBitmap);
}

xoError tilesCreateWorkBitmaps() {
    int depth = xoGetColourDepth();
    tileScratchBitmap = create_bitmap_ex(depth, 32, 32);
    bool ok = tileScratchBitmap != nullptr;
    for (int i = 0; i < TILE_COLOUR_COUNT && ok; ++i) ok = (keyBitmaps[i] = create_bitmap_ex(depth, 12, 12)) != nullptr;
    for (int i = 0; i < TILE_COLOUR_COUNT && ok; ++i)
        ok = (eggColourBitmaps[i] = create_bitmap_ex(depth, 8, 8)) != nullptr;
    if (ok) return XO_OK;
    tilesDestroyWorkBitmaps();
    return XO_ERR_GENERIC;
}

xoError tilesInit() {
    xoLog("Loading tile data.");
    xoError r = xoLoadDatafile(&tilesDataFile, "datfiles/pktiles.dat");
    if (r < 0) return r;
    xoLog("Loading tile-animation data.");
    r = xoLoadDatafile(&tileAnimDataFile, "datfiles/pktanim.dat");
    if (r < 0) return r;
    r = tilesCreateWorkBitmaps();
    if (r < 0) return r;
    r = tileBuildTables();
    if (r < 0) tilesDestroyWorkBitmaps();
    return r;
}

void tilesShutdown() {
    tileFreeTables();
    for (BITMAP*& b : tileAnimBitmaps) b = nullptr;
    tilesDestroyWorkBitmaps();
    if (tileAnimDataFile) xoUnloadDatafile(tileAnimDataFile);
    tileAnimDataFile = nullptr;
    if (tilesDataFile) xoUnloadDatafile(tilesDataFile);
    tilesDataFile = nullptr;
}
