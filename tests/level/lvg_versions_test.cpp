// Level-group files of older versions.
#include <gtest/gtest.h>

#include <string>

#include "level/lvg.h"
#include "tests/level/lvg_oldwriter.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/allegro_env.h"

namespace {

// Loads old-version files written by lvgtest::writeOldFile and keeps the version lvgLoad reports;
// unlike LvgTest, it sets up no error texts.
class LvgVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        lvgtest::installTiles();
        path = pkTestTempDir("lvgold") + "/old.lvg";
    }
    void TearDown() override { groupFree(group); }
    // Frees the previous group so each row of a table can load into the same fixture; the scheme
    // output is not requested.
    xoError load() {
        groupFree(group);
        group = nullptr;
        int32_t v = -1;
        xoError r = lvgLoad(&group, path.c_str(), &v, nullptr);
        version = v;
        return r;
    }
    std::string path;
    LevelGroup* group = nullptr;
    int32_t version = -1;
};

}  // namespace

// One square of each case: its layer-0 kind, tile-type and obstacle as
// stored by that version, and what they must read as.
TEST_F(LvgVersionTest, ConversionTable) {
    struct {
        int version;
        uint8_t kind, type, obstacle;
        TileKind wantKind;
        int32_t wantType;
        Obstacle wantObstacle;
    } table[] = {
        {6, 1, 0, 20, 1, 0, 30},                               // obstacles 20+ raised by 10
        {6, 1, 0, 19, 1, 0, 19},   {6, 110, 0, 0, 120, 0, 0},  // taps became incubators' numbers
        {6, 120, 0, 0, 110, 0, 0}, {6, 114, 1, 0, 116, 1, 0}, {6, 117, 0, 0, 125, 0, 0},
        {6, 122, 0, 0, 156, 0, 0}, {6, 124, 0, 0, 132, 0, 0}, {6, 135, 3, 0, 143, 3, 0},
        {6, 136, 2, 0, 158, 2, 0}, {5, 1, 0, 12, 1, 0, 35},  // a duck facing along its pipe
        {5, 3, 0, 12, 3, 0, 34},   {5, 2, 0, 12, 2, 0, 37},   {5, 7, 0, 12, 7, 0, 33},
        {5, 8, 0, 12, 8, 0, 32},   {5, 1, 0, 9, 1, 0, 17},     // above 8 raised by 8
        {5, 1, 0, 5, 1, 0, 5},     {5, 0, 0, 12, 0, 0, 0},     // a duck with no pipe is dropped
        {5, 128, 1, 0, 140, 1, 0},                             // 128+ raised by 4, then by 8
        {5, 131, 0, 0, 143, 0, 0}, {4, 130, 0, 0, 142, 1, 0},  // kind 130 swaps tile-types 0 and 1
        {4, 130, 1, 0, 142, 0, 0}, {3, 116, 0, 0, 120, 2, 0},  // renumbered, then step 5
        {3, 110, 2, 0, 116, 2, 0}, {3, 118, 0, 0, 121, 0, 0}, {3, 115, 0, 0, 120, 1, 0},
        {3, 127, 3, 0, 143, 0, 0}, {3, 126, 1, 0, 158, 1, 0}, {3, 124, 0, 0, 110, 0, 0},
        {3, 128, 0, 0, 132, 0, 0}, {3, 0, 3, 0, 0, 0, 0},  // an empty layer has tile-type 0
        {2, 2, 9, 7, 2, 0, 7},                             // no tile-types stored: 0
        {1, 2, 0, 7, 2, 0, 0},                             // no obstacle stored
        {0, 1, 0, 0, 1, 0, 0},
    };
    // Each row writes a one-level file of that version whose only square has flags 5, with group
    // word 7 and current level 0, then reads it back. Conversion steps chain from the stored
    // version upward: a version 5 obstacle 9 is raised by 8 to 17, and the version 6 step keeps 17
    // because it raises only 20 and above.
    for (const auto& row : table) {
        ASSERT_EQ(lvgtest::writeOldFile(path.c_str(), row.version,
                                        {lvgtest::oneSquare(row.kind, row.type, row.obstacle, 5)}, 7, 0),
                  XO_OK);
        ASSERT_EQ(load(), XO_OK) << "version " << row.version << " kind " << int(row.kind);
        EXPECT_EQ(version, row.version);
        const Square* s = &groupFirstLevel(group)->rows[0][0];
        EXPECT_EQ(squareKindAt(s, 0), row.wantKind) << "version " << row.version << " kind " << int(row.kind);
        EXPECT_EQ(s->layers[0].tileType, row.wantType) << "version " << row.version << " kind " << int(row.kind);
        EXPECT_EQ(s->obstacle, row.wantObstacle) << "version " << row.version << " obstacle " << int(row.obstacle);
        // Flags are kept from version 1 on; version 0 stores none, so they read as 0.
        EXPECT_EQ(s->flags, row.version >= 1 ? 5 : 0);
    }
}

// Each row writes two levels with group word 0x1BEEF and current level 1, then checks the values a
// version does not store.
TEST_F(LvgVersionTest, AbsentFieldsTakeFormatValues) {
    struct {
        int version;
        const char* groupName;
        uint16_t groupWord;
        int32_t pool;
        uint16_t releaseDelay, speed, superfowl;
        const char* author;
    } table[] = {
        {0, "untitled", 1, 1024, 60, 60, 10, ""},
        {1, "Old group", 1, 1024, 60, 60, 10, "Old author"},
        {3, "Old group", 0xBEEF, 1024, 60, 60, 10, "Old author"},
        {5, "Old group", 0xBEEF, 1024, 56, 60, 10, "Old author"},
        {6, "Old group", 0xBEEF, 2048, 56, 77, 11, "Old author"},
    };
    for (const auto& row : table) {
        std::vector<lvgtest::OldLevel> levels = {lvgtest::oneSquare(1, 0, 0), lvgtest::oneSquare(2, 0, 0)};
        ASSERT_EQ(lvgtest::writeOldFile(path.c_str(), row.version, levels, 0x1BEEF, 1), XO_OK);
        ASSERT_EQ(load(), XO_OK) << row.version;
        EXPECT_STREQ(group->name, row.groupName);
        EXPECT_STREQ(group->finishedMessage, GROUP_DEFAULT_FINISHED_MESSAGE);
        // The given 0x1BEEF comes back as its low 16 bits, 0xBEEF, from version 3 on; earlier
        // files read 1.
        EXPECT_EQ(group->groupWord, row.groupWord) << row.version;
        EXPECT_EQ(group->extraLength, 0);
        ASSERT_EQ(groupCountLevels(group), 2);
        // Version 0 makes the first level current, whatever current level was given.
        EXPECT_EQ(groupIndexOfLevel(group, group->current), row.version == 0 ? 0 : 1);
        Level* l = groupFirstLevel(group);
        EXPECT_STREQ(l->author, row.author);
        EXPECT_STREQ(l->finishedMessage, "");
        // From version 1 on, the stored 12 and 99 come back; version 0 reads 10 and 180.
        EXPECT_EQ(l->pockletsAtStart, row.version >= 1 ? 12 : 10);
        EXPECT_EQ(l->timeLimit, row.version >= 1 ? 99 : 180);
        EXPECT_EQ(l->releaseDelay, row.releaseDelay);
        EXPECT_EQ(l->speed, row.speed);
        EXPECT_EQ(l->superfowlLayTime, row.superfowl);
        EXPECT_EQ(l->hatchTime, row.version >= 6 ? 181 : 180);
        EXPECT_EQ(l->spritePoolSize, row.pool);
        EXPECT_EQ(l->keys[0], 0);
        EXPECT_EQ(l->tune, 0);
        // Every row, up to version 6, reads the same keys, tune, board offsets, reserved byte and
        // start view.
        EXPECT_EQ(l->boardOffsetInitial, 9);
        EXPECT_EQ(l->boardOffsetNew, 5);
        EXPECT_EQ(l->reserved, 0);
        EXPECT_EQ(l->startViewX, 0);
    }
}

// A packed chunk of version 6 is read and converted like a plain one, so kind 136 becomes the
// exit.
TEST_F(LvgVersionTest, OldPackedChunkReads) {
    ASSERT_EQ(lvgtest::writeOldFile(path.c_str(), 6, {lvgtest::oneSquare(136, 1, 0)}, 3, 0, true), XO_OK);
    ASSERT_EQ(load(), XO_OK);
    EXPECT_EQ(squareKindAt(&groupFirstLevel(group)->rows[0][0], 0), TILE_EXIT);
}

// Old values are converted first and checked afterwards, so each row fails because of where its
// value lands, not because of the value stored.
TEST_F(LvgVersionTest, ConvertedValuesOutOfRangeRefused) {
    struct {
        int version;
        uint8_t kind, type, obstacle;
    } table[] = {
        {5, 1, 0, 13},                   // a second old duck code lands beyond 37
        {6, 160, 0, 0},                  // beyond the placeable kinds
        {5, 155, 0, 0},                  // raised to 159
        {6, 29, 0, 0},  {6, 120, 3, 0},  // tile-type 3 is too many for the tap it becomes
    };
    for (const auto& row : table) {
        ASSERT_EQ(lvgtest::writeOldFile(path.c_str(), row.version,
                                        {lvgtest::oneSquare(row.kind, row.type, row.obstacle)}, 0, 0),
                  XO_OK);
        EXPECT_EQ(load(), XO_ERR_LVG_CORRUPT) << row.version << " " << int(row.kind) << " " << int(row.obstacle);
    }
}
