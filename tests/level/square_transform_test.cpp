// Mirroring and rotating a square.
#include "level/square_transform.h"

#include <gtest/gtest.h>

#include "tests/level/lvg_testtiles.h"
#include "tests/support/level_builder.h"

namespace {

// Transform table that the fixture installs in place of the one built from the datafile; each
// entry starts mapping its kind to itself.
TileTransform gTransforms[TILE_PLACEABLE_COUNT];

class SquareTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        lvgtest::installTiles();
        // Every placeable kind begins as its own image under each transform. The three overrides
        // below give a diagonal a mirror and a turn, pair 137 with 136, and give kind 40 no
        // left-right image.
        for (TileKind k = 0; k < TILE_PLACEABLE_COUNT; ++k) gTransforms[k] = TileTransform{2, 2, 4, k, k, k, k};
        gTransforms[TILE_PIPE_UPLEFT_DOWNRIGHT].mirroredLr = TILE_PIPE_UPRIGHT_DOWNLEFT;
        gTransforms[TILE_PIPE_UPLEFT_DOWNRIGHT].rotatedCw = TILE_PIPE_UP_DOWN;
        gTransforms[137].mirroredLr = 136;
        gTransforms[40].mirroredLr = TILE_KIND_NONE;
        // squareApplyTransform reads the global tileTransforms, so it is pointed at this table.
        // TearDown sets it back to null so later tests do not use this table.
        tileTransforms = gTransforms;
        squareClear(&sq);
    }
    void TearDown() override { tileTransforms = nullptr; }
    void put(int layer, TileKind kind, int32_t type) { pkTestPutSquare(&sq, layer, kind, type); }
    Square sq;
};

}  // namespace

TEST_F(SquareTransformTest, MirrorLeftRight) {
    put(0, TILE_PIPE_UPLEFT_DOWNRIGHT, 1);
    put(1, 137, 2);
    put(2, 40, 1);
    // Bits 1 and 8 are corner bits and 0x40 is not; the expected result below shows how each is
    // handled.
    sq.flags = 1 | 8 | 0x40;
    sq.obstacle = 5;  // arrow pointing left
    sq.redraw = 0;
    // Mirroring changes kinds through the table and sides through the direction map. Tile-types
    // stay as they are, except a separator's, whose outputs change places.
    squareApplyTransform(&sq, tileKindMirrorLeftRight, directionMirrorLeftRight);
    EXPECT_EQ(squareKindAt(&sq, 0), TILE_PIPE_UPRIGHT_DOWNLEFT);
    EXPECT_EQ(sq.layers[0].tileType, 1);
    EXPECT_EQ(squareKindAt(&sq, 1), 136);
    EXPECT_EQ(sq.layers[1].tileType, 3) << "a separator's outputs swap";
    EXPECT_EQ(squareKindAt(&sq, 2), 40) << "no transform: the kind stays in the table";
    // 1 becomes 2 and 8 becomes 4, the left and right corners trading places, while 0x40 is
    // dropped.
    EXPECT_EQ(sq.flags, 2 | 4) << "corner bits move, other bits go";
    EXPECT_EQ(sq.obstacle, 6);
    // The transform leaves redraw alone; marking is left to the caller.
    EXPECT_EQ(sq.redraw, 0);
}

// Rotation moves the obstacle's direction within its group and moves corner bit 1 to the DIR_UP
// bit. Tile-types stay, even kind 137's 2, which the left-right mirror would have changed to 3.
TEST_F(SquareTransformTest, RotateKeepsTileTypes) {
    put(0, TILE_PIPE_UPLEFT_DOWNRIGHT, 2);
    put(1, 137, 2);
    sq.obstacle = 35;  // duck facing right
    sq.flags = 1;
    squareApplyTransform(&sq, tileKindRotate45Cw, directionRotate45Cw);
    EXPECT_EQ(squareKindAt(&sq, 0), TILE_PIPE_UP_DOWN);
    EXPECT_EQ(sq.layers[0].tileType, 2);
    EXPECT_EQ(sq.layers[1].tileType, 2);
    EXPECT_EQ(sq.obstacle, 30 + DIR_DOWN_RIGHT);
    EXPECT_EQ(sq.flags, 1 << DIR_UP);
    // A bomb has no direction, so rotating leaves it as it is.
    sq.obstacle = OBSTACLE_BOMB;
    squareApplyTransform(&sq, tileKindRotate45Cw, directionRotate45Cw);
    EXPECT_EQ(sq.obstacle, OBSTACLE_BOMB);
}
