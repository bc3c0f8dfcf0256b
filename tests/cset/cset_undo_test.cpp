// The undo ring.
#include <gtest/gtest.h>

#include "cset/cset_edit.h"
#include "level/leveledit.h"
#include "tests/cset/cset_fixture.h"

using csettest::fingerprint;
using edittest::pipe;

namespace {

class UndoTest : public csettest::EditorTest {};

class UndoRingOfOne : public csettest::EditorTest {
protected:
    uint32_t ringSize() override { return 0; }
};

}  // namespace

// Ring of three: four pushes drop the first; undo and redo walk the rest.
TEST_F(UndoTest, SmallRingScript) {
    const TileKind mainDiag = pipe(DIR_UP_LEFT, DIR_DOWN_RIGHT);
    const TileKind anti = pipe(DIR_UP_RIGHT, DIR_DOWN_LEFT);
    // P (4,4), Q (5,4), R (4,5), T (5,5): the anti-diagonal on top first.
    ASSERT_EQ(levelPlaceTile(level, 5, 4, 127, anti, 0), 0);
    ASSERT_EQ(levelPlaceTile(level, 4, 5, 127, anti, 0), 0);
    std::vector<std::vector<int32_t>> states{fingerprint(level)};
    UndoBuffer& u = csetState.undo;

    select(1, 1);
    csetState.currentLayer = 3;
    ASSERT_EQ(csetEditPlaceTile(level, 4, 4, 127, mainDiag, 0), 0);  // A
    states.push_back(fingerprint(level));
    select(2, 2);
    csetState.currentLayer = 2;
    ASSERT_EQ(csetEditPlaceTile(level, 5, 5, 127, mainDiag, 1), 0);  // B: the main diagonal goes on top
    EXPECT_EQ(edittest::bits(level, 4, 4), 0);
    EXPECT_EQ(edittest::bits(level, 5, 4), 4);
    EXPECT_EQ(edittest::bits(level, 4, 5), 2);
    EXPECT_EQ(edittest::bits(level, 5, 5), 0);
    states.push_back(fingerprint(level));
    csetState.currentLayer = 1;
    ASSERT_EQ(csetEditPlaceTile(level, 10, 12, 127, pipe(DIR_LEFT, DIR_RIGHT), 0), 0);  // C, last row
    states.push_back(fingerprint(level));
    csetState.currentLayer = 0;
    ASSERT_EQ(csetEditPlaceTile(level, 10, 0, 127, pipe(DIR_LEFT, DIR_RIGHT), 0), 0);  // D, first row
    states.push_back(fingerprint(level));
    EXPECT_EQ(u.start, 1u);
    EXPECT_EQ(u.index, 1u);
    EXPECT_TRUE(u.bIsFull);
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);

    csetState.changeState = CSET_SAVED;
    csetState.currentLayer = 3;
    ASSERT_EQ(csetCmdUndo(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(fingerprint(level), states[3]) << "D undone";
    EXPECT_EQ(csetState.currentLayer, 0) << "the layer current when D was made";
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
    csetCmdUndo(nullptr, 0, nullptr);
    EXPECT_EQ(fingerprint(level), states[2]) << "C undone";
    EXPECT_EQ(csetState.currentLayer, 1);
    csetCmdUndo(nullptr, 0, nullptr);
    EXPECT_EQ(fingerprint(level), states[1]) << "B undone, the neighbours' corners bit for bit";
    EXPECT_EQ(csetState.currentLayer, 2);
    EXPECT_EQ(csetState.selection.x, 2);
    EXPECT_EQ(edittest::bits(level, 4, 4), 8);
    EXPECT_EQ(edittest::bits(level, 5, 5), 1);
    EXPECT_EQ(edittest::bits(level, 5, 4), 0);
    EXPECT_EQ(edittest::bits(level, 4, 5), 0);
    csetCmdUndo(nullptr, 0, nullptr);
    EXPECT_EQ(fingerprint(level), states[1]) << "A was dropped: nothing more to undo";
    EXPECT_EQ(u.index, u.start);
    EXPECT_FALSE(u.bIsFull);

    for (size_t i = 2; i <= 4; ++i) {
        csetCmdRedo(nullptr, 0, nullptr);
        EXPECT_EQ(fingerprint(level), states[i]) << "redo " << i;
    }
    EXPECT_TRUE(u.bIsFull);
    EXPECT_EQ(csetState.currentLayer, 3) << "redo gives back the layer the first undo replaced";
    csetCmdRedo(nullptr, 0, nullptr);
    EXPECT_EQ(fingerprint(level), states[4]) << "nothing more to redo";

    // A push after an undo drops what could be redone.
    csetCmdUndo(nullptr, 0, nullptr);
    ASSERT_EQ(csetEditPlaceTile(level, 12, 6, 127, pipe(DIR_UP, DIR_DOWN), 0), 0);
    const std::vector<int32_t> afterPush = fingerprint(level);
    EXPECT_EQ(u.end, u.index);
    csetCmdRedo(nullptr, 0, nullptr);
    EXPECT_EQ(fingerprint(level), afterPush);
    csetCmdUndo(nullptr, 0, nullptr);
    EXPECT_EQ(fingerprint(level), states[3]);
}

TEST_F(UndoTest, EmptyRingDoesNothing) {
    ASSERT_EQ(csetEditPlaceTile(level, 3, 3, 127, pipe(DIR_UP, DIR_DOWN), 0), 0);
    csetUndoClear();
    csetState.changeState = CSET_SAVED;
    const std::vector<int32_t> before = fingerprint(level);
    csetCmdUndo(nullptr, 0, nullptr);
    csetCmdRedo(nullptr, 0, nullptr);
    EXPECT_EQ(fingerprint(level), before);
    EXPECT_EQ(csetState.changeState, CSET_SAVED) << "nothing undone, nothing raised";
}

TEST_F(UndoTest, RefusedEditsRecordNothing) {
    const TileKind ud = pipe(DIR_UP, DIR_DOWN);
    ASSERT_EQ(csetEditPlaceTile(level, 3, 3, 127, ud, 0), 0);
    csetState.changeState = CSET_SAVED;
    EXPECT_EQ(csetEditPlaceTile(level, 3, 3, 127, ud, 0), 127) << "the same pipe again";
    EXPECT_EQ(csetEditRemoveLayer(level, 4, 4, 127), 127);
    EXPECT_EQ(csetEditSetTileType(level, 3, 3, 0, 0), 127) << "the type it has";
    EXPECT_EQ(csetEditSetTileType(level, 3, 3, 0, 4), 127) << "beyond its types";
    EXPECT_EQ(csetEditToggleInterchange(level, 3, 3, 127), 127);
    EXPECT_EQ(csetEditClearObstacle(level, 3, 3), 0);
    EXPECT_EQ(csetState.undo.index, 1u);
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    csetCmdUndo(nullptr, 0, nullptr);
    EXPECT_EQ(squareKindAt(at(3, 3), 0), TILE_EMPTY) << "one undo takes the pipe away";
}

TEST_F(UndoRingOfOne, SizeZeroStillKeepsOneEntry) {
    EXPECT_EQ(csetState.undo.size, 1u);
    ASSERT_EQ(csetEditPlaceTile(level, 3, 3, 127, pipe(DIR_UP, DIR_DOWN), 0), 0);
    ASSERT_EQ(csetEditPlaceTile(level, 4, 3, 127, pipe(DIR_UP, DIR_DOWN), 0), 0);
    csetCmdUndo(nullptr, 0, nullptr);
    EXPECT_EQ(squareKindAt(at(4, 3), 0), TILE_EMPTY);
    EXPECT_NE(squareKindAt(at(3, 3), 0), TILE_EMPTY);
    csetCmdUndo(nullptr, 0, nullptr);
    EXPECT_NE(squareKindAt(at(3, 3), 0), TILE_EMPTY) << "only the newest is kept";
    csetCmdRedo(nullptr, 0, nullptr);
    EXPECT_NE(squareKindAt(at(4, 3), 0), TILE_EMPTY);
}

TEST_F(UndoTest, ChoosingALayerWithItsKeyIsUndoable) {
    select(2, 2);
    csetState.currentLayer = 3;
    xoguiEventInfo key = {0, 0, 0, KEY_F2, 1};
    ASSERT_EQ(csetOnLayerButton(nullptr, 1, &key), XO_OK);
    EXPECT_EQ(csetState.currentLayer, 1);
    EXPECT_EQ(csetState.undo.index, 1u);
    csetCmdUndo(nullptr, 0, nullptr);
    EXPECT_EQ(csetState.currentLayer, 3);
}

// The largest ring the settings can ask for is refused before any memory is
// asked for, and the ring it would have replaced is released, not half kept.
TEST_F(UndoTest, AHugeRingIsRefusedUpFront) {
    EXPECT_EQ(csetUndoAllocate(UINT32_MAX), XO_ERR_NOMEM);
    EXPECT_EQ(csetState.undo.items, nullptr);
    EXPECT_EQ(csetUndoAllocate(3), XO_OK);
    EXPECT_EQ(csetState.undo.size, 3u);
}

namespace {

// Edits made one after another on squares of their own, the level's state
// after each, and the ring's slots at the start and at the end.
struct UndoWalk {
    std::vector<std::vector<int32_t>> states;  // states[k]: after k edits
    uint32_t slotsBefore, slotsAfter;
};

UndoWalk editAndUndoAll(Level* level, uint32_t ringSize, int32_t edits) {
    UndoWalk w;
    EXPECT_EQ(csetUndoAllocate(ringSize), XO_OK);
    w.slotsBefore = csetUndoCapacity();
    w.states.push_back(fingerprint(level));
    for (int32_t i = 0; i < edits; ++i) {
        EXPECT_EQ(csetEditPlaceTile(level, 2 + i % 16, 1 + (i / 16) % 11, 127, pipe(DIR_LEFT, DIR_RIGHT), 0), 0) << i;
        w.states.push_back(fingerprint(level));
    }
    w.slotsAfter = csetUndoCapacity();
    return w;
}

}  // namespace

// The ring is made as it fills: a ring of any size holds the same steps,
// drops the same ones off its end, and costs slots only for what it held.
TEST_F(UndoTest, ARingOfAnySizeKeepsTheSameStepsAndOnlyTheSlotsItHeld) {
    struct Case {
        uint32_t ringSize;
        int32_t edits;
        int32_t undoable;
        uint32_t mostSlots;
    } cases[] = {
        {3, 5, 3, 64},  // full before its first slots are used up
        {64, 64, 64, 64},
        {100, 130, 100, 100},  // grown past its first slots, then full
        {200, 150, 150, 256},
        {10000000, 150, 150, 256},           // gigabytes, were it made at once
        {UINT32_MAX / 4096, 150, 150, 256},  // a quarter of a gigabyte, were it made at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ringSize);
        csetState.group = nullptr;
        groupFree(group);
        ASSERT_EQ(groupCreate(&group), XO_OK);
        ASSERT_EQ(groupInitNew(group), XO_OK);
        csetState.group = group;
        level = group->current;
        UndoWalk w = editAndUndoAll(level, c.ringSize, c.edits);
        if (HasFailure()) return;
        EXPECT_LE(w.slotsBefore, 64u);
        EXPECT_LE(w.slotsAfter, c.mostSlots);
        EXPECT_EQ(csetState.undo.size, c.ringSize) << "the debug overlay shows the setting";
        for (int32_t k = 1; k <= c.undoable; ++k) {
            csetCmdUndo(nullptr, 0, nullptr);
            ASSERT_EQ(fingerprint(level), w.states[c.edits - k]) << "undo " << k;
        }
        csetCmdUndo(nullptr, 0, nullptr);
        EXPECT_EQ(fingerprint(level), w.states[c.edits - c.undoable]) << "the older steps were dropped";
        for (int32_t k = c.edits - c.undoable + 1; k <= c.edits; ++k) {
            csetCmdRedo(nullptr, 0, nullptr);
            ASSERT_EQ(fingerprint(level), w.states[k]) << "redo to " << k;
        }
        csetCmdRedo(nullptr, 0, nullptr);
        EXPECT_EQ(fingerprint(level), w.states[c.edits]) << "nothing more to redo";
        EXPECT_EQ(csetUndoCapacity(), w.slotsAfter) << "undo and redo make no slots";
    }
}
