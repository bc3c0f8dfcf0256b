// Borders and cropping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "level/levelgroup.h"
#include "level/levelmerge.h"
#include "level/levelresize.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/level_builder.h"
#include "xo/xoutil.h"

namespace {

// Rows are indexed row first, so the square at column c, row r is rows[r][c]; the layer picks one
// of the square's stacked tiles, 0 by default.
TileKind kindAt(const Level* l, int c, int r, int layer = 0) { return squareKindAt(&l->rows[r][c], layer); }

// Builds a detached w by h level: it is made at the default size, copied with levelCopyCropped,
// and the original is freed, so the caller owns only the returned copy.
Level* newLevel(const char* name, uint32_t w = 6, uint32_t h = 5) {
    Level* l = nullptr;
    EXPECT_EQ(levelCreate(&l), XO_OK);
    l->width = w;
    l->height = h;
    EXPECT_EQ(levelInitDefaults(l), XO_OK);
    // levelInitDefaults makes the default size; cut it to the asked one.
    Level* cut = nullptr;
    // The four amounts are left, right, top and bottom, as the tests below show (borders 1, 2, 3,
    // 4 turn 6 by 5 into 9 by 12); only the right and bottom are cut, so every kept square keeps
    // its coordinates.
    EXPECT_EQ(levelCopyCropped(&cut, l, 0, int32_t(l->width - w), 0, int32_t(l->height - h)), XO_OK);
    levelFree(l);
    xoStrReplace(&cut->name, name);
    return cut;
}

// Each test starts from three 6 by 5 levels, "a", "b" and "c", with the middle one both `level`
// and the group's current level, so a resize through &group->current can be checked to replace the
// record in its slot.
class ResizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        lvgtest::installTiles();
        ASSERT_EQ(groupCreate(&group), XO_OK);
        for (const char* n : {"a", "b", "c"}) groupAppendLevel(group, newLevel(n));
        level = groupLevelAt(group, 1);
        group->current = level;
    }
    void TearDown() override { groupFree(group); }
    // Concatenates the one-letter names in list order, so one comparison checks both membership
    // and order.
    std::string names() {
        std::string s;
        for (Level* l = groupFirstLevel(group); l; l = groupNextLevel(group, l)) s += l->name;
        return s;
    }
    LevelGroup* group = nullptr;
    Level* level = nullptr;
};

// Borders of 1 left, 2 right, 3 top and 4 bottom move every square by one column and three rows:
// (0, 3) goes to (1, 6) and the obstacle at rows[2][2] to rows[5][3]. The tap in column 0, the
// exit in column 5 and the duck-egg tap in row 0 would land away from the edges, at (1, 5), (6, 4)
// and (4, 3), and are cleared instead.
TEST_F(ResizeTest, BordersMoveSquaresAndDropTapsAndExitsLeftInside) {
    pkTestPut(level, 0, 2, 0, TILE_POCKLET_TAP);
    pkTestPut(level, 0, 3, 0, TILE_PIPE_LEFT_RIGHT);
    pkTestPut(level, 5, 1, 0, TILE_EXIT);
    pkTestPut(level, 3, 0, 0, TILE_DUCK_EGG_TAP);
    pkTestPut(level, 2, 4, 0, TILE_PIPE_UP_DOWN);
    level->rows[2][2].obstacle = 7;
    level->startViewX = 64;
    level->tune = 9;
    Level* old = level;
    ASSERT_EQ(levelAddBorders(&group->current, 1, 2, 3, 4), XO_OK);
    level = group->current;
    EXPECT_NE(level, old);
    EXPECT_EQ(groupLevelAt(group, 1), level);
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(level->width, 9u);
    EXPECT_EQ(level->height, 12u);
    EXPECT_EQ(level->tune, 9);
    EXPECT_EQ(level->startViewX, 64);  // the command shifts it, not the primitive
    EXPECT_STREQ(level->name, "b");
    EXPECT_EQ(kindAt(level, 1, 5), TILE_EMPTY);  // the tap left column 0
    EXPECT_EQ(kindAt(level, 1, 6), TILE_PIPE_LEFT_RIGHT);
    EXPECT_EQ(kindAt(level, 6, 4), TILE_EMPTY);  // the exit is not at the edge
    EXPECT_EQ(kindAt(level, 4, 3), TILE_EMPTY);  // the duck tap is not at the top
    EXPECT_EQ(kindAt(level, 3, 7), TILE_PIPE_UP_DOWN);
    EXPECT_EQ(level->rows[5][3].obstacle, 7);
    // The new top rows hold nothing; row 0 is checked across the whole new width of 9.
    for (uint32_t c = 0; c < level->width; ++c) EXPECT_EQ(kindAt(level, int(c), 0), TILE_EMPTY);
}

// A bottom border leaves the left, right and top edges in place, so the taps and the exit on them
// all stay; even all-zero borders replace the record, and the count stays 3.
TEST_F(ResizeTest, BottomBorderRemovesNothingAndZeroBordersStillMakeANewRecord) {
    pkTestPut(level, 0, 2, 0, TILE_POCKLET_TAP);
    pkTestPut(level, 5, 1, 0, TILE_EXIT);
    pkTestPut(level, 3, 0, 0, TILE_DUCK_EGG_TAP);
    ASSERT_EQ(levelAddBorders(&group->current, 0, 0, 0, 2), XO_OK);
    level = group->current;
    EXPECT_EQ(level->height, 7u);
    EXPECT_EQ(kindAt(level, 0, 2), TILE_POCKLET_TAP);
    EXPECT_EQ(kindAt(level, 5, 1), TILE_EXIT);
    EXPECT_EQ(kindAt(level, 3, 0), TILE_DUCK_EGG_TAP);
    Level* old = level;
    ASSERT_EQ(levelAddBorders(&group->current, 0, 0, 0, 0), XO_OK);
    EXPECT_NE(group->current, old);
    EXPECT_EQ(groupLevelAt(group, 1), group->current);
    EXPECT_EQ(groupCountLevels(group), 3);
}

// Cropping one square from each side turns 6 by 5 into 4 by 3, and old (c, r) becomes (c - 1, r -
// 1). A kind that opens through a new edge is cleared, dead ends excepted: the up-down pipe at old
// (1, 3) lands in the new bottom row and goes, while the pipe at old (2, 2) lands inside at (1, 1)
// and stays.
TEST_F(ResizeTest, CropRemovesKindsThroughTheNewEdgesButDeadEnds) {
    pkTestPut(level, 1, 1, 0, TILE_PIPE_LEFT_RIGHT);        // new first column: left exit
    pkTestPut(level, 1, 2, 0, TILE_DEAD_END);               // dead end facing left stays
    pkTestPut(level, 1, 3, 0, TILE_PIPE_UP_DOWN);           // no exit to the left: stays
    pkTestPut(level, 1, 3, 1, TILE_PIPE_LEFT_RIGHT);        // its partner goes
    pkTestPut(level, 3, 1, 0, TILE_PIPE_UP_DOWN);           // new top row: up exit
    pkTestPut(level, 3, 3, 0, TILE_PIPE_UPLEFT_DOWNRIGHT);  // new bottom row: down-right exit
    pkTestPut(level, 4, 2, 0, TILE_PIPE_LEFT_RIGHT);        // new last column: right exit
    pkTestPut(level, 2, 2, 0, TILE_PIPE_LEFT_RIGHT);        // inside: stays
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) level->rows[r][c].flags = SQUARE_CORNER_BITS;
    ASSERT_EQ(levelCrop(&group->current, 1, 1, 1, 1), XO_OK);
    level = group->current;
    ASSERT_EQ(level->width, 4u);
    ASSERT_EQ(level->height, 3u);
    EXPECT_EQ(groupLevelAt(group, 1), level);
    EXPECT_EQ(kindAt(level, 0, 0), TILE_EMPTY);
    EXPECT_EQ(kindAt(level, 0, 1), TILE_DEAD_END);
    EXPECT_EQ(kindAt(level, 0, 2, 0), TILE_EMPTY);
    EXPECT_EQ(kindAt(level, 0, 2, 1), TILE_EMPTY);
    int pipes = 0;
    // Counting over four layers shows the removed pipe was not moved to another layer.
    for (int layer = 0; layer < 4; ++layer) pipes += kindAt(level, 0, 2, layer) == TILE_PIPE_UP_DOWN;
    EXPECT_EQ(pipes, 0);  // up-down in the bottom row goes out through the bottom
    EXPECT_EQ(kindAt(level, 2, 0), TILE_EMPTY);
    EXPECT_EQ(kindAt(level, 2, 2), TILE_EMPTY);
    EXPECT_EQ(kindAt(level, 3, 1), TILE_EMPTY);
    EXPECT_EQ(kindAt(level, 1, 1), TILE_PIPE_LEFT_RIGHT);
    // Corner bits facing a new edge are cleared: mask 3 in the top row, 12 in the bottom row, 5 in
    // the left column and 10 in the right column.
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(level->rows[0][c].flags & 3, 0) << c;
        EXPECT_EQ(level->rows[2][c].flags & 12, 0) << c;
    }
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(level->rows[r][0].flags & 5, 0) << r;
        EXPECT_EQ(level->rows[r][3].flags & 10, 0) << r;
    }
    EXPECT_EQ(level->rows[1][1].flags, SQUARE_CORNER_BITS);  // inner corners kept
}

// Cropping 3 and 3 from 6 columns or 5 rows from 5 leaves nothing, a border is negative, and two
// borders of 0x7fffffff overflow the width; each fails negative and leaves the level, its slot and
// its squares as they were.
TEST_F(ResizeTest, ImpossibleSizesFailAndLeaveTheLevel) {
    pkTestPut(level, 2, 2, 0, TILE_PIPE_LEFT_RIGHT);
    Level* old = level;
    EXPECT_LT(levelCrop(&group->current, 3, 3, 0, 0), 0);
    EXPECT_LT(levelCrop(&group->current, 0, 0, 5, 0), 0);
    EXPECT_LT(levelAddBorders(&group->current, -1, 0, 0, 0), 0);
    EXPECT_LT(levelAddBorders(&group->current, 0x7fffffff, 0x7fffffff, 0, 0), 0);
    EXPECT_EQ(group->current, old);
    EXPECT_EQ(groupLevelAt(group, 1), old);
    EXPECT_EQ(old->width, 6u);
    EXPECT_EQ(kindAt(old, 2, 2), TILE_PIPE_LEFT_RIGHT);
    // The output is preset to a non-null value that is never dereferenced, to show a failed copy
    // writes nullptr into it.
    Level* copy = reinterpret_cast<Level*>(1);
    EXPECT_LT(levelCopyCropped(&copy, old, 6, 0, 0, 0), 0);
    EXPECT_EQ(copy, nullptr);
}

// A level in no group resizes through its own pointer and its replacement stays unlinked; a top
// border keeps the tap on the left edge, one row down.
TEST_F(ResizeTest, DetachedLevelsResizeToo) {
    Level* l = newLevel("x", 3, 3);
    pkTestPut(l, 0, 0, 0, TILE_POCKLET_TAP);
    ASSERT_EQ(levelAddBorders(&l, 0, 0, 1, 0), XO_OK);
    EXPECT_EQ(l->next, nullptr);
    EXPECT_EQ(kindAt(l, 0, 1), TILE_POCKLET_TAP);
    levelFree(l);
}

// Merging after "b" inserts x, y, z before "c" and empties the other group; groupAsPosition(group)
// as the position puts "w" before the first level.
TEST_F(ResizeTest, MergePutsTheOtherGroupsLevelsAfterTheGivenOne) {
    LevelGroup* other = nullptr;
    ASSERT_EQ(groupCreate(&other), XO_OK);
    for (const char* n : {"x", "y", "z"}) groupAppendLevel(other, newLevel(n));
    groupAppendLevel(group, newLevel("d"));
    groupMergeLevels(group, other, groupLevelAt(group, 1));
    EXPECT_EQ(names(), "abxyzcd");
    EXPECT_EQ(groupCountLevels(other), 0);
    EXPECT_EQ(groupFirstLevel(other), nullptr);
    groupAppendLevel(other, newLevel("w"));
    groupMergeLevels(group, other, groupAsPosition(group));
    EXPECT_EQ(names(), "wabxyzcd");
    groupFree(other);
}

// Three levels plus 252 make GROUP_MAX_LEVELS; the originals keep indices 0 to 2 and the last
// merged level sits at 254.
TEST_F(ResizeTest, MergeReaches255Levels) {
    LevelGroup* other = nullptr;
    ASSERT_EQ(groupCreate(&other), XO_OK);
    for (int i = 0; i < 252; ++i) groupAppendLevel(other, newLevel("m", 3, 3));
    groupMergeLevels(group, other, groupLastLevel(group));
    EXPECT_EQ(groupCountLevels(group), GROUP_MAX_LEVELS);
    EXPECT_STREQ(groupLevelAt(group, 2)->name, "c");
    EXPECT_STREQ(groupLevelAt(group, 254)->name, "m");
    groupFree(other);
}

// Splitting at index 2 moves "c", "d", "e" into a new group that keeps the group word but gets a
// default name, finished message and extra length, its current level at its first.
TEST_F(ResizeTest, SplitMovesTheTailIntoANewGroup) {
    groupAppendLevel(group, newLevel("d"));
    groupAppendLevel(group, newLevel("e"));
    group->groupWord = 0x1234;
    xoStrReplace(&group->name, "mine");
    LevelGroup* split = nullptr;
    ASSERT_EQ(groupSplit(group, &split, 2), XO_OK);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(names(), "ab");
    std::string moved;
    for (Level* l = groupFirstLevel(split); l; l = groupNextLevel(split, l)) moved += l->name;
    EXPECT_EQ(moved, "cde");
    EXPECT_EQ(split->groupWord, 0x1234);
    EXPECT_STREQ(split->name, "untitled");
    EXPECT_STREQ(split->finishedMessage, GROUP_DEFAULT_FINISHED_MESSAGE);
    EXPECT_EQ(split->extraLength, 0);
    EXPECT_EQ(split->current, groupFirstLevel(split));
    EXPECT_EQ(group->current, groupLevelAt(group, 1));  // untouched
    // Back again: the split levels return to the end.
    groupMergeLevels(group, split, groupLastLevel(group));
    EXPECT_EQ(names(), "abcde");
    groupFree(split);
    // Five levels remain after merging back, so index 5 is past the end; the preset output shows
    // the failed split writes nullptr.
    LevelGroup* none = reinterpret_cast<LevelGroup*>(1);
    EXPECT_LT(groupSplit(group, &none, 5), 0);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
