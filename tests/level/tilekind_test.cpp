// The tile family table and the tile-kind queries.
#include "level/tilekind.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "level/obstacle.h"

namespace {

// Each range lists consecutive kinds sharing one state count. For example, every kind from 30 to
// 77 has 4 states and every kind from 78 to 109 has 2.
TEST(TileKind, StateCountsByFamily) {
    struct Range {
        TileKind first, last;
        int32_t count;
    };
    const Range ranges[] = {{0, 0, 1},     {1, 29, 4},    {30, 77, 4},   {78, 109, 2},  {110, 111, 1},
                            {112, 115, 4}, {116, 119, 3}, {120, 123, 4}, {124, 127, 1}, {128, 155, 4},
                            {156, 156, 3}, {157, 158, 4}, {159, 172, 1}};
    for (const Range& r : ranges)
        for (TileKind k = r.first; k <= r.last; ++k) EXPECT_EQ(tileKindStateCount(k), r.count) << "kind " << k;
}

// The next state is (state + 1) modulo the count: kind 156 has 3 states, so 2 wraps to 0; kind 1
// has 4, so 2 goes to 3 and 3 wraps to 0.
TEST(TileKind, NextStateWraps) {
    EXPECT_EQ(tileKindNextState(156, 2), 0);
    EXPECT_EQ(tileKindNextState(78, 1), 0);
    EXPECT_EQ(tileKindNextState(110, 0), 0);
    EXPECT_EQ(tileKindNextState(1, 2), 3);
    EXPECT_EQ(tileKindNextState(1, 3), 0);
    // Unsigned arithmetic: -1 + 1 is 0.
    EXPECT_EQ(tileKindNextState(1, -1), 0);
}

// tileKindFlipState rewrites the state in place and answers -1 when it changed it. For kind 156,
// states 1 and 2 trade places while 0 stays; kinds 152 and 135 keep state 1 and answer 0.
TEST(TileKind, FlipStateGoesWithMirroring) {
    struct Case {
        TileKind kind;
        int32_t before, after, answer;
    };
    const Case cases[] = {{156, 0, 0, 0},  {156, 1, 2, -1}, {156, 2, 1, -1}, {143, 2, 3, -1},
                          {136, 1, 0, -1}, {151, 0, 1, -1}, {152, 1, 1, 0},  {135, 1, 1, 0}};
    for (const Case& c : cases) {
        int32_t t = c.before;
        EXPECT_EQ(tileKindFlipState(&t, c.kind), c.answer) << "kind " << c.kind;
        EXPECT_EQ(t, c.after) << "kind " << c.kind;
    }
}

// The families cover these bounds: plain pipes 1 to 28, interchanges 30 to 109, special tiles 110
// to 158; kind 29 counts as a non-pipe.
TEST(TileKind, FamilyQueries) {
    EXPECT_TRUE(tileKindIsPlainPipe(1) && tileKindIsPlainPipe(28));
    EXPECT_FALSE(tileKindIsPlainPipe(0) || tileKindIsPlainPipe(29));
    EXPECT_TRUE(tileKindIsInterchange(30) && tileKindIsInterchange(109));
    EXPECT_FALSE(tileKindIsInterchange(29) || tileKindIsInterchange(110));
    EXPECT_TRUE(tileKindIsSpecial(110) && tileKindIsSpecial(158));
    EXPECT_FALSE(tileKindIsSpecial(109) || tileKindIsSpecial(159));
    EXPECT_TRUE(tileKindIsNonPipe(29));
    EXPECT_FALSE(tileKindIsNonPipe(28));
    // A true answer is -1 exactly, not merely nonzero.
    EXPECT_EQ(tileKindIsPlainPipe(5), -1);
}

// Each pair gives a kind and the first recolour mode for its tile-types. For example, kind 30
// starts at 4, so tile-type t draws with mode 4 + t, as the scene picture does for kind 31.
TEST(TileKind, RecolourBases) {
    const std::pair<TileKind, int32_t> cases[] = {{1, 0},    {30, 4},  {78, 47},  {110, 0},  {112, 8},
                                                  {116, 26}, {120, 8}, {124, 0},  {128, 14}, {136, 18},
                                                  {144, 22}, {152, 8}, {156, 26}, {157, 0},  {158, 8}};
    for (const auto& c : cases) EXPECT_EQ(tileKindRecolourBase(c.first), c.second) << "kind " << c.first;
}

// Codes 26 to 29 form a cycle in both directions; a code outside it, such as 5, just steps by one.
TEST(Obstacle, EggColourCycles) {
    EXPECT_EQ(obstacleEggColourNext(26), 27);
    EXPECT_EQ(obstacleEggColourNext(29), 26);
    EXPECT_EQ(obstacleEggColourPrev(26), 29);
    EXPECT_EQ(obstacleEggColourPrev(28), 27);
    EXPECT_EQ(obstacleEggColourNext(5), 6);
    EXPECT_EQ(obstacleEggColourPrev(5), 4);
}

// Families are laid end to end: each starts one past the previous last, the first at 0, and the
// last ends at TILE_KIND_COUNT - 1. A family's id equals its index.
TEST(TileKind, FamilyTableCoversEveryKindOnce) {
    TileKind next = 0;
    for (int32_t i = 0; i < TILE_FAMILY_COUNT; ++i) {
        const TileFamily& f = tileFamilies[i];
        EXPECT_EQ(f.id, i);
        EXPECT_EQ(f.first, next) << "family " << i;
        EXPECT_LE(f.first, f.last);
        for (TileKind k = f.first; k <= f.last; ++k) {
            EXPECT_EQ(tileFamilyOf(k), &f) << "kind " << k;
            EXPECT_EQ(tileKindIndex(k), k - f.first);
        }
        next = f.last + 1;
    }
    EXPECT_EQ(next, TILE_KIND_COUNT);
    // Kinds outside the table, on either side, are reported as pictures.
    EXPECT_EQ(tileKindFamily(-1), TILE_FAMILY_PICTURE);
    EXPECT_EQ(tileKindFamily(TILE_KIND_COUNT), TILE_FAMILY_PICTURE);
}

// A family's kind at a place is the kind whose place that is, and no
// family lends a place it does not have.
TEST(TileKind, FamilyKindAtAPlace) {
    // Going from family and place to a kind and back must give the same pair. One place below 0
    // and one at the count both fall outside, giving TILE_KIND_NONE.
    for (int32_t i = 0; i < TILE_FAMILY_COUNT; ++i) {
        const TileFamilyId id = static_cast<TileFamilyId>(i);
        const int32_t count = tileFamilyKindCount(id);
        for (int32_t index = 0; index < count; ++index) {
            const TileKind k = tileFamilyKind(id, index);
            EXPECT_EQ(tileKindFamily(k), id) << "family " << i << " place " << index;
            EXPECT_EQ(tileKindIndex(k), index) << "family " << i;
        }
        EXPECT_EQ(tileFamilyKind(id, -1), TILE_KIND_NONE) << "family " << i;
        EXPECT_EQ(tileFamilyKind(id, count), TILE_KIND_NONE) << "family " << i;
    }
    // Family ids outside 0..TILE_FAMILY_COUNT-1 also give TILE_KIND_NONE.
    EXPECT_EQ(tileFamilyKind(TILE_FAMILY_COUNT, 0), TILE_KIND_NONE);
    EXPECT_EQ(tileFamilyKind(static_cast<TileFamilyId>(-1), 0), TILE_KIND_NONE);
}

// Each row spans the kinds its constants name, and has a word of its own.
TEST(TileKind, FamilyRowsSpanTheirNamedKinds) {
    struct Row {
        TileFamilyId id;
        TileKind first, last;
        const char* name;
    };
    // clang-format off
    const Row rows[] = {
        {TILE_FAMILY_EMPTY,               TILE_EMPTY,                     TILE_EMPTY,                    "empty"},
        {TILE_FAMILY_PIPE,                TILE_PIPE_FIRST,                TILE_PIPE_LAST,                "pipe"},
        {TILE_FAMILY_UNUSED,              TILE_UNUSED,                    TILE_UNUSED,                   "unused"},
        {TILE_FAMILY_INTERCHANGE,         TILE_INTERCHANGE_FIRST,         TILE_INTERCHANGE_LAST,         "junction"},
        {TILE_FAMILY_CONTROL_INTERCHANGE, TILE_CONTROL_INTERCHANGE_FIRST, TILE_CONTROL_INTERCHANGE_LAST, "controljunction"},
        {TILE_FAMILY_POCKLET_TAP,         TILE_POCKLET_TAP,               TILE_POCKLET_TAP,              "pocklettap"},
        {TILE_FAMILY_DUCK_EGG_TAP,        TILE_DUCK_EGG_TAP,              TILE_DUCK_EGG_TAP,             "ducktap"},
        {TILE_FAMILY_NEST,                TILE_NEST_FIRST,                TILE_NEST_LAST,                "nest"},
        {TILE_FAMILY_CYCLING_NEST,        TILE_CYCLING_NEST_FIRST,        TILE_CYCLING_NEST_LAST,        "cyclingnest"},
        {TILE_FAMILY_INCUBATOR,           TILE_INCUBATOR_FIRST,           TILE_INCUBATOR_LAST,           "incubator"},
        {TILE_FAMILY_DELAY,               TILE_DELAY_FIRST,               TILE_DELAY_LAST,               "delay"},
        {TILE_FAMILY_SPACEWARP,           TILE_SPACEWARP_FIRST,           TILE_SPACEWARP_LAST,           "warp"},
        {TILE_FAMILY_SEPARATOR2,          TILE_SEPARATOR2_FIRST,          TILE_SEPARATOR2_LAST,          "separator2"},
        {TILE_FAMILY_SEPARATOR5,          TILE_SEPARATOR5_FIRST,          TILE_SEPARATOR5_LAST,          "separator5"},
        {TILE_FAMILY_COUNTER,             TILE_COUNTER_FIRST,             TILE_COUNTER_LAST,             "counter"},
        {TILE_FAMILY_SPLITTER,            TILE_SPLITTER,                  TILE_SPLITTER,                 "splitter"},
        {TILE_FAMILY_DEAD_END,            TILE_DEAD_END,                  TILE_DEAD_END,                 "deadend"},
        {TILE_FAMILY_EXIT,                TILE_EXIT,                      TILE_EXIT,                     "exit"},
        {TILE_FAMILY_PICTURE,             TILE_EXTRA_FIRST,               TILE_EXTRA_LAST,               "picture"},
    };
    // clang-format on
    ASSERT_EQ(std::size(rows), static_cast<size_t>(TILE_FAMILY_COUNT));
    // The sets catch repeats: insert's second member is false when the text was already there.
    std::set<std::string> names, words;
    for (const Row& r : rows) {
        const TileFamily& f = tileFamilies[r.id];
        EXPECT_EQ(f.first, r.first) << r.name;
        EXPECT_EQ(f.last, r.last) << r.name;
        EXPECT_EQ(tileFamilyKindCount(r.id), r.last - r.first + 1) << r.name;
        EXPECT_STREQ(f.name, r.name);
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        // Every kind a level can hold has words for messages.
        EXPECT_EQ(f.words != nullptr, r.first > TILE_EMPTY && r.first < TILE_PLACEABLE_COUNT && r.first != TILE_UNUSED)
            << r.name;
        if (f.words) {
            EXPECT_TRUE(words.insert(f.words).second) << f.words;
        }
    }
    // The placeable kinds end with the exit; the pictures end with the overhangs.
    EXPECT_EQ(TILE_POCKLET_TAP_OVERHANG, TILE_EXTRA_LAST - 1);
    EXPECT_EQ(TILE_DUCK_EGG_TAP_OVERHANG, TILE_EXTRA_LAST);
    EXPECT_EQ(TILE_EXTRA_LAST + 1, TILE_KIND_COUNT);
    EXPECT_EQ(TILE_EXIT + 1, TILE_PLACEABLE_COUNT);
}

// The special tiles are the kinds above 29 that can be placed.
TEST(TileKind, SpecialLayerIsTheLowestSpecialTile) {
    // Installing as plain is kept for kinds up to TILE_UNUSED and for the picture kinds beyond the
    // placeable ones.
    for (TileKind k = 0; k < TILE_KIND_COUNT; ++k) {
        const bool special = tileFamilyOf(k)->install != TILE_INSTALL_PLAIN;
        EXPECT_EQ(special, k > TILE_UNUSED && k < TILE_PLACEABLE_COUNT) << "kind " << k;
    }
}

}  // namespace
