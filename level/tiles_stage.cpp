// The tiles stage: the tile datafiles, the work bitmaps and the tables.
#include "level/tiles.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"
#include "xo/xogfx.h"

// Loads the tile and tile-animation datafiles, creates the scratch, key and egg-colour work
// bitmaps, then builds the tile tables, and tilesShutdown undoes these steps in reverse. The order
// matters because tileBuildTables refuses to read anything unless every datafile object and the
// last key and egg-colour bitmap already exist. A failure after the datafiles load destroys the
// work bitmaps but leaves the datafiles loaded for tilesShutdown to unload.
DATAFILE* tilesDataFile = nullptr;
DATAFILE* tileAnimDataFile = nullptr;
BITMAP* tileScratchBitmap = nullptr;
BITMAP* keyBitmaps[TILE_COLOUR_COUNT];
BITMAP* eggColourBitmaps[TILE_COLOUR_COUNT];

// The pointer is nulled after destroying, so a second teardown finds nothing to destroy.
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
    // The && ok stops creating at the first failure; the cleanup below then destroys whatever was
    // made, because destroyBitmapPtr skips null entries.
    for (int i = 0; i < TILE_COLOUR_COUNT && ok; ++i) ok = (keyBitmaps[i] = create_bitmap_ex(depth, 12, 12)) != nullptr;
    for (int i = 0; i < TILE_COLOUR_COUNT && ok; ++i)
        ok = (eggColourBitmaps[i] = create_bitmap_ex(depth, 8, 8)) != nullptr;
    if (ok) return XO_OK;
    tilesDestroyWorkBitmaps();
    return XO_ERR_GENERIC;
}

// Each entry declares objects first to last as DAT_BITMAP pictures with side given for each size
// field, and what naming them in messages.
#define TILE_PICTURES(first, last, side, what) \
    { first, last, DAT_BITMAP, side, side, side, side, 0, what }
static const xoDatafileObjects tileDataObjects[] = {
    TILE_PICTURES(0, TILEOBJ_CORNER_FIRST - 1, 32, "a tile picture"),
    TILE_PICTURES(TILEOBJ_CORNER_FIRST, TILEOBJ_ARROW_FIRST - 1, 32, "a corner overlay"),
    TILE_PICTURES(TILEOBJ_ARROW_FIRST, TILEOBJ_SPLITTER_ARROW_FIRST - 1, 16, "an arrow"),
    TILE_PICTURES(TILEOBJ_SPLITTER_ARROW_FIRST, TILEOBJ_OBSTACLE_FIRST - 1, 8, "a splitter arrow"),
    TILE_PICTURES(TILEOBJ_OBSTACLE_FIRST, TILEOBJ_KEY - 1, 12, "an obstacle"),
    TILE_PICTURES(TILEOBJ_KEY, TILEOBJ_KEY, 12, "the key"),
    TILE_PICTURES(TILEOBJ_EGG_COLOUR, TILEOBJ_EGG_COLOUR, 8, "the egg colour"),
    TILE_PICTURES(TILEOBJ_DUCK_FIRST, TILEOBJ_COUNT - 1, 12, "a duck"),
};
static const xoDatafileObjects tileAnimDataObjects[] = {
    TILE_PICTURES(0, TILE_ANIM_COUNT - 1, 32, "an incubator face"),
};
#undef TILE_PICTURES

// The range table counts its own rows, so adding a range needs no other change here.
static const xoDatafileLayout tileDataLayout = {
    "datfiles/pktiles.dat", TILEOBJ_COUNT, tileDataObjects,
    static_cast<int32_t>(sizeof tileDataObjects / sizeof tileDataObjects[0]), 0};
static const xoDatafileLayout tileAnimDataLayout = {"datfiles/pktanim.dat", TILE_ANIM_COUNT, tileAnimDataObjects, 1, 0};

xoError tilesInit() {
    xoLog("Loading tile data.");
    xoError r = xoLoadDatafileAs(&tilesDataFile, &tileDataLayout);
    if (r < 0) return r;
    xoLog("Loading tile-animation data.");
    r = xoLoadDatafileAs(&tileAnimDataFile, &tileAnimDataLayout);
    if (r < 0) return r;
    r = tilesCreateWorkBitmaps();
    if (r < 0) return r;
    r = tileBuildTables();
    // A sanity failure can only come from the kinds' properties at this point, so it is reported
    // as a content error of the tiles datafile.
    if (r == XO_ERR_SANITY) {
        // Every object is in place: what is left to refuse are the tile kinds' properties.
        xoLog("%s: the exits or transform counts of a tile kind are not readable.", tileDataLayout.path);
        xoReportDatafileError(tileDataLayout.path, XO_ERR_DAT_CONTENT);
        r = XO_ERR_DAT_CONTENT;
    }
    // The work bitmaps are released on a failed table build; an earlier failure of
    // tilesCreateWorkBitmaps has already released them itself.
    if (r < 0) tilesDestroyWorkBitmaps();
    return r;
}

void tilesShutdown() {
    tileFreeTables();
    // The animation frames point into tileAnimDataFile, so they are only nulled here, before that
    // datafile unloads.
    for (BITMAP*& b : tileAnimBitmaps) b = nullptr;
    tilesDestroyWorkBitmaps();
    if (tileAnimDataFile) xoUnloadDatafile(tileAnimDataFile);
    tileAnimDataFile = nullptr;
    if (tilesDataFile) xoUnloadDatafile(tilesDataFile);
    tilesDataFile = nullptr;
}
