// Squares as a load leaves them, every field: what the file holds, and the
// cleared state (squareClear on a fresh grid) in all else; after a cut or a
// corrupt square, the squares before it whole and the rest cleared. And the
// progress a load tells, level by level.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "level/lvg.h"
#include "shell/settings.h"
#include "tests/level/lvg_start.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/level_builder.h"

namespace {

using filebytes::Bytes;
using filebytes::readAll;
using filebytes::writeAll;

// Bytes a square takes in a file of this version: four layers of kind and
// tile-type, the corner bits and the obstacle.
constexpr size_t SQUARE_FILE_BYTES = 10;

enum Fill { FILL_EMPTY, FILL_EVERY_LAYER, FILL_SCATTERED };

struct Case {
    const char* name;
    uint32_t width, height;
    Fill fill;
    int scheme;
};

const Case CASES[] = {
    {"one square, empty, plain", 1, 1, FILL_EMPTY, LVG_SCHEME_PLAIN},
    {"one square, full, packed", 1, 1, FILL_EVERY_LAYER, LVG_SCHEME_PACKED},
    {"one row, full, plain", 128, 1, FILL_EVERY_LAYER, LVG_SCHEME_PLAIN},
    {"one column, scattered, packed", 1, 128, FILL_SCATTERED, LVG_SCHEME_PACKED},
    {"small, scattered, plain", 17, 5, FILL_SCATTERED, LVG_SCHEME_PLAIN},
    {"largest, empty, packed", 128, 128, FILL_EMPTY, LVG_SCHEME_PACKED},
    {"largest, full, plain", 128, 128, FILL_EVERY_LAYER, LVG_SCHEME_PLAIN},
    {"largest, full, packed", 128, 128, FILL_EVERY_LAYER, LVG_SCHEME_PACKED},
    {"largest, scattered, plain", 128, 128, FILL_SCATTERED, LVG_SCHEME_PLAIN},
};

// Every kind a file may hold, in order.
std::vector<TileKind> placeableKinds() {
    std::vector<TileKind> kinds;
    for (TileKind k = 0; k < TILE_PLACEABLE_COUNT; ++k)
        if (k != TILE_UNUSED) kinds.push_back(k);
    return kinds;
}

int32_t obstacleCount() {
    int32_t n = 0;
    while (obstacleIsCode(n)) ++n;
    return n;
}

// Lays out a square from a running seed: the kinds and tile-types cycle
// through all there are, so that each value travels somewhere.
void fillSquare(Square* s, Fill fill, uint32_t* seed) {
    static const std::vector<TileKind> kinds = placeableKinds();
    static const int32_t obstacles = obstacleCount();
    if (fill == FILL_EMPTY) return;
    for (int32_t l = 0; l < SQUARE_LAYER_COUNT; ++l) {
        *seed = *seed * 1103515245u + 12345u;
        if (fill == FILL_SCATTERED && (*seed >> 16) % 2) continue;
        TileKind kind = kinds[(*seed >> 8) % kinds.size()];
        pkTestPutSquare(s, l, kind, static_cast<int32_t>((*seed >> 4) % tileKindStateCount(kind)));
    }
    *seed = *seed * 1103515245u + 12345u;
    if (fill == FILL_EVERY_LAYER || (*seed >> 16) % 2) {
        s->flags = static_cast<int32_t>((*seed >> 8) % (SQUARE_CORNER_BITS + 1));
        s->obstacle = static_cast<Obstacle>((*seed >> 4) % obstacles);
    }
}

// The first field that differs, named; empty when none does.
std::string firstDifference(const Square& got, const Square& want) {
    std::ostringstream o;
    for (int32_t l = 0; l < SQUARE_LAYER_COUNT; ++l) {
        const SquareLayer& a = got.layers[l];
        const SquareLayer& b = want.layers[l];
        if (a.tile != b.tile) o << "layer " << l << " tile";
        else if (a.tileType != b.tileType) o << "layer " << l << " tile-type";
        else if (a.heldWord != b.heldWord) o << "layer " << l << " held word";
        if (o.tellp() > 0) return o.str();
    }
    if (got.flags != want.flags) return "flags";
    if (got.obstacle != want.obstacle) return "obstacle";
    if (got.redraw != want.redraw) return "redraw";
    for (int32_t i = 0; i < SQUARE_SPRITE_LIST_COUNT; ++i)
        if (got.spriteLists[i].next != want.spriteLists[i].next || got.spriteLists[i].prev != want.spriteLists[i].prev)
            return "sprite list " + std::to_string(i);
    // The behaviours installed, update to hover, as one block: a load
    // installs none.
    const size_t behaviours = offsetof(Square, hover) + sizeof(SquareHoverFn) - offsetof(Square, update);
    if (std::memcmp(&got.update, &want.update, behaviours) != 0) return "behaviours";
    return "";
}

class LvgSquares : public ::testing::Test {
protected:
    void SetUp() override {
        lvgTestStart();
        path = pkTestTempDir("lvgsquares") + "/group.lvg";
    }
    void TearDown() override {
        lvgSetLoadProgress(nullptr);
        groupFree(loaded);
        groupFree(group);
        compressionschemetouseforsaving = LVG_SCHEME_PACKED;
        xoShutdownErrors();
    }

    // Two levels of the case's size and fill, saved in its scheme.
    void makeAndSave(const Case& c) {
        ASSERT_EQ(groupCreate(&group), XO_OK);
        ASSERT_EQ(groupInitNew(group), XO_OK);
        levelFree(groupFirstLevel(group));
        uint32_t seed = c.width * 131 + c.height;
        for (int i = 0; i < 2; ++i) {
            Level* l = pkTestLevel(c.width, c.height);
            ASSERT_NE(l, nullptr);
            for (uint32_t r = 0; r < c.height; ++r)
                for (uint32_t k = 0; k < c.width; ++k) fillSquare(&l->rows[r][k], c.fill, &seed);
            groupAppendLevel(group, l);
        }
        compressionschemetouseforsaving = c.scheme;
        ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
    }

    // Squares of level `index` from `from` on (counted along the rows) are
    // to be cleared, those before it as saved.
    void expectLevel(int32_t index, uint32_t from, const char* name) {
        const Level* want = groupLevelAt(group, index);
        const Level* got = groupLevelAt(loaded, index);
        ASSERT_NE(got, nullptr) << name;
        ASSERT_EQ(got->width, want->width) << name;
        ASSERT_EQ(got->height, want->height) << name;
        Square cleared;
        std::memset(&cleared, 0, sizeof cleared);
        squareClear(&cleared);
        int32_t wrong = 0;
        std::string first;
        for (uint32_t r = 0; r < want->height; ++r)
            for (uint32_t c = 0; c < want->width; ++c) {
                const Square& expected = r * want->width + c < from ? want->rows[r][c] : cleared;
                std::string d = firstDifference(got->rows[r][c], expected);
                if (d.empty()) continue;
                if (wrong++ == 0) first = d + " at " + std::to_string(c) + "," + std::to_string(r);
            }
        EXPECT_EQ(wrong, 0) << name << ", level " << index << ": first " << first;
    }

    LevelGroup* group = nullptr;
    LevelGroup* loaded = nullptr;
    std::string path;
};

TEST_F(LvgSquares, EveryFieldOfEverySquareIsAsSavedOrCleared) {
    for (const Case& c : CASES) {
        makeAndSave(c);
        ASSERT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), XO_OK) << c.name;
        for (int32_t i = 0; i < 2; ++i) expectLevel(i, c.width * c.height, c.name);
        groupFree(loaded);
        groupFree(group);
        loaded = group = nullptr;
    }
}

// A plain file's last level ends one byte (the current level) before the
// file does; a cut or a bad kind at square `at` leaves the squares before it.
TEST_F(LvgSquares, AFailedSquareAndThoseAfterItAreClearedTheOnesBeforeKept) {
    const Case c = {"largest, full, plain", 128, 128, FILL_EVERY_LAYER, LVG_SCHEME_PLAIN};
    struct Damage {
        const char* name;
        uint32_t at;  // the failing square of the last level
        size_t byte;  // the byte of that square cut before, or made corrupt
        bool cut;
        xoError expected;
    };
    const Damage damages[] = {
        {"cut in the first square", 0, 3, true, XO_ERR_IO_EOF},
        {"cut mid row", 5 * 128 + 77, 7, true, XO_ERR_IO_EOF},
        {"cut at a row's start", 3 * 128, 0, true, XO_ERR_IO_EOF},
        {"cut in the last square", 128 * 128 - 1, 9, true, XO_ERR_IO_EOF},
        {"bad kind in the second layer", 9 * 128 + 30, 2, false, XO_ERR_LVG_CORRUPT},
        {"bad kind in the first square of a row", 64 * 128, 0, false, XO_ERR_LVG_CORRUPT},
    };
    makeAndSave(c);
    const Bytes whole = readAll(path);
    const size_t squares = static_cast<size_t>(c.width) * c.height;
    const size_t lastLevel = whole.size() - 1 - squares * SQUARE_FILE_BYTES;
    for (const Damage& d : damages) {
        Bytes bytes = whole;
        const size_t at = lastLevel + d.at * SQUARE_FILE_BYTES + d.byte;
        if (d.cut) bytes.resize(at);
        else bytes[at] = TILE_UNUSED;
        writeAll(path, bytes);
        EXPECT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), d.expected) << d.name;
        ASSERT_EQ(groupCountLevels(loaded), 2) << d.name;
        expectLevel(0, c.width * c.height, d.name);
        expectLevel(1, d.at, d.name);
        groupFree(loaded);
        loaded = nullptr;
    }
}

std::vector<std::pair<int32_t, int32_t>> told;
void record(int32_t read, int32_t count) { told.push_back({read, count}); }

TEST_F(LvgSquares, ALoadTellsEachLevelBeforeReadingItAndStopsAtAFailure) {
    const Case c = {"small", 9, 4, FILL_SCATTERED, LVG_SCHEME_PLAIN};
    makeAndSave(c);
    // Levels alike take alike room: one more level's bytes tell a level's.
    size_t sizes[2] = {0, 0};
    for (int i = 0; i < 3; ++i) {
        Level* l = pkTestLevel(9, 4);
        ASSERT_NE(l, nullptr);
        groupAppendLevel(group, l);
        if (i < 1) continue;
        ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
        sizes[i - 1] = readAll(path).size();
    }
    const size_t level = sizes[1] - sizes[0];
    ASSERT_GT(level, 36 * SQUARE_FILE_BYTES);
    told.clear();
    lvgSetLoadProgress(record);
    ASSERT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), XO_OK);
    const std::vector<std::pair<int32_t, int32_t>> all = {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}};
    EXPECT_EQ(told, all);
    groupFree(loaded);
    loaded = nullptr;

    // Cut inside the third level: the fourth is never begun.
    Bytes bytes = readAll(path);
    bytes.resize(bytes.size() - 1 - 2 * level - 20);
    writeAll(path, bytes);
    told.clear();
    EXPECT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), XO_ERR_IO_EOF);
    const std::vector<std::pair<int32_t, int32_t>> three = {{0, 5}, {1, 5}, {2, 5}};
    EXPECT_EQ(told, three);
    groupFree(loaded);
    loaded = nullptr;

    told.clear();
    lvgSetLoadProgress(nullptr);
    EXPECT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), XO_ERR_IO_EOF);
    EXPECT_TRUE(told.empty());
}

}  // namespace
