// The clipboard ring, pasting, cutting and turning its newest block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cset/cset_boxes.h"
#include "cset/cset_edit.h"
#include "level/blos.h"
#include "level/leveledit.h"
#include "tests/cset/cset_fixture.h"

using csettest::fingerprint;
using edittest::pipe;

namespace {

// Every box the editor reports is recorded here by title, in order; a null title is stored as an
// empty string so the counts and comparisons below still work.
std::vector<std::string> gTitles;
void observe(const char* title, const char*) { gTitles.push_back(title ? title : ""); }

// Each test starts with an empty clipboard ring and no recorded titles, and the observer is
// unhooked before the ring is freed again so no later test writes into gTitles.
class ClipboardTest : public csettest::EditorTest {
protected:
    void SetUp() override {
        csettest::EditorTest::SetUp();
        csetClipboardFree();
        gTitles.clear();
        csetSetBoxObserver(observe);
    }
    void TearDown() override {
        csetSetBoxObserver(nullptr);
        csetClipboardFree();
        csettest::EditorTest::TearDown();
    }
    void selectRect(int32_t x, int32_t y, int32_t w, int32_t h) { csetState.selection = SelectedArea{x, y, w, h}; }
    // The ring holds -1 as newest while it is empty, so this is only valid after a copy or cut has
    // stored a block.
    Blos* newest() { return csetState.clipboard.blocks[csetState.clipboard.newest]; }
    // Some undo history, a last laid pipe and the state saved.
    void someHistory() {
        // Square (15,10) is cleared first so the placement cannot fail; the placed pipe gives the
        // undo buffer an entry and sets lastLaidPipe, and marking the state saved lets a later
        // CSET_CHANGED prove the command raised it.
        squareClear(at(15, 10));
        ASSERT_EQ(csetEditPlaceTile(level, 15, 10, 127, pipe(DIR_UP, DIR_DOWN), 0), 0);
        ASSERT_NE(csetState.lastLaidPipe.x, -1);
        csetState.changeState = CSET_SAVED;
    }
    // A command that changes the level through the clipboard must forget the last laid pipe, mark
    // the level changed and empty the undo buffer, so the closing undo has to leave the level
    // exactly as it was.
    void expectAfterChangeSteps() {
        EXPECT_EQ(csetState.lastLaidPipe.x, -1) << "the last laid pipe is forgotten";
        EXPECT_EQ(csetState.lastLaidPipe.dirOfPrev, DIR_NONE);
        EXPECT_EQ(csetState.changeState, CSET_CHANGED);
        EXPECT_TRUE(csetState.undo.bIsEmpty) << "the undo buffer is emptied";
        EXPECT_EQ(csetState.undo.index, csetState.undo.start);
        const std::vector<int32_t> now = fingerprint(level);
        csetCmdUndo(nullptr, 0, nullptr);
        EXPECT_EQ(fingerprint(level), now) << "nothing to undo";
    }
};

}  // namespace

// Widths 1 to 10 go into a ring of nine: widths 1..9 fill slots 0..8 and the tenth wraps to slot
// 0, so newest is 0, slot 1 holds width 2 and slot 8 width 9.
TEST_F(ClipboardTest, TheRingKeepsNineAndPastesTheNewest) {
    for (int32_t w = 1; w <= 10; ++w) {
        selectRect(0, 0, w, 1);
        ASSERT_EQ(csetCmdCopy(nullptr, 0, nullptr), XO_OK);
    }
    EXPECT_EQ(csetState.clipboard.newest, 0);
    EXPECT_EQ(newest()->width, 10u) << "the tenth block took the first one's slot";
    EXPECT_EQ(csetState.clipboard.blocks[1]->width, 2u);
    EXPECT_EQ(csetState.clipboard.blocks[8]->width, 9u);
    EXPECT_EQ(csetState.changeState, CSET_SAVED) << "copying changes nothing";
    // The next copy takes slot 1; pasted at (5,6), the pipe from column 2 of the block lands at
    // column 5+2=7.
    pkTestPut(level, 2, 0, 0, pipe(DIR_LEFT, DIR_RIGHT));
    selectRect(0, 0, 10, 1);
    csetCmdCopy(nullptr, 0, nullptr);
    selectRect(5, 6, 1, 1);
    ASSERT_EQ(csetCmdPasteOverwrite(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(squareKindAt(at(7, 6), 0), pipe(DIR_LEFT, DIR_RIGHT)) << "the block copied last";
    EXPECT_EQ(csetState.selection.w, 10) << "the pasted rectangle is selected";
    EXPECT_EQ(csetState.selection.h, 1);
}

TEST_F(ClipboardTest, PasteBoundsAndRefusals) {
    // The block copied from (0,3) is 3 by 3, with the tap in its row 1, column 0.
    pkTestPut(level, 0, 4, 0, TILE_POCKLET_TAP);
    selectRect(0, 3, 3, 3);
    ASSERT_EQ(csetCmdCopy(nullptr, 0, nullptr), XO_OK);
    const std::vector<int32_t> before = fingerprint(level);
    // Columns 18 to 20 of a block three wide overrun a level 20 wide, so both paste kinds refuse.
    selectRect(18, 2, 1, 1);  // the last-but-one column of 20
    csetCmdPasteOverwrite(nullptr, 0, nullptr);
    csetCmdPasteTransparent(nullptr, 0, nullptr);
    selectRect(10, 11, 1, 1);  // two rows short
    csetCmdPasteOverwrite(nullptr, 0, nullptr);
    ASSERT_EQ(gTitles.size(), 3u);
    for (const std::string& t : gTitles) EXPECT_EQ(t, "Out of range");
    // Columns 17 to 19 fit exactly, but the tap would land in column 17, and the test expects both
    // pastes refused with the level and saved state untouched.
    selectRect(17, 2, 1, 1);  // fits, but the tap leaves column 0
    csetCmdPasteOverwrite(nullptr, 0, nullptr);
    csetCmdPasteTransparent(nullptr, 0, nullptr);
    ASSERT_EQ(gTitles.size(), 5u);
    EXPECT_EQ(gTitles[3], "Cannot be placed here");
    EXPECT_EQ(gTitles[4], "Cannot be placed here");
    EXPECT_EQ(fingerprint(level), before);
    EXPECT_EQ(csetState.changeState, CSET_SAVED);

    someHistory();
    selectRect(0, 8, 5, 5);
    // Pasted at (0,8), the tap from block row 1 lands at (0,9), and the selection takes the
    // block's 3 by 3 size rather than the 5 by 5 asked for.
    ASSERT_EQ(csetCmdPasteOverwrite(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(gTitles.size(), 5u);
    EXPECT_EQ(squareKindAt(at(0, 9), 0), TILE_POCKLET_TAP);
    EXPECT_EQ(csetState.selection.w, 3) << "the size of the selection is ignored";
    expectAfterChangeSteps();
}

TEST_F(ClipboardTest, TransparentPasteMergesIntoTheSquares) {
    pkTestPut(level, 3, 3, 0, pipe(DIR_UP, DIR_DOWN));
    selectRect(3, 3, 1, 1);
    csetCmdCopy(nullptr, 0, nullptr);
    pkTestPut(level, 8, 8, 0, pipe(DIR_LEFT, DIR_RIGHT));
    pkTestPut(level, 9, 8, 0, TILE_NEST_FIRST);
    someHistory();
    selectRect(9, 8, 1, 1);
    csetCmdPasteTransparent(nullptr, 0, nullptr);
    // The refusal shows one box and leaves the level saved.
    ASSERT_EQ(gTitles.size(), 1u) << "a pipe cannot join a nest";
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    selectRect(8, 8, 1, 1);
    // The square keeps its horizontal pipe in layer 0 and gains the copied vertical pipe in layer
    // 1.
    csetCmdPasteTransparent(nullptr, 0, nullptr);
    EXPECT_EQ(squareKindAt(at(8, 8), 0), pipe(DIR_LEFT, DIR_RIGHT));
    EXPECT_EQ(squareKindAt(at(8, 8), 1), pipe(DIR_UP, DIR_DOWN));
    expectAfterChangeSteps();
}

TEST_F(ClipboardTest, CutAndDelete) {
    pkTestPut(level, 4, 4, 0, pipe(DIR_LEFT, DIR_RIGHT));
    someHistory();
    // Cut with nothing selected still returns XO_OK but stores no block and changes nothing.
    ASSERT_EQ(csetCmdCut(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(csetState.clipboard.newest, -1) << "nothing selected: nothing cut";
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    selectRect(3, 3, 3, 3);
    ASSERT_EQ(csetCmdCut(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(squareKindAt(at(4, 4), 0), TILE_EMPTY);
    // The pipe at (4,4) is the centre of the 3 by 3 cut from (3,3), so it sits in rows[1][1] of
    // the block.
    EXPECT_EQ(squareKindAt(&newest()->rows[1][1], 0), pipe(DIR_LEFT, DIR_RIGHT));
    expectAfterChangeSteps();

    someHistory();
    // This 3 by 3 is centred on the pipe someHistory laid at (15,10).
    selectRect(14, 9, 3, 3);
    ASSERT_EQ(csetCmdDeleteArea(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(squareKindAt(at(15, 10), 0), TILE_EMPTY);
    expectAfterChangeSteps();
}

TEST_F(ClipboardTest, TurningAndFlippingTheNewestBlock) {
    selectRect(0, 0, 1, 1);
    csetCmdBlosRotateLeft(nullptr, 0, nullptr);
    EXPECT_TRUE(gTitles.empty()) << "no block: nothing said";
    // A 2 wide, 3 high block with a left-up pipe in its top-left square; rotating right makes it 3
    // wide, moves that square to rows[0][2] and turns its ends clockwise, left to up and up to
    // right.
    pkTestPut(level, 1, 1, 0, pipe(DIR_LEFT, DIR_UP));
    selectRect(1, 1, 2, 3);
    csetCmdCopy(nullptr, 0, nullptr);
    ASSERT_EQ(csetCmdBlosRotateRight(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(newest()->width, 3u);
    EXPECT_EQ(squareKindAt(&newest()->rows[0][2], 0), pipe(DIR_UP, DIR_RIGHT));
    // Rotating left restores the block; the vertical flip moves row 0 to row 2 and turns up into
    // down, and the horizontal flip then moves column 0 to column 1 and turns left into right.
    csetCmdBlosRotateLeft(nullptr, 0, nullptr);
    csetCmdBlosFlipVertically(nullptr, 0, nullptr);
    EXPECT_EQ(squareKindAt(&newest()->rows[2][0], 0), pipe(DIR_LEFT, DIR_DOWN));
    csetCmdBlosFlipHorizontally(nullptr, 0, nullptr);
    EXPECT_EQ(squareKindAt(&newest()->rows[2][1], 0), pipe(DIR_RIGHT, DIR_DOWN));
    EXPECT_TRUE(gTitles.empty());

    // For a block holding a tap, both rotations and the horizontal flip are refused with a box;
    // the vertical flip of this one-row block shows none, so four commands give three titles.
    pkTestPut(level, 0, 5, 0, TILE_POCKLET_TAP);
    selectRect(0, 5, 2, 1);
    csetCmdCopy(nullptr, 0, nullptr);
    csetCmdBlosRotateLeft(nullptr, 0, nullptr);
    csetCmdBlosRotateRight(nullptr, 0, nullptr);
    csetCmdBlosFlipHorizontally(nullptr, 0, nullptr);
    csetCmdBlosFlipVertically(nullptr, 0, nullptr);
    ASSERT_EQ(gTitles.size(), 3u);
    EXPECT_EQ(gTitles[0], "Cannot be rotated");
    EXPECT_EQ(gTitles[1], "Cannot be rotated");
    EXPECT_EQ(gTitles[2], "Cannot be flipped horizontally");
    EXPECT_EQ(newest()->width, 2u) << "the block stays as it was";
    EXPECT_EQ(squareKindAt(&newest()->rows[0][0], 0), TILE_POCKLET_TAP);
    EXPECT_EQ(csetState.changeState, CSET_SAVED) << "turning a block changes no level";
}
