// The tile table, the transform table and the pictures of the tiles stage.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "level/direction.h"
#include "level/obstacle.h"
#include "level/tilekind.h"
#include "xo/xoerror.h"
#include "xo/xogeom.h"

// A path is an array of 16.16 points (see level/path.h).
typedef xoVec PathPoint;

struct TileDef {
    BITMAP* bitmap;             // 32x32, owned by the tiles datafile
    RLE_SPRITE* rle;            // the finished picture run-length coded for masked drawing; may be null
    DirectionMask exitMask;     // sides a path may leave or enter by
    Direction exitSide[8];      // by entry side; DIR_NONE where it cannot be entered
    const PathPoint* paths[8];  // by entry side; null where there is none
};

struct TileTransform {
    int32_t mirrorLrCount;
    int32_t mirrorUdCount;
    int32_t rotationCount;  // 1, 4 or 8 (8: 45 degree steps)
    TileKind mirroredLr;
    TileKind mirroredUd;
    TileKind rotatedAcw;  // one step
    TileKind rotatedCw;
};

// A kind map: one of the kind transforms below.
typedef TileKind (*TileKindMap)(TileKind kind);

constexpr int32_t TILE_ANIM_COUNT = 48;
constexpr int32_t TILE_COLOUR_COUNT = 4;

// Objects of the tiles datafile.
constexpr int32_t TILEOBJ_CORNER_FIRST = 173;  // 173 + corner bits
constexpr int32_t TILEOBJ_ARROW_FIRST = 189;
constexpr int32_t TILEOBJ_SPLITTER_ARROW_FIRST = 197;
constexpr int32_t TILEOBJ_OBSTACLE_FIRST = 205;  // obstacles 17-21
constexpr int32_t TILEOBJ_KEY = 210;
constexpr int32_t TILEOBJ_EGG_COLOUR = 211;
constexpr int32_t TILEOBJ_DUCK_FIRST = 212;
constexpr int32_t TILEOBJ_COUNT = 220;

extern DATAFILE* tilesDataFile;
extern DATAFILE* tileAnimDataFile;
extern TileDef* tileDefs;              // 173 entries, kind = index
extern TileTransform* tileTransforms;  // 159 entries
extern BITMAP** obstacleBitmaps;       // 37 entries, obstacle n at n - 1
extern BITMAP* tileAnimBitmaps[TILE_ANIM_COUNT];
extern BITMAP* tileScratchBitmap;
extern BITMAP* keyBitmaps[TILE_COLOUR_COUNT];
extern BITMAP* eggColourBitmaps[TILE_COLOUR_COUNT];

// The picture of an obstacle code; null for none or before the tiles stage.
BITMAP* tileObstaclePicture(Obstacle code);

xoError tilesInit();
void tilesShutdown();
xoError tilesCreateWorkBitmaps();
xoError tileBuildTables();
// Frees the three tables; null ones are skipped.
void tileFreeTables();

int32_t tileKindMirrorLrCount(TileKind kind);
int32_t tileKindMirrorUdCount(TileKind kind);
int32_t tileKindRotationCount(TileKind kind);
TileKind tileKindMirrorLeftRight(TileKind kind);
TileKind tileKindMirrorUpDown(TileKind kind);
TileKind tileKindRotate45Acw(TileKind kind);
TileKind tileKindRotate45Cw(TileKind kind);
TileKind tileKindRotate90Acw(TileKind kind);
TileKind tileKindRotate90Cw(TileKind kind);
TileKind tileApplyKindMap(TileKind kind, TileKindMap map);

TileKind tileInterchangeBasePipe(TileKind kind);
TileKind tileInterchangeOverlayKind(TileKind kind);

// Exit side of a tile for an entry side (DIR_NONE for none).
Direction tileExitForEntry(const TileDef* tile, Direction side);

// Searches [first, last] for the kind's mirrored and turned kinds.
void tileFindTransforms(TileKind kind, TileKind first, TileKind last);
// The first kind of [first, last] whose exits equal the kind's exits seen
// through the map; 0x7fff when none.
TileKind tileFindTransformBy(TileKind kind, TileKind first, TileKind last, DirectionMap map);
