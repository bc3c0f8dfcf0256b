// The direction maps, deltas, border points and masks.
#include "level/direction.h"

#include <gtest/gtest.h>

namespace {

// Names one direction map and the result it must give for each direction 0 to 7, indexed by the
// input direction itself.
struct MapCase {
    const char* name;
    DirectionMap map;
    Direction expected[8];
};

// Each row lists map(d) for d = 0..7. For example, opposite sends 0 to 3, and by the deltas
// checked below 0 is (-1, -1) and 3 is (1, 1).
const MapCase mapCases[] = {
    {"opposite", directionOpposite, {3, 2, 1, 0, 5, 4, 7, 6}},
    {"mirrorLeftRight", directionMirrorLeftRight, {1, 0, 3, 2, 5, 4, 6, 7}},
    {"mirrorUpDown", directionMirrorUpDown, {2, 3, 0, 1, 4, 5, 7, 6}},
    {"rotate45Cw", directionRotate45Cw, {6, 5, 4, 7, 0, 3, 1, 2}},
    {"rotate45Acw", directionRotate45Acw, {4, 6, 7, 5, 2, 1, 0, 3}},
    {"rotate90Cw", directionRotate90Cw, {1, 3, 0, 2, 6, 7, 5, 4}},
    {"rotate90Acw", directionRotate90Acw, {2, 0, 3, 1, 7, 6, 4, 5}},
};

TEST(Direction, MapsFollowTheTable) {
    for (const MapCase& c : mapCases) {
        // Directions are looped as plain integers, so d indexes the expected row directly; the
        // message names the map and the input when one differs.
        for (Direction d = 0; d < 8; ++d) EXPECT_EQ(c.map(d), c.expected[d]) << c.name << " of " << d;
        // Every map must leave DIR_NONE unchanged.
        EXPECT_EQ(c.map(DIR_NONE), DIR_NONE) << c.name;
    }
}

TEST(Direction, MapsAgreeWithGeometry) {
    for (Direction d = 0; d < 8; ++d) {
        // The tables are checked against each other as well as against fixed values: two clockwise
        // eighth turns make a clockwise quarter turn, and an anticlockwise eighth undoes a
        // clockwise one.
        EXPECT_EQ(directionRotate90Cw(d), directionRotate45Cw(directionRotate45Cw(d)));
        EXPECT_EQ(directionRotate90Acw(d), directionRotate45Acw(directionRotate45Acw(d)));
        EXPECT_EQ(directionRotate45Acw(directionRotate45Cw(d)), d);
        int32_t dx, dy, rx, ry;
        directionToDelta(d, &dx, &dy);
        // Screen y grows downwards: a quarter turn clockwise maps (x, y) to (-y, x).
        directionToDelta(directionRotate90Cw(d), &rx, &ry);
        // Worked case: d = 5 has delta (1, 0); rotate90Cw gives 7, whose delta is (0, 1), which is
        // (-dy, dx).
        EXPECT_EQ(rx, -dy);
        EXPECT_EQ(ry, dx);
        // The opposite negates both parts of the delta, while mirrorLeftRight negates only x.
        directionToDelta(directionOpposite(d), &rx, &ry);
        EXPECT_EQ(rx, -dx);
        EXPECT_EQ(ry, -dy);
        directionToDelta(directionMirrorLeftRight(d), &rx, &ry);
        EXPECT_EQ(rx, -dx);
        EXPECT_EQ(ry, dy);
    }
}

TEST(Direction, DeltasAndNone) {
    // Rows are (dx, dy) by direction; a negative y is upwards, since screen y grows downwards.
    const int32_t expected[8][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (Direction d = 0; d < 8; ++d) {
        // The outputs start at 9, so an output left unwritten fails the check instead of matching
        // by chance.
        int32_t dx = 9, dy = 9;
        directionToDelta(d, &dx, &dy);
        EXPECT_EQ(dx, expected[d][0]);
        EXPECT_EQ(dy, expected[d][1]);
    }
    // DIR_NONE and the out-of-range values 8 and -1 must all write a zero delta.
    for (Direction d : {DIR_NONE, 8, -1}) {
        int32_t dx = 9, dy = 9;
        directionToDelta(d, &dx, &dy);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0);
    }
}

TEST(Direction, VerticalAndHorizontalParts) {
    // A diagonal splits into its vertical and horizontal parts. Directions 4 and 5 have no
    // vertical part, and 6 and 7 have no horizontal part.
    const Direction vertical[8] = {DIR_UP, DIR_UP, DIR_DOWN, DIR_DOWN, DIR_NONE, DIR_NONE, DIR_UP, DIR_DOWN};
    const Direction horizontal[8] = {DIR_LEFT, DIR_RIGHT, DIR_LEFT, DIR_RIGHT, DIR_LEFT, DIR_RIGHT, DIR_NONE, DIR_NONE};
    for (Direction d = 0; d < 8; ++d) {
        EXPECT_EQ(directionVertical(d), vertical[d]) << d;
        EXPECT_EQ(directionHorizontal(d), horizontal[d]) << d;
    }
    EXPECT_EQ(directionVertical(DIR_NONE), DIR_NONE);
    EXPECT_EQ(directionHorizontal(DIR_NONE), DIR_NONE);
}

TEST(Direction, BorderPoints) {
    // Border points lie on a box from 0 to 0x1fffff with its centre at 0xfffff. Only the eight
    // exact points map to a direction: a point one step along an edge, or the centre, gives
    // DIR_NONE.
    EXPECT_EQ(directionFromBorderPoint({0, 0}), DIR_UP_LEFT);
    EXPECT_EQ(directionFromBorderPoint({0, 0x1fffff}), DIR_DOWN_LEFT);
    EXPECT_EQ(directionFromBorderPoint({0xfffff, 0xfffff}), DIR_NONE);
    EXPECT_EQ(directionFromBorderPoint({1, 0}), DIR_NONE);
    EXPECT_EQ(directionFromBorderPoint({0x1fffff, 0xffffe}), DIR_NONE);
    // directionFromBorderPoint undoes directionBorderPoint for all eight directions.
    for (Direction d = 0; d < 8; ++d) EXPECT_EQ(directionFromBorderPoint(directionBorderPoint(d)), d);
    xoVec centre = directionBorderPoint(DIR_NONE);
    EXPECT_EQ(centre.x, 0xfffff);
    EXPECT_EQ(centre.y, 0xfffff);
    EXPECT_EQ(directionBorderPoint(DIR_RIGHT).x, 0x1fffff);
    EXPECT_EQ(directionBorderPoint(DIR_RIGHT).y, 0xfffff);
}

TEST(Direction, MasksAndBits) {
    // Bit d stands for direction d. In 0x30, bits 4 and 5 go through rotate90Cw to 6 and 7, giving
    // 0xC0.
    EXPECT_EQ(directionMaskMap(0x30, directionRotate90Cw), 0xC0u);
    EXPECT_EQ(directionMaskMap(1, directionMirrorLeftRight), 2u);
    EXPECT_EQ(directionMaskMap(0, directionOpposite), 0u);
    // Each map here permutes the eight directions, so a full mask stays full.
    EXPECT_EQ(directionMaskMap(0xff, directionRotate45Acw), 0xffu);
    // With two bits set, the lower one wins: 0x30 gives direction 4, DIR_LEFT.
    EXPECT_EQ(directionFromMaskBit(0x30), DIR_LEFT);
    EXPECT_EQ(directionFromMaskBit(0x80), DIR_DOWN);
    EXPECT_EQ(directionFromMaskBit(1), DIR_UP_LEFT);
}

}  // namespace
