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
constexpr TileKind TILE_NEST_FIRST = 112;
constexpr TileKind TILE_NEST_LAST = 115;
constexpr TileKind TILE_CYCLING_NEST_FIRST = 116;
constexpr TileKind TILE_CYCLING_NEST_LAST = 119;
constexpr TileKind TILE_INCUBATOR_FIRST = 120;
constexpr TileKind TILE_INCUBATOR_LAST = 123;
constexpr TileKind TILE_DELAY_FIRST = 124;
constexpr TileKind TILE_DELAY_LAST = 127;
constexpr TileKind TILE_SPACEWARP_FIRST = 128;
constexpr TileKind TILE_SPACEWARP_LAST = 135;
constexpr TileKind TILE_SEPARATOR2_FIRST = 136;
constexpr TileKind TILE_SEPARATOR2_LAST = 143;
constexpr TileKind TILE_SEPARATOR5_FIRST = 144;
constexpr TileKind TILE_SEPARATOR5_LAST = 151;
constexpr TileKind TILE_COUNTER_FIRST = 152;
constexpr TileKind TILE_COUNTER_LAST = 155;
constexpr TileKind TILE_SPLITTER = 156;
constexpr TileKind TILE_DEAD_END = 157;
constexpr TileKind TILE_EXIT = 158;
constexpr TileKind TILE_EXTRA_FIRST = 159;  // pictures only
constexpr TileKind TILE_EXTRA_LAST = 172;
constexpr TileKind TILE_POCKLET_TAP_OVERHANG = 171;
constexpr TileKind TILE_DUCK_EGG_TAP_OVERHANG = 172;
constexpr int32_t TILE_PLACEABLE_COUNT = 159;  // kinds 0-158
constexpr int32_t TILE_KIND_COUNT = 173;       // kinds 0-172

struct Square;

// Tile families, in kind order; the rows of tileFamilies.
enum TileFamilyId : int32_t {
    TILE_FAMILY_EMPTY,
    TILE_FAMILY_PIPE,
    TILE_FAMILY_UNUSED,
    TILE_FAMILY_INTERCHANGE,
    TILE_FAMILY_CONTROL_INTERCHANGE,
    TILE_FAMILY_POCKLET_TAP,
    TILE_FAMILY_DUCK_EGG_TAP,
    TILE_FAMILY_NEST,
    TILE_FAMILY_CYCLING_NEST,
    TILE_FAMILY_INCUBATOR,
    TILE_FAMILY_DELAY,
    TILE_FAMILY_SPACEWARP,
    TILE_FAMILY_SEPARATOR2,
    TILE_FAMILY_SEPARATOR5,
    TILE_FAMILY_COUNTER,
    TILE_FAMILY_SPLITTER,
    TILE_FAMILY_DEAD_END,
    TILE_FAMILY_EXIT,
    TILE_FAMILY_PICTURE,  // 159-172, pictures only
    TILE_FAMILY_COUNT
};

// How a family's square is set up for play.
enum TileInstall : int32_t {
    TILE_INSTALL_PLAIN,
    TILE_INSTALL_INTERCHANGE,
    TILE_INSTALL_CONTROL_INTERCHANGE,
    TILE_INSTALL_TAP,
    TILE_INSTALL_NEST,
    TILE_INSTALL_CYCLING_NEST,
    TILE_INSTALL_INCUBATOR,
    TILE_INSTALL_DELAY,
    TILE_INSTALL_SPACEWARP,
    TILE_INSTALL_SEPARATOR,
    TILE_INSTALL_COUNTER,
    TILE_INSTALL_SPLITTER,
    TILE_INSTALL_DEAD_END,
    TILE_INSTALL_EXIT,
    TILE_INSTALL_COUNT
};

// What the tile does to a sprite at the centre of its square.
enum TileCentre : int32_t {
    TILE_CENTRE_NONE,
    TILE_CENTRE_NEST,
    TILE_CENTRE_INCUBATOR,
    TILE_CENTRE_DELAY,
    TILE_CENTRE_SPACEWARP,
    TILE_CENTRE_SEPARATOR2,
    TILE_CENTRE_SEPARATOR5,
    TILE_CENTRE_SPLITTER,
    TILE_CENTRE_DEAD_END,
    TILE_CENTRE_EXIT,
    TILE_CENTRE_COUNT
};

// What the tile does to a sprite entering its square.
enum TileEntry : int32_t {
    TILE_ENTRY_NONE,
    TILE_ENTRY_TAP,  // bounces everything
    TILE_ENTRY_INCUBATOR,
    TILE_ENTRY_SPACEWARP,
    TILE_ENTRY_COUNTER,
    TILE_ENTRY_DEAD_END,
    TILE_ENTRY_EXIT,
    TILE_ENTRY_COUNT
};

// The overview map's colour: a colour range setting plus a shade.
struct TileOverview {
    const uint8_t* range;
    int32_t shade;
};

struct TileFamily {
    TileFamilyId id;
    // The family's word in the level tools' lists ("junction", "warp"), and
    // what messages call its kinds ("interchange"; null where no level holds
    // them).
    const char* name;
    const char* words;
    TileKind first, last;
    int32_t stateCount;
    int32_t recolourBase;
    TileInstall install;
    TileCentre centre;
    TileEntry entry;
    TileOverview draw;
};

// One row per family, indexed by TileFamilyId.
extern const TileFamily tileFamilies[TILE_FAMILY_COUNT];

// The family of a kind; kinds outside the table have the picture family.
const TileFamily* tileFamilyOf(TileKind kind);
TileFamilyId tileKindFamily(TileKind kind);
// The kind's place in its family (its direction for spacewarps and separators).
int32_t tileKindIndex(TileKind kind);
// How many kinds the family has.
int32_t tileFamilyKindCount(TileFamilyId id);
// The family's kind at a place (a direction, a colour, a route); TILE_KIND_NONE
// for a place the family does not have.
TileKind tileFamilyKind(TileFamilyId id, int32_t index);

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
// The layer of the square's one special tile (the lowest holding a kind
// above the plain pipes); SQUARE_NO_LAYER when none. Any other special
// tile of the square plays as a plain tile.
int32_t squareSpecialLayer(const Square* square);
// The set (tile-type) of the square's special tile when it is a spacewarp.
constexpr int32_t SQUARE_NO_SPACEWARP = -0x7fffffff;
int32_t squareSpacewarpSet(const Square* square);

constexpr TileKind TILE_KIND_NONE = 0x7fff;
