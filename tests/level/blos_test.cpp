// Blocks of squares: turning, flipping, checks and pasting.
#include "level/blos.h"

#include <gtest/gtest.h>

#include "level/leveledit.h"
#include "tests/level/edit_fixture.h"

using edittest::bits;
using edittest::pipe;

namespace {

// A fresh six-by-five level and an empty block pointer for each test; edittest::startTiles runs
// before the level is made, and TearDown frees whatever block and level the test left behind.
class BlosTest : public ::testing::Test {
protected:
    void SetUp() override {
        edittest::startTiles();
        level = pkTestLevel(6, 5);
        ASSERT_NE(level, nullptr);
    }
    void TearDown() override {
        blosFree(block);
        levelFree(level);
    }
    // Frees any earlier block first, so one test can build several blocks in turn.
    void makeBlock(uint32_t w, uint32_t h) {
        blosFree(block);
        // Reset so TearDown never frees the old block a second time if blosCreate fails.
        block = nullptr;
        ASSERT_EQ(blosCreate(&block, w, h), XO_OK);
        // Every square of the new block is cleared, so tests start from empty squares whatever
        // blosCreate leaves in them.
        gridClearRect(block->rows, 0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h));
    }
    Square* at(int32_t c, int32_t r) { return &level->rows[r][c]; }
    // Kinds, tile-types, corner bits and obstacles of every square.
    static void expectSameSquares(const Blos* a, const Blos* b, const char* what) {
        ASSERT_EQ(a->width, b->width) << what;
        ASSERT_EQ(a->height, b->height) << what;
        for (uint32_t r = 0; r < a->height; ++r)
            for (uint32_t c = 0; c < a->width; ++c) {
                const Square* x = &a->rows[r][c];
                const Square* y = &b->rows[r][c];
                for (int32_t l = 0; l < 4; ++l) {
                    EXPECT_EQ(squareKindAt(x, l), squareKindAt(y, l)) << what << " " << c << "," << r << " layer " << l;
                    EXPECT_EQ(x->layers[l].tileType, y->layers[l].tileType) << what << " " << c << "," << r;
                }
                EXPECT_EQ(x->flags & 15, y->flags & 15) << what << " " << c << "," << r;
                EXPECT_EQ(x->obstacle, y->obstacle) << what << " " << c << "," << r;
            }
    }
    // The caller owns the copy and frees it with blosFree.
    Blos* copyOf(const Blos* b) {
        Blos* c = nullptr;
        EXPECT_EQ(blosCreate(&c, b->width, b->height), XO_OK);
        gridCopyRect(c->rows, b->rows, 0, 0, 0, 0, static_cast<int32_t>(b->width), static_cast<int32_t>(b->height));
        return c;
    }
    Level* level = nullptr;
    Blos* block = nullptr;
};

}  // namespace

TEST_F(BlosTest, TurnsAndFlipsComeBackToTheStart) {
    makeBlock(3, 2);
    pkTestPut(block->rows, 0, 0, 0, pipe(DIR_LEFT, DIR_UP_RIGHT), 2);
    pkTestPut(block->rows, 0, 0, 1, pipe(DIR_DOWN, DIR_UP_LEFT), 1);
    pkTestPut(block->rows, 1, 0, 0, pipe(DIR_LEFT, DIR_RIGHT));
    block->rows[0][1].obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_RIGHT);
    pkTestPut(block->rows, 2, 0, 0, tileFamilyKind(TILE_FAMILY_SEPARATOR2, 1), 2);
    pkTestPut(block->rows, 0, 1, 0, TILE_SPLITTER, 1);
    block->rows[1][0].obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_SPLITTER_ARROW, DIR_UP);
    pkTestPut(block->rows, 1, 1, 2, pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT));
    block->rows[1][1].flags = 1 | 8;
    pkTestPut(block->rows, 2, 1, 0, tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_DOWN), 3);
    block->rows[1][2].obstacle = OBSTACLE_BOMB;
    // A snapshot of the start, compared against after each round of turns and flips.
    Blos* start = copyOf(block);

    // blosCanTransform returns -1 when every square can take the turn, and 0 when one cannot.
    ASSERT_EQ(blosCanTransform(block, tileKindRotationCount, 4, tileKindRotate90Cw), -1);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(blosRotateRight(block), XO_OK);
        // A 3-by-2 block is 2 wide after the first and third right turns (i = 0 and 2) and 3 wide
        // after the second and fourth.
        EXPECT_EQ(block->width, i % 2 ? 3u : 2u);
    }
    expectSameSquares(block, start, "four right turns");
    ASSERT_EQ(blosRotateLeft(block), XO_OK);
    ASSERT_EQ(blosRotateRight(block), XO_OK);
    expectSameSquares(block, start, "left then right");
    blosFlipVertical(block);
    blosFlipVertical(block);
    expectSameSquares(block, start, "two vertical flips");
    blosFlipHorizontal(block);
    blosFlipHorizontal(block);
    expectSameSquares(block, start, "two horizontal flips");
    // A half turn is both flips.
    Blos* turned = copyOf(block);
    blosFlipVertical(block);
    blosFlipHorizontal(block);
    ASSERT_EQ(blosRotateLeft(turned), XO_OK);
    ASSERT_EQ(blosRotateLeft(turned), XO_OK);
    expectSameSquares(block, turned, "half turn");
    blosFree(turned);
    blosFree(start);
}

// Turning left sends square (c, r) of a w-wide block to (r, w - 1 - c): (1, 0) goes to (0, 0) and
// (0, 2) goes to (2, 1) in the new 3-by-2 block.
TEST_F(BlosTest, RotatingLeftPutsTheTopRightSquareTopLeft) {
    makeBlock(2, 3);
    pkTestPut(block->rows, 1, 0, 0, pipe(DIR_LEFT, DIR_RIGHT));
    block->rows[0][1].obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_RIGHT);
    block->rows[0][1].flags = SQUARE_CORNER_TOP_RIGHT;
    pkTestPut(block->rows, 0, 2, 0, pipe(DIR_UP, DIR_DOWN_RIGHT));
    ASSERT_EQ(blosRotateLeft(block), XO_OK);
    EXPECT_EQ(block->width, 3u);
    EXPECT_EQ(block->height, 2u);
    const Square* s = &block->rows[0][0];
    // The pipe, the arrow obstacle and the corner bit all turn with the square.
    EXPECT_EQ(squareKindAt(s, 0), pipe(DIR_UP, DIR_DOWN));
    EXPECT_EQ(s->obstacle, obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_UP));
    EXPECT_EQ(s->flags & 15, SQUARE_CORNER_TOP_LEFT);
    // Up becomes left and down-right becomes up-right.
    EXPECT_EQ(squareKindAt(&block->rows[1][2], 0), pipe(DIR_LEFT, DIR_UP_RIGHT)) << "old bottom-left, turned";
}

// With three rows the middle row stays where it is; only its tiles are mirrored.
TEST_F(BlosTest, VerticalFlipMirrorsTheMiddleRowInPlace) {
    makeBlock(2, 3);
    pkTestPut(block->rows, 0, 0, 0, pipe(DIR_UP, DIR_DOWN));
    block->rows[0][0].obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_UP);
    pkTestPut(block->rows, 0, 1, 0, tileFamilyKind(TILE_FAMILY_SEPARATOR2, DIR_UP), 2);
    pkTestPut(block->rows, 1, 1, 0, pipe(DIR_UP_LEFT, DIR_RIGHT));
    pkTestPut(block->rows, 1, 2, 0, tileFamilyKind(TILE_FAMILY_NEST, 1), 3);
    blosFlipVertical(block);
    EXPECT_EQ(squareKindAt(&block->rows[2][0], 0), pipe(DIR_UP, DIR_DOWN));
    EXPECT_EQ(block->rows[2][0].obstacle, obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_DOWN));
    EXPECT_EQ(squareKindAt(&block->rows[1][0], 0), tileFamilyKind(TILE_FAMILY_SEPARATOR2, DIR_DOWN));
    // Tile-type 2 becomes 3.
    EXPECT_EQ(block->rows[1][0].layers[0].tileType, 3) << "a separator's tile-type bit 0 flips";
    EXPECT_EQ(squareKindAt(&block->rows[1][1], 0), pipe(DIR_DOWN_LEFT, DIR_RIGHT));
    EXPECT_EQ(squareKindAt(&block->rows[0][1], 0), tileFamilyKind(TILE_FAMILY_NEST, 1));
    EXPECT_EQ(block->rows[0][1].layers[0].tileType, 3);
    // The empty square from row 0 comes down to row 2, over the nest that was there.
    EXPECT_EQ(squareKindAt(&block->rows[2][1], 0), TILE_EMPTY);
}

// Layer 3 counts as much as layer 0: a tap there refuses turns and left-right mirrors but allows
// an up-down mirror, and an exit refuses the left-right mirror too.
TEST_F(BlosTest, TransformChecksLookAtEveryLayer) {
    makeBlock(2, 2);
    pkTestPut(block->rows, 0, 0, 0, pipe(DIR_LEFT, DIR_RIGHT));
    EXPECT_EQ(blosCanTransform(block, tileKindRotationCount, 4, tileKindRotate90Acw), -1);
    pkTestPut(block->rows, 1, 1, 3, TILE_POCKLET_TAP);
    EXPECT_EQ(blosCanTransform(block, tileKindRotationCount, 4, tileKindRotate90Acw), 0) << "a tap in layer 3";
    EXPECT_EQ(blosCanTransform(block, tileKindMirrorUdCount, 2, tileKindMirrorUpDown), -1);
    EXPECT_EQ(blosCanTransform(block, tileKindMirrorLrCount, 2, tileKindMirrorLeftRight), 0);
    pkTestPut(block->rows, 1, 1, 3, TILE_EXIT);
    EXPECT_EQ(blosCanTransform(block, tileKindMirrorLrCount, 2, tileKindMirrorLeftRight), 0);

    // A table entry that promises a turn it has no kind for is refused.
    pkTestPut(block->rows, 1, 1, 3, TILE_EMPTY);
    const TileKind lr = pipe(DIR_LEFT, DIR_RIGHT);
    // tileTransforms is shared, so the entry is saved and put back at the end; otherwise later
    // tests would see the broken turn.
    TileTransform saved = tileTransforms[lr];
    tileTransforms[lr].rotatedCw = TILE_KIND_NONE;
    EXPECT_EQ(blosCanTransform(block, tileKindRotationCount, 4, tileKindRotate90Cw), 0);
    EXPECT_EQ(blosCanTransform(block, tileKindRotationCount, 4, tileKindRotate90Acw), -1);
    // Restores the real entry.
    tileTransforms[lr] = saved;
}

TEST_F(BlosTest, OverwriteChecks) {
    makeBlock(2, 2);
    pkTestPut(block->rows, 0, 0, 0, TILE_POCKLET_TAP);
    // Pasted at column 1, the block's tap lands in column 1; at column 0 it lands in column 0 and
    // is allowed.
    EXPECT_EQ(blosCanPasteOverwrite(block, level, 1, 1), 0) << "a tap off column 0";
    EXPECT_EQ(blosCanPasteOverwrite(block, level, 0, 1), -1);
    makeBlock(2, 2);
    pkTestPut(block->rows, 1, 0, 0, pipe(DIR_LEFT, DIR_RIGHT));
    // At column 4 the pipe lands in column 5, the last of six, and its right end leads off the
    // level; at column 3 it lands in column 4.
    EXPECT_EQ(blosCanPasteOverwrite(block, level, 4, 1), 0) << "a pipe leading off the right edge";
    EXPECT_EQ(blosCanPasteOverwrite(block, level, 3, 1), -1);

    // Spacewarp sets count what the level keeps and what the block brings.
    const TileKind warp = tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_RIGHT);
    pkTestPut(level, 1, 1, 0, warp, 3);
    pkTestPut(level, 1, 3, 0, warp, 3);
    makeBlock(2, 2);
    pkTestPut(block->rows, 0, 0, 0, warp, 3);
    // The level holds set-3 warps at (1, 1) and (1, 3); the block's warp lands at (3, 1), which
    // makes three.
    EXPECT_EQ(blosCanPasteOverwrite(block, level, 3, 1), 0) << "a third of set 3";
    EXPECT_EQ(blosCanPasteOverwrite(block, level, 1, 1), -1) << "it replaces one of the two";
    EXPECT_EQ(blosCanPasteTransparent(block, level, 1, 2), 0) << "a transparent paste overwrites nothing";
    // Pasted at (1, 1), the block's squares (1, 1) and (1, 0) land at level (2, 2) and (2, 1), and
    // its set-3 warp still replaces the one at (1, 1).
    pkTestPut(block->rows, 1, 1, 0, warp, 0);
    pkTestPut(block->rows, 1, 0, 0, warp, 0);
    EXPECT_EQ(blosCanPasteOverwrite(block, level, 1, 1), -1) << "two of set 0 from the block";
    pkTestPut(block->rows, 0, 1, 0, warp, 0);
    // Block square (0, 1) adds a third set-0 warp at level (1, 2).
    EXPECT_EQ(blosCanPasteOverwrite(block, level, 1, 1), 0) << "three of set 0 from the block";
}

TEST_F(BlosTest, TransparentChecksAndPaste) {
    const TileKind lr = pipe(DIR_LEFT, DIR_RIGHT);
    const TileKind ud = pipe(DIR_UP, DIR_DOWN);
    pkTestPut(level, 2, 2, 0, lr);
    pkTestPut(level, 3, 2, 0, TILE_NEST_FIRST);
    makeBlock(1, 1);
    pkTestPut(block->rows, 0, 0, 0, ud, 2);
    // A refused paste leaves the nest's square untouched, as the next line checks.
    EXPECT_EQ(blosCanPasteTransparent(block, level, 3, 2), 0) << "onto a nest";
    EXPECT_EQ(squareKindAt(at(3, 2), 1), TILE_EMPTY);
    ASSERT_EQ(blosCanPasteTransparent(block, level, 2, 2), -1);
    blosPasteTransparent(block, level, 2, 2);
    // The level's pipe keeps layer 0 and the block's pipe goes into layer 1 with its tile-type.
    EXPECT_EQ(squareKindAt(at(2, 2), 0), lr);
    EXPECT_EQ(squareKindAt(at(2, 2), 1), ud);
    EXPECT_EQ(at(2, 2)->layers[1].tileType, 2);

    // Two more pipes fill the four layers; a block layer against its own
    // earlier one is checked too.
    makeBlock(1, 1);
    // Block layers 1 and 3 fill the square's next free layers, 2 and 3, in their order; the
    // block's empty layers 0 and 2 take no room.
    pkTestPut(block->rows, 0, 0, 1, pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT));
    pkTestPut(block->rows, 0, 0, 3, pipe(DIR_UP_RIGHT, DIR_DOWN_LEFT));
    block->rows[0][0].obstacle = OBSTACLE_BOMB;
    ASSERT_EQ(blosCanPasteTransparent(block, level, 2, 2), -1);
    blosPasteTransparent(block, level, 2, 2);
    EXPECT_EQ(squareKindAt(at(2, 2), 2), pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT));
    EXPECT_EQ(squareKindAt(at(2, 2), 3), pipe(DIR_UP_RIGHT, DIR_DOWN_LEFT));
    EXPECT_EQ(at(2, 2)->obstacle, OBSTACLE_BOMB) << "it fits the new top pipe";
    EXPECT_EQ(blosCanPasteTransparent(block, level, 2, 2), 0) << "a full square";
    makeBlock(1, 1);
    pkTestPut(block->rows, 0, 0, 0, pipe(DIR_LEFT, DIR_UP));
    pkTestPut(block->rows, 0, 0, 1, pipe(DIR_UP, DIR_RIGHT));
    // Both pipes end at the top of the square, so the block is refused on its own, even on an
    // empty level square.
    EXPECT_EQ(blosCanPasteTransparent(block, level, 1, 1), 0) << "the block's second pipe meets its first";
}

TEST_F(BlosTest, TransparentPasteTakesTheBlocksCrossingOrder) {
    const TileKind main = pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT);
    const TileKind anti = pipe(DIR_UP_RIGHT, DIR_DOWN_LEFT);
    makeBlock(2, 2);
    pkTestPut(block->rows, 0, 0, 0, main);
    pkTestPut(block->rows, 1, 1, 0, main);
    pkTestPut(block->rows, 1, 0, 0, anti);
    pkTestPut(block->rows, 0, 1, 0, anti);
    // The anti-diagonal lies on top in the block.
    block->rows[0][0].flags = 8;
    block->rows[1][1].flags = 1;
    // Block square (c, r) lands at level (2 + c, 1 + r), and each square's bits go with it.
    ASSERT_EQ(blosCanPasteTransparent(block, level, 2, 1), -1);
    blosPasteTransparent(block, level, 2, 1);
    EXPECT_EQ(bits(level, 2, 1), 8);
    EXPECT_EQ(bits(level, 3, 1), 0);
    EXPECT_EQ(bits(level, 2, 2), 0);
    EXPECT_EQ(bits(level, 3, 2), 1);

    block->rows[0][0].flags = 0;
    block->rows[1][1].flags = 0;
    block->rows[1][0].flags = 4;
    block->rows[0][1].flags = 2;
    // Emptied so the second paste again lands on empty squares, not on the first paste's pipes.
    levelClearAllSquares(level);
    blosPasteTransparent(block, level, 2, 1);
    EXPECT_EQ(bits(level, 2, 1), 0);
    EXPECT_EQ(bits(level, 3, 1), 4);
    EXPECT_EQ(bits(level, 2, 2), 2);
    EXPECT_EQ(bits(level, 3, 2), 0);
}

TEST_F(BlosTest, OverwriteRepairsTheOutline) {
    const TileKind main = pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT);
    const TileKind anti = pipe(DIR_UP_RIGHT, DIR_DOWN_LEFT);
    // Outside the rectangle (columns 1-2, rows 1-2): an anti-diagonal on top
    // at the point below-right of (2, 2), the main one's far end at (3, 3).
    pkTestPut(level, 3, 2, 0, anti);
    pkTestPut(level, 2, 3, 0, anti);
    pkTestPut(level, 3, 3, 0, main);
    at(3, 3)->flags = 1;
    at(1, 0)->flags = 4 | 8;  // facing the rectangle, over nothing
    at(0, 0)->flags = 8;      // the up-left outer corner's neighbour
    makeBlock(2, 2);
    pkTestPut(block->rows, 1, 1, 0, main);
    pkTestPut(block->rows, 0, 0, 0, pipe(DIR_LEFT, DIR_RIGHT));
    // The block covers columns 1-2 and rows 1-2; the checks after the paste are on squares around
    // that rectangle as well as inside it.
    ASSERT_EQ(blosCanPasteOverwrite(block, level, 1, 1), -1);
    blosPasteOverwrite(level, block, 1, 1);
    EXPECT_EQ(squareKindAt(at(2, 2), 0), main);
    EXPECT_EQ(squareKindAt(at(1, 1), 0), pipe(DIR_LEFT, DIR_RIGHT));
    EXPECT_EQ(bits(level, 2, 2), 0) << "the pasted diagonal lies on top";
    EXPECT_EQ(bits(level, 3, 3), 0);
    // These bits outside the rectangle are set by the paste; none of these four squares held them
    // before.
    EXPECT_EQ(bits(level, 3, 2), 4);
    EXPECT_EQ(bits(level, 2, 3), 2);
    EXPECT_EQ(bits(level, 1, 0), 0) << "stale bits above the rectangle go";
    EXPECT_EQ(bits(level, 1, 1), 1) << "the outer corner takes its neighbour's bit";

    // A block of empty squares clears every bit that faces it from above.
    for (uint32_t c = 0; c < 6; ++c) level->rows[0][c].flags = 15;
    makeBlock(3, 2);
    blosPasteOverwrite(level, block, 1, 1);
    // An empty 3-by-2 block pasted at (1, 1) covers columns 1-3, so row 0 of those columns drops
    // from 15 to 3: bits 4 and 8 go and bits 1 and 2 stay.
    EXPECT_EQ(bits(level, 1, 0), 3);
    EXPECT_EQ(bits(level, 2, 0), 3);
    EXPECT_EQ(bits(level, 3, 0), 3);
    EXPECT_EQ(bits(level, 0, 0), 15) << "the outer diagonal neighbours keep theirs";
    EXPECT_EQ(bits(level, 4, 0), 15);
}

TEST_F(BlosTest, CopyHoldsTheRectangle) {
    pkTestPut(level, 2, 1, 1, pipe(DIR_UP, DIR_DOWN), 3);
    at(2, 1)->flags = 6;
    at(2, 1)->obstacle = OBSTACLE_BOMB;
    // A rectangle from (1, 1), 3 wide and 2 high, so level square (2, 1) becomes block square (1,
    // 0) with its layer, tile-type, flags and obstacle.
    ASSERT_EQ(blosCopyFromLevel(&block, level, 1, 1, 3, 2), XO_OK);
    EXPECT_EQ(block->width, 3u);
    EXPECT_EQ(block->height, 2u);
    EXPECT_EQ(squareKindAt(&block->rows[0][1], 1), pipe(DIR_UP, DIR_DOWN));
    EXPECT_EQ(block->rows[0][1].layers[1].tileType, 3);
    EXPECT_EQ(block->rows[0][1].flags, 6);
    EXPECT_EQ(block->rows[0][1].obstacle, OBSTACLE_BOMB);
    // A non-null start value shows that a failed blosCreate writes null to the pointer; the value
    // is never dereferenced.
    Blos* none = reinterpret_cast<Blos*>(1);
    EXPECT_EQ(blosCreate(&none, 0, 2), XO_ERR_SANITY);
    EXPECT_EQ(none, nullptr);
}
