// The obstacle family table against the named codes, and the queries on it.
#include "level/obstacle.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace {

// The families must lie in id order, each starting where the one before ended, together covering
// OBSTACLE_NONE to OBSTACLE_LAST with no gap. Every code must map back to its family and to its
// offset within it.
TEST(ObstacleFamily, TableCoversEveryCodeOnce) {
    Obstacle next = OBSTACLE_NONE;
    for (int32_t i = 0; i < OBSTACLE_FAMILY_COUNT; ++i) {
        const ObstacleFamily& f = obstacleFamilies[i];
        EXPECT_EQ(f.id, i);
        EXPECT_EQ(f.first, next) << "family " << i;
        EXPECT_LE(f.first, f.last);
        for (Obstacle o = f.first; o <= f.last; ++o) {
            EXPECT_EQ(obstacleFamilyOf(o), &f) << "code " << o;
            EXPECT_EQ(obstacleIndex(o), o - f.first) << "code " << o;
            EXPECT_TRUE(obstacleIsCode(o)) << "code " << o;
        }
        next = f.last + 1;
    }
    EXPECT_EQ(next, OBSTACLE_LAST + 1);
    EXPECT_EQ(OBSTACLE_COUNT, OBSTACLE_LAST);
    // -1, one past the last code and 0x7fff lie outside every family, so each gives family none,
    // index 0 and not a code.
    for (Obstacle o : {-1, OBSTACLE_LAST + 1, 0x7fff}) {
        EXPECT_EQ(obstacleFamily(o), OBSTACLE_FAMILY_NONE) << "code " << o;
        EXPECT_EQ(obstacleIndex(o), 0) << "code " << o;
        EXPECT_FALSE(obstacleIsCode(o)) << "code " << o;
    }
}

// A family's code at a place is the code whose place that is; the none
// family and places a family does not have give no code.
TEST(ObstacleFamily, CodeAtAPlace) {
    // Starts after the none family; places -1 and count lie just outside each family's range.
    for (int32_t i = OBSTACLE_FAMILY_NONE + 1; i < OBSTACLE_FAMILY_COUNT; ++i) {
        const ObstacleFamilyId id = static_cast<ObstacleFamilyId>(i);
        const int32_t count = obstacleFamilyCodeCount(id);
        for (int32_t index = 0; index < count; ++index) {
            const Obstacle o = obstacleFamilyCode(id, index);
            EXPECT_EQ(obstacleFamily(o), id) << "family " << i << " place " << index;
            EXPECT_EQ(obstacleIndex(o), index) << "family " << i;
        }
        EXPECT_EQ(obstacleFamilyCode(id, -1), OBSTACLE_NONE) << "family " << i;
        EXPECT_EQ(obstacleFamilyCode(id, count), OBSTACLE_NONE) << "family " << i;
    }
    // OBSTACLE_FAMILY_COUNT is one past the last id, so it also gives no code.
    for (ObstacleFamilyId id : {OBSTACLE_FAMILY_NONE, OBSTACLE_FAMILY_COUNT})
        EXPECT_EQ(obstacleFamilyCode(id, 0), OBSTACLE_NONE) << "family " << id;
}

// Each row spans the codes its constants name and stands where the codes may.
TEST(ObstacleFamily, RowsSpanTheirNamedCodes) {
    // The expected values for one family: its code range, where it may stand, what a place within
    // the range means, whether it is picked up, and its words.
    struct Row {
        ObstacleFamilyId id;
        Obstacle first, last;
        ObstacleStand stand;
        ObstacleIndex index;
        bool pickup;
        const char* words;
    };
    // clang-format off
    const Row rows[] = {
        {OBSTACLE_FAMILY_NONE,             OBSTACLE_NONE,                 OBSTACLE_NONE,
         OBSTACLE_STANDS_NOWHERE,          OBSTACLE_INDEX_NONE,      false, nullptr},
        {OBSTACLE_FAMILY_ARROW,            OBSTACLE_ARROW_FIRST,          OBSTACLE_ARROW_LAST,
         OBSTACLE_STANDS_ALONG_PIPE,       OBSTACLE_INDEX_DIRECTION, false, "arrow"},
        {OBSTACLE_FAMILY_SPLITTER_ARROW,   OBSTACLE_SPLITTER_ARROW_FIRST, OBSTACLE_SPLITTER_ARROW_LAST,
         OBSTACLE_STANDS_ON_SPLITTER,      OBSTACLE_INDEX_DIRECTION, false, "splitter arrow"},
        {OBSTACLE_FAMILY_BOMB,             OBSTACLE_BOMB,                 OBSTACLE_BOMB,
         OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_NONE,      true,  "bomb"},
        {OBSTACLE_FAMILY_RADIOACTIVE_FEED, OBSTACLE_RADIOACTIVE_FEED,     OBSTACLE_RADIOACTIVE_FEED,
         OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_NONE,      true,  "radioactive feed"},
        {OBSTACLE_FAMILY_SUPERFOWL,        OBSTACLE_SUPERFOWL,            OBSTACLE_SUPERFOWL,
         OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_NONE,      true,  "superfowl"},
        {OBSTACLE_FAMILY_EXTRA_TIME,       OBSTACLE_EXTRA_TIME,           OBSTACLE_EXTRA_TIME,
         OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_NONE,      true,  "extra time"},
        {OBSTACLE_FAMILY_RAISE_MIN_SPEED,  OBSTACLE_RAISE_MIN_SPEED,      OBSTACLE_RAISE_MIN_SPEED,
         OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_NONE,      true,  "raise the minimum speed"},
        {OBSTACLE_FAMILY_KEY,              OBSTACLE_KEY_FIRST,            OBSTACLE_KEY_LAST,
         OBSTACLE_STANDS_ON_STRAIGHT_PIPE, OBSTACLE_INDEX_COLOUR,    true,  "key"},
        {OBSTACLE_FAMILY_EGG_COLOUR,       OBSTACLE_EGG_COLOUR_FIRST,     OBSTACLE_EGG_COLOUR_LAST,
         OBSTACLE_STANDS_ON_CYCLING_NEST,  OBSTACLE_INDEX_COLOUR,    false, "egg colour"},
        {OBSTACLE_FAMILY_DUCK,             OBSTACLE_DUCK_FIRST,           OBSTACLE_DUCK_LAST,
         OBSTACLE_STANDS_ALONG_PIPE,       OBSTACLE_INDEX_DIRECTION, false, "duck facing"},
    };
    // clang-format on
    ASSERT_EQ(std::size(rows), static_cast<size_t>(OBSTACLE_FAMILY_COUNT));
    // Names and words are collected to check that no two families share one.
    std::set<std::string> names, words;
    for (const Row& r : rows) {
        const ObstacleFamily& f = obstacleFamilies[r.id];
        const std::string what = r.words ? r.words : "none";
        EXPECT_EQ(f.first, r.first) << what;
        EXPECT_EQ(f.last, r.last) << what;
        // The code count is the inclusive span, so a single-code family such as the bomb counts 1.
        EXPECT_EQ(obstacleFamilyCodeCount(r.id), r.last - r.first + 1) << what;
        EXPECT_EQ(f.stand, r.stand) << what;
        EXPECT_EQ(f.index, r.index) << what;
        EXPECT_EQ(f.pickup, r.pickup) << what;
        EXPECT_STREQ(f.words, r.words);
        if (f.words) {
            EXPECT_TRUE(words.insert(f.words).second) << f.words;
        }
        if (f.name) {
            EXPECT_TRUE(names.insert(f.name).second) << f.name;
        }
        // A direction for each of the eight, a colour for each of the four.
        if (r.index == OBSTACLE_INDEX_DIRECTION) {
            EXPECT_EQ(r.last - r.first + 1, DIRECTION_COUNT) << what;
        }
        if (r.index == OBSTACLE_INDEX_COLOUR) {
            EXPECT_EQ(r.last - r.first + 1, 4) << what;
        }
    }
    // The shapes name what a player meets on the pipes, not the tiles' own
    // starting arrows and colours.
    EXPECT_EQ(obstacleFamilies[OBSTACLE_FAMILY_SPLITTER_ARROW].name, nullptr);
    EXPECT_EQ(obstacleFamilies[OBSTACLE_FAMILY_EGG_COLOUR].name, nullptr);
    // There are eleven rows, two of them checked as nameless above, so eight distinct names means
    // exactly one more row has no name.
    EXPECT_EQ(names.size(), 8u);
}

// obstacleMapDirection applies a direction function to the direction a code's place stands for and
// returns the code at the new place in the same family, so splitter codes stay splitter codes.
TEST(ObstacleFamily, DirectionMapsTurnWithinTheFamily) {
    EXPECT_EQ(obstacleMapDirection(5, directionOpposite), 6);      // arrow left -> right
    EXPECT_EQ(obstacleMapDirection(9, directionOpposite), 12);     // splitter up-left -> down-right
    EXPECT_EQ(obstacleMapDirection(16, directionRotate90Cw), 13);  // splitter down -> left
    EXPECT_EQ(obstacleMapDirection(30, directionMirrorLeftRight), 31);
    EXPECT_EQ(obstacleMapDirection(37, directionOpposite), 36);
    // Codes whose place is not a direction, and codes in no family, come back unchanged.
    for (Obstacle o : {OBSTACLE_NONE, OBSTACLE_BOMB, OBSTACLE_KEY_FIRST, OBSTACLE_EGG_COLOUR_LAST, OBSTACLE_LAST + 1})
        EXPECT_EQ(obstacleMapDirection(o, directionOpposite), o) << "code " << o;
}

}  // namespace
