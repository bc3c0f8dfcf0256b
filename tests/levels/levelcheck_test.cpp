// levelcheck on a small source: the report names the clickable squares and
// the lazy wins, a broken rule names the level and the strategy, and
// --write-expect puts each solution's replay into the source, where the
// parser finds it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "assets/levels/levelsource.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/tools/headless_game.h"

namespace {

// Level 1 plays itself; level 2 needs the junction switched (a click at
// step 0 does it, so it is a lazy win too).
const char* const SOURCE =
    "group\nname: Check\n\n"
    "level\nname: Idle\ntext: t\npocklets: 2\ntarget: 2\nreleasedelay: 30\ntime: 30\n"
    "legend\nT = tap\n- = pipe:L-R\nE = exit\nmap\n.......\nT-----E\n.......\nend\n\n"
    "level\nname: Switch\ntext: t\npocklets: 2\ntarget: 2\nreleasedelay: 30\ntime: 30\n"
    "legend\nT = tap\n- = pipe:L-R\nX = 48.1\nD = deadend\n\\ = pipe:UL-R\nE = exit\n"
    "map\n.......\nT-X--D.\n...\\--E\n.......\nsolution\n0 click 2 1\nend\n";

class LevelCheckTool : public ::testing::Test {
protected:
    std::string path;
    void SetUp() override {
        path = pkTestTempDir("levelcheck") + "/check_gp.txt";
        std::ofstream(path) << SOURCE;
    }
    int run(const std::string& args, std::string* out) {
        return pkTestRun(std::string(POCKLETS_BINARY_DIR) + "/tests/levelcheck '" + path + "' " + args + " 2>&1", out);
    }
};

}  // namespace

TEST_F(LevelCheckTool, ReportsAndNamesTheBrokenRule) {
    std::string out;
    EXPECT_EQ(run("--random 20 --seeds 3", &out), 0) << out;
    EXPECT_NE(out.find("check_gp level 2 \"Switch\"\n  clickable: 1 (2,1)\n  solution: 1 actions, won on 3 of 3 seeds"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  lazy win: doing nothing\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  lazy win: clicking (2,1) at step 0\n"), std::string::npos) << out;
    EXPECT_EQ(run("--level 2 --random 0 --no-lazy", &out), 1) << out;
    EXPECT_NE(out.find("BROKEN: check_gp level 2 \"Switch\": won by clicking (2,1) at step 0"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("level 1"), std::string::npos) << out;
    EXPECT_EQ(run("--level 2 --random 20 --max-random 0", &out), 1) << out;
    EXPECT_NE(out.find("BROKEN: check_gp level 2 \"Switch\": random scripts win"), std::string::npos) << out;
    EXPECT_EQ(run("--bogus", &out), 2) << out;
}

// The pocklet reaches the junction 128 steps in (60 a second): clicked at
// step 100 the solution may be 28 steps late, and a player 0.48 s late loses.
TEST_F(LevelCheckTool, LateSolutionsBreakTheRule) {
    std::string text = SOURCE;
    text.replace(text.find("0 click 2 1"), 11, "100 click 2 1");
    std::ofstream(path, std::ios::trunc) << text;
    std::string out;
    EXPECT_EQ(run("--level 2 --random 0 --seeds 1 --late 0.4", &out), 0) << out;
    EXPECT_NE(out.find("  late margin: 0.47 s\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("BROKEN"), std::string::npos) << out;
    EXPECT_EQ(run("--random 0 --seeds 1 --late 0.5", &out), 1) << out;
    EXPECT_NE(out.find("BROKEN: check_gp level 2 \"Switch\": the recorded solution loses 0.48 s late (29 steps)\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("BROKEN: check_gp level 1"), std::string::npos) << out;  // no actions to be late
    for (const char* bad : {"--late", "--late x", "--late -1", "--late 61"})
        EXPECT_EQ(run(std::string("--random 0 ") + bad, &out), 2) << bad << "\n" << out;
}

namespace {

// The first pocklet fetches the key from the siding (at its junction 128
// steps in), the second must turn down to the exit (158): the click has a
// window of 129-158.
const char* const EARLY_SOURCE =
    "group\nname: Early\n\n"
    "level\nname: Fetch\ntext: t\npocklets: 2\ntarget: 1\nreleasedelay: 30\ntime: 30\nkeys: 0 1 0 0\n"
    "legend\nT = tap\n- = pipe:L-R\nX = 48.1\n\\ = pipe:UL-R\nk = pipe:L-R/23\nD = deadend\nR = 158.1\n"
    "map\n.......\nT-X-kD.\n...\\--R\n.......\nsolution\n143 click 2 1\nend\n";

}  // namespace

// Played early the click sends the first pocklet down before it has the
// key; an action at step 0 stays there, and a level whose lesson is exact
// timing may lose early.
TEST_F(LevelCheckTool, EarlySolutionsBreakTheRuleUnlessExactTimingIsTheLesson) {
    std::ofstream(path, std::ios::trunc) << EARLY_SOURCE;
    std::string out;
    EXPECT_EQ(run("--random 0 --seeds 1 --early 0.2", &out), 0) << out;
    EXPECT_NE(out.find("  late margin: 0.25 s\n  early margin: 0.23 s\n"), std::string::npos) << out;
    EXPECT_EQ(run("--random 0 --seeds 1 --early 0.3", &out), 1) << out;
    EXPECT_NE(out.find("BROKEN: check_gp level 1 \"Fetch\": the recorded solution loses 0.25 s early (15 steps)\n"),
              std::string::npos)
        << out;
    // Level 2 of the first source is won by its click at any step before
    // 128: played 1 s early, the click at step 10 is played at step 0.
    std::string text = SOURCE;
    text.replace(text.find("0 click 2 1"), 11, "10 click 2 1");
    std::ofstream(path, std::ios::trunc) << text;
    EXPECT_EQ(run("--level 2 --random 0 --seeds 1 --early 1", &out), 0) << out;
    EXPECT_NE(out.find("  early margin: 1.00 s+\n"), std::string::npos) << out;
    text = EARLY_SOURCE;
    text.replace(text.find("legend"), 6, "exacttiming: the key must be fetched first\nlegend");
    std::ofstream(path, std::ios::trunc) << text;
    EXPECT_EQ(run("--random 0 --seeds 1 --early 0.3", &out), 0) << out;
    EXPECT_NE(out.find("  early margin: 0.23 s (exact timing is the lesson)\n"), std::string::npos) << out;
    for (const char* bad : {"--early", "--early x", "--early -1", "--early 61"})
        EXPECT_EQ(run(std::string("--random 0 ") + bad, &out), 2) << bad << "\n" << out;
}

// A level's random sample is its own: moved to another place in its group it
// draws the same scripts and gets the same report.
TEST_F(LevelCheckTool, ALevelKeepsItsRandomSampleWhenMoved) {
    std::string first, moved;
    ASSERT_EQ(run("--random 40 --seeds 1", &first), 0) << first;
    const std::string text = SOURCE;
    const size_t second = text.find("level\nname: Switch");
    std::ofstream(path, std::ios::trunc) << "group\nname: Check\n\n"
                                         << text.substr(second) << "\n\n"
                                         << text.substr(text.find("level\n"), second - text.find("level\n"));
    ASSERT_EQ(run("--random 40 --seeds 1", &moved), 0) << moved;
    auto report = [](const std::string& out, const char* title) {
        const size_t a = out.find(title);
        std::string r = a == std::string::npos ? std::string() : out.substr(a, out.find("\ncheck_gp", a + 1) - a);
        while (!r.empty() && r.back() == '\n') r.pop_back();
        return r;
    };
    const std::string before = report(first, "check_gp level 2 \"Switch\""),
                      after = report(moved, "check_gp level 1 \"Switch\"");
    ASSERT_NE(before.find("random: "), std::string::npos) << first;
    EXPECT_EQ(before.substr(before.find('\n')), after.substr(after.find('\n'))) << first << moved;
}

TEST_F(LevelCheckTool, WritesTheExpectedReplaysIntoTheSource) {
    std::string out;
    ASSERT_EQ(run("--write-expect", &out), 0) << out;
    ASSERT_EQ(run("--write-expect", &out), 0) << out;  // a second run replaces, not adds
    const std::string text = filebytes::readText(path);
    size_t first = text.find("expect: won step=");
    ASSERT_NE(first, std::string::npos) << text;
    size_t second = text.find("expect: won step=", first + 1);
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_EQ(text.find("expect:", second + 1), std::string::npos) << text;

    pkTestStartAllegro();
    ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    LevelGroup* group = nullptr;
    LevelSource source;
    std::string error;
    ASSERT_TRUE(levelSourceParse(path, &group, &source, &error)) << error;
    int32_t n = 0;
    for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level), ++n) {
        GamePlayResult r{};
        ASSERT_EQ(playScriptRun(level, source.levels[n].solution, PlayOptions(), &r), XO_OK);
        EXPECT_EQ(playScriptResultText(r), source.levels[n].expected) << level->name;
    }
    groupFree(group);
}

namespace {

// Levels 1 and 2 are one idea on two maps; level 3 adds a junction on a
// pipe no pocklet walks.
const char* const SHAPE_SOURCE =
    "group\nname: Shapes\n\n"
    "level\nname: Switch\ntext: t\npocklets: 2\ntarget: 2\nreleasedelay: 30\ntime: 30\n"
    "legend\nT = tap\n- = pipe:L-R\nX = 48.1\nD = deadend\n\\ = pipe:UL-R\nE = exit\n"
    "map\n.......\nT-X--D.\n...\\--E\n.......\nsolution\n0 click 2 1\nend\n\n"
    "level\nname: Switch later\ntext: t\npocklets: 2\ntarget: 2\nreleasedelay: 30\ntime: 30\n"
    "legend\nT = tap\n- = pipe:L-R\nX = 48.1\nD = deadend\n\\ = pipe:UL-R\nE = exit\n"
    "map\n........\nT--X--D.\n....\\--E\n........\nsolution\n0 click 3 1\nend\n\n"
    "level\nname: Spare junction\ntext: t\npocklets: 2\ntarget: 2\nreleasedelay: 30\ntime: 30\n"
    "legend\nT = tap\n- = pipe:L-R\nX = 48.1\nD = deadend\n\\ = pipe:UL-R\nE = exit\n"
    "map\n.......\nT-X--D.\n...\\--E\n.-X-D..\n.......\nsolution\n0 click 2 1\n10 release\n12 click 2 1\n"
    "12 click 2 3\n40 click 2 1\nend\n";

}  // namespace

// Each level's shape is printed, the two levels that share one are named as
// a broken rule, and the junction nobody needs is a decoy; the solution
// clicks it, so the level is won without a square of its solution, a broken
// rule until the level says why.
TEST_F(LevelCheckTool, ShapesNameTheClashAndTheDecoy) {
    std::ofstream(path) << SHAPE_SOURCE;
    std::string out;
    EXPECT_EQ(run("--shapes", &out), 1) << out;
    for (const char* line : {
             "SHAPE: Shapes 1 \"Switch\": deadend,junction|clickA[junction]@0\n",
             "SHAPE: Shapes 2 \"Switch later\": deadend,junction|clickA[junction]@0\n",
             "SHAPE: Shapes 3 \"Spare junction\": deadend,junction|clickA[junction]@0 release clickA[junction] "
             "clickB[junction] clickA[junction]\n",
             "SHAPE CLASH: Shapes 1 \"Switch\" and 2 \"Switch later\": deadend,junction|clickA[junction]@0\n",
             "DECOY: Shapes 3 (2,3)\n",
             "SKIPPABLE: Shapes 3 (2,3): won by 0 click 2 1; 10 release; 12 click 2 1; 40 click 2 1\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("SHAPE CLASH: Shapes 1 \"Switch\" and 3"), std::string::npos) << out;
    EXPECT_EQ(out.find("DECOY: Shapes 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("DECOY: Shapes 3 (2,1)"), std::string::npos) << out;
    EXPECT_EQ(out.find("SKIPPABLE: Shapes 3 (2,1)"), std::string::npos) << out;
    EXPECT_EQ(out.find("SKIPPABLE: Shapes 1"), std::string::npos) << out;
    EXPECT_EQ(run("--shapes --level 3", &out), 1) << out;
    EXPECT_EQ(out.find("SHAPE: Shapes 1"), std::string::npos) << out;
    std::string marked = SHAPE_SOURCE;
    marked.insert(marked.find("legend", marked.find("Spare junction")), "skippable: (2,3): it is the spare one\n");
    std::ofstream(path, std::ios::trunc) << marked;
    EXPECT_EQ(run("--shapes --level 3", &out), 0) << out;
    EXPECT_NE(out.find("SKIPPABLE: Shapes 3 (2,3): won by 0 click 2 1; 10 release; 12 click 2 1; 40 click 2 1; "
                       "marked: it is the spare one\n"),
              std::string::npos)
        << out;
}

// --readme puts the tables between the markers and keeps the rest; a second
// run writes the same file, and a file without the markers is left alone.
TEST_F(LevelCheckTool, ReadmeTablesReplaceOnlyTheMarkedPart) {
    const std::string readme = pkTestTempDir("levelcheck_readme") + "/README.md";
    const std::string head = "# Title\n\ntext before\n\n<!-- level table -->\n";
    const std::string after = "<!-- end of level table -->\n\ntext after\n";
    std::ofstream(readme) << head << "old table\n" << after;
    auto slurp = [&] { return filebytes::readText(readme); };
    std::string out;
    ASSERT_EQ(run("--random 10 --seeds 1 --readme '" + readme + "'", &out), 0) << out;
    const std::string first = slurp();
    EXPECT_EQ(first.find("old table"), std::string::npos) << first;
    EXPECT_EQ(first.substr(0, head.size()), head) << first;
    EXPECT_EQ(first.substr(first.size() - after.size()), after) << first;
    EXPECT_NE(first.find("\n### Check (check_gp.txt)\n\n"
                         "| # | level | clickable squares | solution actions | random wins | tightest window | "
                         "late margin | early margin |\n"
                         "|---|---|---|---|---|---|---|---|\n| 1 | Idle | 0 | 0 |"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("\n| 2 | Switch | 1 | 1 | "), std::string::npos) << first;
    EXPECT_NE(first.find(" | - | - | - |\n| 2 | Switch"), std::string::npos) << first;  // Idle has no actions
    EXPECT_NE(first.find(" | 2.15 s | 1.00 s+ | 1.00 s+ |\n"), std::string::npos) << first;
    ASSERT_EQ(run("--random 10 --seeds 1 --readme '" + readme + "'", &out), 0) << out;
    EXPECT_EQ(slurp(), first);
    std::ofstream(readme, std::ios::trunc) << head << "no end marker\n";
    EXPECT_EQ(run("--random 0 --seeds 1 --readme '" + readme + "'", &out), 2) << out;
    EXPECT_EQ(slurp(), head + "no end marker\n");
}

namespace {

// One map in two groups, the second a column further right and without its
// duck.
std::string yardSource(const std::string& group, const std::string& row1, const std::string& row2,
                       const std::string& marks) {
    return "group\nname: " + group + "\n\nlevel\nname: Yard\ntext: t\npocklets: 2\ntarget: 1\nkeys: 0 1 0 0\n" + marks +
           "legend\nT = tap\n- = pipe:L-R\nX = 48.1\n\\ = pipe:UL-R\nq = pipe:L-R/35\nk = pipe:L-R/23\nD = deadend\n"
           "R = 158.1\nmap\n....................\n" +
           row1 + "\n" + row2 + "\n....................\nend\n";
}

}  // namespace

// --shapes over several sources compares levels across the groups: a near
// copy is a broken rule until the later level is marked as a variation.
TEST_F(LevelCheckTool, NearCopiesAcrossGroupsUnlessMarked) {
    const std::string second = pkTestTempDir("levelcheck") + "/second_gp.txt";
    std::ofstream(path, std::ios::trunc) << yardSource("One", "T-q-X----X---------R", ".....\\-D..\\k-D......", "");
    std::ofstream(second) << yardSource("Two", "T----X----X--------R", "......\\-D..\\k-D.....", "");
    std::string out;
    EXPECT_EQ(run("'" + second + "' --shapes", &out), 1) << out;
    EXPECT_NE(out.find("NEAR COPY: One 1 \"Yard\" and Two 1 \"Yard\": "), std::string::npos) << out;
    EXPECT_NE(out.find("1 column right"), std::string::npos) << out;
    std::ofstream(second, std::ios::trunc)
        << yardSource("Two", "T----X----X--------R", "......\\-D..\\k-D.....", "variation: One 1: the duck is gone\n");
    EXPECT_EQ(run("'" + second + "' --shapes", &out), 0) << out;
    EXPECT_NE(out.find("VARIATION: One 1 \"Yard\" and Two 1 \"Yard\": "), std::string::npos) << out;
    EXPECT_EQ(out.find("NEAR COPY"), std::string::npos) << out;
    // Two levels of one group are compared as well.
    const std::string copy = yardSource("One", "T----X----X--------R", "......\\-D..\\k-D.....", "");
    std::ofstream(path, std::ios::app) << "\n" << copy.substr(copy.find("level\n"));
    EXPECT_EQ(run("--shapes", &out), 1) << out;
    EXPECT_NE(out.find("NEAR COPY: One 1 \"Yard\" and One 2 \"Yard\": "), std::string::npos) << out;
}

namespace {

// The first pocklet passes the left junction at step 128, the second at 158;
// the right junction, three squares on, sends whoever it catches to the
// upper exit. The recorded solution uses both, but each alone does, once its
// clicks are timed again.
const char* const CATCH_SOURCE =
    "group\nname: Skip\n\n"
    "level\nname: Catch\ntext: t\npocklets: 2\ntarget: 2\nreleasedelay: 30\ntime: 30\n"
    "legend\nT = tap\n- = pipe:L-R\nX = 48.1\nD = deadend\n\\ = pipe:UL-R\ng = pipe:UL-D\nL = pipe:U-R\nE = exit\n"
    "map\n..........\nT-X--X---D\n...g..\\--E\n...L-----E\n..........\n"
    "solution\n0 click 5 1\n140 click 2 1\n330 click 5 1\nend\n";

}  // namespace

// Left out of the solution, neither junction's clicks leave a winner; the
// search finds one with another action of the solution moved.
TEST_F(LevelCheckTool, ASquareTheSolutionClicksIsSkippableWhenAMovedActionWinsWithoutIt) {
    std::ofstream(path, std::ios::trunc) << CATCH_SOURCE;
    std::string out;
    EXPECT_EQ(run("--shapes --random 0", &out), 1) << out;
    EXPECT_NE(out.find("SKIPPABLE: Skip 1 (5,1): won by 0 click 2 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("SKIPPABLE: Skip 1 (2,1): won by 0 click 5 1; 360 click 5 1\n"), std::string::npos) << out;
    std::string marked = CATCH_SOURCE;
    marked.insert(marked.find("legend"), "skippable: (5,1): either catches\nskippable: (2,1): either catches\n");
    std::ofstream(path, std::ios::trunc) << marked;
    EXPECT_EQ(run("--shapes --random 0", &out), 0) << out;
}
