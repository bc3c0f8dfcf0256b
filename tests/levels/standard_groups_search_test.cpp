// The standard groups hold no cheap wins: from Nice on a level is not won by
// a lazy strategy (doing nothing, a set of step-0 clicks, the right button
// held, one release) unless its source marks that as the lesson, its
// recorded solution wins on seeds 1-10 and when played late or early (every
// action by one delay, any delay up to the group's: a player reacts late, or
// too soon) unless exact timing is the level's marked lesson, and a fixed
// sample of random 1-4-action scripts wins no more than the group allows,
// and no two of its levels share the shape of their solutions
// (levelshape.h), and none is won without a square its recorded solution
// clicks unless the level says why (a "skippable:" mark, which must name a
// square the search does win without). One test a group, so the groups run in parallel. No two
// standard levels share a map, nor are near copies (levelcopy.h) unless the
// later one is marked as a variation. The full search is levelcheck's
// (README).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assets/levels/levelsource.h"
#include "tests/support/allegro_env.h"
#include "tests/tools/headless_game.h"
#include "tests/tools/levelcopy.h"
#include "tests/tools/levelsearch.h"
#include "tests/tools/levelshape.h"

namespace {

struct GroupRules {
    const char* name;
    bool lazyChecked;          // lazy wins break a rule unless marked
    int32_t markedLazyLevels;  // levels that may be marked as lazy lessons
    int32_t maxRandomPercent;  // -1: no limit
    double lateSeconds;        // how late the whole solution may be
    double earlySeconds;       // how early
};

const GroupRules RULES[] = {
    {"easy_gp", false, 0, -1, 0.4, 0.2}, {"nice_gp", true, 2, 10, 0.4, 0.2},  {"ohmy_gp", true, 0, 3, 0.4, 0.2},
    {"aargh_gp", true, 0, 1, 0.25, 0.1}, {"logic_gp", true, 0, 1, 0.25, 0.1},
};

std::string secondsText(double s) {
    char t[32];
    std::snprintf(t, sizeof t, "%.2f s", s);
    return t;
}

void PrintTo(const GroupRules& rules, std::ostream* out) { *out << rules.name; }

class StandardGroupsSearch : public ::testing::TestWithParam<GroupRules> {
protected:
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    }
};

TEST_P(StandardGroupsSearch, NoCheapWinsAndEverySeedWins) {
    const GroupRules& rules = GetParam();
    const std::string path = std::string(POCKLETS_SOURCE_DIR) + "/assets/levels/" + rules.name + ".txt";
    LevelGroup* group = nullptr;
    LevelSource source;
    std::string error;
    ASSERT_TRUE(levelSourceParse(path, &group, &source, &error)) << error;
    LevelSearchOptions options;
    options.seeds = 10;
    options.lazySeeds = 2;
    options.randomScripts = 40;
    options.timingWindow = false;
    options.lateSeconds = rules.lateSeconds;
    options.earlySeconds = rules.earlySeconds;
    options.skippable = true;
    int32_t marked = 0, n = 0;
    std::vector<std::string> shapes, titles, names;
    for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level)) {
        const LevelSourceLevel& info = source.levels[n++];
        const std::string title = std::string(rules.name) + " level " + std::to_string(n) + " \"" + level->name + "\"";
        EXPECT_TRUE(level->finishedMessage && *level->finishedMessage) << title << ": no finished message";
        const bool lesson = info.playsItself || info.lazyWin;
        if (lesson) ++marked;
        shapes.push_back(levelShape(level, info.solution));
        titles.push_back(title);
        names.push_back(level->name);
        LevelSearchReport rep;
        ASSERT_EQ(levelSearch(level, info.solution, options, &rep), XO_OK) << title;
        for (unsigned seed : rep.lostSeeds) ADD_FAILURE() << title << ": the recorded solution loses on seed " << seed;
        EXPECT_EQ(rep.lateLostStep, 0u) << title << ": the recorded solution loses " << rep.lateLostStep
                                        << " steps late (" << secondsText(rules.lateSeconds) << " allowed)";
        if (info.exactTiming.empty()) {
            EXPECT_EQ(rep.earlyLostStep, 0u) << title << ": the recorded solution loses " << rep.earlyLostStep
                                             << " steps early (" << secondsText(rules.earlySeconds) << " allowed)";
        }
        if (rules.lazyChecked && !lesson) {
            for (const std::string& w : rep.lazyWins) ADD_FAILURE() << title << ": won by " << w;
        }
        for (const LevelSkip& k : rep.skippable) {
            EXPECT_FALSE(levelSourceSkipReason(info, k.square).empty())
                << title << " is won without its square " << levelSearchSquares({k.square}) << ": " << k.winner;
        }
        for (const LevelSourceSkip& m : info.skippable) {
            bool found = false;
            for (const LevelSkip& k : rep.skippable)
                found = found || (k.square.column == m.square.column && k.square.row == m.square.row);
            EXPECT_TRUE(found) << title << " marks " << levelSearchSquares({m.square})
                               << " as skippable, but no script of the search wins without it";
        }
        if (rules.maxRandomPercent >= 0) {
            EXPECT_LE(rep.randomWins * 100, rules.maxRandomPercent * rep.randomScripts)
                << title << ": " << rep.randomWins << " of " << rep.randomScripts << " random scripts win, more than "
                << rules.maxRandomPercent << "%; the first: " << rep.firstRandomWin;
        }
    }
    for (const LevelShapeClash& k : levelShapeClashes(shapes))
        ADD_FAILURE() << titles[k.first - 1] << " and level " << k.second << " \"" << names[k.second - 1]
                      << "\" share the shape " << shapes[k.first - 1];
    if (rules.lazyChecked) {
        EXPECT_LE(marked, rules.markedLazyLevels) << rules.name << ": too many levels marked as lazy lessons";
    }
    groupFree(group);
}

TEST(StandardGroupsMaps, NoTwoLevelsShareAMap) {
    pkTestStartAllegro();
    ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    std::map<std::string, std::string> seen;  // map text -> the level that has it
    for (const GroupRules& rules : RULES) {
        const std::string path = std::string(POCKLETS_SOURCE_DIR) + "/assets/levels/" + rules.name + ".txt";
        LevelGroup* group = nullptr;
        LevelSource source;
        std::string error;
        ASSERT_TRUE(levelSourceParse(path, &group, &source, &error)) << error;
        int32_t n = 0;
        for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level)) {
            const std::string title =
                std::string(rules.name) + " level " + std::to_string(++n) + " \"" + level->name + "\"";
            auto in = seen.emplace(levelSearchMapText(level), title);
            EXPECT_TRUE(in.second) << title << " has the map of " << in.first->second;
        }
        groupFree(group);
    }
}

// Near copies across all the groups: maps that agree in most squares after a
// shift or a mirror, or solutions of one shape. The later level of such a
// pair says "variation: <group> <n>: <reason>"; a mark names an earlier
// level that exists.
TEST(StandardGroupsMaps, NoNearCopiesUnlessMarkedAsVariations) {
    pkTestStartAllegro();
    ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    std::vector<LevelGroup*> groups;
    std::vector<LevelCopyEntry> entries;
    for (const GroupRules& rules : RULES) {
        const std::string path = std::string(POCKLETS_SOURCE_DIR) + "/assets/levels/" + rules.name + ".txt";
        LevelGroup* group = nullptr;
        LevelSource source;
        std::string error;
        ASSERT_TRUE(levelSourceParse(path, &group, &source, &error)) << error;
        groups.push_back(group);
        int32_t n = 0;
        for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level)) {
            const LevelSourceLevel& info = source.levels[n++];
            LevelCopyEntry e{group->name, n, level->name, level, levelShape(level, info.solution), {}};
            for (const LevelSourceVariation& v : info.variations) {
                const std::string of = v.group + " " + std::to_string(v.level);
                bool earlier = false;
                for (const LevelCopyEntry& before : entries)
                    earlier = earlier || before.group + " " + std::to_string(before.number) == of;
                EXPECT_TRUE(earlier) << rules.name << " level " << n << " is marked as a variation of " << of
                                     << ", which is no earlier level";
                e.variationOf.push_back(of);
            }
            entries.push_back(e);
        }
    }
    for (const LevelCopyPair& p : levelCopyPairs(entries)) {
        if (!p.marked) ADD_FAILURE() << "near copies: " << levelCopyPairText(entries, p);
    }
    for (LevelGroup* g : groups) groupFree(g);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StandardGroupsSearch, ::testing::ValuesIn(RULES),
                         [](const ::testing::TestParamInfo<GroupRules>& info) { return std::string(info.param.name); });

}  // namespace
