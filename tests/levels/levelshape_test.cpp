// The shape of a solution: the families the map holds (tiles as they play,
// obstacles, locked exits) and the actions in step order with the squares
// lettered by first use.
#include <gtest/gtest.h>

#include <vector>

#include "level/obstacle.h"
#include "tests/support/allegro_env.h"
#include "tests/support/level_builder.h"
#include "tests/tools/headless_game.h"
#include "tests/tools/levelshape.h"

namespace {

// One layer put on row 0. An obstacle of 0 leaves the square's obstacle unset.
struct Put {
    int32_t column, layer;
    TileKind kind;
    int32_t type;
    Obstacle obstacle;
};

// shape is "families|actions", with "-" when the script is empty.
struct ShapeCase {
    const char* what;
    std::vector<Put> squares;  // on row 0 of a 6x1 level
    int32_t lockedColour;      // -1: no locked exit
    PlayScript solution;
    const char* shape;
};

// A click at the given step on the square in that column of the one-row level.
PlayAction click(uint32_t step, int32_t column) { return {step, PLAY_CLICK, column, 0}; }

// In the last case the actions are sorted by step, keeping listed order within a step. Column 1 is
// clicked first, so it is A; column 3 is B; column 4 is C; the empty column 5 is D. Only the
// step-0 actions carry "@0".
const std::vector<ShapeCase> CASES = {
    {"taps, exits and plain pipes are not named",
     {{0, 0, TILE_POCKLET_TAP, 0, 0}, {1, 0, TILE_PIPE_LEFT_RIGHT, 0, 0}, {2, 0, TILE_EXIT, 0, 0}},
     -1,
     {},
     "|-"},
    {"a switch at step 0",
     {{1, 0, 48, 1, 0}, {2, 0, TILE_DEAD_END, 0, 0}},
     -1,
     {click(0, 1)},
     "deadend,junction|clickA[junction]@0"},
    {"obstacles by kind; splitter arrows and egg colours go with their tiles",
     {{0, 0, TILE_PIPE_LEFT_RIGHT, 0, OBSTACLE_BOMB},
      {1, 0, TILE_PIPE_LEFT_RIGHT, 0, OBSTACLE_EXTRA_TIME},
      {2, 0, TILE_PIPE_LEFT_RIGHT, 0, obstacleFamilyCode(OBSTACLE_FAMILY_KEY, 3)},
      {3, 0, TILE_PIPE_LEFT_RIGHT, 0, obstacleFamilyCode(OBSTACLE_FAMILY_DUCK, 7)},
      {4, 0, TILE_SPLITTER, 0, OBSTACLE_SPLITTER_ARROW_FIRST},
      {5, 0, TILE_NEST_FIRST, 0, OBSTACLE_EGG_COLOUR_FIRST}},
     -1,
     {},
     "bomb,clock,duck,key,nest,splitter|-"},
    {"arrows, feed, superfowl and the speed pickup",
     {{0, 0, TILE_PIPE_LEFT_RIGHT, 0, obstacleFamilyCode(OBSTACLE_FAMILY_ARROW, 7)},
      {1, 0, TILE_PIPE_LEFT_RIGHT, 0, OBSTACLE_RADIOACTIVE_FEED},
      {2, 0, TILE_PIPE_LEFT_RIGHT, 0, OBSTACLE_SUPERFOWL},
      {3, 0, TILE_PIPE_LEFT_RIGHT, 0, OBSTACLE_RAISE_MIN_SPEED}},
     -1,
     {},
     "arrow,radioactive,speedup,superfowl|-"},
    {"a locked exit", {{0, 0, TILE_EXIT, 2, 0}}, 2, {}, "lock|-"},
    {"a square plays its lowest special tile only",
     {{0, 0, TILE_DELAY_FIRST, 0, 0}, {0, 1, 48, 1, 0}, {1, 0, TILE_SPACEWARP_FIRST, 0, 0}},
     -1,
     {click(40, 0)},
     "delay,warp|clickA[delay]"},
    {"actions in step order, squares lettered by first use",
     {{1, 0, 48, 1, 0}, {3, 0, 48, 1, 0}, {4, 0, TILE_PIPE_LEFT_RIGHT, 0, 0}},
     -1,
     {click(5, 3),
      click(0, 1),
      {9, PLAY_RELEASE, 0, 0},
      click(9, 3),
      {0, PLAY_SPEED, 3, 0},
      click(12, 4),
      click(12, 5),
      click(20, 1),
      {30, PLAY_QUIT, 0, 0}},
     "junction|clickA[junction]@0 speed@0 clickB[junction] release clickB[junction] clickC[pipe] clickD[empty] "
     "clickA[junction] quit"},
};

class LevelShape : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    }
};

}  // namespace

// Each case gets a fresh 6x1 level, freed at the end. Obstacles are written straight onto the
// square after the layers are put.
TEST_F(LevelShape, FamiliesAndActions) {
    for (const ShapeCase& c : CASES) {
        Level* level = pkTestLevel(6, 1);
        ASSERT_NE(level, nullptr);
        for (const Put& p : c.squares) {
            pkTestPut(level, p.column, 0, p.layer, p.kind, p.type);
            if (p.obstacle) level->rows[0][p.column].obstacle = p.obstacle;
        }
        // Setting the colour's key entry to 1 is what makes the shape report "lock".
        if (c.lockedColour >= 0) level->keys[c.lockedColour] = 1;
        EXPECT_EQ(levelShape(level, c.solution), c.shape) << c.what;
        levelFree(level);
    }
}

// Clashes are 1-based positions of equal shapes, each pair once. In the second call "a" at 1, 3, 5
// gives (1,3), (1,5), (3,5) and "b" at 2, 6 gives (2,6). The lone "c" gives none, and the pairs
// are ordered by first, then second.
TEST(LevelShapeClashes, EveryPairOnceInOrder) {
    EXPECT_TRUE(levelShapeClashes({"a|-", "b|-"}).empty());
    const std::vector<LevelShapeClash> k = levelShapeClashes({"a|-", "b|-", "a|-", "c|-", "a|-", "b|-"});
    ASSERT_EQ(k.size(), 4u);
    const int32_t want[4][2] = {{1, 3}, {1, 5}, {2, 6}, {3, 5}};
    for (size_t i = 0; i < k.size(); ++i) {
        EXPECT_EQ(k[i].first, want[i][0]) << i;
        EXPECT_EQ(k[i].second, want[i][1]) << i;
    }
}
