// The tile family table and the queries on tile kinds.
#include "level/tilekind.h"

#include <array>

#include "level/tiles.h"
#include "shell/settings.h"

// Every kind by family: its tile-types, recolour base and behaviours.
// clang-format off
const TileFamily tileFamilies[TILE_FAMILY_COUNT] = {
    {TILE_FAMILY_EMPTY, "empty", nullptr, TILE_EMPTY, TILE_EMPTY,
     1, 0, TILE_INSTALL_PLAIN, TILE_CENTRE_NONE, TILE_ENTRY_NONE, {&range_pipe_uncoloured, 6}},
    {TILE_FAMILY_PIPE, "pipe", "pipe", TILE_PIPE_FIRST, TILE_PIPE_LAST,
     4, 0, TILE_INSTALL_PLAIN, TILE_CENTRE_NONE, TILE_ENTRY_NONE, {&range_pipe_uncoloured, 6}},
    {TILE_FAMILY_UNUSED, "unused", nullptr, TILE_UNUSED, TILE_UNUSED,
     4, 0, TILE_INSTALL_PLAIN, TILE_CENTRE_NONE, TILE_ENTRY_NONE, {&range_pipe_uncoloured, 6}},
    {TILE_FAMILY_INTERCHANGE, "junction", "interchange", TILE_INTERCHANGE_FIRST, TILE_INTERCHANGE_LAST,
     4, 4, TILE_INSTALL_INTERCHANGE, TILE_CENTRE_NONE, TILE_ENTRY_NONE, {&range_pipe_uncoloured, 4}},
    {TILE_FAMILY_CONTROL_INTERCHANGE, "controljunction", "control-pipe interchange",
     TILE_CONTROL_INTERCHANGE_FIRST, TILE_CONTROL_INTERCHANGE_LAST,
     2, 47, TILE_INSTALL_CONTROL_INTERCHANGE, TILE_CENTRE_NONE, TILE_ENTRY_NONE, {&range_pipe_uncoloured, 4}},
    {TILE_FAMILY_POCKLET_TAP, "pocklettap", "pocklet tap", TILE_POCKLET_TAP, TILE_POCKLET_TAP,
     1, 0, TILE_INSTALL_TAP, TILE_CENTRE_NONE, TILE_ENTRY_TAP, {&range_pipe_uncoloured, 1}},
    {TILE_FAMILY_DUCK_EGG_TAP, "ducktap", "ducks'-eggs tap", TILE_DUCK_EGG_TAP, TILE_DUCK_EGG_TAP,
     1, 0, TILE_INSTALL_TAP, TILE_CENTRE_NONE, TILE_ENTRY_TAP, {&range_pipe_uncoloured, 1}},
    {TILE_FAMILY_NEST, "nest", "nest", TILE_NEST_FIRST, TILE_NEST_LAST,
     4, 8, TILE_INSTALL_NEST, TILE_CENTRE_NEST, TILE_ENTRY_NONE, {&range_incubator_colour_1, 3}},
    {TILE_FAMILY_CYCLING_NEST, "cyclingnest", "colour-cycling nest", TILE_CYCLING_NEST_FIRST, TILE_CYCLING_NEST_LAST,
     3, 26, TILE_INSTALL_CYCLING_NEST, TILE_CENTRE_NEST, TILE_ENTRY_NONE, {&range_nest_colour_neutral, 3}},
    {TILE_FAMILY_INCUBATOR, "incubator", "incubator", TILE_INCUBATOR_FIRST, TILE_INCUBATOR_LAST,
     4, 8, TILE_INSTALL_INCUBATOR, TILE_CENTRE_INCUBATOR, TILE_ENTRY_INCUBATOR, {&range_incubator_colour_1, 2}},
    {TILE_FAMILY_DELAY, "delay", "delay square", TILE_DELAY_FIRST, TILE_DELAY_LAST,
     1, 0, TILE_INSTALL_DELAY, TILE_CENTRE_DELAY, TILE_ENTRY_NONE, {&range_pipe_uncoloured, 4}},
    {TILE_FAMILY_SPACEWARP, "warp", "spacewarp", TILE_SPACEWARP_FIRST, TILE_SPACEWARP_LAST,
     4, 14, TILE_INSTALL_SPACEWARP, TILE_CENTRE_SPACEWARP, TILE_ENTRY_SPACEWARP, {&range_spacewarp1, 4}},
    {TILE_FAMILY_SEPARATOR2, "separator2", "two-way separator", TILE_SEPARATOR2_FIRST, TILE_SEPARATOR2_LAST,
     4, 18, TILE_INSTALL_SEPARATOR, TILE_CENTRE_SEPARATOR2, TILE_ENTRY_NONE, {&range_separator2_fowl_gate, 5}},
    {TILE_FAMILY_SEPARATOR5, "separator5", "five-way separator", TILE_SEPARATOR5_FIRST, TILE_SEPARATOR5_LAST,
     4, 22, TILE_INSTALL_SEPARATOR, TILE_CENTRE_SEPARATOR5, TILE_ENTRY_NONE, {&range_incubator_colour_1, 5}},
    {TILE_FAMILY_COUNTER, "counter", "counter", TILE_COUNTER_FIRST, TILE_COUNTER_LAST,
     4, 8, TILE_INSTALL_COUNTER, TILE_CENTRE_NONE, TILE_ENTRY_COUNTER, {&range_incubator_colour_1, 6}},
    {TILE_FAMILY_SPLITTER, "splitter", "8-way splitter", TILE_SPLITTER, TILE_SPLITTER,
     3, 26, TILE_INSTALL_SPLITTER, TILE_CENTRE_SPLITTER, TILE_ENTRY_NONE, {&range_splitter_random, 4}},
    {TILE_FAMILY_DEAD_END, "deadend", "dead end", TILE_DEAD_END, TILE_DEAD_END,
     4, 0, TILE_INSTALL_DEAD_END, TILE_CENTRE_DEAD_END, TILE_ENTRY_DEAD_END, {&range_pipe_uncoloured, 3}},
    {TILE_FAMILY_EXIT, "exit", "exit", TILE_EXIT, TILE_EXIT,
     4, 8, TILE_INSTALL_EXIT, TILE_CENTRE_EXIT, TILE_ENTRY_EXIT, {&range_pipe_uncoloured, 2}},
    {TILE_FAMILY_PICTURE, "picture", nullptr, TILE_EXTRA_FIRST, TILE_EXTRA_LAST,
     1, 0, TILE_INSTALL_PLAIN, TILE_CENTRE_NONE, TILE_ENTRY_NONE, {&range_pipe_uncoloured, 6}},
};
// clang-format on

// The family of every kind, built once from the table.
static const std::array<uint8_t, TILE_KIND_COUNT> familyByKind = [] {
    // Kinds outside every family's range keep 0 and map to table entry 0, the empty family.
    std::array<uint8_t, TILE_KIND_COUNT> a{};
    for (const TileFamily& f : tileFamilies)
        for (TileKind k = f.first; k <= f.last; ++k) a[k] = static_cast<uint8_t>(f.id);
    return a;
}();

const TileFamily* tileFamilyOf(TileKind kind) {
    // Kinds out of range fall back to the picture family rather than index past the table.
    if (kind < 0 || kind >= TILE_KIND_COUNT) return &tileFamilies[TILE_FAMILY_PICTURE];
    return &tileFamilies[familyByKind[kind]];
}

TileFamilyId tileKindFamily(TileKind kind) { return tileFamilyOf(kind)->id; }

// Gives the kind's place within its family. Example: TILE_PIPE_FIRST + 3 gives 3. A kind outside
// its family's range gives 0.
int32_t tileKindIndex(TileKind kind) {
    const TileFamily* f = tileFamilyOf(kind);
    return kind >= f->first && kind <= f->last ? kind - f->first : 0;
}

// Counts both ends of the family's range.
int32_t tileFamilyKindCount(TileFamilyId id) { return tileFamilies[id].last - tileFamilies[id].first + 1; }

TileKind tileFamilyKind(TileFamilyId id, int32_t index) {
    // A bad family or index gives TILE_KIND_NONE.
    if (id < 0 || id >= TILE_FAMILY_COUNT || index < 0 || index >= tileFamilyKindCount(id)) return TILE_KIND_NONE;
    return tileFamilies[id].first + index;
}

int32_t tileKindIsPlainPipe(TileKind kind) { return tileKindFamily(kind) == TILE_FAMILY_PIPE ? -1 : 0; }

int32_t tileKindIsInterchange(TileKind kind) {
    const TileFamilyId f = tileKindFamily(kind);
    return f == TILE_FAMILY_INTERCHANGE || f == TILE_FAMILY_CONTROL_INTERCHANGE ? -1 : 0;
}

int32_t tileKindIsSpecial(TileKind kind) {
    const TileFamilyId f = tileKindFamily(kind);
    // Relies on the family ids from the pocklet tap to the exit being consecutive. This covers the
    // taps, nests, incubator, delay, spacewarp, separators, counter, splitter, dead end and exit.
    return f >= TILE_FAMILY_POCKLET_TAP && f <= TILE_FAMILY_EXIT ? -1 : 0;
}

int32_t tileKindIsNonPipe(TileKind kind) {
    const TileFamilyId f = tileKindFamily(kind);
    // Everything except the empty and plain pipe families counts, including unused kinds,
    // interchanges and pictures.
    return f != TILE_FAMILY_EMPTY && f != TILE_FAMILY_PIPE ? -1 : 0;
}

int32_t tileKindStateCount(TileKind kind) { return tileFamilyOf(kind)->stateCount; }

int32_t tileKindNextState(TileKind kind, int32_t tileType) {
    uint32_t count = static_cast<uint32_t>(tileKindStateCount(kind));
    // Cycles tileType through 0 to count - 1. Example: a nest has 4 states, so 3 goes to 0. The
    // arithmetic is unsigned, so -1 goes to 0.
    return static_cast<int32_t>((static_cast<uint32_t>(tileType) + 1u) % count);
}

// Used for mirroring. Separators swap 0 with 1 and 2 with 3 by xor 1, and the splitter swaps 1
// with 2 while leaving the others. Returns -1 only when the state changed.
int32_t tileKindFlipState(int32_t* tileType, TileKind kind) {
    const TileFamilyId f = tileKindFamily(kind);
    if (f == TILE_FAMILY_SEPARATOR2 || f == TILE_FAMILY_SEPARATOR5) {
        *tileType ^= 1;
        return -1;
    }
    if (kind == TILE_SPLITTER && (*tileType == 1 || *tileType == 2)) {
        *tileType = 3 - *tileType;
        return -1;
    }
    return 0;
}

int32_t tileKindRecolourBase(TileKind kind) { return tileFamilyOf(kind)->recolourBase; }

TileKind tileFindPipeByExits(DirectionMask mask) {
    if (!tileDefs) return TILE_KIND_NONE;
    const TileFamily& pipes = tileFamilies[TILE_FAMILY_PIPE];
    // Returns the first plain pipe whose exit mask equals the mask exactly. Without tileDefs, or
    // with no match, it returns TILE_KIND_NONE.
    for (TileKind k = pipes.first; k <= pipes.last; ++k)
        if (tileDefs[k].exitMask == mask) return k;
    return TILE_KIND_NONE;
}

DirectionMask tileFirstExitBit(TileKind kind) {
    DirectionMask mask = tileDefs[kind].exitMask;
    // Keeps only the lowest set bit, since ~mask + 1 is the two's-complement negative. Example:
    // 0b0110 gives 0b0010, and an empty mask gives 0. tileDefs must be built.
    return mask & (~mask + 1u);
}

int32_t tileExitTablesEqual(const Direction* a, const Direction* b) {
    // Compares every side, returning -1 only when all entries match.
    for (int32_t s = 0; s < DIRECTION_COUNT; ++s)
        if (a[s] != b[s]) return 0;
    return -1;
}
