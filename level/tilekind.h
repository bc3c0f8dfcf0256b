// Tile kinds by family, their tile-types and recolour bases.
#pragma once
#include <cstdint>

#include "level/direction.h"

typedef int32_t TileKind;

constexpr TileKind TILE_EMPTY = 0;
constexpr TileKind TILE_PIPE_FIRST = 1;
constexpr TileKind TILE_PIPE_LAST = 28;
constexpr TileKind TILE_PIPE_LEFT_RIGHT = 1;
constexpr TileKind TILE_PIPE_UP_DOWN = 2;
constexpr TileKind TILE_PIPE_UPLEFT_DOWNRIGHT = 7;
constexpr TileKind TILE_PIPE_UPRIGHT_DOWNLEFT = 8;
constexpr TileKind TILE_UNUSED = 29;
constexpr TileKind TILE_INTERCHANGE_FIRST = 30;
constexpr TileKind TILE_INTERCHANGE_LAST = 77;
constexpr TileKind TILE_CONTROL_INTERCHANGE_FIRST = 78;
constexpr TileKind TILE_CONTROL_INTERCHANGE_LAST = 109;
constexpr TileKind TILE_POCKLET_TAP = 110;
constexpr TileKind TILE_DUCK_EGG_TAP = 111;
constexpr TileKind TILE_NEST_FIRST = 112;          // 112-115
constexpr TileKind TILE_CYCLING_NEST_FIRST = 116;  // 116-119
constexpr TileKind TILE_INCUBATOR_FIRST = 120;     // 120-123
constexpr TileKind TILE_DELAY_FIRST = 124;         // 124-127
constexpr TileKind TILE_SPACEWARP_FIRST = 128;     // 128-135
constexpr TileKind TILE_SEPARATOR2_FIRST = 136;    // 136-143
constexpr TileKind TILE_SEPARATOR5_FIRST = 144;    // 144-151
constexpr TileKind TILE_COUNTER_FIRST = 152;       // 152-155
constexpr TileKind TILE_SPLITTER = 156;
constexpr TileKind TILE_DEAD_END = 157;
constexpr TileKind TILE_EXIT = 158;
constexpr TileKind TILE_EXTRA_FIRST = 159;  // 159-172, pictures only
constexpr TileKind TILE_POCKLET_TAP_OVERHANG = 171;
constexpr TileKind TILE_DUCK_EGG_TAP_OVERHANG = 172;
constexpr int32_t TILE_PLACEABLE_COUNT = 159;  // kinds 0-158
constexpr int32_t TILE_KIND_COUNT = 173;       // kinds 0-172

struct Square;

// Truth values are -1 and 0.
int32_t tileKindIsPlainPipe(TileKind kind);
int32_t tileKindIsInterchange(TileKind kind);
int32_t tileKindIsSpecial(TileKind kind);
int32_t tileKindIsNonPipe(TileKind kind);

int32_t tileKindStateCount(TileKind kind);
int32_t tileKindNextState(TileKind kind, int32_t tileType);
// The tile-type change that goes with mirroring; -1 when it changed it.
int32_t tileKindFlipState(int32_t* tileType, TileKind kind);
// First recolour mode of the family; a layer is drawn in base + tile-type.
int32_t tileKindRecolourBase(TileKind kind);

// Queries on the tile table (complete after the tiles stage).
// Lowest plain pipe with exactly these exits; 0x7fff when none.
TileKind tileFindPipeByExits(DirectionMask mask);
// Value of the lowest set bit of the kind's exit mask (16 for left).
DirectionMask tileFirstExitBit(TileKind kind);
int32_t tileExitTablesEqual(const Direction* a, const Direction* b);
int32_t squareHasNonPipe(const Square* square);

constexpr TileKind TILE_KIND_NONE = 0x7fff;
