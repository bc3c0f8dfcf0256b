// Reading and writing the level-group file.
#include "level/lvg.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "shell/settings.h"
#include "tests/level/lvg_start.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/level_builder.h"
#include "xo/xoutil.h"

namespace {

using filebytes::Bytes;

using filebytes::readAll;

using filebytes::writeAll;

// Puts text into a group's or level's string field through xoStrReplace, which takes the field's
// address so it can replace the pointer held there.
void setText(char** field, const char* text) { xoStrReplace(field, text); }

class LvgTest : public ::testing::Test {
protected:
    void SetUp() override {
        lvgTestStart();
        dir = pkTestTempDir("lvg");
        path = dir + "/group.lvg";
        // The saving scheme is a global that lvgSave reads, so every test starts with it set to
        // packed; tests that check bytes or want a plain chunk set 0 themselves.
        compressionschemetouseforsaving = 1;
    }
    void TearDown() override {
        groupFree(loaded);
        groupFree(group);
        // This pairs with the error setup in lvgTestStart, which each SetUp repeats, and runs
        // after both groups are freed.
        xoShutdownErrors();
    }

    // A group of n levels, each with distinct fields and squares.
    void makeGroup(int n) {
        ASSERT_EQ(groupCreate(&group), XO_OK);
        ASSERT_EQ(groupInitNew(group), XO_OK);
        levelFree(groupFirstLevel(group));
        setText(&group->name, "Group name");
        setText(&group->author, "Group author");
        setText(&group->text, "Group text");
        setText(&group->password, "GPW");
        // A 300-character message needs a two-byte length in the file; see Version7ByteLayout.
        setText(&group->finishedMessage, std::string(300, 'f').c_str());
        // The group word is stored in the header after the level count, not in the chunk.
        group->groupWord = 0xBEEF;
        group->extraLength = 5;
        group->extraData = static_cast<uint8_t*>(std::malloc(5));
        std::memcpy(group->extraData, "\x01\x00\xff\x80\x7f", 5);
        for (int i = 0; i < n; ++i) {
            Level* l = nullptr;
            ASSERT_EQ(levelCreate(&l), XO_OK);
            ASSERT_EQ(levelInitDefaults(l), XO_OK);
            std::string tag = std::to_string(i);
            setText(&l->name, ("Level " + tag).c_str());
            setText(&l->author, ("Author " + tag).c_str());
            setText(&l->password, ("PW" + tag).c_str());
            setText(&l->text, ("Text of level " + tag).c_str());
            setText(&l->finishedMessage, ("Done " + tag).c_str());
            // Each level differs in its count, its texts, its reserved byte and one obstacle, so a
            // level read into the wrong place fails the comparison.
            l->pockletsAtStart = static_cast<uint16_t>(11 + i);
            l->pockletTarget = 31;
            l->releaseDelay = 61;
            l->duckConstipation = 32;
            l->timeLimit = 30000;
            l->speed = 180;
            l->maxIncubatorEggs = 640;
            l->hatchTime = 1200;
            l->layTime = 450;
            l->superfowlLayTime = 3;
            // Keys are signed 32-bit words in the file, so negative values must come back as they
            // were.
            l->keys[0] = -800;
            l->keys[1] = 800;
            l->keys[2] = 1;
            l->keys[3] = -1;
            l->tune = 254;
            // This value is too big for 16 bits, so it tests that the pool size is stored as a
            // 32-bit field.
            l->spritePoolSize = 20000000;
            l->startViewX = 0;
            l->startViewY = 0;
            // Each board offset is stored as one byte, so -3 is written as 0xfd.
            l->boardOffsetInitial = -3;
            l->boardOffsetNew = 100;
            l->reserved = static_cast<uint8_t>(0xA0 + i);
            // pkTestPut takes column, row, layer, kind and an optional tile-type, while rows is
            // indexed row first, so (19, 12) is rows[12][19].
            pkTestPut(l, 0, 0, 0, TILE_POCKLET_TAP);
            pkTestPut(l, 1, 0, 0, TILE_PIPE_LEFT_RIGHT, 3);
            pkTestPut(l, 1, 0, 2, 41, 2);
            pkTestPut(l, 2, 0, 3, TILE_CONTROL_INTERCHANGE_FIRST, 1);
            pkTestPut(l, 19, 12, 0, TILE_EXIT, 3);
            pkTestPut(l, 5, 5, 1, TILE_PIPE_UP_DOWN);
            l->rows[5][5].obstacle = 8;
            l->rows[6][6].flags = 9;
            // i % 37 + 1 keeps the obstacle between 1 and 37, because 38 is refused on loading.
            l->rows[3][3].obstacle = static_cast<Obstacle>(i % 37 + 1);
            groupInsertBefore(group, l);
        }
        // With more than one level the second is current, so a reader that fell back to the first
        // level would be caught.
        group->current = groupLevelAt(group, n > 1 ? 1 : 0);
    }

    // Frees the group an earlier load made, so a test may load several times; version and scheme
    // are passed straight to lvgLoad.
    xoError load(int32_t* version = nullptr, int32_t* scheme = nullptr) {
        groupFree(loaded);
        loaded = nullptr;
        return lvgLoad(&loaded, path.c_str(), version, scheme);
    }

    void expectSameLevel(const Level* a, const Level* b) {
        EXPECT_STREQ(a->name, b->name);
        EXPECT_STREQ(a->author, b->author);
        EXPECT_STREQ(a->password, b->password);
        EXPECT_STREQ(a->text, b->text);
        EXPECT_STREQ(a->finishedMessage, b->finishedMessage);
        // The ten 16-bit parameters from pockletsAtStart to superfowlLayTime are read as one
        // array, so Level must keep them next to each other in that order.
        const uint16_t* pa = &a->pockletsAtStart;
        const uint16_t* pb = &b->pockletsAtStart;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(pa[i], pb[i]) << "parameter " << i;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(a->keys[i], b->keys[i]);
        EXPECT_EQ(a->tune, b->tune);
        EXPECT_EQ(a->spritePoolSize, b->spritePoolSize);
        EXPECT_EQ(a->startViewX, b->startViewX);
        EXPECT_EQ(a->startViewY, b->startViewY);
        EXPECT_EQ(a->boardOffsetInitial, b->boardOffsetInitial);
        EXPECT_EQ(a->boardOffsetNew, b->boardOffsetNew);
        EXPECT_EQ(a->reserved, b->reserved);
        // The sizes are asserted rather than expected, because the square loop indexes b's rows
        // with a's width and height.
        ASSERT_EQ(a->width, b->width);
        ASSERT_EQ(a->height, b->height);
        for (uint32_t r = 0; r < a->height; ++r)
            for (uint32_t c = 0; c < a->width; ++c) {
                const Square& x = a->rows[r][c];
                const Square& y = b->rows[r][c];
                for (int l = 0; l < 4; ++l) {
                    EXPECT_EQ(squareKindAt(&x, l), squareKindAt(&y, l)) << c << "," << r;
                    EXPECT_EQ(x.layers[l].tileType, y.layers[l].tileType) << c << "," << r;
                }
                EXPECT_EQ(x.flags, y.flags);
                EXPECT_EQ(x.obstacle, y.obstacle);
            }
    }

    void expectSameGroup(const LevelGroup* a, const LevelGroup* b) {
        EXPECT_STREQ(a->name, b->name);
        EXPECT_STREQ(a->author, b->author);
        EXPECT_STREQ(a->text, b->text);
        EXPECT_STREQ(a->password, b->password);
        EXPECT_STREQ(a->finishedMessage, b->finishedMessage);
        EXPECT_EQ(a->groupWord, b->groupWord);
        ASSERT_EQ(a->extraLength, b->extraLength);
        if (a->extraLength > 0) {
            EXPECT_EQ(std::memcmp(a->extraData, b->extraData, a->extraLength), 0);
        }
        ASSERT_EQ(groupCountLevels(a), groupCountLevels(b));
        // The current level is matched by its index, since the two groups hold different Level
        // objects; if a has no current level, b must have none.
        if (a->current) EXPECT_EQ(groupIndexOfLevel(a, a->current), groupIndexOfLevel(b, b->current));
        else EXPECT_EQ(b->current, nullptr);
        for (int i = 0; i < groupCountLevels(a); ++i) expectSameLevel(groupLevelAt(a, i), groupLevelAt(b, i));
    }

    std::string dir, path;
    LevelGroup* group = nullptr;
    LevelGroup* loaded = nullptr;
};

}  // namespace

// Saves the same three levels plain and then packed. Only the scheme word in the header differs,
// and both files read back as an equal group of version 7.
TEST_F(LvgTest, RoundTripBothSchemes) {
    makeGroup(3);
    for (uint16_t scheme : {0, 1}) {
        compressionschemetouseforsaving = scheme;
        ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
        Bytes b = readAll(path);
        ASSERT_GE(b.size(), 10u);
        // The header is the tag lV followed by four big-endian 16-bit words: version 7, the
        // scheme, the level count 3 and the group word 0xBEEF.
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 10),
                  (Bytes{'l', 'V', 0, 7, 0, static_cast<unsigned char>(scheme), 0, 3, 0xBE, 0xEF}));
        int32_t version = -1, readScheme = -1;
        ASSERT_EQ(load(&version, &readScheme), XO_OK) << "scheme " << scheme;
        EXPECT_EQ(version, 7);
        EXPECT_EQ(readScheme, scheme);
        expectSameGroup(group, loaded);
    }
}

// Every field of a version-7 file at its place, width and byte order.
TEST_F(LvgTest, Version7ByteLayout) {
    ASSERT_EQ(groupCreate(&group), XO_OK);
    setText(&group->name, "G");
    setText(&group->author, "");
    setText(&group->text, "T");
    setText(&group->password, "");
    setText(&group->finishedMessage, std::string(300, 'f').c_str());
    group->groupWord = 0xBEEF;
    group->extraLength = 2;
    group->extraData = static_cast<uint8_t*>(std::malloc(2));
    group->extraData[0] = 0xAB;
    group->extraData[1] = 0xCD;
    Level* l = nullptr;
    ASSERT_EQ(levelCreate(&l), XO_OK);
    setText(&l->name, "N");
    setText(&l->author, "A");
    setText(&l->password, "P");
    setText(&l->text, "X");
    setText(&l->finishedMessage, "");
    uint16_t* params = &l->pockletsAtStart;
    // Parameter i has high byte i+1 and low byte i+0x10, so i = 2 gives 0x0312, written as 3,
    // 0x12.
    for (int i = 0; i < 10; ++i) params[i] = static_cast<uint16_t>(0x0100 * (i + 1) + i + 0x10);
    l->tune = 7;
    l->keys[0] = -2;
    l->keys[1] = 0x01020304;
    l->keys[2] = 0;
    l->keys[3] = 800;
    l->spritePoolSize = 0x00012345;
    // A 1 by 1 grid, so the level ends with a single ten-byte square.
    ASSERT_EQ(pkTestRegrid(l, 1, 1), XO_OK);
    l->startViewX = 0;
    l->startViewY = 0;
    l->boardOffsetInitial = -3;
    l->boardOffsetNew = 100;
    l->reserved = 0xA5;
    pkTestPut(l, 0, 0, 0, TILE_PIPE_LEFT_RIGHT, 3);
    pkTestPut(l, 0, 0, 2, 41, 2);
    l->rows[0][0].flags = 9;
    l->rows[0][0].obstacle = 8;
    groupInsertBefore(group, l);
    group->current = l;

    // The group strings are name, author, text, password and finished message, each a length and
    // then its bytes with no terminator. The length holds 7 bits per byte, low bits first, with
    // the top bit set while more bytes follow, so 300 is 0xAC (0x80 plus 44) then 2 (2 times 128
    // is 256).
    Bytes want = {1, 'G', 0, 1, 'T', 0, 0xAC, 2};
    want.insert(want.end(), 300, 'f');
    // The extra data's length, 2, and then its bytes.
    want.insert(want.end(), {2, 0xAB, 0xCD});
    // Level strings come in a different order: name, author, password, text, finished message.
    want.insert(want.end(), {1, 'N', 1, 'A', 1, 'P', 1, 'X', 0});
    for (int i = 0; i < 10; ++i)
        want.insert(want.end(), {static_cast<unsigned char>(i + 1), static_cast<unsigned char>(i + 0x10)});
    want.push_back(7);
    // The four keys are big-endian signed 32-bit words: -2 is ff ff ff fe and 800 is 0x0320.
    want.insert(want.end(), {0xff, 0xff, 0xff, 0xfe, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 3, 0x20});
    // Sprite pool 0x12345, width 1, height 1 and the start view 0, 0, each 32 bits.
    want.insert(want.end(), {0, 1, 0x23, 0x45, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    // The initial board offset, the new board offset and the reserved byte take one byte each.
    want.insert(want.end(), {0xfd, 100, 0xA5});
    // The square holds a kind and a tile-type for each of layers 0 to 3, then flags 9 and obstacle
    // 8.
    want.insert(want.end(), {TILE_PIPE_LEFT_RIGHT, 3, 0, 0, 41, 2, 0, 0, 9, 8});
    want.push_back(0);  // current level

    compressionschemetouseforsaving = 0;
    ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
    Bytes b = readAll(path);
    // The 8 bytes between the 10-byte header and the group record belong to the chunk Allegro
    // opens.
    ASSERT_EQ(b.size(), 10 + 8 + want.size());
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 10), (Bytes{'l', 'V', 0, 7, 0, 0, 0, 1, 0xBE, 0xEF}));
    EXPECT_EQ(Bytes(b.begin() + 18, b.end()), want);
    ASSERT_EQ(load(), XO_OK);
    expectSameGroup(group, loaded);

    // Only the corner byte's low four bits are kept.
    b[b.size() - 3] = 0xF9;
    // That byte is the square's flags, third from the end ahead of the obstacle and the
    // current-level byte; written as 0xF9 it reads back as 9.
    writeAll(path, b);
    ASSERT_EQ(load(), XO_OK);
    EXPECT_EQ(groupFirstLevel(loaded)->rows[0][0].flags, 9);
}

TEST_F(LvgTest, MoreThan255LevelsRefusedKeepingTheFirst255) {
    // The current-level byte holds indices 0 to 254, with 0xFF meaning none, so a file can name at
    // most 255 levels.
    makeGroup(256);
    compressionschemetouseforsaving = 0;
    EXPECT_LT(lvgSave(group, path.c_str()), 0) << "the current-level byte cannot address level 256";
    // Written by hand, as another program could.
    xoSerializer s = {nullptr, -1};
    // The header's count of 256 and its word are put in the global lvgFile before lvgOpenWrite, in
    // the same order lvgTestWriteStraight uses.
    lvgFile.levelCount = 256;
    lvgFile.groupWord = 1;
    ASSERT_EQ(lvgOpenWrite(path.c_str(), &s), XO_OK);
    ASSERT_EQ(lvgSerializeGroup(&group, &s), XO_OK);
    ASSERT_EQ(lvgClose(&s), XO_OK);
    // Loading stops with an error after the 255th level but still hands back the levels it read.
    EXPECT_EQ(load(), XO_ERR_LVG_CORRUPT);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(groupCountLevels(loaded), 255);
    expectSameLevel(groupLevelAt(group, 254), groupLevelAt(loaded, 254));
}

// A saved group is byte for byte the header and the chunk Allegro's own
// chunk writer makes of the same group, plain and packed.
TEST_F(LvgTest, ASavedGroupIsWhatAllegrosChunkWriterMakes) {
    makeGroup(3);
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme);
        compressionschemetouseforsaving = scheme;
        ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
        const std::string reference = dir + "/reference.lvg";
        // The reference is built by hand: the header through xoSerializeTag2 and four 16-bit
        // words, then a chunk opened with the scheme as its pack flag.
        PACKFILE* f = pack_fopen(reference.c_str(), F_WRITE);
        ASSERT_NE(f, nullptr);
        xoSerializer s = {f, -1};
        char magic[2] = {'l', 'V'};
        uint16_t version = LVG_VERSION, packed = static_cast<uint16_t>(scheme), count = 3, word = group->groupWord;
        ASSERT_EQ(xoSerializeTag2(magic, &s), XO_OK);
        for (uint16_t* field : {&version, &packed, &count, &word}) ASSERT_EQ(xoSerializeU16(field, &s), XO_OK);
        PACKFILE* chunk = pack_fopen_chunk(f, scheme);
        ASSERT_NE(chunk, nullptr);
        // The serializer is pointed at the chunk so the group record goes inside it; lvgFile's
        // version and count are set first for lvgSerializeGroup.
        s.file = chunk;
        lvgFile.version = LVG_VERSION;
        lvgFile.levelCount = count;
        ASSERT_EQ(lvgSerializeGroup(&group, &s), XO_OK);
        // Closing the chunk hands back its parent file, which is then closed as well.
        ASSERT_EQ(pack_fclose_chunk(chunk), f);
        ASSERT_EQ(pack_fclose(f), 0);
        EXPECT_TRUE(readAll(path) == readAll(reference));
        // The size check stops two empty files from passing as equal.
        EXPECT_GT(readAll(path).size(), 200u);
    }
}

TEST_F(LvgTest, NoCurrentLevelSavedAsFF) {
    makeGroup(2);
    group->current = nullptr;
    compressionschemetouseforsaving = 0;
    ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
    EXPECT_EQ(readAll(path).back(), 0xFF);
    ASSERT_EQ(load(), XO_OK);
    EXPECT_EQ(loaded->current, nullptr);
    expectSameGroup(group, loaded);
}

// A capital L is not the tag. A file that ends inside the tag or the version gives EOF and leaves
// both outputs untouched. Version 8, or 0x1234 read big-endian, is refused as a future version.
// Scheme 2 is refused with both values reported, and a file that ends later reports what came
// before. Version 3 has no scheme word, so it reports 0 and fails only in the group record.
TEST_F(LvgTest, HeaderErrors) {
    struct {
        Bytes bytes;
        xoError code;
        int32_t version, scheme;
    } table[] = {
        // Each output holds what the header gave as far as it was read;
        // -1 is what the caller put there and is left alone.
        {{'L', 'V', 0, 7, 0, 0, 0, 0, 0, 1}, XO_ERR_LVG_NOTLVG, -1, -1},
        {{'l'}, XO_ERR_IO_EOF, -1, -1},
        {{'l', 'V', 0}, XO_ERR_IO_EOF, -1, -1},
        {{'l', 'V', 0, 8, 0, 0}, XO_ERR_LVG_FUTURE, 8, -1},
        {{'l', 'V', 0x12, 0x34}, XO_ERR_LVG_FUTURE, 0x1234, -1},
        {{'l', 'V', 0, 7, 0, 2, 0, 1, 0, 1}, XO_ERR_LVG_SCHEME, 7, 2},
        {{'l', 'V', 0, 7, 0}, XO_ERR_IO_EOF, 7, -1},
        {{'l', 'V', 0, 7, 0, 1, 0}, XO_ERR_IO_EOF, 7, 1},
        {{'l', 'V', 0, 3}, XO_ERR_IO_EOF, 3, 0},  // fails in the group record
    };
    for (const auto& row : table) {
        writeAll(path, row.bytes);
        int32_t version = -1, scheme = -1;
        EXPECT_EQ(load(&version, &scheme), row.code) << row.bytes.size();
        // Only the 4-byte version 3 row gets past the header, so it is the only row where a partly
        // built group may exist.
        if (row.bytes.size() != 4 || row.code != XO_ERR_IO_EOF) {
            EXPECT_EQ(loaded, nullptr) << "no group is made";
        }
        EXPECT_EQ(version, row.version) << row.bytes.size();
        EXPECT_EQ(scheme, row.scheme) << row.bytes.size();
    }
    EXPECT_STREQ(xoGetErrorString(XO_ERR_LVG_FUTURE),
                 "Attempting to read in future version of LVG file-format. This file was designed for a future "
                 "version of Pocklets. Update Pocklets!");
    // A file that does not exist gives XO_ERR_IO_NOENT.
    path = dir + "/missing.lvg";
    EXPECT_EQ(load(), XO_ERR_IO_NOENT);
}

// The last level is 20 by 13 squares of 10 bytes each. Cutting the current-level byte and 1300
// bytes drops its last 130 squares, so the corner at 19,12 stays cleared while 0,0 keeps its tap.
TEST_F(LvgTest, CutInsideThirdLevel) {
    makeGroup(3);
    compressionschemetouseforsaving = 0;
    ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
    Bytes b = readAll(path);
    // The last level is its fields and 2600 bytes of squares, then one byte.
    b.resize(b.size() - 1 - 1300);
    writeAll(path, b);
    ASSERT_EQ(load(), XO_ERR_IO_EOF);
    EXPECT_STREQ(xoGetErrorString(XO_ERR_IO_EOF), "End of file.");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(groupCountLevels(loaded), 3);
    Level* third = groupLevelAt(loaded, 2);
    EXPECT_STREQ(third->name, "Level 2");
    ASSERT_NE(third->rows, nullptr);
    EXPECT_EQ(squareKindAt(&third->rows[12][19], 0), TILE_EMPTY) << "squares beyond the cut stay cleared";
    EXPECT_EQ(squareKindAt(&third->rows[0][0], 0), TILE_POCKLET_TAP);
    // The current-level byte was cut off, and groupFixUp makes the first level current.
    ASSERT_EQ(groupFixUp(loaded), XO_OK);
    EXPECT_EQ(loaded->current, groupFirstLevel(loaded));
}

TEST_F(LvgTest, GridMadeRightAfterStartView) {
    // A plain chunk that claims more than the file holds, cut after the start view.
    Bytes b = {'l', 'V', 0, 7, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    // The level's five empty strings.
    b.insert(b.end(), 5, 0);
    // Ten parameters of 10 each.
    for (int i = 0; i < 10; ++i) b.insert(b.end(), {0, 10});
    b.push_back(0);
    // Four keys of 0, after the tune byte.
    b.insert(b.end(), 16, 0);
    // Sprite pool 0x800, width 3, height 4.
    b.insert(b.end(), {0, 0, 8, 0, 0, 0, 0, 3, 0, 0, 0, 4});
    // Start view 0, 0; the file ends before the board offsets.
    b.insert(b.end(), 8, 0);
    writeAll(path, b);
    ASSERT_EQ(load(), XO_ERR_IO_EOF);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(groupCountLevels(loaded), 1);
    Level* l = groupFirstLevel(loaded);
    EXPECT_EQ(l->width, 3u);
    EXPECT_EQ(l->height, 4u);
    ASSERT_NE(l->rows, nullptr) << "the grid is made before the board offsets";
    EXPECT_EQ(squareKindAt(&l->rows[3][2], 0), TILE_EMPTY);
    // The board offset is never read, so it keeps LEVEL_UNSET_OFFSET.
    EXPECT_EQ(l->boardOffsetInitial, LEVEL_UNSET_OFFSET);
}

TEST_F(LvgTest, CorruptLevelsRefused) {
    struct Case {
        const char* what;
        std::function<void(Level*)> spoil;
        xoError code = XO_ERR_LVG_CORRUPT;
    } table[] = {
        {"kind 159", [](Level* l) { pkTestPut(l, 4, 4, 1, 159); }},
        {"kind 29", [](Level* l) { pkTestPut(l, 4, 4, 0, TILE_UNUSED); }},
        {"tile-type of a plain pipe", [](Level* l) { pkTestPut(l, 4, 4, 0, TILE_PIPE_LEFT_RIGHT, 4); }},
        {"tile-type of a control interchange", [](Level* l) { pkTestPut(l, 4, 4, 0, 80, 2); }},
        {"tile-type of a tap", [](Level* l) { pkTestPut(l, 0, 0, 0, TILE_POCKLET_TAP, 1); }},
        {"obstacle 38", [](Level* l) { l->rows[2][2].obstacle = 38; }},
        {"width 0", [](Level* l) { l->width = 0; }, XO_ERR_LVG_CORRUPT},
        {"height 0", [](Level* l) { l->height = 0; }, XO_ERR_LVG_CORRUPT},
        {"height 129", [](Level* l) { pkTestRegrid(l, 1, 129); }},
    };
    // Each case spoils level 1 of a fresh three-level group. lvgSave writes it as it stands,
    // packed by SetUp's default, and the load stops there with the bad level kept as the second.
    for (const Case& c : table) {
        groupFree(group);
        group = nullptr;
        makeGroup(3);
        c.spoil(groupLevelAt(group, 1));
        ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK) << c.what;
        EXPECT_EQ(load(), c.code) << c.what;
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(groupCountLevels(loaded), 2) << c.what << ": the first level and the bad one";
        expectSameLevel(groupLevelAt(group, 0), groupLevelAt(loaded, 0));
        // After groupFixUp the bad level fits within 128 by 128 and has a grid, whatever the spoil
        // did to it.
        ASSERT_EQ(groupFixUp(loaded), XO_OK);
        Level* bad = groupLevelAt(loaded, 1);
        EXPECT_LE(bad->width, 128u);
        EXPECT_LE(bad->height, 128u);
        EXPECT_NE(bad->rows, nullptr);
    }
}

// Start views are clamped between 0 and the level's size at 32 per square less 640 by 416. For the
// 40 by 30 level, x goes to 40×32−640 = 640 and y = 960−416 = 544 is kept. The first level's
// default size leaves no room, so both 100000 and −7 become 0.
TEST_F(LvgTest, StartViewClampedToLevel) {
    makeGroup(2);
    Level* a = groupLevelAt(group, 0);
    Level* b = groupLevelAt(group, 1);
    a->startViewX = 100000;
    a->startViewY = -7;
    pkTestRegrid(b, 40, 30);
    b->startViewX = 0x7fffffff;
    b->startViewY = 30 * 32 - 416;
    ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
    ASSERT_EQ(load(), XO_OK);
    EXPECT_EQ(groupLevelAt(loaded, 0)->startViewX, 0);
    EXPECT_EQ(groupLevelAt(loaded, 0)->startViewY, 0);
    EXPECT_EQ(groupLevelAt(loaded, 1)->startViewX, 40 * 32 - 640);
    EXPECT_EQ(groupLevelAt(loaded, 1)->startViewY, 30 * 32 - 416) << "a view inside the level is kept";
}

TEST_F(LvgTest, FailedSaveKeepsOldFile) {
    makeGroup(2);
    ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
    Bytes before = readAll(path);
    std::free(groupLevelAt(group, 1)->name);
    groupLevelAt(group, 1)->name = nullptr;  // cannot be written
    // The failed save leaves the earlier file unchanged byte for byte, with no other file in the
    // directory.
    EXPECT_LT(lvgSave(group, path.c_str()), 0);
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(pkTestListing(dir), "group.lvg\n") << "no temporary file left";
    // A path inside a missing directory fails with XO_ERR_IO_NOENT.
    EXPECT_EQ(lvgSave(group, (dir + "/no/such/dir.lvg").c_str()), XO_ERR_IO_NOENT);
}

TEST(LvgDir, DefaultLevelDir) {
    // Eight bytes hold levels/ and its terminator exactly.
    char buffer[8];
    lvgDefaultLevelDir(buffer);
    EXPECT_STREQ(buffer, "levels/");
    // The check ignores case but fails if a file name follows the folder.
    EXPECT_EQ(lvgIsDefaultLevelDir("LEVELS/"), 1);
    EXPECT_EQ(lvgIsDefaultLevelDir("levels/a.lvg"), 0);
}
