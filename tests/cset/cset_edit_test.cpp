// The editor's square edits, layer drags, corner zones, random tiles and the eraser.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cset/cset_edit.h"
#include "level/leveledit.h"
#include "level/levelwindow.h"
#include "tests/cset/cset_fixture.h"
#include "tests/support/level_builder.h"

using csettest::fingerprint;
using edittest::pipe;

namespace {

// Fixture for square edits; it gives the undo ring 32 entries instead of the base fixture's 3, so
// tests that record up to twelve steps and then undo them all keep every entry.
class SquareEditTest : public csettest::EditorTest {
protected:
    uint32_t ringSize() override { return 32; }
    // Builds a pointer event for the given button at pixel (x, y); the last two fields are fixed
    // for every press these tests make.
    xoguiEventInfo press(int32_t button, int32_t x = 0, int32_t y = 0) { return xoguiEventInfo{button, x, y, 0, 1}; }
};

}  // namespace

// Each row gives the layer a dragged tile lands on. With leftHalf set (-1), a drag down the stack
// (from < to) lands on `to` and a drag up lands on to+1. With leftHalf 0, a drag down lands on
// to-1 and a drag up lands on `to`. For example, 0 onto 2 gives 2 or 1, and 3 onto 1 gives 2 or 1.
TEST(SquareEditTables, LayerMoveDestinations) {
    struct {
        int32_t from, to, leftHalf, destination;
    } cases[] = {
        {0, 2, -1, 2}, {0, 2, 0, 1},  {3, 1, -1, 2}, {3, 1, 0, 1},
        {1, 2, 0, 1},  {2, 1, -1, 2}, {0, 3, -1, 3}, {3, 0, 0, 0},
    };
    // The failure message names the drag and prints "left" for any nonzero leftHalf, so -1 reads
    // as left.
    for (const auto& c : cases)
        EXPECT_EQ(csetLayerMoveDestination(c.from, c.to, c.leftHalf), c.destination)
            << c.from << " onto " << c.to << (c.leftHalf ? " left" : " right");
}

// The listed points map to corner bits 1, 2, 4 and 8 for top-left, top-right, bottom-left and
// bottom-right. Coordinates 0..15 count as the left or top side and 21..35 as the right or bottom
// side. A point with either coordinate in 16..20, such as (16,0), (20,1) or (18,18), gives 0.
TEST(SquareEditTables, CornerZones) {
    struct {
        int32_t x, y, bit;
    } cases[] = {
        {0, 0, 1},  {15, 0, 1},  {0, 15, 1},  {16, 0, 0},  {21, 0, 2},  {35, 0, 2},  {35, 14, 2}, {0, 21, 4},
        {0, 35, 4}, {14, 35, 4}, {35, 35, 8}, {22, 35, 8}, {35, 22, 8}, {18, 18, 0}, {16, 16, 0}, {20, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(csetCornerZone(c.x, c.y), c.bit) << c.x << "," << c.y;
}

// Moving layer 0 onto layer 2 shifts the tiles between them down by one, so ud, ul, lr end up on
// layers 0, 1 and 2. The last laid pipe's layer follows its tile through the move and then through
// the swap. Two undos restore both the tiles and that layer.
TEST_F(SquareEditTest, MovingAndSwappingLayersByDragging) {
    const TileKind lr = pipe(DIR_LEFT, DIR_RIGHT), ud = pipe(DIR_UP, DIR_DOWN), ul = pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT);
    pkTestPut(level, 4, 4, 0, lr);
    pkTestPut(level, 4, 4, 1, ud);
    pkTestPut(level, 4, 4, 2, ul);
    select(4, 4);
    // Marks the left-right pipe on layer 0 as the last laid pipe, so the test can watch its layer
    // number being carried along.
    csetSetLastLaidPipe(level, lr, 4, 4, 0, 0, DIR_NONE);
    ASSERT_EQ(csetEditMoveLayer(level, 4, 4, 0, 2), 2);
    EXPECT_EQ(squareKindAt(at(4, 4), 0), ud);
    EXPECT_EQ(squareKindAt(at(4, 4), 1), ul);
    EXPECT_EQ(squareKindAt(at(4, 4), 2), lr);
    EXPECT_EQ(csetState.lastLaidPipe.layer, 2) << "the last laid pipe moves with its tile";
    ASSERT_EQ(csetEditSwapLayers(level, 4, 4, 2, 3), 3);
    EXPECT_EQ(csetState.lastLaidPipe.layer, 3);
    EXPECT_EQ(csetState.undo.index, 2u) << "both pushed";
    csetCmdUndo(nullptr, 0, nullptr);
    csetCmdUndo(nullptr, 0, nullptr);
    EXPECT_EQ(squareKindAt(at(4, 4), 0), lr);
    EXPECT_EQ(csetState.lastLaidPipe.layer, 0);
    // A drop whose source and target widgets are null is rejected with -1.
    xoguiEventInfo drop = press(1);
    EXPECT_EQ(csetOnLayerDragDrop(nullptr, nullptr, &drop), -1) << "not layer buttons";
}

// Builds a diagonal crossing on the corner shared by (4,4) and (5,5): main diagonals sit on those
// two squares and anti-diagonals on (5,4) and (4,5). The bomb obstacle makes sure a refused
// replace also leaves the obstacle alone.
TEST_F(SquareEditTest, RefusedReplaceLeavesTheSquareAndItsCorners) {
    const TileKind mainDiag = pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT), anti = pipe(DIR_UP_RIGHT, DIR_DOWN_LEFT);
    // A result of 0 is the layer the tile went on. The replace calls below return 127 when they
    // refuse.
    ASSERT_EQ(levelPlaceTile(level, 5, 4, 127, anti, 0), 0);
    ASSERT_EQ(levelPlaceTile(level, 4, 5, 127, anti, 0), 0);
    ASSERT_EQ(levelPlaceTile(level, 5, 5, 127, mainDiag, 0), 0);
    ASSERT_EQ(levelPlaceTile(level, 4, 4, 127, mainDiag, 2), 0);
    at(4, 4)->obstacle = OBSTACLE_BOMB;
    const std::vector<int32_t> before = fingerprint(level);
    csetState.changeState = CSET_SAVED;
    // The refusal must leave every square, the undo count and the saved state exactly as they
    // were.
    EXPECT_EQ(csetEditReplaceLayer(level, 4, 4, 0, TILE_POCKLET_TAP, 0), 127) << "a tap off column 0";
    EXPECT_EQ(fingerprint(level), before);
    EXPECT_EQ(csetState.undo.index, 0u);
    EXPECT_EQ(csetState.changeState, CSET_SAVED);

    const TileKind bend = pipe(DIR_UP_LEFT, DIR_RIGHT);
    // The bend replaces the diagonal, takes tile type 3 and becomes the last laid pipe. Its
    // square's corner flag is set again in bit 8, the bottom-right corner it shares with (5,5).
    EXPECT_EQ(csetEditReplaceLayer(level, 4, 4, 0, bend, 3), 0);
    EXPECT_EQ(squareKindAt(at(4, 4), 0), bend);
    EXPECT_EQ(csetState.lastLaidPipe.index, bend);
    EXPECT_EQ(csetState.lastLaidPipe.tileType, 3);
    EXPECT_EQ(edittest::bits(level, 4, 4), 8) << "the crossing diagonal is on top again";
    // The whole replacement, including the corner flags it touches, is one undo entry.
    csetCmdUndo(nullptr, 0, nullptr);
    EXPECT_EQ(fingerprint(level), before) << "one undo for the whole replacement";
}

// With random tiles on and a fixed seed, each square is drawn on until the draw returns 127. Every
// tile placed must be a real kind and must become the last laid pipe.
TEST_F(SquareEditTest, RandomTileNeverPlacesTheEmptyOrUnusedKind) {
    csetState.bRandomTile = -1;
    std::srand(7);
    for (int32_t square = 0; square < 12; ++square) {
        // For example, square 7 gives column 1 in row 12, so squares on the top edge, on row 12
        // and in column 0 are all covered.
        const int32_t c = square % 6, r = square / 6 * 12;  // rows 0 and 12, columns 0-5: edges too
        int32_t placed = 0;
        for (int32_t n = 0; n < 8; ++n) {
            int32_t layer = csetDrawItemAt(c, r, 127, 2, 0);
            // 127 means nothing more was placed on this square.
            if (layer == 127) break;
            TileKind k = squareKindAt(at(c, r), layer);
            EXPECT_NE(k, TILE_EMPTY);
            EXPECT_NE(k, TILE_UNUSED);
            EXPECT_EQ(csetState.lastLaidPipe.index, k);
            EXPECT_EQ(csetState.lastLaidPipe.x, c);
            ++placed;
        }
        EXPECT_GE(placed, 1) << c << "," << r;
        EXPECT_EQ(csetDrawItemAt(c, r, 127, 2, 0), 127) << "no further kind fits";
    }
}

// With the eraser on, each draw removes one thing and records one undo entry: the arrow obstacle
// first, then one layer per call. The fourth call finds nothing and returns 127 without recording,
// which leaves three entries.
TEST_F(SquareEditTest, EraserRemovesOneThingAtATime) {
    pkTestPut(level, 3, 3, 0, pipe(DIR_LEFT, DIR_RIGHT));
    pkTestPut(level, 3, 3, 1, pipe(DIR_UP, DIR_DOWN));
    at(3, 3)->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_UP);
    csetState.bEraser = -1;
    EXPECT_EQ(csetDrawItemAt(3, 3, 127, 2, 0), 1) << "the arrow first";
    EXPECT_EQ(at(3, 3)->obstacle, OBSTACLE_NONE);
    EXPECT_EQ(csetDrawItemAt(3, 3, 127, 2, 0), 0);
    EXPECT_EQ(csetDrawItemAt(3, 3, 127, 2, 0), 1);
    EXPECT_EQ(csetDrawItemAt(3, 3, 127, 2, 0), 127);
    EXPECT_EQ(csetState.undo.index, 3u);
}

// The same crossing as in the refused-replace test, seen from (5,5). A press at (3,3) falls in the
// top-left zone (bit 1) of the corner panel.
TEST_F(SquareEditTest, CornersPanelTogglesThenSetsTheObstacle) {
    const TileKind mainDiag = pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT), anti = pipe(DIR_UP_RIGHT, DIR_DOWN_LEFT);
    ASSERT_EQ(levelPlaceTile(level, 5, 4, 127, anti, 0), 0);
    ASSERT_EQ(levelPlaceTile(level, 4, 5, 127, anti, 0), 0);
    ASSERT_EQ(levelPlaceTile(level, 4, 4, 127, mainDiag, 0), 0);
    ASSERT_EQ(levelPlaceTile(level, 5, 5, 127, mainDiag, 0), 0);
    ASSERT_EQ(edittest::bits(level, 5, 5), 0);
    select(5, 5);
    // Tab 5's item is an obstacle code offset by LEVEL_OBJECT_OBSTACLE_BASE. The panel applies
    // that obstacle to the selected square.
    csetState.paletteTab = 5;
    csetState.items[5] = LEVEL_OBJECT_OBSTACLE_BASE + obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_DOWN_RIGHT);
    xoguiEventInfo topLeft = press(1, 3, 3);
    ASSERT_EQ(csetOnSquareCornersPanel(nullptr, 0, &topLeft), XO_OK);
    // The crossing flag is set on both squares that share the corner: bit 1 on (5,5) and bit 8,
    // bottom-right, on its neighbour (4,4). The flag change and the obstacle each add one undo
    // entry.
    EXPECT_EQ(edittest::bits(level, 5, 5), 1) << "the crossing at its top-left corner swapped";
    EXPECT_EQ(edittest::bits(level, 4, 4), 8);
    EXPECT_EQ(at(5, 5)->obstacle, obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_DOWN_RIGHT));
    EXPECT_EQ(csetState.undo.index, 2u);
    csetState.items[5] = LEVEL_OBJECT_OBSTACLE_BASE + obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_UP);
    // (18,18) lies in no corner zone, so only the obstacle could change, and the up arrow is
    // refused without an undo entry.
    xoguiEventInfo middle = press(1, 18, 18);
    ASSERT_EQ(csetOnSquareCornersPanel(nullptr, 0, &middle), XO_OK);
    EXPECT_EQ(at(5, 5)->obstacle, obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_DOWN_RIGHT))
        << "an up arrow does not fit";
    EXPECT_EQ(csetState.undo.index, 2u);
}

// The last laid pipe sits at (8,8) layer 2, while the edit is made at (3,3) layer 2.
TEST_F(SquareEditTest, TileTypeEditsAndTheLastLaidPipe) {
    const TileKind lr = pipe(DIR_LEFT, DIR_RIGHT);
    pkTestPut(level, 3, 3, 2, lr, 0);
    pkTestPut(level, 8, 8, 2, lr, 0);
    csetSetLastLaidPipe(level, lr, 8, 8, 2, 0, DIR_NONE);
    // The call returns the edited layer, 2.
    EXPECT_EQ(csetEditSetTileType(level, 3, 3, 2, 2), 2);
    EXPECT_EQ(csetState.lastLaidPipe.tileType, 2) << "a last laid pipe on the same layer number follows";
    EXPECT_EQ(csetState.lastLaidPipe.x, 8);
    csetForgetLastLaidPipe();
    // After the last laid pipe is forgotten, stepping the type goes from 2 to 3 and makes this
    // layer the last laid pipe. Stepping again goes from 3 back to 0.
    EXPECT_EQ(csetEditNextTileType(level, 3, 3, 2), 2);
    EXPECT_EQ(at(3, 3)->layers[2].tileType, 3);
    EXPECT_EQ(csetState.lastLaidPipe.x, 3) << "none was set: this layer becomes it";
    EXPECT_EQ(csetEditNextTileType(level, 3, 3, 2), 2);
    EXPECT_EQ(at(3, 3)->layers[2].tileType, 0) << "the types wrap";
}

// One command covers two cases. On an interchange it steps the kind (2 to 3). On a square with an
// arrow obstacle it reverses the arrow (left to right). Each use records one undo entry.
TEST_F(SquareEditTest, SwitchingInterchangesAndFlippingObstacles) {
    pkTestPut(level, 3, 3, 0, tileFamilyKind(TILE_FAMILY_INTERCHANGE, 2));
    pkTestPut(level, 5, 5, 0, pipe(DIR_LEFT, DIR_RIGHT));
    at(5, 5)->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_LEFT);
    select(3, 3);
    ASSERT_EQ(csetCmdFlipOrSwitchSquare(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(squareKindAt(at(3, 3), 0), tileFamilyKind(TILE_FAMILY_INTERCHANGE, 3));
    select(5, 5);
    ASSERT_EQ(csetCmdFlipOrSwitchSquare(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(at(5, 5)->obstacle, obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, DIR_RIGHT));
    EXPECT_EQ(csetState.undo.index, 2u);
}

// A tap is placed in column 0 and the arrow keys draw pipes from it using the current tile type 1.
TEST_F(SquareEditTest, KeypadDrawingFromATap) {
    csetState.tileType = 1;
    ASSERT_EQ(csetEditPlaceTile(level, 0, 5, 127, TILE_POCKLET_TAP, 0), 0);
    select(0, 5);
    // The new pipe's entry side is stored as dirOfPrev, here DIR_LEFT, the side facing the square
    // it came from.
    ASSERT_EQ(csetKeyDrawPipe(nullptr, DIR_RIGHT, nullptr), XO_OK);
    EXPECT_EQ(squareKindAt(at(0, 5), 0), TILE_POCKLET_TAP) << "the tap is not reshaped";
    EXPECT_EQ(squareKindAt(at(1, 5), 0), pipe(DIR_LEFT, DIR_RIGHT));
    EXPECT_EQ(at(1, 5)->layers[0].tileType, 1);
    EXPECT_EQ(csetState.selection.x, 1);
    EXPECT_EQ(csetState.lastLaidPipe.dirOfPrev, DIR_LEFT);
    csetKeyDrawPipe(nullptr, DIR_RIGHT, nullptr);
    EXPECT_EQ(squareKindAt(at(2, 5), 0), pipe(DIR_LEFT, DIR_RIGHT)) << "a straight run";
    // Turning up reshapes the pipe left at (2,5) into a left-up bend before laying a vertical pipe
    // at (2,4), whose entry side is DIR_DOWN.
    csetKeyDrawPipe(nullptr, DIR_UP, nullptr);
    EXPECT_EQ(squareKindAt(at(2, 5), 0), pipe(DIR_LEFT, DIR_UP)) << "the last pipe turns";
    EXPECT_EQ(squareKindAt(at(2, 4), 0), pipe(DIR_UP, DIR_DOWN));
    EXPECT_EQ(csetState.selection.x, 2);
    EXPECT_EQ(csetState.selection.y, 4);
    EXPECT_EQ(csetState.lastLaidPipe.dirOfPrev, DIR_DOWN);
    EXPECT_EQ(csetState.undo.index, 5u) << "tap, two pipes, the bend and the pipe above: one entry each";
    EXPECT_EQ(csetState.paletteTab, 0);
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);

    // Into a square whose pipe points back: only the last pipe turns.
    pkTestPut(level, 3, 4, 0, pipe(DIR_LEFT, DIR_DOWN));
    // The neighbour already opens to the left, so instead of laying a pipe the key only bends
    // (2,4) to point right.
    csetKeyDrawPipe(nullptr, DIR_RIGHT, nullptr);
    EXPECT_EQ(squareKindAt(at(2, 4), 0), pipe(DIR_DOWN, DIR_RIGHT));
    EXPECT_EQ(csetState.selection.x, 2) << "the selection stays";
    const std::vector<int32_t> turned = fingerprint(level);
    csetKeyDrawPipe(nullptr, DIR_RIGHT, nullptr);
    EXPECT_EQ(fingerprint(level), turned) << "the same key again changes nothing";
}

// Moves are checked against a 40x30 level whose view is scrolled to (320, 200).
TEST_F(SquareEditTest, KeypadDrawingAtTheRightEdge) {
    // A level larger than the view, scrolled into the middle.
    ASSERT_EQ(pkTestRegrid(level, 40, 30), XO_OK);
    viewInit(40, 30, 640, 416, 320, 200);
    ASSERT_EQ(csetEditPlaceTile(level, 39, 8, 127, pipe(DIR_UP, DIR_DOWN), 0), 0);
    select(39, 8);
    const std::vector<int32_t> before = fingerprint(level);
    const uint32_t pushes = csetState.undo.index;
    // Column 39 is the last one, so moving right is ignored entirely: no edit, no undo entry and
    // no scroll.
    csetKeyDrawPipe(nullptr, DIR_RIGHT, nullptr);
    EXPECT_EQ(fingerprint(level), before);
    EXPECT_EQ(csetState.undo.index, pushes);
    EXPECT_EQ(viewState.scrollX, 320) << "a move that leaves the level does not scroll either";
    EXPECT_EQ(viewState.scrollY, 200);
    csetKeyDrawPipe(nullptr, DIR_UP_RIGHT, nullptr);
    EXPECT_EQ(squareKindAt(at(39, 7), 0), pipe(DIR_UP, DIR_DOWN)) << "up-right moves straight up";
    EXPECT_EQ(csetState.selection.y, 7);
    EXPECT_EQ(viewState.scrollX, 320);
    // Moving up one square also scrolls the view up by 32 pixels.
    EXPECT_EQ(viewState.scrollY, 200 - 32);
}

TEST_F(SquareEditTest, FillingALoopTakesOneUndoPerSegment) {
    // A closed loop of red pipes around columns 3-6, rows 3-6.
    const TileKind lr = pipe(DIR_LEFT, DIR_RIGHT), ud = pipe(DIR_UP, DIR_DOWN);
    struct {
        int32_t c, r;
        TileKind kind;
    } loop[] = {
        {3, 3, pipe(DIR_RIGHT, DIR_DOWN)}, {4, 3, lr}, {5, 3, lr},
        {6, 3, pipe(DIR_LEFT, DIR_DOWN)},  {6, 4, ud}, {6, 5, ud},
        {6, 6, pipe(DIR_LEFT, DIR_UP)},    {5, 6, lr}, {4, 6, lr},
        {3, 6, pipe(DIR_UP, DIR_RIGHT)},   {3, 5, ud}, {3, 4, ud},
    };
    // All twelve loop segments get tile type 1 on layer 0.
    for (const auto& s : loop) pkTestPut(level, s.c, s.r, 0, s.kind, 1);
    // A run that meets another colour and an interchange.
    pkTestPut(level, 10, 9, 0, TILE_INTERCHANGE_FIRST, 1);
    pkTestPut(level, 11, 9, 0, lr, 1);
    pkTestPut(level, 12, 9, 0, lr, 1);
    pkTestPut(level, 13, 9, 0, lr, 3);
    pkTestPut(level, 14, 9, 0, lr, 1);
    csetState.currentLayer = 0;
    csetState.tileType = 2;

    // The fill starts from the bottom edge of the loop. It must reach every segment and record one
    // entry per segment, even though the loop leads back to its start.
    select(4, 6);
    ASSERT_EQ(csetCmdFloodFillPipe(nullptr, 0, nullptr), XO_OK);
    for (const auto& s : loop) EXPECT_EQ(at(s.c, s.r)->layers[0].tileType, 2) << s.c << "," << s.r;
    EXPECT_EQ(csetState.undo.index, 12u) << "one entry per segment, each once";
    for (int i = 0; i < 12; ++i) csetCmdUndo(nullptr, 0, nullptr);
    for (const auto& s : loop) EXPECT_EQ(at(s.c, s.r)->layers[0].tileType, 1) << s.c << "," << s.r;

    select(11, 9);
    // Clears the undo history so the next count starts from zero.
    csetUndoClear();
    csetCmdFloodFillPipe(nullptr, 0, nullptr);
    EXPECT_EQ(at(11, 9)->layers[0].tileType, 2);
    EXPECT_EQ(at(12, 9)->layers[0].tileType, 2);
    // The fill from (11,9) covers only the run of same-type plain pipes next to it, which gives
    // two entries.
    EXPECT_EQ(at(13, 9)->layers[0].tileType, 3) << "another colour stops the run";
    EXPECT_EQ(at(14, 9)->layers[0].tileType, 1);
    EXPECT_EQ(at(10, 9)->layers[0].tileType, 1) << "so does an interchange";
    EXPECT_EQ(csetState.undo.index, 2u);

    // Filling (11,9) again finds it already type 2, and the interchange at (10,9) is not a plain
    // pipe, so neither fill records anything.
    csetCmdFloodFillPipe(nullptr, 0, nullptr);
    select(10, 9);
    csetCmdFloodFillPipe(nullptr, 0, nullptr);
    EXPECT_EQ(csetState.undo.index, 2u) << "the type it has, or no plain pipe: nothing recorded";
}

// At (5,4), layer 0 holds a vertical pipe of type 0 and layer 1 a horizontal pipe of type 1. The
// fill enters from the left, so it recolours only the layer that opens on that side and then goes
// on to (6,4).
TEST_F(SquareEditTest, FillFollowsTheLayerWithTheEntrySide) {
    const TileKind lr = pipe(DIR_LEFT, DIR_RIGHT), ud = pipe(DIR_UP, DIR_DOWN);
    pkTestPut(level, 4, 4, 0, lr, 1);
    pkTestPut(level, 5, 4, 0, ud, 0);  // a crossing: the run goes on in layer 1
    pkTestPut(level, 5, 4, 1, lr, 1);
    pkTestPut(level, 6, 4, 0, lr, 1);
    csetState.currentLayer = 0;
    csetState.tileType = 2;
    select(4, 4);
    csetCmdFloodFillPipe(nullptr, 0, nullptr);
    EXPECT_EQ(at(5, 4)->layers[1].tileType, 2);
    EXPECT_EQ(at(5, 4)->layers[0].tileType, 0);
    EXPECT_EQ(at(6, 4)->layers[0].tileType, 2);
}
