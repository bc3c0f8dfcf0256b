#include "level/tilekind.h"

#include <gtest/gtest.h>

#include "level/obstacle.h"

namespace {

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

TEST(TileKind, NextStateWraps) {
    EXPECT_EQ(tileKindNextState(156, 2), 0);
    EXPECT_EQ(tileKindNextState(78, 1), 0);
    EXPECT_EQ(tileKindNextState(110, 0), 0);
    EXPECT_EQ(tileKindNextState(1, 2), 3);
    EXPECT_EQ(tileKindNextState(1, 3), 0);
    // Unsigned arithmetic: -1 + 1 is 0.
    EXPECT_EQ(tileKindNextState(1, -1), 0);
}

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

TEST(TileKind, FamilyQueries) {
    EXPECT_TRUE(tileKindIsPlainPipe(1) && tileKindIsPlainPipe(28));
    EXPECT_FALSE(tileKindIsPlainPipe(0) || tileKindIsPlainPipe(29));
    EXPECT_TRUE(tileKindIsInterchange(30) && tileKindIsInterchange(109));
    EXPECT_FALSE(tileKindIsInterchange(29) || tileKindIsInterchange(110));
    EXPECT_TRUE(tileKindIsSpecial(110) && tileKindIsSpecial(158));
    EXPECT_FALSE(tileKindIsSpecial(109) || tileKindIsSpecial(159));
    EXPECT_TRUE(tileKindIsNonPipe(29));
    EXPECT_FALSE(tileKindIsNonPipe(28));
    EXPECT_EQ(tileKindIsPlainPipe(5), -1);
}

TEST(TileKind, RecolourBases) {
    const std::pair<TileKind, int32_t> cases[] = {{1, 0},    {30, 4},  {78, 47},  {110, 0},  {112, 8},
                                                  {116, 26}, {120, 8}, {124, 0},  {128, 14}, {136, 18},
                                                  {144, 22}, {152, 8}, {156, 26}, {157, 0},  {158, 8}};
    for (const auto& c : cases) EXPECT_EQ(tileKindRecolourBase(c.first), c.second) << "kind " << c.first;
}

TEST(Obstacle, EggColourCycles) {
    EXPECT_EQ(obstacleEggColourNext(26), 27);
    EXPECT_EQ(obstacleEggColourNext(29), 26);
    EXPECT_EQ(obstacleEggColourPrev(26), 29);
    EXPECT_EQ(obstacleEggColourPrev(28), 27);
    EXPECT_EQ(obstacleEggColourNext(5), 6);
    EXPECT_EQ(obstacleEggColourPrev(5), 4);
}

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
    EXPECT_EQ(tileKindFamily(-1), TILE_FAMILY_PICTURE);
    EXPECT_EQ(tileKindFamily(TILE_KIND_COUNT), TILE_FAMILY_PICTURE);
}

// The special tiles are the kinds above 29 that can be placed.
TEST(TileKind, SpecialLayerIsTheLowestSpecialTile) {
    for (TileKind k = 0; k < TILE_KIND_COUNT; ++k) {
        const bool special = tileFamilyOf(k)->install != TILE_INSTALL_PLAIN;
        EXPECT_EQ(special, k > TILE_UNUSED && k < TILE_PLACEABLE_COUNT) << "kind " << k;
    }
}

}  // namespace
