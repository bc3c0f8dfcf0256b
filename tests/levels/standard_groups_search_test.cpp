// The standard groups hold no cheap wins: from Nice on a level is not won by
// a lazy strategy (doing nothing, a set of step-0 clicks, the right button
// held, one release) unless its source marks that as the lesson, its
// recorded solution wins on seeds 1-10, and a fixed sample of random
// 1-4-action scripts wins no more than the group allows. One test a group,
// so the groups run in parallel. No two standard levels share a map. The
// full search is levelcheck's (README).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assets/levels/levelsource.h"
#include "level/square.h"
#include "tests/support/allegro_env.h"
#include "tests/tools/headless_game.h"
#include "tests/tools/levelsearch.h"

namespace {

struct GroupRules {
    const char* name;
    bool lazyChecked;           // lazy wins break a rule unless marked
    int32_t markedLazyLevels;   // levels that may be marked as lazy lessons
    int32_t maxRandomPercent;   // -1: no limit
};

const GroupRules RULES[] = {
    {"easy_gp", false, 0, -1},
    {"nice_gp", true, 2, 10},
    {"ohmy_gp", true, 0, 3},
    {"aargh_gp", true, 0, 1},
    {"logic_gp", true, 0, 1},
};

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
    int32_t marked = 0, n = 0;
    for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level)) {
        const LevelSourceLevel& info = source.levels[n++];
        const std::string title =
            std::string(rules.name) + " level " + std::to_string(n) + " \"" + level->name + "\"";
        EXPECT_TRUE(level->finishedMessage && *level->finishedMessage) << title << ": no finished message";
        const bool lesson = info.playsItself || info.lazyWin;
        if (lesson) ++marked;
        LevelSearchReport rep;
        ASSERT_EQ(levelSearch(level, n, info.solution, options, &rep), XO_OK) << title;
        for (unsigned seed : rep.lostSeeds) ADD_FAILURE() << title << ": the recorded solution loses on seed " << seed;
        if (rules.lazyChecked && !lesson) {
            for (const std::string& w : rep.lazyWins) ADD_FAILURE() << title << ": won by " << w;
        }
        if (rules.maxRandomPercent >= 0) {
            EXPECT_LE(rep.randomWins * 100, rules.maxRandomPercent * rep.randomScripts)
                << title << ": " << rep.randomWins << " of " << rep.randomScripts
                << " random scripts win, more than " << rules.maxRandomPercent << "%; the first: "
                << rep.firstRandomWin;
        }
    }
    if (rules.lazyChecked) {
        EXPECT_LE(marked, rules.markedLazyLevels) << rules.name << ": too many levels marked as lazy lessons";
    }
    groupFree(group);
}

// The squares of a level as text: kind.type of each layer and the obstacle.
std::string mapText(const Level* level) {
    std::string out = std::to_string(level->width) + "x" + std::to_string(level->height);
    for (uint32_t r = 0; r < level->height; ++r)
        for (uint32_t c = 0; c < level->width; ++c) {
            const Square* sq = &level->rows[r][c];
            out += ' ';
            for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i)
                if (squareKindAt(sq, i))
                    out += std::to_string(squareKindAt(sq, i)) + "." + std::to_string(sq->layers[i].tileType) + "+";
            if (sq->obstacle) out += "/" + std::to_string(sq->obstacle);
        }
    return out;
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
            auto in = seen.emplace(mapText(level), title);
            EXPECT_TRUE(in.second) << title << " has the map of " << in.first->second;
        }
        groupFree(group);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, StandardGroupsSearch, ::testing::ValuesIn(RULES),
                         [](const ::testing::TestParamInfo<GroupRules>& info) { return std::string(info.param.name); });

}  // namespace
