// The completeness light after commands that change many squares, and how
// often they check the whole level.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cset/cset_edit.h"
#include "level/leveledit.h"
#include "tests/cset/cset_fixture.h"
#include "tests/support/level_builder.h"

using csettest::fingerprint;
using edittest::pipe;

namespace {

// Only used on neighbouring squares; when both offsets are zero it falls through to DIR_UP.
Direction towards(std::pair<int, int> from, std::pair<int, int> to) {
    int dx = to.first - from.first, dy = to.second - from.second;
    if (dx > 0) return DIR_RIGHT;
    if (dx < 0) return DIR_LEFT;
    return dy > 0 ? DIR_DOWN : DIR_UP;
}

class CompletenessTest : public csettest::EditorTest {
protected:
    // A ring of 128 undo entries is far smaller than the 128*128 squares a whole-level fill
    // records, so the fill must overflow it.
    uint32_t ringSize() override { return 128; }

    // A closed loop of pipes of tile-type 0 through every square of an even
    // side x side level: up column 0, then to and fro along the rows.
    std::vector<std::pair<int, int>> loopLevel(uint32_t side) {
        EXPECT_EQ(pkTestRegrid(level, side, side), XO_OK);
        const int s = static_cast<int>(side);
        std::vector<std::pair<int, int>> path;
        // Row r runs over columns 1..s-1, left to right on even rows and back on odd ones; column
        // 0 then climbs from the bottom. With side 4: (1,0)(2,0)(3,0), (3,1)(2,1)(1,1),
        // (1,2)(2,2)(3,2), (3,3)(2,3)(1,3), then (0,3) up to (0,0), which joins (1,0). An odd side
        // would end the last row at column s-1, away from column 0.
        for (int r = 0; r < s; ++r)
            for (int i = 1; i < s; ++i) path.emplace_back(r % 2 ? s - i : i, r);
        for (int r = s - 1; r >= 0; --r) path.emplace_back(0, r);
        const size_t n = path.size();
        // Each pipe opens towards its previous and next square; the indices wrap, so the first and
        // last squares join.
        for (size_t i = 0; i < n; ++i)
            pkTestPut(level, path[i].first, path[i].second, 0,
                      pipe(towards(path[i], path[(i + n - 1) % n]), towards(path[i], path[(i + 1) % n])), 0);
        // Setting the light from a full check makes it agree with the level before any command
        // runs.
        csetState.light.bComplete = levelIsComplete(level);
        return path;
    }

    // Tap at the left, exit at the right of row 5 joined by straight pipes.
    void playableRow() {
        pkTestPut(level, 0, 5, 0, TILE_POCKLET_TAP);
        for (uint32_t c = 1; c + 1 < level->width; ++c) pkTestPut(level, c, 5, 0, TILE_PIPE_LEFT_RIGHT);
        pkTestPut(level, level->width - 1, 5, 0, TILE_EXIT);
        // The light starts agreeing with the level, with no change animation or redraw pending.
        csetState.light = StatusLight{levelIsComplete(level), 0, 0, 0, 0};
    }

    // The light says what a full look at the level says; when it turned,
    // its change animation starts.
    void expectLight(int32_t complete, bool turned, const char* after) {
        EXPECT_EQ(levelIsComplete(level), complete) << after;
        EXPECT_EQ(csetState.light.bComplete, levelIsComplete(level)) << after;
        EXPECT_EQ(csetState.light.bChanging != 0, turned) << after;
        if (turned) {
            EXPECT_EQ(csetState.light.frame, 0) << after;
            EXPECT_NE(csetState.light.bRedraw, 0) << after;
        }
        // Clearing these flags means the next call sees only a turn caused by the next command.
        csetState.light.bChanging = csetState.light.bRedraw = 0;
    }
};

}  // namespace

TEST_F(CompletenessTest, AFillOfAWholeLevelChecksItOnce) {
    const auto path = loopLevel(128);
    csetState.currentLayer = 0;
    csetState.tileType = 2;
    select(1, 0);
    const uint32_t before = csetCompletenessChecks();
    ASSERT_EQ(csetCmdFloodFillPipe(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(csetCompletenessChecks() - before, 1u) << "one check for the command, not one per square";
    for (const auto& p : path) ASSERT_EQ(at(p.first, p.second)->layers[0].tileType, 2) << p.first << "," << p.second;
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
    // All 16384 squares were recorded into a ring of 128, so only the newest entries remain.
    EXPECT_TRUE(csetState.undo.bIsFull) << "every square was recorded; the ring keeps the newest";
    expectLight(0, false, "fill");

    // Each undo and redo still takes back or puts back one square.
    const std::vector<int32_t> filled = fingerprint(level);
    const uint32_t beforeUndo = csetCompletenessChecks();
    ASSERT_EQ(csetCmdUndo(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(csetCompletenessChecks() - beforeUndo, 1u);
    int32_t back = 0;
    for (const auto& p : path) back += at(p.first, p.second)->layers[0].tileType == 0;
    EXPECT_EQ(back, 1) << "one undo, one square";
    ASSERT_EQ(csetCmdRedo(nullptr, 0, nullptr), XO_OK);
    EXPECT_EQ(fingerprint(level), filled);
}

TEST_F(CompletenessTest, AFillThatChangesNothingChecksNothing) {
    // Filling tile type 0 over pipes that already have it changes no square, so nothing is
    // checked, raised or recorded.
    loopLevel(8);
    csetState.currentLayer = 0;
    csetState.tileType = 0;
    select(1, 0);
    const uint32_t before = csetCompletenessChecks();
    csetCmdFloodFillPipe(nullptr, 0, nullptr);
    EXPECT_EQ(csetCompletenessChecks(), before);
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    EXPECT_TRUE(csetState.undo.bIsEmpty);
}

TEST_F(CompletenessTest, EditsTogetherRaiseAndCheckAtTheOutermostEnd) {
    playableRow();
    const uint32_t before = csetCompletenessChecks();
    // Nested beginnings: only the outermost end marks the level changed and runs one check.
    csetBeginEdits();
    csetBeginEdits();
    // The gap left at column 9 breaks the row, so the light turns from complete to incomplete.
    ASSERT_EQ(csetEditRemoveLayer(level, 7, 5, 0), 0);
    ASSERT_EQ(csetEditPlaceTile(level, 7, 5, 127, TILE_PIPE_LEFT_RIGHT, 0), 0);
    ASSERT_EQ(csetEditRemoveLayer(level, 9, 5, 0), 0);
    csetEndEdits();
    EXPECT_EQ(csetState.changeState, CSET_SAVED) << "not yet";
    EXPECT_EQ(csetCompletenessChecks(), before);
    csetEndEdits();
    EXPECT_EQ(csetState.changeState, CSET_CHANGED);
    EXPECT_EQ(csetCompletenessChecks() - before, 1u);
    expectLight(0, true, "edits together");
    EXPECT_EQ(csetState.undo.index, 3u) << "each edit still recorded";

    // Nothing changed inside: nothing raised, nothing checked.
    csetState.changeState = CSET_SAVED;
    csetBeginEdits();
    // Column 9 is already empty, so this edit changes nothing.
    EXPECT_EQ(csetEditRemoveLayer(level, 9, 5, 0), SQUARE_NO_LAYER);
    csetEndEdits();
    EXPECT_EQ(csetState.changeState, CSET_SAVED);
    EXPECT_EQ(csetCompletenessChecks() - before, 1u);
    // An end without a beginning does nothing.
    csetEndEdits();
    EXPECT_EQ(csetCompletenessChecks() - before, 1u);
    // Outside any begin and end, the edit checks at once.
    EXPECT_EQ(csetEditRemoveLayer(level, 10, 5, 0), 0);
    EXPECT_EQ(csetCompletenessChecks() - before, 2u) << "a lone edit checks at once";
}

TEST_F(CompletenessTest, TheLightFollowsFillPasteDeleteUndoAndRedo) {
    playableRow();
    expectLight(-1, false, "start");
    csetState.currentLayer = 0;
    csetState.tileType = 3;
    select(4, 5);
    // The fill changes tile types from column 1 to 18 of a row 20 wide; the row stays playable, so
    // the light does not turn.
    csetCmdFloodFillPipe(nullptr, 0, nullptr);
    EXPECT_EQ(at(1, 5)->layers[0].tileType, 3);
    EXPECT_EQ(at(18, 5)->layers[0].tileType, 3);
    expectLight(-1, false, "fill");

    csetState.selection = SelectedArea{6, 5, 3, 1};
    ASSERT_EQ(csetCmdCopy(nullptr, 0, nullptr), XO_OK);
    // The deletion empties the undo buffer, so the following undo cannot bring the three pipes
    // back.
    ASSERT_EQ(csetCmdDeleteArea(nullptr, 0, nullptr), XO_OK);
    expectLight(0, true, "delete");
    csetCmdUndo(nullptr, 0, nullptr);
    expectLight(0, false, "undo after delete has nothing to undo");

    select(6, 5);
    // Pasting the copied three pipes back at column 6 closes the row again.
    ASSERT_EQ(csetCmdPasteOverwrite(nullptr, 0, nullptr), XO_OK);
    expectLight(-1, true, "paste");

    // Each of removal, undo and redo breaks or closes the row, so each one turns the light.
    ASSERT_EQ(csetEditRemoveLayer(level, 12, 5, 0), 0);
    expectLight(0, true, "remove");
    csetCmdUndo(nullptr, 0, nullptr);
    expectLight(-1, true, "undo");
    csetCmdRedo(nullptr, 0, nullptr);
    expectLight(0, true, "redo");
    csetCmdUndo(nullptr, 0, nullptr);
    expectLight(-1, true, "undo again");

    csetState.selection = SelectedArea{0, 5, 20, 1};
    ASSERT_EQ(csetCmdCopy(nullptr, 0, nullptr), XO_OK);
    csetState.selection = SelectedArea{0, 5, 20, 1};
    ASSERT_EQ(csetCmdDeleteArea(nullptr, 0, nullptr), XO_OK);
    expectLight(0, true, "delete of the whole row");
    select(0, 5);
    // The row was emptied, so a transparent paste of the whole copied row restores it.
    ASSERT_EQ(csetCmdPasteTransparent(nullptr, 0, nullptr), XO_OK);
    expectLight(-1, true, "transparent paste");
}

TEST_F(CompletenessTest, DeleteAndPasteOfAWholeLevelCheckItOnce) {
    // Delete then paste-overwrite, and cut then paste-transparent, each restore the whole loop, so
    // it ends as it began; each of the four commands runs exactly one check.
    loopLevel(128);
    csetState.selection = SelectedArea{0, 0, 128, 128};
    ASSERT_EQ(csetCmdCopy(nullptr, 0, nullptr), XO_OK);
    const std::vector<int32_t> loop = fingerprint(level);
    struct {
        const char* command;
        xoError (*run)(xoguiComponent*, intptr_t, xoguiEventInfo*);
    } commands[] = {
        {"delete", csetCmdDeleteArea},
        {"paste-overwrite", csetCmdPasteOverwrite},
        {"cut", csetCmdCut},
        {"paste-transparent", csetCmdPasteTransparent},
    };
    for (const auto& c : commands) {
        csetState.selection = SelectedArea{0, 0, 128, 128};
        const uint32_t before = csetCompletenessChecks();
        ASSERT_EQ(c.run(nullptr, 0, nullptr), XO_OK) << c.command;
        EXPECT_EQ(csetCompletenessChecks() - before, 1u) << c.command;
        EXPECT_EQ(csetState.light.bComplete, levelIsComplete(level)) << c.command;
    }
    EXPECT_EQ(fingerprint(level), loop);
}
