// The editing primitives and placement rules.
#include "level/leveledit.h"

#include <gtest/gtest.h>

#include "tests/level/edit_fixture.h"

using edittest::bits;
using edittest::pipe;

namespace {

// Each test gets a fresh 6 x 5 level, with columns 0-5 and rows 0-4, after the tiles are started;
// TearDown frees it.
class LevelEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        edittest::startTiles();
        level = pkTestLevel(6, 5);
        ASSERT_NE(level, nullptr);
    }
    void TearDown() override { levelFree(level); }
    Square* at(int32_t c, int32_t r) { return &level->rows[r][c]; }
    // Clears every redraw mark, so a later -1 shows which squares the next edit marked.
    void unmarkAll() {
        for (uint32_t r = 0; r < level->height; ++r)
            for (uint32_t c = 0; c < level->width; ++c) level->rows[r][c].redraw = 0;
    }
    Level* level = nullptr;
};

}  // namespace

// Each step runs on the level as the steps before left it.
TEST_F(LevelEditTest, PlacementRules) {
    // In the steps below, a pocklet tap is accepted only in column 0, a duck-egg tap only in row 0
    // and an exit only in the last column. Pipes and spacewarps with an exit leading off the level
    // are refused. A dead end is accepted at (0, 1), where the left-right pipe was refused.
    const TileKind lr = pipe(DIR_LEFT, DIR_RIGHT);
    const TileKind ud = pipe(DIR_UP, DIR_DOWN);
    const TileKind leftUp = pipe(DIR_LEFT, DIR_UP);
    const TileKind ulDr = pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT);
    // Each step gives the square, the layer to use, the object with its tile type, and the result
    // expected. Layer 127 asks for any free layer. A result of 127 means the placement was refused
    // and the square must stay as it was; any other result is a layer index.
    struct Step {
        const char* what;
        int32_t column, row, layer, object, type;
        int32_t expected;
    } steps[] = {
        {"pocklet tap off column 0", 1, 2, 127, TILE_POCKLET_TAP, 0, 127},
        {"pocklet tap in column 0", 0, 2, 127, TILE_POCKLET_TAP, 0, 0},
        {"duck tap off row 0", 2, 1, 127, TILE_DUCK_EGG_TAP, 0, 127},
        {"duck tap in row 0", 2, 0, 127, TILE_DUCK_EGG_TAP, 0, 0},
        {"exit off the last column", 4, 2, 127, TILE_EXIT, 0, 127},
        {"exit in the last column", 5, 2, 127, TILE_EXIT, 0, 0},
        {"left-right pipe in column 0", 0, 1, 127, lr, 0, 127},
        {"dead end in column 0", 0, 1, 127, TILE_DEAD_END, 0, 0},
        {"up-down pipe in the last row", 3, 4, 127, ud, 0, 127},
        {"diagonal pipe in the last column", 5, 3, 127, ulDr, 0, 127},
        {"spacewarp leading up-left in row 0", 3, 0, 127, tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_UP_LEFT), 1, 127},
        {"spacewarp leading left in column 0", 0, 3, 127, tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_LEFT), 1, 127},
        {"spacewarp leading right inside", 2, 3, 127, tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_RIGHT), 1, 0},
        {"left-right pipe", 2, 2, 127, lr, 2, 0},
        {"up-down over it", 2, 2, 127, ud, 0, 1},
        {"the same kind again", 2, 2, 127, ud, 1, 127},
        {"a pipe sharing the left exit", 2, 2, 127, leftUp, 0, 127},
        {"a nest into a filled square", 2, 2, 127, TILE_NEST_FIRST, 0, 127},
        {"a pipe into a square holding a special", 2, 3, 127, ud, 0, 127},
        {"a left-right pipe beside it", 3, 2, 127, lr, 0, 0},
        {"given layer 0, occupied", 3, 2, 0, ud, 0, 127},
        {"given layer 2, empty", 3, 2, 2, ud, 0, 2},
        {"the empty kind", 1, 1, 127, TILE_EMPTY, 0, 127},
        {"the unused kind", 1, 1, 127, TILE_UNUSED, 0, 127},
        {"a left-right pipe for the arrows", 4, 1, 127, lr, 0, 0},
        {"arrow up on it", 4, 1, 127, LEVEL_OBJECT_OBSTACLE_BASE + obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_UP), 0,
         127},
        {"arrow left on it", 4, 1, 127,
         LEVEL_OBJECT_OBSTACLE_BASE + obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_LEFT), 0, 0},
        {"the obstacle it holds", 4, 1, 127,
         LEVEL_OBJECT_OBSTACLE_BASE + obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_LEFT), 0, 127},
        {"an obstacle on an empty square", 1, 1, 127, LEVEL_OBJECT_OBSTACLE_BASE + OBSTACLE_BOMB, 0, 127},
        {"an object beyond the obstacles", 4, 1, 127, LEVEL_OBJECT_LAST + 1, 0, 127},
    };
    // A copy taken before each step lets a refused step be checked against the square as it was:
    // all four layers and the obstacle.
    for (const Step& s : steps) {
        Square before;
        squareCopy(&before, at(s.column, s.row));
        int32_t got = levelPlaceTile(level, s.column, s.row, s.layer, s.object, s.type);
        EXPECT_EQ(got, s.expected) << s.what;
        if (got == 127) {
            for (int32_t l = 0; l < 4; ++l)
                EXPECT_EQ(squareKindAt(at(s.column, s.row), l), squareKindAt(&before, l)) << s.what;
            EXPECT_EQ(at(s.column, s.row)->obstacle, before.obstacle) << s.what;
        }
    }
    // The steps accepted at (2, 2) leave the left-right pipe with tile type 2 on layer 0 and the
    // up-down pipe on layer 1. The second up-down pipe, the pipe sharing the left exit and the
    // nest were refused.
    EXPECT_EQ(squareKindAt(at(2, 2), 0), lr);
    EXPECT_EQ(at(2, 2)->layers[0].tileType, 2);
    EXPECT_EQ(squareKindAt(at(2, 2), 1), ud);
    // Arrow up was refused on the left-right pipe, and arrow left was kept.
    EXPECT_EQ(at(4, 1)->obstacle, obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_LEFT));
    // These ask parts of the placement checks on their own, outside levelPlaceTile; both answer -1
    // here.
    EXPECT_EQ(levelCanPlaceKindAt(level, 0, 0, TILE_POCKLET_TAP, 0), -1) << "rules 1-3 alone";
    EXPECT_EQ(squareCanTakeKind(at(2, 2), pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT)), -1) << "rule 4 alone";
}

TEST_F(LevelEditTest, SpacewarpSetsHoldTwo) {
    const TileKind warp = tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_RIGHT);
    // Tile type 1 names the spacewarp set. Two placements in set 1 succeed and a third is refused.
    EXPECT_EQ(levelPlaceTile(level, 1, 1, 127, warp, 1), 0);
    EXPECT_EQ(levelPlaceTile(level, 3, 1, 127, warp, 1), 0);
    EXPECT_EQ(levelPlaceTile(level, 1, 3, 127, warp, 1), 127) << "a third of set 1";
    EXPECT_EQ(levelPlaceTile(level, 1, 3, 127, warp, 2), 0) << "set 2 is apart";
    // Removing the warp at (3, 1) frees a place in set 1.
    EXPECT_EQ(levelRemoveLayer(level, 3, 1, 127), 0);
    EXPECT_EQ(levelPlaceTile(level, 3, 3, 127, warp, 1), 0) << "accepted once one is gone";
}

TEST_F(LevelEditTest, LayingAndRemovingADiagonalSetsTheCornersOfAllFour) {
    // P (2,1), Q (3,1), R (2,2), T (3,2) around the point below-right of P.
    const int32_t QUAD[4][2] = {{2, 1}, {3, 1}, {2, 2}, {3, 2}};
    const TileKind anti = pipe(DIR_UP_RIGHT, DIR_DOWN_LEFT);
    const TileKind main = pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT);
    // Corner bits are 1 top-left, 2 top-right, 4 bottom-left and 8 bottom-right. The shared point
    // is P's bit 8, Q's 4, R's 2 and T's 1.
    ASSERT_EQ(levelPlaceTile(level, 3, 1, 127, anti, 0), 0);
    unmarkAll();
    // Only the second anti-diagonal completes the crossing. The pair P 8 and T 1 is set even
    // though P and T are empty, and all four squares are marked.
    ASSERT_EQ(levelPlaceTile(level, 2, 2, 127, anti, 0), 0);
    EXPECT_EQ(bits(level, 2, 1), 8) << "the anti-diagonal laid last lies on top";
    EXPECT_EQ(bits(level, 3, 1), 0);
    EXPECT_EQ(bits(level, 2, 2), 0);
    EXPECT_EQ(bits(level, 3, 2), 1);
    for (const auto& q : QUAD) EXPECT_EQ(at(q[0], q[1])->redraw, -1) << q[0] << "," << q[1];

    // Filling P and T with the main diagonal moves the cover to the other pair, Q 4 and R 2.
    ASSERT_EQ(levelPlaceTile(level, 2, 1, 127, main, 0), 0);
    ASSERT_EQ(levelPlaceTile(level, 3, 2, 127, main, 0), 0);
    EXPECT_EQ(bits(level, 2, 1), 0) << "now the main diagonal lies on top";
    EXPECT_EQ(bits(level, 3, 1), 4);
    EXPECT_EQ(bits(level, 2, 2), 2);
    EXPECT_EQ(bits(level, 3, 2), 0);
    EXPECT_EQ(gridCornerCrossings(level->rows, 2, 1, 6, 5), 8);

    // Toggling corner 8 of P returns 8 and puts the bits back as they were after the first two
    // placements.
    EXPECT_EQ(gridToggleCorners(level->rows, 2, 1, 8, 6, 5), 8);
    EXPECT_EQ(bits(level, 2, 1), 8);
    EXPECT_EQ(bits(level, 3, 1), 0);
    EXPECT_EQ(bits(level, 2, 2), 0);
    EXPECT_EQ(bits(level, 3, 2), 1);
    EXPECT_EQ(gridToggleCorners(level->rows, 2, 1, 8, 6, 5), 8);
    EXPECT_EQ(gridToggleCorners(level->rows, 2, 1, 1 | 2 | 4, 6, 5), 0) << "no crossing at the other corners";

    unmarkAll();
    // With T gone, only the anti-diagonal runs through the point from both sides. Its pair, P 8
    // and T 1, is set again, and all four squares are marked.
    ASSERT_EQ(levelRemoveLayer(level, 3, 2, 127), 0);
    EXPECT_EQ(bits(level, 2, 1), 8) << "the crossing diagonal comes back on top";
    EXPECT_EQ(bits(level, 3, 1), 0);
    EXPECT_EQ(bits(level, 2, 2), 0);
    EXPECT_EQ(bits(level, 3, 2), 1);
    for (const auto& q : QUAD) EXPECT_EQ(at(q[0], q[1])->redraw, -1) << q[0] << "," << q[1];

    // Removing Q leaves just one diagonal, from P to R, so there is no crossing and every bit at
    // the point clears.
    ASSERT_EQ(levelRemoveLayer(level, 3, 1, 127), 0);
    EXPECT_EQ(bits(level, 2, 1), 0) << "no crossing left: no cover";
    EXPECT_EQ(bits(level, 3, 2), 0);
    EXPECT_EQ(gridToggleCorners(level->rows, 2, 1, 8, 6, 5), 0) << "only one diagonal passes";
}

TEST_F(LevelEditTest, DeadEndsFacingAcrossACornerLeaveTheBits) {
    // T holds a dead end and Q already has bit 4. Placing a dead end at P leaves the bits of Q and
    // R as they were.
    pkTestPut(level, 3, 2, 0, TILE_DEAD_END);
    at(3, 1)->flags = 4;
    ASSERT_EQ(levelPlaceTile(level, 2, 1, 127, TILE_DEAD_END, 0), 0);
    EXPECT_EQ(bits(level, 3, 1), 4);
    EXPECT_EQ(bits(level, 2, 2), 0);
}

TEST_F(LevelEditTest, RemovingTakesTheObstacleFirst) {
    const TileKind lr = pipe(DIR_LEFT, DIR_RIGHT);
    // The pipe sits on layer 1 with layer 0 empty, so layer 1 is the top layer.
    pkTestPut(level, 2, 2, 1, lr);
    at(2, 2)->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_RIGHT);
    EXPECT_EQ(levelRemoveLayer(level, 2, 2, 127), 1) << "the obstacle goes; the answer is the top layer";
    EXPECT_EQ(at(2, 2)->obstacle, OBSTACLE_NONE);
    EXPECT_EQ(squareKindAt(at(2, 2), 1), lr);
    // The second call takes layer 1 itself; the third finds nothing and returns 127.
    EXPECT_EQ(levelRemoveLayer(level, 2, 2, 127), 1);
    EXPECT_EQ(levelRemoveLayer(level, 2, 2, 127), 127);
    EXPECT_EQ(levelRemoveLayer(level, 2, 2, 0), 127) << "an empty layer";

    pkTestPut(level, 1, 1, 0, lr);
    at(1, 1)->obstacle = OBSTACLE_BOMB;
    // Removing the only layer under a bomb also clears the bomb.
    EXPECT_EQ(levelRemoveLayer(level, 1, 1, 0), 0);
    EXPECT_EQ(at(1, 1)->obstacle, OBSTACLE_NONE) << "the bomb has nothing to stand on";
}

TEST_F(LevelEditTest, SwapAndMoveKeepSpritesAndDropUnfitObstacles) {
    const TileKind lr = pipe(DIR_LEFT, DIR_RIGHT);
    const TileKind ud = pipe(DIR_UP, DIR_DOWN);
    const TileKind ul = pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT);
    Square* s = at(1, 1);
    pkTestPut(level, 1, 1, 0, lr, 1);
    pkTestPut(level, 1, 1, 1, ud, 2);
    pkTestPut(level, 1, 1, 3, ul, 3);
    // heldWord holds 100-103 by layer index and must not move with the tiles.
    for (int32_t l = 0; l < 4; ++l) s->layers[l].heldWord = 100 + l;
    s->obstacle = OBSTACLE_BOMB;  // fits the straight top pipe

    // Moving layer 0 to 3 shifts layers 1-3 down one, so lr, ud, empty, ul becomes ud, empty, ul,
    // lr. Tile type 1 moves with the pipe to layer 3.
    squareMoveLayer(s, 0, 3);
    TileKind moved[4] = {ud, TILE_EMPTY, ul, lr};
    for (int32_t l = 0; l < 4; ++l) {
        EXPECT_EQ(squareKindAt(s, l), moved[l]) << l;
        EXPECT_EQ(s->layers[l].heldWord, 100 + l) << "sprites stay in their layer";
    }
    EXPECT_EQ(s->layers[3].tileType, 1);
    EXPECT_EQ(s->obstacle, OBSTACLE_BOMB);

    // Moving layer 3 to 1 shifts layers 1 and 2 up one, so ud, empty, ul, lr becomes ud, lr,
    // empty, ul.
    squareMoveLayer(s, 3, 1);
    TileKind back[4] = {ud, lr, TILE_EMPTY, ul};
    for (int32_t l = 0; l < 4; ++l) EXPECT_EQ(squareKindAt(s, l), back[l]) << l;

    s->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_DOWN_RIGHT);
    // After the swap layer 3 holds the up-down pipe, and the down-right arrow set just before is
    // dropped; the square is marked for redraw.
    squareSwapLayers(s, 0, 3);
    EXPECT_EQ(squareKindAt(s, 0), ul);
    EXPECT_EQ(squareKindAt(s, 3), ud);
    EXPECT_EQ(s->obstacle, OBSTACLE_NONE) << "a down-right arrow on an up-down pipe";
    EXPECT_EQ(s->redraw, -1);
}

TEST_F(LevelEditTest, ClearRectClearsTheSharedCornersOnly) {
    // Every square starts with all four corner bits set.
    for (uint32_t r = 0; r < 5; ++r)
        for (uint32_t c = 0; c < 6; ++c) level->rows[r][c].flags = 15;
    pkTestPut(level, 2, 2, 0, pipe(DIR_LEFT, DIR_RIGHT));
    levelClearRect(level, 2, 1, 2, 3);  // columns 2-3, rows 1-3
    EXPECT_EQ(squareKindAt(at(2, 2), 0), TILE_EMPTY);
    EXPECT_EQ(bits(level, 2, 1), 1) << "the outer corner's own bit comes back";
    EXPECT_EQ(bits(level, 3, 1), 2);
    EXPECT_EQ(bits(level, 2, 3), 4);
    EXPECT_EQ(bits(level, 3, 3), 8);
    EXPECT_EQ(bits(level, 2, 2), 0);
    // Squares beside the rectangle lose only the bits of the corners they share with it, so (2, 0)
    // keeps 1 | 2 = 3.
    EXPECT_EQ(bits(level, 2, 0), 3) << "above: bits 4 and 8 go";
    EXPECT_EQ(bits(level, 3, 4), 12) << "below: bits 1 and 2 go";
    EXPECT_EQ(bits(level, 1, 2), 5) << "left: bits 2 and 8 go";
    EXPECT_EQ(bits(level, 4, 2), 10) << "right: bits 1 and 4 go";
    const int32_t outer[4][2] = {{1, 0}, {4, 0}, {1, 4}, {4, 4}};
    // Squares that touch the rectangle only at its outer corners keep all four bits, 15.
    for (const auto& q : outer) EXPECT_EQ(bits(level, q[0], q[1]), 15) << q[0] << "," << q[1];

    // Clearing every square resets all corner bits as well, shown at (0, 0).
    levelClearAllSquares(level);
    EXPECT_EQ(bits(level, 0, 0), 0);
}

TEST_F(LevelEditTest, FindPipeDirection) {
    SquareGrid grid = levelGrid(level);
    // The arguments are the wanted direction and the entry side, and the answer is a direction the
    // square can take. Row 0 has no square above it, so the answer is down.
    EXPECT_EQ(levelFindPipeDirection(&grid, DIR_UP, DIR_LEFT, at(2, 0), 2, 0), DIR_DOWN) << "up is off the level";
    EXPECT_EQ(levelFindPipeDirection(&grid, DIR_UP, DIR_LEFT, at(2, 2), 2, 2), DIR_UP);
    EXPECT_EQ(levelFindPipeDirection(&grid, DIR_LEFT, DIR_LEFT, at(2, 2), 2, 2), DIR_RIGHT)
        << "the entry side is skipped";
    pkTestPut(level, 2, 2, 0, pipe(DIR_UP, DIR_DOWN));
    EXPECT_EQ(levelFindPipeDirection(&grid, DIR_UP, DIR_LEFT, at(2, 2), 2, 2), DIR_UP_LEFT)
        << "up and down are taken in the square: on from 7 to 0";
    // In the last column, entering from the left, a pipe leading right is refused (0) and one
    // leading up is accepted (-1).
    EXPECT_EQ(squareCanTakePipe(&grid, DIR_RIGHT, DIR_LEFT, at(5, 3), 5, 3), 0);
    EXPECT_EQ(squareCanTakePipe(&grid, DIR_UP, DIR_LEFT, at(5, 3), 5, 3), -1);
    pkTestPut(level, 3, 3, 0, TILE_NEST_FIRST);
    // A nest at (3, 3) leaves no direction, so the answer is DIR_NONE.
    EXPECT_EQ(levelFindPipeDirection(&grid, DIR_UP, DIR_LEFT, at(3, 3), 3, 3), DIR_NONE);
}

TEST_F(LevelEditTest, FreeLayerAndObstacleSetters) {
    Square* s = at(1, 1);
    // With 127 the lowest free layer is returned: 0 on an empty square, 1 once layer 0 holds a
    // pipe.
    EXPECT_EQ(squareFreeLayer(s, 127), 0);
    pkTestPut(level, 1, 1, 0, pipe(DIR_LEFT, DIR_RIGHT));
    EXPECT_EQ(squareFreeLayer(s, 127), 1);
    // A named layer is returned only if it is free; layer 0 is taken, so the answer is 127.
    EXPECT_EQ(squareFreeLayer(s, 0), 127);
    EXPECT_EQ(squareFreeLayer(s, 3), 3);
    for (int32_t l = 1; l < 4; ++l) pkTestPut(level, 1, 1, l, pipe(DIR_UP, DIR_DOWN));
    // All four layers are full, so there is no free layer.
    EXPECT_EQ(squareFreeLayer(s, 127), 127);
    s->redraw = 0;
    // Setting an obstacle that changes the square returns -1 and marks it for redraw. Setting the
    // same bomb again returns 0 and leaves the mark alone; clearing works the same way.
    EXPECT_EQ(squareSetObstacle(s, OBSTACLE_BOMB), -1);
    EXPECT_EQ(s->redraw, -1);
    s->redraw = 0;
    EXPECT_EQ(squareSetObstacle(s, OBSTACLE_BOMB), 0);
    EXPECT_EQ(s->redraw, 0);
    EXPECT_EQ(squareClearObstacle(s), -1);
    EXPECT_EQ(squareClearObstacle(s), 0);
}
