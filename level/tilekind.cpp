#include "level/tilekind.h"

#include "level/tiles.h"

struct TileFamily {
    TileKind first, last;
    int32_t stateCount;
    int32_t recolourBase;
};

// Every placeable kind by family; pictures above 158 have one tile-type.
static const TileFamily tileFamilies[] = {
    {0, 0, 1, 0},       {1, 29, 4, 0},      {30, 77, 4, 4},     {78, 109, 2, 47},   {110, 111, 1, 0},
    {112, 115, 4, 8},   {116, 119, 3, 26},  {120, 123, 4, 8},   {124, 127, 1, 0},   {128, 135, 4, 14},
    {136, 143, 4, 18},  {144, 151, 4, 22},  {152, 155, 4, 8},   {156, 156, 3, 26},  {157, 157, 4, 0},
    {158, 158, 4, 8},
};

static const TileFamily* tileFamilyOf(TileKind kind) {
    for (const TileFamily& f : tileFamilies)
        if (kind >= f.first && kind <= f.last) return &f;
    return nullptr;
}

int32_t tileKindIsPlainPipe(TileKind kind) { return kind >= TILE_PIPE_FIRST && kind <= TILE_PIPE_LAST ? -1 : 0; }

int32_t tileKindIsInterchange(TileKind kind) {
    return kind >= TILE_INTERCHANGE_FIRST && kind <= TILE_CONTROL_INTERCHANGE_LAST ? -1 : 0;
}

int32_t tileKindIsSpecial(TileKind kind) { return kind >= TILE_POCKLET_TAP && kind <= TILE_EXIT ? -1 : 0; }

int32_t tileKindIsNonPipe(TileKind kind) { return kind > TILE_PIPE_LAST ? -1 : 0; }

int32_t tileKindStateCount(TileKind kind) {
    const TileFamily* f = tileFamilyOf(kind);
    return f ? f->stateCount : 1;
}

int32_t tileKindNextState(TileKind kind, int32_t tileType) {
    uint32_t count = static_cast<uint32_t>(tileKindStateCount(kind));
    return static_cast<int32_t>((static_cast<uint32_t>(tileType) + 1u) % count);
}

int32_t tileKindFlipState(int32_t* tileType, TileKind kind) {
    if (kind >= TILE_SEPARATOR2_FIRST && kind <= TILE_SEPARATOR5_FIRST + 7) {
        *tileType ^= 1;
        return -1;
    }
    if (kind == TILE_SPLITTER && (*tileType == 1 || *tileType == 2)) {
        *tileType = 3 - *tileType;
        return -1;
    }
    return 0;
}

int32_t tileKindRecolourBase(TileKind kind) {
    const TileFamily* f = tileFamilyOf(kind);
    return f ? f->recolourBase : 0;
}

TileKind tileFindPipeByExits(DirectionMask mask) {
    if (!tileDefs) return TILE_KIND_NONE;
    for (TileKind k = TILE_PIPE_FIRST; k <= TILE_PIPE_LAST; ++k)
        if (tileDefs[k].exitMask == mask) return k;
    return TILE_KIND_NONE;
}

DirectionMask tileFirstExitBit(TileKind kind) {
    DirectionMask mask = tileDefs[kind].exitMask;
    return mask & (~mask + 1u);
}

int32_t tileExitTablesEqual(const Direction* a, const Direction* b) {
    for (int32_t s = 0; s < DIRECTION_COUNT; ++s)
        if (a[s] != b[s]) return 0;
    return -1;
}
