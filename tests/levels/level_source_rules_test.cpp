// A level source that breaks a placement rule of the level editor, or is
// not complete, is refused naming the level, the square and the rule; so is
// the pklevels run that compiles it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "assets/levels/levelsource.h"
#include "tests/support/allegro_env.h"
#include "tests/tools/headless_game.h"

namespace {

// The fixture starts Allegro and a headless game once for the whole suite, before any test parses
// a source. If the game does not start, the setup stops at the assertion.
class LevelSourceRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    }

    // One level "Bad" with the given legend lines and map rows; extra
    // parameter lines come after the target, from line 9 on.
    std::string write(const std::string& legend, const std::string& map, const std::string& params = "") {
        // The file is always named bad_gp.txt, and every expected message looks for that name.
        // Each test reads one source back through fault before it writes the next.
        std::string path = pkTestTempDir("levelrules") + "/bad_gp.txt";
        std::ofstream out(path);
        out << "group\nname: Bad\n\nlevel\nname: Bad\ntext: t\npocklets: 1\ntarget: 1\n"
            << params << "legend\nT = tap\n- = pipe:L-R\nE = exit\n"
            << legend << "map\n"
            << map << "end\n";
        return path;
    }

    // Parses and checks; the first error, empty when the source is good.
    static std::string fault(const std::string& path) {
        LevelGroup* group = nullptr;
        LevelSource source;
        std::string error;
        // Short-circuit order: the source is checked only once it has parsed. The error therefore
        // holds whichever step failed first.
        bool ok = levelSourceParse(path, &group, &source, &error) && levelSourceCheck(group, path, &error, &source);
        // The group is freed whenever the parse set it, whether or not the check later passed.
        if (group) groupFree(group);
        return ok ? "" : error;
    }
};

// Squares are named (column,row), counted from 0. In ".....\n.T--E\n....." the tap stands in
// column 1 of row 1, so the error says "square (1,1)".
TEST_F(LevelSourceRules, EachBrokenRuleIsNamedWithItsLevelAndSquare) {
    struct Case {
        const char* what;
        const char* legend;
        const char* map;
        const char* square;
        const char* rule;
    };
    // Each map has a blank row above and below the row with the tap. In "..|..", the U-D pipe at
    // (2,0) points up past row 0.
    const Case cases[] = {
        {"tap off the first column", "", ".....\n.T--E\n.....\n", "square (1,1)",
         "a pocklet tap stands only in the first column"},
        {"ducks'-eggs tap below the first row", "Q = ducktap\n", ".....\nT--QE\n.....\n", "square (3,1)",
         "a ducks'-eggs tap stands only in the first row"},
        {"exit off the last column", "", ".....\nT--E.\n.....\n", "square (3,1)",
         "an exit stands only in the last column"},
        {"pipe pointing off the level", "| = pipe:U-D\n", "..|..\nT---E\n.....\n", "square (2,0)",
         "pipe 2 (U-D) has an exit that points off the level"},
        {"a nest sharing a square", "N = 112.0+pipe:U-D\n", ".....\nT-N-E\n.....\n", "square (2,1)",
         "cannot share a square with nest 112 (L-R): only plain pipes share squares"},
        {"crossing pipes with a common exit", "x = pipe:L-R+pipe:L-U\n", ".....\nT-x-E\n.....\n", "square (2,1)",
         "shares an exit with pipe 1 (L-R) in one square"},
        {"one kind twice", "x = pipe:L-R+pipe:L-R\n", ".....\nT-x-E\n.....\n", "square (2,1)",
         "pipe 1 (L-R) twice in one square"},
        {"a third spacewarp of a set", "W = 132.1\nw = 133.1\n", "..........\nT-W.w-W.wE\n..........\n", "square (6,1)",
         "a third spacewarp of set 1: a set has at most two"},
        {"an obstacle that does not fit", "a = pipe:L-R/7\n", ".....\nT-a-E\n.....\n", "square (2,1)",
         "obstacle 7 (arrow up) cannot stand on pipe 1 (L-R)"},
        {"a pipe leading nowhere", "", ".....\nT-- E\n.....\n", "square (2,1)",
         "its exit R meets no matching exit (level not complete)"},
        {"a spacewarp without its twin", "W = 132.1\nw = 133.2\n", "........\nT-W..w-E\n........\n", "square (2,1)",
         "the spacewarp of set 1 has no twin (level not complete)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string map = c.map;
        // A space in a case's map marks the gap the case is about. It is written out as an empty
        // square, so "T-- E" becomes "T--.E" and the R exit of the pipe at (2,1) meets nothing.
        for (char& ch : map)
            if (ch == ' ') ch = '.';
        std::string error = fault(write(c.legend, map));
        // write makes a single level called Bad, so every error names "level 1 (Bad)".
        EXPECT_NE(error.find("level 1 (Bad)"), std::string::npos) << error;
        EXPECT_NE(error.find(c.square), std::string::npos) << error;
        EXPECT_NE(error.find(c.rule), std::string::npos) << error;
    }
}

TEST_F(LevelSourceRules, AGoodLevelPassesAndAMissingTapOrExitIsNamed) {
    // A tap in the first column joined by pipes to an exit in the last is the smallest source that
    // passes both steps.
    EXPECT_EQ(fault(write("", ".....\nT---E\n.....\n")), "");
    // A dead end put in the exit's place leaves a level without an exit. On the next line, one put
    // in the tap's place leaves it without a tap.
    EXPECT_NE(fault(write("D = deadend\n", ".....\nT---D\n.....\n")).find("no exit (level not complete)"),
              std::string::npos);
    EXPECT_NE(fault(write("D = deadend\n", ".....\nD---E\n.....\n")).find("no pocklet tap (level not complete)"),
              std::string::npos);
}

// Every number a level takes lies in the range the game plays it in (the
// construction set's); a value outside is refused with its line and key,
// the ends of each range are taken.
TEST_F(LevelSourceRules, NumbersOutsideTheirRangesAreRefusedWithLineAndKey) {
    // below and above lie one step outside the range; for keys, only one of the four numbers is
    // out.
    struct Case {
        const char* key;
        const char* low;   // the lowest value taken
        const char* high;  // the highest
        const char *below, *above;
        const char* range;
    };
    const Case cases[] = {
        {"pocklets", "1", "1024", "0", "1025", "1 to 1024"},
        {"target", "1", "2048", "0", "2049", "1 to 2048"},
        {"releasedelay", "1", "512", "0", "513", "1 to 512"},
        {"constipation", "1", "512", "0", "9999", "1 to 512"},
        {"time", "1", "30000", "0", "30001", "1 to 30000"},
        {"speed", "10", "180", "9", "181", "10 to 180"},
        {"incubatoreggs", "1", "640", "0", "641", "1 to 640"},
        {"hatch", "40", "1200", "39", "1201", "40 to 1200"},
        {"lay", "10", "450", "9", "451", "10 to 450"},
        {"superlay", "3", "300", "2", "301", "3 to 300"},
        {"keys", "-800 0 0 0", "0 0 0 800", "0 -801 0 0", "0 0 801 0", "-800 to 800"},
        {"tune", "0", "254", "-1", "255", "0 to 254"},
        {"pool", "256", "20000000", "255", "20000001", "256 to 20000000"},
        // A 30 by 20 map scrolls 320 by 224 pixels in the game's view.
        {"view", "0 0", "320 224", "-1 0", "321 0", "0 to 320"},
        {"view", "0 0", "320 224", "0 -32", "0 225", "0 to 224"},
    };
    std::string map;
    // Every case uses a 30 by 20 map, so the view cases can reach their top values of 320 and 224.
    // Row 1 is "T", then 28 pipes, then "E": 30 squares from tap to exit.
    for (int r = 0; r < 20; ++r) map += (r == 1 ? "T" + std::string(28, '-') + "E" : std::string(30, '.')) + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string key = std::string(c.key) + ": ";
        // Both ends of each range are taken, so the range is inclusive.
        EXPECT_EQ(fault(write("", map, key + c.low + "\n")), "");
        EXPECT_EQ(fault(write("", map, key + c.high + "\n")), "");
        // Both values outside the range are refused. The parameter is the 9th line of the source,
        // so the message starts "bad_gp.txt:9:".
        for (const char* bad : {c.below, c.above}) {
            std::string error = fault(write("", map, key + bad + "\n"));
            EXPECT_NE(error.find("bad_gp.txt:9: '" + std::string(c.key) + "' "), std::string::npos) << error;
            EXPECT_NE(error.find(std::string("out of its range ") + c.range), std::string::npos) << error;
        }
    }
}

// Solutions are read by levelplay's rules for actions files.
TEST_F(LevelSourceRules, SolutionLinesAreActionsAndTheExpectedReplayIsKept) {
    const struct {
        const char* line;
        const char* message;
    } bad[] = {
        {"5 jump", "bad_gp.txt:18: solution: unknown action \"jump\""},
        {"click 2 1", "bad_gp.txt:18: solution: expected STEP ACTION"},
        {"5 click 2", "bad_gp.txt:18: solution: click takes 2 arguments"},
        {"5 release now", "bad_gp.txt:18: solution: release takes 0 arguments"},
        {"5 speed fast", "bad_gp.txt:18: solution: bad number \"fast\""},
    };
    // The solution is passed inside the map argument, so it follows the map rows and comes before
    // "end".
    const std::string map = ".....\nT---E\n.....\n";
    for (const auto& b : bad) {
        SCOPED_TRACE(b.line);
        std::string path = write("", map + "solution\n" + b.line + "\n");
        std::string error = fault(path);
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
    // The "#" line is skipped. The actions are given out of step order and come back sorted by
    // step: 2 before 9. The expect line is kept as the level's expected replay text.
    std::string path = write("", map + "solution\n# late\n9 release\n2 click 2 1\nexpect: won step=1\n");
    LevelGroup* group = nullptr;
    LevelSource source;
    std::string error;
    // The source is only parsed here; these assertions need no check step.
    ASSERT_TRUE(levelSourceParse(path, &group, &source, &error)) << error;
    groupFree(group);
    ASSERT_EQ(source.levels.size(), 1u);
    const PlayScript& s = source.levels[0].solution;
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(playScriptActionText(s[0]), "2 click 2 1");
    EXPECT_EQ(playScriptActionText(s[1]), "9 release");
    EXPECT_EQ(source.levels[0].expected, "won step=1");
}

// "variation: <group> <n>: <reason>", "exacttiming: <reason>" and
// "skippable: (column,row): <reason>" are kept; without their parts they are
// refused.
TEST_F(LevelSourceRules, VariationExactTimingAndSkippableMarksNeedTheirReasons) {
    const std::string map = ".....\nT---E\n.....\n";
    LevelGroup* group = nullptr;
    LevelSource source;
    std::string error;
    const std::string good =
        write("", map,
              "variation: Aaaargh! 10: the same hall, sorted by hand\nvariation: Nice 2: its duck\n"
              "exacttiming: the text asks for the click on the beat\n"
              "skippable: (12,6): the low road is one way to wait\n");
    ASSERT_TRUE(levelSourceParse(good, &group, &source, &error)) << error;
    groupFree(group);
    const LevelSourceLevel& l = source.levels[0];
    // The two variations are kept in the order the source gives them.
    ASSERT_EQ(l.variations.size(), 2u);
    EXPECT_EQ(l.variations[0].group, "Aaaargh!");
    EXPECT_EQ(l.variations[0].level, 10);
    EXPECT_EQ(l.variations[0].reason, "the same hall, sorted by hand");
    EXPECT_EQ(l.variations[1].group, "Nice");
    EXPECT_EQ(l.exactTiming, "the text asks for the click on the beat");
    ASSERT_EQ(l.skippable.size(), 1u);
    EXPECT_EQ(l.skippable[0].square.column, 12);
    EXPECT_EQ(l.skippable[0].square.row, 6);
    EXPECT_EQ(l.skippable[0].reason, "the low road is one way to wait");
    for (const char* bad :
         {"variation: Nice 2", "variation: Nice: why", "variation: 2: why", "variation: Nice 0: why",
          "variation: Nice 2x: why", "variation: Nice 2:", "exacttiming: yes",
          "exacttiming:", "skippable: (12,6):", "skippable: (12,6) why", "skippable: 12 6: why", "skippable: (12): why",
          "skippable: (12,6)x: why", "skippable: (-1,6): why", "skippable: why"}) {
        SCOPED_TRACE(bad);
        error = fault(write("", map, std::string(bad) + "\n"));
        EXPECT_NE(error.find("bad_gp.txt:9: '"), std::string::npos) << error;
    }
}

TEST_F(LevelSourceRules, PklevelsFailsOnABadSourceAndWritesNothing) {
    std::string path = write("", ".....\n.T--E\n.....\n");
    std::string outDir = pkTestTempDir("levelrules_out");
    std::string output;
    // The tool gets the game folder, an output folder and the source. Its error output is merged
    // into output so the message can be searched.
    int status = pkTestRun(std::string(POCKLETS_BINARY_DIR) + "/assets/pklevels '" + pkTestGameDir() + "' '" + outDir +
                               "' '" + path + "' 2>&1",
                           &output);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("bad_gp.txt:"), std::string::npos) << output;
    // The tool reports the same rule text as levelSourceCheck, preceded by the file name.
    EXPECT_NE(output.find("level 1 (Bad), square (1,1): a pocklet tap stands only in the first column"),
              std::string::npos)
        << output;
    // The output file is named after the source; none may exist once the check has failed.
    EXPECT_FALSE(std::ifstream(outDir + "/bad_gp.lvg").good());
}

}  // namespace
