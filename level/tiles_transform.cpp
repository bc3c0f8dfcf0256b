// How kinds change when mirrored or turned.
#include "level/tiles.h"

// Answers mirror and turn queries from the transform table and fills that table. A kind's exit
// mask and exit-side table are mapped through a direction transform, and the first kind in a given
// range whose exits match exactly becomes the partner. Queries give a count of 0 and
// TILE_KIND_NONE for kinds outside the placeable range or before the table exists. A control
// interchange's base pipe and overlay interchange are found from its index in its family.
static const TileTransform* transformOf(TileKind kind) {
    if (!tileTransforms || kind < 0 || kind >= TILE_PLACEABLE_COUNT) return nullptr;
    return &tileTransforms[kind];
}

int32_t tileKindMirrorLrCount(TileKind kind) {
    const TileTransform* t = transformOf(kind);
    return t ? t->mirrorLrCount : 0;
}

int32_t tileKindMirrorUdCount(TileKind kind) {
    const TileTransform* t = transformOf(kind);
    return t ? t->mirrorUdCount : 0;
}

int32_t tileKindRotationCount(TileKind kind) {
    const TileTransform* t = transformOf(kind);
    return t ? t->rotationCount : 0;
}

TileKind tileKindMirrorLeftRight(TileKind kind) {
    const TileTransform* t = transformOf(kind);
    return t ? t->mirroredLr : TILE_KIND_NONE;
}

TileKind tileKindMirrorUpDown(TileKind kind) {
    const TileTransform* t = transformOf(kind);
    return t ? t->mirroredUd : TILE_KIND_NONE;
}

TileKind tileKindRotate45Acw(TileKind kind) {
    const TileTransform* t = transformOf(kind);
    return t ? t->rotatedAcw : TILE_KIND_NONE;
}

TileKind tileKindRotate45Cw(TileKind kind) {
    const TileTransform* t = transformOf(kind);
    return t ? t->rotatedCw : TILE_KIND_NONE;
}

// A kind with eight rotations turns 45 degrees a step, so 90 degrees takes two steps; for any
// other kind one step is the whole turn.
TileKind tileKindRotate90Acw(TileKind kind) {
    TileKind once = tileKindRotate45Acw(kind);
    return tileKindRotationCount(kind) == 8 ? tileKindRotate45Acw(once) : once;
}

TileKind tileKindRotate90Cw(TileKind kind) {
    TileKind once = tileKindRotate45Cw(kind);
    return tileKindRotationCount(kind) == 8 ? tileKindRotate45Cw(once) : once;
}

TileKind tileApplyKindMap(TileKind kind, TileKindMap map) { return map(kind); }

// Each eight control interchanges lie over one straight pipe, and each is
// drawn with the interchange sixteen kinds into that family.
constexpr int32_t CONTROL_INTERCHANGES_PER_PIPE = 8;
constexpr int32_t CONTROL_OVERLAY_FIRST_INDEX = 16;

// Control indexes 0-7 lie over the up-down pipe, 8-15 left-right, 16-23 upright-downleft and 24-31
// upleft-downright; index 10 gives 10 / 8 = 1, the left-right pipe.
TileKind tileInterchangeBasePipe(TileKind kind) {
    static const TileKind pipes[] = {TILE_PIPE_UP_DOWN, TILE_PIPE_LEFT_RIGHT, TILE_PIPE_UPRIGHT_DOWNLEFT,
                                     TILE_PIPE_UPLEFT_DOWNRIGHT};
    if (tileKindFamily(kind) != TILE_FAMILY_CONTROL_INTERCHANGE) return TILE_KIND_NONE;
    return pipes[tileKindIndex(kind) / CONTROL_INTERCHANGES_PER_PIPE];
}

TileKind tileInterchangeOverlayKind(TileKind kind) {
    if (tileKindFamily(kind) != TILE_FAMILY_CONTROL_INTERCHANGE) return TILE_KIND_NONE;
    // Control index i uses interchange index 16 + i, so index 10 is drawn with interchange index
    // 26.
    return tileFamilyKind(TILE_FAMILY_INTERCHANGE, CONTROL_OVERLAY_FIRST_INDEX + tileKindIndex(kind));
}

Direction tileExitForEntry(const TileDef* tile, Direction side) {
    // A side out of range gives DIR_NONE rather than reading past exitSide.
    if (side < 0 || side >= DIRECTION_COUNT) return DIR_NONE;
    return tile->exitSide[side];
}

TileKind tileFindTransformBy(TileKind kind, TileKind first, TileKind last, DirectionMap map) {
    const TileDef* def = &tileDefs[kind];
    // Both ends of each route go through the map: entry s leaving by e becomes entry map(s)
    // leaving by map(e), so a left-to-up route mirrored left-right becomes right-to-up.
    DirectionMask mask = directionMaskMap(def->exitMask, map);
    Direction table[DIRECTION_COUNT];
    for (Direction& d : table) d = DIR_NONE;
    for (Direction s = 0; s < DIRECTION_COUNT; ++s)
        if (def->exitSide[s] != DIR_NONE) table[map(s)] = map(def->exitSide[s]);
    // The lowest matching kind wins, and the kind itself may be its own result.
    for (TileKind k = first; k <= last; ++k)
        if (tileDefs[k].exitMask == mask && tileExitTablesEqual(tileDefs[k].exitSide, table)) return k;
    return TILE_KIND_NONE;
}

void tileFindTransforms(TileKind kind, TileKind first, TileKind last) {
    TileTransform* t = &tileTransforms[kind];
    t->mirroredLr = tileFindTransformBy(kind, first, last, directionMirrorLeftRight);
    t->mirroredUd = tileFindTransformBy(kind, first, last, directionMirrorUpDown);
    t->rotatedAcw = tileFindTransformBy(kind, first, last, directionRotate45Acw);
    t->rotatedCw = tileFindTransformBy(kind, first, last, directionRotate45Cw);
}
