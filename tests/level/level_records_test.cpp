// Level records: defaults, completeness, duplicates, fix-ups and corners.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "level/level.h"
#include "level/levelgroup.h"
#include "level/levelgroup_info.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/level_builder.h"
#include "xo/xoutil.h"

namespace {

// Each test gets a fresh level with default values over the test tile table, and TearDown frees
// it.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        lvgtest::installTiles();
        ASSERT_EQ(levelCreate(&level), XO_OK);
        ASSERT_EQ(levelInitDefaults(level), XO_OK);
    }
    void TearDown() override { levelFree(level); }
    // Tap at the left, exit at the right of row 0 joined by straight pipes.
    void makePlayable() {
        pkTestPut(level, 0, 0, 0, TILE_POCKLET_TAP);
        // The bound c + 1 < width stops before the last column, which takes the exit. On the
        // default 20-wide level the pipes fill columns 1 to 18.
        for (uint32_t c = 1; c + 1 < level->width; ++c) pkTestPut(level, c, 0, 0, TILE_PIPE_LEFT_RIGHT);
        pkTestPut(level, level->width - 1, 0, 0, TILE_EXIT);
    }
    Level* level = nullptr;
};

// Gives each test an empty group. add appends a level with the given password, and order reads the
// list back as the joined passwords, so one-letter passwords show the order as a string.
class GroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        lvgtest::installTiles();
        ASSERT_EQ(groupCreate(&group), XO_OK);
    }
    void TearDown() override { groupFree(group); }
    Level* add(const char* password) {
        Level* l = nullptr;
        EXPECT_EQ(levelCreate(&l), XO_OK);
        EXPECT_EQ(levelInitDefaults(l), XO_OK);
        xoStrReplace(&l->password, password);
        // groupInsertBefore(group, l) puts the level at the end of the list, as the "abc" order
        // after three adds shows.
        groupInsertBefore(group, l);
        return l;
    }
    std::string order() {
        std::string s;
        // The walk ends when groupNextLevel returns null after the last level.
        for (Level* l = groupFirstLevel(group); l; l = groupNextLevel(group, l)) s += l->password;
        return s;
    }
    LevelGroup* group = nullptr;
};

}  // namespace

// levelCreate leaves fields at markers, not playable defaults: width 0xffff, spritePoolSize -1, a
// null name and no link. groupCreate does the same for a group.
TEST(LevelCreate, UnsetMarkers) {
    Level* l = nullptr;
    ASSERT_EQ(levelCreate(&l), XO_OK);
    EXPECT_EQ(l->width, 0xffffu);
    EXPECT_EQ(l->pockletsAtStart, 0x7fff);
    EXPECT_EQ(l->keys[3], 0x7fffffff);
    EXPECT_EQ(l->tune, 0xff);
    EXPECT_EQ(l->spritePoolSize, -1);
    EXPECT_EQ(l->boardOffsetNew, 127);
    EXPECT_EQ(l->reserved, 0xff);
    EXPECT_EQ(l->name, nullptr);
    EXPECT_EQ(l->next, nullptr);
    levelFree(l);
    // A null out-pointer is rejected with XO_ERR_SANITY.
    EXPECT_EQ(levelCreate(nullptr), XO_ERR_SANITY);
    LevelGroup* g = nullptr;
    ASSERT_EQ(groupCreate(&g), XO_OK);
    EXPECT_EQ(g->groupWord, 0xffff);
    EXPECT_EQ(g->extraLength, -1);
    EXPECT_EQ(groupFirstLevel(g), nullptr);
    EXPECT_EQ(groupAllLevelsComplete(g), 0) << "an empty group is not complete";
    groupFree(g);
}

// levelInitDefaults gives a 20 by 13 level named "untitled". levelIsComplete answers -1 for a
// complete level and 0 otherwise.
TEST_F(LevelTest, DefaultsAndCompleteness) {
    EXPECT_EQ(level->width, 20u);
    EXPECT_EQ(level->height, 13u);
    EXPECT_STREQ(level->name, "untitled");
    EXPECT_EQ(level->speed, 60);
    EXPECT_EQ(level->boardOffsetInitial, 9);
    EXPECT_EQ(level->boardOffsetNew, 5);
    EXPECT_EQ(levelIsComplete(level), 0) << "no tap, no exit";
    makePlayable();
    EXPECT_EQ(levelIsComplete(level), -1);

    // For a spacewarp, the last argument of pkTestPut sets its set number, here 2.
    pkTestPut(level, 5, 5, 0, TILE_SPACEWARP_FIRST, 2);
    pkTestPut(level, 4, 5, 0, TILE_DEAD_END);  // takes the warp's exit
    EXPECT_EQ(levelIsComplete(level), 0) << "spacewarp set of one";
    // A different spacewarp kind, the family's second, still pairs with the first because both are
    // in set 2. Pairing goes by set number, not by kind.
    pkTestPut(level, 9, 5, 0, tileFamilyKind(TILE_FAMILY_SPACEWARP, 1), 2);
    pkTestPut(level, 8, 5, 0, TILE_DEAD_END);
    EXPECT_EQ(levelIsComplete(level), -1) << "a set of two";
}

TEST_F(LevelTest, UnmatchedExitsAndDeadEnds) {
    makePlayable();
    // This pipe's left and right exits face empty squares, which have no matching exits.
    pkTestPut(level, 3, 4, 0, TILE_PIPE_LEFT_RIGHT);
    EXPECT_EQ(levelIsComplete(level), 0) << "a pipe leading into empty squares";
    pkTestPut(level, 2, 4, 0, TILE_DEAD_END);
    pkTestPut(level, 4, 4, 0, TILE_DEAD_END);
    EXPECT_EQ(levelIsComplete(level), -1) << "both ends face dead ends";
    pkTestPut(level, 3, 4, 0, TILE_EMPTY);
    EXPECT_EQ(levelIsComplete(level), -1) << "dead ends facing empty squares are exempt";
    // A lone diagonal pipe has its exits checked against the diagonal neighbours.
    pkTestPut(level, 7, 7, 0, TILE_PIPE_UPLEFT_DOWNRIGHT);
    EXPECT_EQ(levelIsComplete(level), 0) << "diagonal exits are compared too";
}

TEST_F(LevelTest, DuplicateIsDeep) {
    makePlayable();
    // A hand-set flag and key value must survive the copy along with the tiles.
    level->rows[0][1].flags = 4;
    level->keys[2] = -800;
    Level* copy = nullptr;
    ASSERT_EQ(levelDuplicate(&copy, level), XO_OK);
    // The copy gets its own rows and name with equal contents, and no next link, so it belongs to
    // no list.
    EXPECT_NE(copy->rows, level->rows);
    EXPECT_NE(copy->name, level->name);
    EXPECT_STREQ(copy->name, level->name);
    EXPECT_EQ(squareKindAt(&copy->rows[0][0], 0), TILE_POCKLET_TAP);
    EXPECT_EQ(copy->rows[0][1].flags, 4);
    EXPECT_EQ(copy->keys[2], -800);
    EXPECT_EQ(copy->next, nullptr);
    EXPECT_EQ(levelIsComplete(copy), -1);
    levelFree(copy);
}

// levelFixUp fills fields still at their markers. A width of 0 is filled too. The hand-set
// keys[0], tune 254 and speed 90 are kept, while keys[1], timeLimit and reserved get defaults, and
// rows and author are allocated.
TEST_F(LevelTest, FixUpFillsOnlyUnset) {
    Level* l = nullptr;
    ASSERT_EQ(levelCreate(&l), XO_OK);
    l->width = 0;
    l->keys[0] = -800;
    l->tune = 254;
    l->speed = 90;
    ASSERT_EQ(levelFixUp(l), XO_OK);
    EXPECT_EQ(l->width, 20u);
    EXPECT_EQ(l->height, 13u);
    EXPECT_EQ(l->keys[0], -800);
    EXPECT_EQ(l->keys[1], 0);
    EXPECT_EQ(l->tune, 254);
    EXPECT_EQ(l->speed, 90);
    EXPECT_EQ(l->timeLimit, 180);
    EXPECT_EQ(l->reserved, 0);
    EXPECT_NE(l->rows, nullptr);
    EXPECT_STREQ(l->author, "");
    levelFree(l);
}

TEST_F(LevelTest, RepairCorners) {
    // Rows are indexed [row][column], so this is row 5, column 0.
    level->rows[5][0].flags = 1;       // first column
    // Bits 4 and 8 lie on the square's bottom side, which has no row below it on the last row.
    level->rows[12][4].flags = 4 | 8;  // last row
    level->rows[0][3].flags = 2;       // first row
    level->rows[5][0].redraw = level->rows[12][4].redraw = level->rows[0][3].redraw = 0;
    levelRepairCorners(level);
    EXPECT_EQ(level->rows[5][0].flags, 0);
    EXPECT_EQ(level->rows[12][4].flags, 0);
    EXPECT_EQ(level->rows[0][3].flags, 0);
    // Bits on the level's edges are dropped without marking the square for redraw.
    EXPECT_EQ(level->rows[5][0].redraw, 0) << "edge bits are cleared without a redraw";
    EXPECT_EQ(level->rows[12][4].redraw, 0);

    // A top-left bit without a crossing diagonal is cleared and marked.
    level->rows[5][5].flags = 1;
    // Redraw starts at 0, so the -1 afterwards can only have come from levelRepairCorners.
    level->rows[5][5].redraw = 0;
    levelRepairCorners(level);
    EXPECT_EQ(level->rows[5][5].flags, 0);
    EXPECT_EQ(level->rows[5][5].redraw, -1);

    // Both diagonals through the top-left point of (5, 5), the bit set on S
    // alone: S's own diagonal is put on top, A and B get their bits.
    pkTestPut(level, 5, 5, 0, TILE_PIPE_UPLEFT_DOWNRIGHT);
    // (4, 4) continues S's down-right diagonal. (4, 5) and (5, 4) carry the crossing diagonal
    // through the same point.
    pkTestPut(level, 4, 4, 0, TILE_PIPE_UPLEFT_DOWNRIGHT);
    pkTestPut(level, 4, 5, 0, TILE_PIPE_UPRIGHT_DOWNLEFT);
    pkTestPut(level, 5, 4, 0, TILE_PIPE_UPRIGHT_DOWNLEFT);
    level->rows[5][5].flags = 1;
    levelRepairCorners(level);
    // Afterwards the bit is clear on S and on the up-left square, and set on the square to the
    // left (bit 2) and the one above (bit 4). All four corners meet at S's top-left point.
    EXPECT_EQ(level->rows[5][5].flags & 1, 0);
    EXPECT_EQ(level->rows[4][4].flags & 8, 0);
    EXPECT_EQ(level->rows[5][4].flags & 2, 2);
    EXPECT_EQ(level->rows[4][5].flags & 4, 4);
}

TEST_F(LevelTest, DialogTextForms) {
    LevelDialogText form;
    // Filling the form with 'x' first shows every byte the conversion did not write.
    std::memset(&form, 'x', sizeof form);
    level->keys[0] = INT32_MIN;
    level->keys[1] = -800;
    level->timeLimit = 180;
    std::string longName(300, 'n');
    xoStrReplace(&level->name, longName.c_str());
    levelToDialog(&form, level, 1);
    // With the last argument 1 the time limit is shown as minutes:seconds, so 180 becomes "3:00".
    // With 0 the raw seconds are shown.
    EXPECT_STREQ(form.timeLimit, "3:00");
    // The 300-character name is cut to 78 characters.
    EXPECT_EQ(std::strlen(form.name), 78u);
    // INT32_MIN would print as 11 characters; it is cut to the 10 that fit, plus a terminator.
    EXPECT_EQ(std::strlen(form.keys[0]), 10u) << "cut to its room, terminated";
    EXPECT_STREQ(form.keys[1], "-800");
    EXPECT_EQ(form.pockletsAtStart[5], 'x') << "nothing beyond the terminator";
    EXPECT_STREQ(form.pockletsAtStart, "10");
    EXPECT_STREQ(form.spritePoolSize, "2048");
    level->timeLimit = 59;
    levelToDialog(&form, level, 1);
    EXPECT_STREQ(form.timeLimit, "0:59");
    level->timeLimit = 65535;
    levelToDialog(&form, level, 1);
    // 65535 seconds is 1092 × 60 + 15, so minutes are not wrapped at an hour.
    EXPECT_STREQ(form.timeLimit, "1092:15");
    levelToDialog(&form, level, 0);
    EXPECT_STREQ(form.timeLimit, "65535");
}

// Out-of-range gameplay values are pulled to limits: speed 0 becomes 10, hatchTime 0 becomes 40, a
// timeLimit of 65535 becomes 30000, keys[3] INT32_MIN becomes -800, and a spritePoolSize of -5
// becomes 256.
TEST_F(LevelTest, ClampGameplay) {
    level->speed = 0;
    level->hatchTime = 0;
    level->timeLimit = 65535;
    level->keys[3] = INT32_MIN;
    level->spritePoolSize = -5;
    levelClampGameplay(level);
    EXPECT_EQ(level->speed, 10);
    EXPECT_EQ(level->hatchTime, 40);
    EXPECT_EQ(level->timeLimit, 30000);
    EXPECT_EQ(level->keys[3], -800);
    EXPECT_EQ(level->spritePoolSize, 256);
}

TEST_F(GroupTest, ListPrimitives) {
    Level* a = add("a");
    Level* b = add("b");
    Level* c = add("c");
    EXPECT_EQ(order(), "abc");
    Level* d = nullptr;
    ASSERT_EQ(levelCreate(&d), XO_OK);
    ASSERT_EQ(levelInitDefaults(d), XO_OK);
    xoStrReplace(&d->password, "d");
    // The arguments run the other way from groupInsertBefore: inserting after the group itself
    // puts d at the front.
    groupInsertAfter(d, group);
    EXPECT_EQ(order(), "dabc") << "after the group is the front";
    // Swaps exchange positions, whether the levels are apart (a and c in "dabc") or next to each
    // other (c and b in "dcba").
    groupSwapLevels(a, c);
    EXPECT_EQ(order(), "dcba");
    groupSwapLevels(c, b);
    EXPECT_EQ(order(), "dbca");
    groupSwapLevels(a, c);
    EXPECT_EQ(order(), "dbac");
    // With -1, groupMoveLevel puts d after c ("dbac" becomes "bacd"). With 0 below, it puts c
    // before b ("bacd" becomes "cbad").
    groupMoveLevel(d, c, -1);
    EXPECT_EQ(order(), "bacd");
    groupMoveLevel(c, b, 0);
    EXPECT_EQ(order(), "cbad");
    // levelUnlink takes b out of the list ("cad") and clears its link.
    levelUnlink(b);
    EXPECT_EQ(b->next, nullptr);
    // b takes a's place, giving "cbd". The detached a has no links and is freed by hand.
    groupReplaceLevel(a, b);
    EXPECT_EQ(order(), "cbd");
    EXPECT_EQ(a->prev, nullptr);
    levelFree(a);

    // Indices count from 0, and groupLevelAt past the end gives null. A level not in the group
    // reports index 0x7fff.
    EXPECT_EQ(groupCountLevels(group), 3);
    EXPECT_EQ(groupIndexOfLevel(group, d), 2);
    EXPECT_EQ(groupLevelAt(group, 3), nullptr);
    EXPECT_EQ(groupLevelAt(group, 0), c);
    EXPECT_EQ(groupPrevLevel(group, c), nullptr);
    EXPECT_EQ(groupNextLevel(group, d), nullptr);
    Level* stray = nullptr;
    ASSERT_EQ(levelCreate(&stray), XO_OK);
    EXPECT_EQ(groupIndexOfLevel(group, stray), 0x7fff);
    levelFree(stray);

    // The array must hold one entry per level. groupLevelsFromArray relinks the levels in array
    // order, so swapping the ends of "cbd" gives "dbc".
    Level* arr[3];
    groupLevelsToArray(arr, group);
    std::swap(arr[0], arr[2]);
    groupLevelsFromArray(group, arr, 3);
    EXPECT_EQ(order(), "dbc");
}

// Passwords match without regard to case: "secret" and "SECRET" both find "SeCrEt".
TEST_F(GroupTest, PasswordLookUp) {
    add("");
    Level* b = add("SeCrEt");
    add("other");
    EXPECT_EQ(groupFindLevelByPassword(group, "secret"), b);
    EXPECT_EQ(groupFindLevelByPassword(group, "SECRET"), b);
    EXPECT_EQ(groupFindLevelByPassword(group, "nothing"), nullptr);
    // An empty query finds the first level here, which is the one added with an empty password.
    EXPECT_EQ(groupFindLevelByPassword(group, ""), groupFirstLevel(group));
}

TEST_F(GroupTest, InitFixUpAndTexts) {
    // groupInitNew gives one default level, makes it current, and sets groupWord to 1 and the
    // default finished message.
    ASSERT_EQ(groupInitNew(group), XO_OK);
    EXPECT_EQ(groupCountLevels(group), 1);
    EXPECT_EQ(group->current, groupFirstLevel(group));
    EXPECT_EQ(group->groupWord, 1);
    EXPECT_STREQ(group->finishedMessage, GROUP_DEFAULT_FINISHED_MESSAGE);

    LevelGroup* g = nullptr;
    ASSERT_EQ(groupCreate(&g), XO_OK);
    Level* l = nullptr;
    ASSERT_EQ(levelCreate(&l), XO_OK);
    groupInsertBefore(g, l);
    g->extraLength = 12;  // a length without data
    // groupFixUp makes the lone level current, resets an extra length that has no data to 0, gives
    // the raw level its defaults and rows, and names the group "untitled".
    ASSERT_EQ(groupFixUp(g), XO_OK);
    EXPECT_EQ(g->current, l);
    EXPECT_EQ(g->extraLength, 0);
    EXPECT_EQ(l->width, 20u);
    EXPECT_NE(l->rows, nullptr);
    EXPECT_STREQ(g->name, "untitled");
    groupFree(g);

    GroupDialogText form;
    xoStrReplace(&group->password, std::string(100, 'p').c_str());
    groupTextsToDialog(&form, group);
    // The 100-character password is cut to 38 characters in the form.
    EXPECT_EQ(std::strlen(form.password), 38u);
    EXPECT_EQ(std::strlen(form.finishedMessage), std::strlen(GROUP_DEFAULT_FINISHED_MESSAGE));
}

TEST_F(GroupTest, AllComplete) {
    Level* a = add("a");
    // A level with no tap makes the whole group incomplete; once a tap sits next to an exit, the
    // group is complete.
    EXPECT_EQ(groupAllLevelsComplete(group), 0);
    pkTestPut(a, 0, 0, 0, TILE_POCKLET_TAP);
    pkTestPut(a, 1, 0, 0, TILE_EXIT);
    EXPECT_EQ(groupAllLevelsComplete(group), -1);
}

TEST_F(LevelTest, Searches) {
    pkTestPut(level, 19, 0, 3, TILE_PIPE_UP_DOWN);
    pkTestPut(level, 0, 1, 0, TILE_PIPE_UP_DOWN);
    pkTestPut(level, 0, 1, 2, TILE_PIPE_UP_DOWN);
    // The cursor starts at column 0, row 0, with no layer. Each call moves it to the next match
    // and writes it back, so the loop ends when no match is left.
    int32_t c = 0, r = 0, l = SQUARE_NO_LAYER;
    std::string found;
    while (levelFindNextKind(level, TILE_PIPE_UP_DOWN, &c, &r, &l))
        found += std::to_string(c) + "," + std::to_string(r) + "," + std::to_string(l) + " ";
    // Matches come back row by row, then column by column, then layer by layer within a square.
    EXPECT_EQ(found, "19,0,3 0,1,0 0,1,2 ");

    level->rows[0][19].obstacle = 7;
    level->rows[2][0].obstacle = 7;
    c = -1;
    found.clear();
    while (levelFindNextObstacle(level, 7, &c, &r)) found += std::to_string(c) + "," + std::to_string(r) + " ";
    // The obstacle search also walks rows in order, finding column 19 of row 0 before column 0 of
    // row 2.
    EXPECT_EQ(found, "19,0 0,2 ");

    pkTestPut(level, 3, 0, 0, TILE_DUCK_EGG_TAP);
    pkTestPut(level, 4, 0, 1, TILE_DUCK_EGG_TAP);
    pkTestPut(level, 5, 1, 0, TILE_DUCK_EGG_TAP);
    // The tap in layer 1 of row 0 is counted, but the one on row 1 is not.
    EXPECT_EQ(levelCountDuckEggTaps(level), 2) << "top row only";
    SquareGrid grid = levelGrid(level);
    // Pipes in layers 3, 0 and 2 all count, so the last argument does not restrict the count to
    // layer 0.
    EXPECT_EQ(levelCountKind(&grid, TILE_PIPE_UP_DOWN, 0), 3);
    EXPECT_EQ(levelCountKindInRow(&grid, 1, TILE_PIPE_UP_DOWN, 0), 2);

    pkTestPut(level, 2, 3, 0, TILE_SPACEWARP_FIRST, 1);
    pkTestPut(level, 9, 3, 0, tileFamilyKind(TILE_FAMILY_SPACEWARP, 2), 2);
    pkTestPut(level, 8, 6, 1, tileFamilyKind(TILE_FAMILY_SPACEWARP, 5), 1);
    int32_t layer = -5;
    // Sets 1 and 2 are used: (2, 3) pairs with (8, 6), which is in layer 1, while set 2 has only
    // (9, 3). Starting layer at -5 shows that the layer is written.
    Square* twin = levelFindSpacewarpTwin(level, &level->rows[3][2], &c, &r, &layer);
    EXPECT_EQ(twin, &level->rows[6][8]);
    EXPECT_EQ(c, 8);
    EXPECT_EQ(r, 6);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(levelFindSpacewarpTwin(level, &level->rows[3][9], &c, &r, &layer), nullptr);
    EXPECT_EQ(c, 8) << "outputs untouched";
}

namespace {

// The check square by square, each neighbour's layers looked at afresh: what
// the level check must name, fault for fault.
LevelIncompleteness plainCheck(const Level* level) {
    // Starts as complete, with no square, exit or set named; each fault below overwrites part of
    // it and returns.
    LevelIncompleteness f{LEVEL_COMPLETE, -1, -1, DIR_NONE, -1};
    // Width and height are made signed so that neighbour positions of -1 can be compared with
    // them.
    const int32_t w = static_cast<int32_t>(level->width), h = static_cast<int32_t>(level->height);
    auto has = [](const Square* s, Direction d) { return squareHasExitInMask(s, 1u << d) != 0; };
    auto dead = [](const Square* s) { return squareHasKind(s, TILE_DEAD_END) != 0; };
    // Only four directions are compared from each square. The other four are covered when the
    // neighbour on that side is the square being scanned, so each pair of facing exits is compared
    // once.
    const struct {
        int32_t dx, dy;
        Direction own, theirs;
    } compared[] = {{1, -1, DIR_UP_RIGHT, DIR_DOWN_LEFT},
                    {1, 0, DIR_RIGHT, DIR_LEFT},
                    {1, 1, DIR_DOWN_RIGHT, DIR_UP_LEFT},
                    {0, 1, DIR_DOWN, DIR_UP}};
    bool tap = false, exit = false;
    int32_t warps[4] = {0, 0, 0, 0}, warpColumn[4] = {-1, -1, -1, -1}, warpRow[4] = {-1, -1, -1, -1};
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            const Square* s = &level->rows[r][c];
            // A dead end is never checked itself, and a dead-end neighbour excuses a mismatch.
            // Both rules exempt dead ends on either side.
            if (!dead(s))
                for (const auto& n : compared) {
                    int32_t nc = c + n.dx, nr = r + n.dy;
                    if (nc < 0 || nc >= w || nr < 0 || nr >= h) continue;
                    const Square* o = &level->rows[nr][nc];
                    // The fault names the side that has the exit. For a lone left-right pipe at
                    // (3, 4), the empty (2, 4) is scanned first and reports column 3, row 4, exit
                    // DIR_LEFT.
                    if (has(s, n.own) != has(o, n.theirs) && !dead(o)) {
                        bool own = has(s, n.own);
                        f.column = own ? c : nc;
                        f.row = own ? r : nr;
                        f.exit = own ? n.own : n.theirs;
                        f.rule = LEVEL_UNMATCHED_EXIT;
                        return f;
                    }
                }
            if (squareHasKind(s, TILE_POCKLET_TAP)) tap = true;
            if (squareHasKind(s, TILE_EXIT)) exit = true;
            const int32_t set = squareSpacewarpSet(s);
            // The post-increment records a set's position only for its first square. Sets outside
            // 0 to 3 are ignored.
            if (set >= 0 && set < 4 && !warps[set]++) {
                warpColumn[set] = c;
                warpRow[set] = r;
            }
        }
    // Unmatched exits come first, since they return during the scan. After them, a lone spacewarp
    // is reported in set order, whatever its position.
    for (int32_t set = 0; set < 4; ++set)
        if (warps[set] == 1) {
            f = {LEVEL_LONE_SPACEWARP, warpColumn[set], warpRow[set], DIR_NONE, set};
            return f;
        }
    // A missing tap is named before a missing exit. With both present the result stays
    // LEVEL_COMPLETE.
    if (!tap) f.rule = LEVEL_NO_POCKLET_TAP;
    else if (!exit) f.rule = LEVEL_NO_EXIT;
    return f;
}

}  // namespace

// Random levels of every shape, mostly pipes that join, with dead ends, taps,
// exits, spacewarps and any other kind in any layer: the check names the
// same fault at the same square as one that looks at each square afresh.
TEST_F(LevelTest, TheCheckNamesTheFaultASquareBySquareCheckNames) {
    // The shapes include 1 by 1, single rows and single columns, so the bounds are tested in every
    // direction.
    const uint32_t shapes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {7, 5}, {20, 13}, {33, 3}};
    uint32_t seed = 12345;
    // A fixed-seed linear congruential generator gives the same levels every run. Shifting by 8
    // drops its weakest low bits.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    int faults[8] = {};
    for (const auto& shape : shapes)
        for (int round = 0; round < 300; ++round) {
            ASSERT_EQ(pkTestRegrid(level, shape[0], shape[1]), XO_OK);
            // sparse runs from 2 to 13; next(sparse) is nonzero for all but about one square in
            // sparse.
            const uint32_t sparse = 2 + next(12);  // one square in this many holds something
            for (uint32_t r = 0; r < shape[1]; ++r)
                for (uint32_t c = 0; c < shape[0]; ++c) {
                    if (next(sparse)) continue;
                    // Of the 20 values, 10 give a pipe, 3 a dead end, 1 a tap, 1 an exit, 2 one of
                    // the first two spacewarp kinds, and 3 any kind at all.
                    const uint32_t what = next(20);
                    TileKind kind =
                        what < 10    ? tileFamilyKind(TILE_FAMILY_PIPE,
                                                      static_cast<int32_t>(next(tileFamilyKindCount(TILE_FAMILY_PIPE))))
                        : what < 13  ? TILE_DEAD_END
                        : what == 13 ? TILE_POCKLET_TAP
                        : what == 14 ? TILE_EXIT
                        : what < 17  ? tileFamilyKind(TILE_FAMILY_SPACEWARP, static_cast<int32_t>(next(2)))
                                     : static_cast<TileKind>(next(TILE_KIND_COUNT));
                    // One square in four goes to a random layer, the rest to layer 0. The type, 0
                    // to 3, also sets the spacewarp set that plainCheck tallies.
                    pkTestPut(level, c, r, static_cast<int32_t>(next(4) == 0 ? next(SQUARE_LAYER_COUNT) : 0), kind,
                              static_cast<int32_t>(next(4)));
                }
            LevelIncompleteness got{}, want = plainCheck(level);
            // levelFindIncompleteness returns the rule it found, and the fields must agree with
            // plainCheck's.
            ASSERT_EQ(levelFindIncompleteness(level, &got), want.rule) << shape[0] << "x" << shape[1] << " " << round;
            EXPECT_EQ(got.rule, want.rule);
            EXPECT_EQ(got.column, want.column);
            EXPECT_EQ(got.row, want.row);
            EXPECT_EQ(got.exit, want.exit);
            EXPECT_EQ(got.spacewarpSet, want.spacewarpSet);
            // The bound keeps the tally inside the eight-entry array.
            if (want.rule >= 0 && want.rule < 8) faults[want.rule]++;
        }
    // Each outcome came up.
    for (int32_t rule :
         {LEVEL_COMPLETE, LEVEL_UNMATCHED_EXIT, LEVEL_LONE_SPACEWARP, LEVEL_NO_POCKLET_TAP, LEVEL_NO_EXIT})
        EXPECT_GT(faults[rule], 0) << "no level broke rule " << rule;
}
