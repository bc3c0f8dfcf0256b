// Square queries, copies, obstacles and switching.
#include "level/square.h"

#include <gtest/gtest.h>

#include "level/squaregrid.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/level_builder.h"

namespace {

// Fixture for single-square tests: SetUp installs the test tile set before clearing sq, so every
// test starts from one empty square with the same tiles in place.
class SquareTest : public ::testing::Test {
protected:
    void SetUp() override {
        lvgtest::installTiles();
        squareClear(&sq);
    }
    // Writes kind and tile-type into one layer of s; type defaults to 0, which most tests leave
    // untouched.
    void put(Square* s, int layer, TileKind kind, int32_t type = 0) { pkTestPutSquare(s, layer, kind, type); }
    Square sq;
};

// A grid of w x h cleared squares, freed with the fixture.
class GridTest : public SquareTest {
protected:
    // Records the size, allocates rows indexed rows[y][x], and clears every square. A failing
    // ASSERT here returns only from make, so the test body still runs on a null grid.
    void make(int w, int h) {
        width = w;
        height = h;
        ASSERT_EQ(gridAlloc(&rows, w, h), XO_OK);
        gridClearRect(rows, 0, 0, w, h);
    }
    // Frees the grid after each test, including tests such as AllocRefusals that never call make
    // and leave rows null.
    void TearDown() override { gridFree(&rows); }
    Square** rows = nullptr;
    int width = 0, height = 0;
};

}  // namespace

// Queries answer -1 for yes and 0 for no. With pipes on layers 0 and 3 the top index is 3, while
// entry from the left picks layer 0, the lowest layer whose exits include that side.
TEST_F(SquareTest, ClearAndLayerQueries) {
    EXPECT_EQ(squareTopLayerIndex(&sq), SQUARE_NO_LAYER);
    EXPECT_EQ(squareTopLayer(&sq), nullptr);
    // squareClear leaves redraw at -1, so a freshly cleared square is already marked for drawing.
    EXPECT_EQ(sq.redraw, -1);
    put(&sq, 0, TILE_PIPE_LEFT_RIGHT);
    put(&sq, 3, TILE_PIPE_LEFT_RIGHT);
    EXPECT_EQ(squareTopLayerIndex(&sq), 3);
    EXPECT_EQ(squareLayerForEntry(&sq, DIR_LEFT), 0) << "the lowest layer that accepts the side";
    EXPECT_EQ(squareLayerForEntry(&sq, DIR_UP), SQUARE_NO_LAYER);
    EXPECT_EQ(squareHasKind(&sq, TILE_PIPE_LEFT_RIGHT), -1);
    EXPECT_EQ(squareHasKind(&sq, TILE_PIPE_UP_DOWN), 0);
    // Places the family's fourth kind (place 3) on layer 2; the range search from
    // TILE_SPACEWARP_FIRST over 8 kinds returns that layer's index, 2.
    put(&sq, 2, tileFamilyKind(TILE_FAMILY_SPACEWARP, 3));
    EXPECT_EQ(squareFindKindInRange(&sq, TILE_SPACEWARP_FIRST, 8), 2);
    EXPECT_EQ(squareHasKindInRange(&sq, TILE_NEST_FIRST, 4), 0);
    // The left-right pipes exit right, so a mask holding right or up matches; down alone matches
    // nothing.
    EXPECT_EQ(squareHasExitInMask(&sq, DIRMASK_RIGHT | DIRMASK_UP), -1);
    EXPECT_EQ(squareHasExitInMask(&sq, DIRMASK_DOWN), 0);
}

// Both squares start with redraw 0, yet the copy ends at -1: squareCopy marks the destination for
// redraw rather than carrying the source's redraw value over.
TEST_F(SquareTest, CopyMarksDestination) {
    put(&sq, 1, TILE_PIPE_UP_DOWN, 3);
    sq.flags = 9;
    sq.obstacle = OBSTACLE_BOMB;
    sq.redraw = 0;
    Square d;
    squareClear(&d);
    d.redraw = 0;
    squareCopy(&d, &sq);
    EXPECT_EQ(squareKindAt(&d, 1), TILE_PIPE_UP_DOWN);
    EXPECT_EQ(d.layers[1].tileType, 3);
    EXPECT_EQ(d.flags, 9);
    EXPECT_EQ(d.obstacle, OBSTACLE_BOMB);
    EXPECT_EQ(d.redraw, -1);
}

// Each row puts an up-down pipe on layer 0 and row.top on layer 1, so the answer depends on the
// top layer; -1 means the obstacle fits there.
TEST_F(SquareTest, ObstacleFitsTop) {
    struct {
        TileKind top;
        Obstacle obstacle;
        int32_t fits;
    } table[] = {
        {TILE_PIPE_LEFT_RIGHT, 5, -1},
        {TILE_PIPE_LEFT_RIGHT, 6, -1},
        {TILE_PIPE_LEFT_RIGHT, 7, 0},
        {TILE_PIPE_UP_DOWN, 8, -1},
        {TILE_PIPE_UPLEFT_DOWNRIGHT, 1, -1},
        {TILE_PIPE_UPRIGHT_DOWNLEFT, 3, -1},
        {TILE_PIPE_UP_DOWN, 17, -1},
        {5, 17, 0},
        {TILE_SPLITTER, 9, -1},
        {TILE_PIPE_LEFT_RIGHT, 12, 0},
        {tileFamilyKind(TILE_FAMILY_CYCLING_NEST, 2), 27, -1},
        {TILE_NEST_FIRST, 27, 0},
        {TILE_PIPE_UPLEFT_DOWNRIGHT, 33, -1},
        {TILE_PIPE_UPRIGHT_DOWNLEFT, 31, -1},
        {TILE_PIPE_LEFT_RIGHT, 35, -1},
        {TILE_PIPE_UP_DOWN, 34, 0},
        {TILE_PIPE_LEFT_RIGHT, 38, 0},
        {TILE_PIPE_LEFT_RIGHT, 0, 0},
    };
    // Clearing before each row keeps an earlier row's layer 1 from lingering when the next row
    // writes the same layers again.
    for (const auto& row : table) {
        squareClear(&sq);
        put(&sq, 0, TILE_PIPE_UP_DOWN);
        put(&sq, 1, row.top);
        EXPECT_EQ(squareObstacleFitsTop(&sq, row.obstacle), row.fits) << row.top << " " << row.obstacle;
    }
    // With no layer at all there is no top, so even a bomb is refused.
    squareClear(&sq);
    EXPECT_EQ(squareObstacleFitsTop(&sq, OBSTACLE_BOMB), 0) << "an empty square takes nothing";
}

// The second argument filters by tile-type and the first by layer; SQUARE_NO_LAYER in either place
// means any. The call returns the layer it switched, or SQUARE_NO_LAYER if none.
TEST_F(SquareTest, ToggleInterchange) {
    put(&sq, 0, TILE_PIPE_LEFT_RIGHT);
    sq.redraw = 0;
    // A plain pipe is no interchange, so nothing switches and redraw stays 0.
    EXPECT_EQ(squareToggleInterchange(&sq, SQUARE_NO_LAYER, SQUARE_NO_LAYER), SQUARE_NO_LAYER);
    EXPECT_EQ(sq.redraw, 0) << "no interchange: not marked";
    put(&sq, 2, 41, 1);
    EXPECT_EQ(squareToggleInterchange(&sq, SQUARE_NO_LAYER, 2), SQUARE_NO_LAYER) << "tile-type differs";
    EXPECT_EQ(squareToggleInterchange(&sq, 1, SQUARE_NO_LAYER), SQUARE_NO_LAYER) << "layer 1 holds none";
    // Kind 41 with tile-type 1 matches and becomes 40, the other kind of its pair, and the square
    // is marked.
    EXPECT_EQ(squareToggleInterchange(&sq, SQUARE_NO_LAYER, 1), 2);
    EXPECT_EQ(squareKindAt(&sq, 2), 40);
    EXPECT_EQ(sq.redraw, -1);
    put(&sq, 1, 100, 0);
    // Layers 1 and 2 both qualify now; layer 1 is taken, and 100 becomes 101.
    EXPECT_EQ(squareToggleInterchange(&sq, SQUARE_NO_LAYER, SQUARE_NO_LAYER), 1) << "the lowest match";
    EXPECT_EQ(squareKindAt(&sq, 1), 101);
}

// Each row sets an obstacle on a top layer of index 2; flipping returns 2, writes the mapped
// obstacle and marks the square. For example, 7 on an up-down pipe becomes 8.
TEST_F(SquareTest, FlipObstacle) {
    struct {
        TileKind top;
        Obstacle before, after;
    } table[] = {
        {TILE_PIPE_UP_DOWN, 7, 8}, {TILE_PIPE_LEFT_RIGHT, 5, 6},   {TILE_SPLITTER, 9, 12},
        {TILE_SPLITTER, 14, 13},   {TILE_PIPE_LEFT_RIGHT, 35, 34}, {TILE_PIPE_UPLEFT_DOWNRIGHT, 30, 33},
    };
    for (const auto& row : table) {
        squareClear(&sq);
        put(&sq, 2, row.top);
        sq.obstacle = row.before;
        sq.redraw = 0;
        EXPECT_EQ(squareFlipObstacle(&sq, 2), 2);
        EXPECT_EQ(sq.obstacle, row.after) << row.before;
        EXPECT_EQ(sq.redraw, -1);
    }
    squareClear(&sq);
    put(&sq, 2, TILE_PIPE_UP_DOWN);
    sq.obstacle = 7;
    // Only the top layer is accepted: naming layer 1 changes nothing, while SQUARE_NO_LAYER picks
    // the top.
    EXPECT_EQ(squareFlipObstacle(&sq, 1), SQUARE_NO_LAYER) << "only the top layer";
    EXPECT_EQ(sq.obstacle, 7);
    EXPECT_EQ(squareFlipObstacle(&sq, SQUARE_NO_LAYER), 2);
    sq.obstacle = OBSTACLE_BOMB;
    // A bomb has no flipped form, so the call refuses and the obstacle stays.
    EXPECT_EQ(squareFlipObstacle(&sq, 2), SQUARE_NO_LAYER);
    EXPECT_EQ(sq.obstacle, OBSTACLE_BOMB);
}

// A zero width, a zero height or a null out-pointer each fails with XO_ERR_SANITY, and r is never
// written.
TEST_F(GridTest, AllocRefusals) {
    Square** r = nullptr;
    EXPECT_EQ(gridAlloc(&r, 0, 5), XO_ERR_SANITY);
    EXPECT_EQ(gridAlloc(&r, 5, 0), XO_ERR_SANITY);
    EXPECT_EQ(gridAlloc(nullptr, 5, 5), XO_ERR_SANITY);
    EXPECT_EQ(r, nullptr);
}

// The pipe sits at x=2, y=1. Copying a 3x2 block from source origin (1,1) to destination origin
// (0,0) moves it to x=1, y=0, that is other[0][1].
TEST_F(GridTest, CopyRectAndNeighbours) {
    make(4, 3);
    put(&rows[1][2], 0, TILE_PIPE_LEFT_RIGHT);
    Square** other = nullptr;
    ASSERT_EQ(gridAlloc(&other, 4, 3), XO_OK);
    gridClearRect(other, 0, 0, 4, 3);
    gridCopyRect(other, rows, 1, 1, 0, 0, 3, 2);
    EXPECT_EQ(squareKindAt(&other[0][1], 0), TILE_PIPE_LEFT_RIGHT);
    // Coordinates are (x, y): down-right of (1,0) is (2,1).
    EXPECT_EQ(gridNeighbour(rows, DIR_DOWN_RIGHT, 1, 0), &rows[1][2]);
    EXPECT_EQ(gridNeighbourAccepts(rows, DIR_RIGHT, 1, 1), -1) << "its left exit faces the square";
    // Below (2,0) lies the left-right pipe, which has no up exit facing it.
    EXPECT_EQ(gridNeighbourAccepts(rows, DIR_DOWN, 2, 0), 0);
    gridFree(&other);
    // gridFree also nulls the caller's pointer.
    EXPECT_EQ(other, nullptr);
}

// Corner bits as traced here: 1 is the top-left, 2 the top-right and 8 the bottom-right corner.
// Both diagonals cross at the point shared by (0,0), (1,0), (0,1) and (1,1), so each square
// reports the bit for its own corner at that point.
TEST_F(GridTest, CornerCrossings) {
    make(3, 3);
    // An up-left/down-right diagonal through the top-left corner of (1, 1)
    // and an up-right/down-left one through the same point.
    put(&rows[1][1], 0, TILE_PIPE_UPLEFT_DOWNRIGHT);
    put(&rows[0][0], 0, TILE_PIPE_UPLEFT_DOWNRIGHT);
    put(&rows[1][0], 0, TILE_PIPE_UPRIGHT_DOWNLEFT);
    put(&rows[0][1], 0, TILE_PIPE_UPRIGHT_DOWNLEFT);
    EXPECT_EQ(gridCornerCrossings(rows, 1, 1, 3, 3), 1);
    EXPECT_EQ(gridCornerCrossings(rows, 0, 0, 3, 3), 8);
    EXPECT_EQ(gridCornerCrossings(rows, 0, 1, 3, 3), 2) << "from the left neighbour's side";
    // The result 2 already leaves bits 1 and 4 clear, the left corners that a column-0 square
    // cannot have.
    EXPECT_EQ(gridCornerCrossings(rows, 0, 1, 3, 3) & 5, 0) << "column 0: no left corners";
    // Dead ends on one diagonal do not cross.
    put(&rows[1][0], 1, TILE_DEAD_END);
    put(&rows[0][1], 1, TILE_DEAD_END);
    // With dead ends stacked on (0,1) and (1,0), the up-right/down-left diagonal no longer counts
    // as passing through the point, so (1,1) reports nothing.
    EXPECT_EQ(gridCornerCrossings(rows, 1, 1, 3, 3), 0);
}

// Each row gives a rect and the squares, as (x, y) pairs, that it must mark. Rect corners past the
// grid edge still land on the nearest edge square: both rects lying above row 0 mark only (0,0).
TEST_F(GridTest, MarkRectCorners) {
    make(4, 4);
    struct {
        xoRect rect;
        int marked[4][2];
        int count;
    } table[] = {
        {{10, -10, 10, 20}, {{0, 0}}, 1},
        {{10, -40, 10, 20}, {{0, 0}}, 1},
        {{20, 20, 40, 40}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 4},
        {{120, 120, 20, 20}, {{3, 3}}, 1},
    };
    for (const auto& row : table) {
        // Resetting every redraw to 0 first means the count below sees only this row's marks.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) rows[r][c].redraw = 0;
        gridMarkRectCornersDirty(rows, 4, 4, &row.rect);
        int seen = 0;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) seen += rows[r][c].redraw ? 1 : 0;
        EXPECT_EQ(seen, row.count);
        // marked holds (x, y), so index [1] chooses the row of rows.
        for (int i = 0; i < row.count; ++i)
            EXPECT_EQ(rows[row.marked[i][1]][row.marked[i][0]].redraw, -1) << row.rect.x << "," << row.rect.y;
    }
}
