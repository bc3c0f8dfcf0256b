// Near copies: a map shifted, mirrored, stretched or stripped of its
// obstacles is found as a copy of the first, a different map of the same
// squares is not, and a later level marked as a variation of the earlier one
// passes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "assets/levels/levelsource.h"
#include "tests/support/allegro_env.h"
#include "tests/tools/headless_game.h"
#include "tests/tools/levelcopy.h"
#include "tests/tools/levelshape.h"

namespace {

// Two sidings off a main line: a duck for the first, a key for the second.
const char* const LEGEND =
    "T = tap\n- = pipe:L-R\nX = 48.1\nU = 46.1\nY = 50.1\n\\ = pipe:UL-R\n/ = pipe:DL-R\nb = pipe:L-UR\n"
    "q = pipe:L-R/35\nk = pipe:L-R/23\nD = deadend\nc = pipe:L-R/20\nR = 158.1\n";

// One map to compare with FIRST: what names the case in a failure, and copy says whether
// levelCopyNear must call it a near copy of FIRST.
struct MapCase {
    const char* what;
    const char* map;
    bool copy;  // of the first map
};

// The reference map that every case is measured against: a main line from tap to exit with two
// junctions, each leading down to a siding that ends in a dead end. The q and k squares are pipes
// with the obstacles LEGEND gives them.
const char* const FIRST =
    "....................\n"
    "T-q-X----X---------R\n"
    ".....\\-D..\\k-D......\n"
    "....................\n";

// The order of the cases matters. The first test reads the named shift and mirror from cases 0 and
// 1, and the pair test reuses case 0 as a copy and case 4 as a non-copy.
const std::vector<MapCase> CASES = {
    {"shifted a column right and a row down, without its duck",
     "....................\n"
     "....................\n"
     "T----X----X--------R\n"
     "......\\-D..\\k-D.....\n",
     true},
    {"mirrored top to bottom",
     "....................\n"
     "...../-D../k-D......\n"
     "T-q-U----U---------R\n"
     "....................\n",
     true},
    {"mirrored left to right inside its tap and exit",
     "....................\n"
     "T---------Y----Y-q-R\n"
     "......D-kb..D-b.....\n"
     "....................\n",
     true},
    {"its sidings longer and a clock for the key",
     "........................\n"
     "T-q-X-------X----------R\n"
     ".....\\----D..\\c----D....\n"
     "........................\n",
     true},
    {"the same squares laid out otherwise: one siding above, one below",
     "........../-D..........\n"
     "T-q-X----U------------R\n"
     ".....\\k-D..............\n"
     ".......................\n",
     false},
};

// Each level its own solution shape.
std::string releases(size_t n) {
    // n step-0 releases, so levels given 1, 2, 3… releases have different scripts, and no pair is
    // reported only for a shared solution shape.
    std::string out;
    while (n--) out += "0 release\n";
    return out;
}

// lastKeys goes only into the last level, just before its keys line, so a variation mark can be
// put on the later level of a pair. Every level shares LEGEND, pockets, target and keys, so only
// the maps differ.
std::string source(const std::vector<std::string>& maps, const std::string& lastKeys = "") {
    std::string out = "group\nname: Copies\n\n";
    // Levels are named L1, L2… and level i gets i + 1 releases as its solution.
    for (size_t i = 0; i < maps.size(); ++i)
        out += "level\nname: L" + std::to_string(i + 1) + "\ntext: t\npocklets: 2\ntarget: 1\n" +
               (i + 1 == maps.size() ? lastKeys : "") + "keys: 0 1 0 0\nlegend\n" + LEGEND + "map\n" + maps[i] +
               "solution\n" + releases(i + 1) + "end\n\n";
    return out;
}

// Allegro and the headless game start once per suite. Each test fills group and parsed through
// parse(), and TearDown frees group.
class LevelCopies : public ::testing::Test {
protected:
    // Owned by the fixture. A test that parses twice must free and null it first, or TearDown
    // frees the old group again.
    LevelGroup* group = nullptr;
    LevelSource parsed;
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    }
    void TearDown() override {
        if (group) groupFree(group);
    }
    // The source is written to a truncated temp file and parsed from there. A failed ASSERT
    // returns only from this helper, not from the test.
    void parse(const std::string& text) {
        const std::string path = pkTestTempDir("levelcopy") + "/copies_gp.txt";
        std::ofstream(path, std::ios::trunc) << text;
        std::string error;
        ASSERT_TRUE(levelSourceParse(path, &group, &parsed, &error)) << error;
    }
    // Pairs each parsed Level with parsed.levels by position. The number field is 1-based because
    // n is incremented before use, so the first level is 1.
    std::vector<LevelCopyEntry> entries() {
        std::vector<LevelCopyEntry> out;
        int32_t n = 0;
        for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level)) {
            const LevelSourceLevel& info = parsed.levels[n++];
            LevelCopyEntry e{group->name, n, level->name, level, levelShape(level, info.solution), {}};
            // Marks are kept as "group level" text, e.g. "Copies 1", the form levelCopyPairs
            // compares against.
            for (const LevelSourceVariation& v : info.variations)
                e.variationOf.push_back(v.group + " " + std::to_string(v.level));
            out.push_back(e);
        }
        return out;
    }
};

}  // namespace

// Level 0 is FIRST and level i + 1 is CASES[i], so e[i + 1] is always compared with e[0].
TEST_F(LevelCopies, ShiftedMirroredAndStretchedMapsAreCopiesADifferentOneIsNot) {
    std::vector<std::string> maps = {FIRST};
    for (const MapCase& c : CASES) maps.push_back(c.map);
    parse(source(maps));
    const std::vector<LevelCopyEntry> e = entries();
    for (size_t i = 0; i < CASES.size(); ++i) {
        const LevelLikeness k = levelLikeness(e[0].level, e[i + 1].level);
        // On failure the message prints every likeness figure, to show how near the case came.
        EXPECT_EQ(levelCopyNear(k), CASES[i].copy)
            << CASES[i].what << ": " << k.same << " of " << k.of << " squares (" << k.featuresSame
            << " besides pipes), " << k.how << "; " << k.routeSame << " in order (" << k.routeShare << "), "
            << k.routeHow;
    }
    // The shift and the mirror are named.
    EXPECT_EQ(levelLikeness(e[0].level, e[1].level).how, "as it is, 1 column right, 1 row down");
    EXPECT_EQ(levelLikeness(e[0].level, e[2].level).how, "mirrored top to bottom");
    // A level compared with itself agrees in every square.
    EXPECT_EQ(levelLikeness(e[0].level, e[0].level).share, 1.0);
}

// The smallest maps are alike by necessity: a tap, a junction, a siding.
TEST_F(LevelCopies, ASingleSidingIsNoCopyOfAnother) {
    // The second map is the first moved one column right in a map one column wider, and it must
    // still not count as a copy.
    parse(source({"......\nT-X--R\n...\\D.\n", ".......\nT--X--R\n....\\D.\n"}));
    const std::vector<LevelCopyEntry> e = entries();
    EXPECT_FALSE(levelCopyNear(levelLikeness(e[0].level, e[1].level)));
}

TEST_F(LevelCopies, PairsAreReportedUntilTheLaterLevelIsMarked) {
    // FIRST, its copy, then the unlike map: exactly one pair is expected, with 0-based indices 0
    // and 1, and it is unmarked.
    parse(source({FIRST, CASES[0].map, CASES[4].map}));
    std::vector<LevelCopyPair> pairs = levelCopyPairs(entries());
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].earlier, 0u);
    EXPECT_EQ(pairs[0].later, 1u);
    EXPECT_FALSE(pairs[0].marked);
    // The first 27 characters are `Copies 1 "L1" and Copies 2 `, i.e. group, number and quoted
    // name of the earlier level, then the later one's group and number.
    EXPECT_EQ(levelCopyPairText(entries(), pairs[0]).substr(0, 27), "Copies 1 \"L1\" and Copies 2 ");

    // The group is freed and nulled, and parsed starts fresh, so the second parse stands alone.
    group = (groupFree(group), nullptr);
    parsed = LevelSource();
    // The copy is now the third level and carries the mark, so the one pair is 0 and 2 and counts
    // as marked. The reason is the text after the level number's colon.
    parse(source({FIRST, CASES[4].map, CASES[0].map}, "variation: Copies 1: the duck is gone\n"));
    pairs = levelCopyPairs(entries());
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].later, 2u);
    EXPECT_TRUE(pairs[0].marked);
    EXPECT_EQ(parsed.levels[2].variations[0].reason, "the duck is gone");
}

// Two levels of one solution shape are a pair too, whatever their maps.
TEST_F(LevelCopies, ASharedSolutionShapeIsAPair) {
    // FIRST and the unlike map give no pair at first. Copying level 0's shape onto level 1 then
    // forces a pair flagged sameShape.
    parse(source({FIRST, CASES[4].map}));
    std::vector<LevelCopyEntry> e = entries();
    EXPECT_TRUE(levelCopyPairs(e).empty());
    e[1].shape = e[0].shape;
    const std::vector<LevelCopyPair> pairs = levelCopyPairs(e);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_TRUE(pairs[0].sameShape);
}
