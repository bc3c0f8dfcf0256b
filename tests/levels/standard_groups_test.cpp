// Every level of the five standard groups is won by replaying the solution
// recorded in its source, with the ending step and counters its source
// expects, within a time limit it needs a fair part of, and is not won by
// doing nothing (unless its source says it plays itself).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>

#include "assets/levels/levelsource.h"
#include "level/lvg.h"
#include "tests/support/allegro_env.h"
#include "tests/tools/headless_game.h"

namespace {

const char* const GROUPS[] = {"easy_gp", "nice_gp", "ohmy_gp", "aargh_gp", "logic_gp"};

// Plays a level with the given actions on seed 1.
GamePlayResult play(const Level* level, const PlayScript& actions) {
    GamePlayResult r{};
    EXPECT_EQ(playScriptRun(level, actions, PlayOptions(), &r), XO_OK) << "level does not start";
    return r;
}

class StandardGroups : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    }
};

TEST_P(StandardGroups, EverySolutionWinsAndIdlingDoesNot) {
    std::string name = GetParam();
    std::string sourcePath = std::string(POCKLETS_SOURCE_DIR) + "/assets/levels/" + name + ".txt";
    LevelGroup* fromSource = nullptr;
    LevelSource source;
    std::string error;
    ASSERT_TRUE(levelSourceParse(sourcePath, &fromSource, &source, &error)) << error;
    EXPECT_TRUE(levelSourceCheck(fromSource, sourcePath, &error)) << error;
    groupFree(fromSource);

    // What ships is what is played.
    LevelGroup* group = nullptr;
    std::string shipped = pkTestGameDir() + "/levels/" + name + ".lvg";
    ASSERT_EQ(lvgLoad(&group, shipped.c_str(), nullptr, nullptr), XO_OK) << shipped;
    ASSERT_EQ(groupCountLevels(group), static_cast<int32_t>(source.levels.size()));
    EXPECT_GE(groupCountLevels(group), 15) << name << " needs at least fifteen levels";
    EXPECT_TRUE(groupAllLevelsComplete(group));

    int32_t index = 0;
    for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level), ++index) {
        const LevelSourceLevel& info = source.levels[index];
        SCOPED_TRACE(name + " level " + std::to_string(index + 1) + " \"" + level->name + "\" (line " +
                     std::to_string(info.line) + ")");
        EXPECT_TRUE(level->author && *level->author);
        EXPECT_TRUE(level->text && *level->text);
        GamePlayResult won = play(level, info.solution);
        EXPECT_EQ(won.outcome, GAME_OUTCOME_WON) << gamePlayOutcomeName(won.outcome) << " at step " << won.endingStep
                                                 << ", still needed " << won.stillNeeded;
        // A change in the rules of play shows as a changed replay.
        EXPECT_FALSE(info.expected.empty()) << "no expect: line after the solution";
        EXPECT_EQ(playScriptResultText(won), info.expected) << "the replay changed";
        // The time limit is a real limit: the recorded solution uses at least
        // a quarter of it.
        EXPECT_GE(won.endingStep * 4, won.endingStep + won.timeLeft)
            << "won with " << won.timeLeft << " of " << won.endingStep + won.timeLeft << " steps left";
        if (!info.playsItself) {
            GamePlayResult idle = play(level, {});
            EXPECT_NE(idle.outcome, GAME_OUTCOME_WON) << "won with no actions at step " << idle.endingStep;
        }
    }
    groupFree(group);
}

TEST(StandardGroupsTogether, PasswordsAreUniqueAcrossEachGroupAndTextsAreSet) {
    pkTestStartAllegro();
    ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    for (const char* name : GROUPS) {
        LevelGroup* group = nullptr;
        std::string shipped = pkTestGameDir() + "/levels/" + name + ".lvg";
        ASSERT_EQ(lvgLoad(&group, shipped.c_str(), nullptr, nullptr), XO_OK) << shipped;
        EXPECT_TRUE(group->name && *group->name) << name;
        EXPECT_TRUE(group->text && *group->text) << name;
        EXPECT_TRUE(group->finishedMessage && *group->finishedMessage) << name;
        std::set<std::string> seen;
        for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level)) {
            std::string pw = level->password ? level->password : "";
            for (char& ch : pw) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (level != groupFirstLevel(group)) {
                EXPECT_FALSE(pw.empty()) << name << ": " << level->name;
            }
            if (!pw.empty()) {
                EXPECT_TRUE(seen.insert(pw).second) << name << ": " << pw;
            }
        }
        groupFree(group);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, StandardGroups, ::testing::ValuesIn(GROUPS),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

// A limit on the size of files written does not stop a group from being
// read: every shipped group loads whole in a child limited to 4 KB.
TEST(StandardGroupsTogether, EveryGroupLoadsUnderAFileSizeLimit) {
    pkTestStartAllegro();
    ASSERT_EQ(headlessGameStart(pkTestGameDir()), XO_OK);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
        int failures = 0;
        for (const char* name : GROUPS) {
            LevelGroup* group = nullptr;
            std::string shipped = pkTestGameDir() + "/levels/" + name + ".lvg";
            xoError r = lvgLoad(&group, shipped.c_str(), nullptr, nullptr);
            if (r != XO_OK || !group || groupCountLevels(group) < 2) {
                std::printf("%s: %x\n", name, static_cast<unsigned>(r));
                ++failures;
            }
            groupFree(group);
        }
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "groups that did not load";
}
