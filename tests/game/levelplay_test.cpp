// levelplay: a level-group file played headless, with and without actions.
#include <unistd.h>

#include <fstream>
#include <string>

#include "level/levelgroup.h"
#include "level/lvg.h"
#include "tests/game/game_fixture.h"

using namespace gamefixture;

namespace {

// Each test gets its own temporary folder with a two-level group saved in SetUp. play runs the
// levelplay program on that group as a separate process and captures what it prints.
class LevelPlayTest : public GameFixture {
protected:
    std::string dir, file;
    void SetUp() override {
        GameFixture::SetUp();
        dir = pkTestTempDir("levelplay");
        file = dir + "/group.lvg";
        LevelGroup* group = nullptr;
        ASSERT_GE(groupCreate(&group), 0);
        ASSERT_GE(groupInitNew(group), 0);
        LevelParams p;
        p.pockletsAtStart = 2;
        p.pockletTarget = 2;
        p.releaseDelay = 20;
        // The new group's first level is replaced by the winnable one and then freed here. Its
        // release delay of 20 lets both pocklets out well before the clock runs down.
        Level* first = groupFirstLevel(group);
        Level* winnable = makeLevel({"T====E"}, p);
        groupReplaceLevel(first, winnable);
        levelFree(first);
        // A delay of 1000 lets the first pocklet die at the dead end before the second is
        // released, which is why the failure prints release=1.
        p.releaseDelay = 1000;
        groupAppendLevel(group, makeLevel({"T=X"}, p));  // the pocklet dies, one still waits
        ASSERT_GE(lvgSave(group, file.c_str()), 0);
        groupFree(group);
    }
    // Paths are wrapped in single quotes for the shell. The exit codes these tests expect are 0
    // for a win, 1 for any other outcome and 2 for refused input.
    int play(const std::string& args, std::string* out) {
        return pkTestRun(std::string(POCKLETS_BINARY_DIR) + "/tests/levelplay '" + file + "' " + args, out);
    }
    std::string actions(const std::string& text) {
        // Every call overwrites the same actions.txt, and error messages name it with a line
        // number.
        std::string path = dir + "/actions.txt";
        std::ofstream(path) << text;
        return path;
    }
};

}  // namespace

TEST_F(LevelPlayTest, PrintsTheOutcomeOfEachLevel) {
    std::string out;
    EXPECT_EQ(play("", &out), 0) << out;
    EXPECT_EQ(out.rfind("won step=", 0), 0u) << out;
    EXPECT_NE(out.find(" needed=0 "), std::string::npos) << out;
    EXPECT_EQ(play("--level 2", &out), 1) << out;
    EXPECT_EQ(out.rfind("failed step=", 0), 0u) << out;
    EXPECT_NE(out.find(" release=1 "), std::string::npos) << out;
    // Ten steps off 6000 leaves time=5990. One pocklet went out at step 0 and is still walking,
    // and the other still waits at the tap.
    EXPECT_EQ(play("--max-steps 10", &out), 1) << out;
    EXPECT_EQ(out.rfind("running step=10 time=5990 release=1 needed=2 pocklets=1 ", 0), 0u) << out;
}

// Output with no seed must match --seed 1 byte for byte; another seed must still play to a win.
TEST_F(LevelPlayTest, NoSeedIsSeedOne) {
    std::string plain, one;
    EXPECT_EQ(play("", &plain), 0) << plain;
    EXPECT_EQ(play("--seed 1", &one), 0) << one;
    EXPECT_EQ(plain, one);
    EXPECT_EQ(play("--seed 12345", &one), 0) << one;
}

TEST_F(LevelPlayTest, ActionsAtTheirSteps) {
    std::string out;
    // Comments, blank lines and actions out of order; the quit before step 5
    // ends the level with the countdown of 59 steps, step 5 the first.
    std::string a = actions("# quit early\n\n7 speed 120\n5 quit\n6 release\n6 click 1 0\n");
    EXPECT_EQ(play("--actions '" + a + "'", &out), 1) << out;
    // The countdown of 59 steps starting at step 5 ends at step 5 + 59 - 1 = 63.
    EXPECT_EQ(out.rfind("quit step=63 ", 0), 0u) << out;
}

TEST_F(LevelPlayTest, RefusesBadInput) {
    std::string out;
    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"5 jump\n", "actions.txt:1: unknown action \"jump\""},
        {"# fine\nx quit\n", "actions.txt:2: expected STEP ACTION"},
        {"3 click 1\n", "actions.txt:1: click takes 2 arguments"},
        {"3 speed fast\n", "actions.txt:1: bad number \"fast\""},
        {"3 quit now\n", "actions.txt:1: quit takes 0 arguments"},
    };
    for (const auto& b : bad) {
        std::string a = actions(b.text);
        EXPECT_EQ(play("--actions '" + a + "'", &out), 2) << out;
        EXPECT_NE(out.find(b.message), std::string::npos) << out;
    }
    // Levels count from 1 (--level 2 is the second), so 0 and 3 lie outside this two-level group.
    EXPECT_EQ(play("--level 3", &out), 2);
    EXPECT_NE(out.find("has no level 3"), std::string::npos) << out;
    EXPECT_EQ(play("--level 0", &out), 2);
    EXPECT_EQ(play("--max-steps -4", &out), 2);
    EXPECT_EQ(play("--bogus", &out), 2);
    EXPECT_EQ(play("--seed", &out), 2);
    EXPECT_EQ(play("--seed x", &out), 2);
    // The file name can be changed freely here, because SetUp builds a fresh path for each test.
    file = dir + "/missing.lvg";
    EXPECT_EQ(play("", &out), 2) << out;
}

// A pipe, a folder and devices in place of either file end with a message
// (none is opened to wait for a writer or read for ever), and a damaged
// group is named in the file module's own words.
TEST_F(LevelPlayTest, PipesFoldersAndDevicesEndWithAMessage) {
    const std::string fifo = dir + "/pipe";
    // Opening a named pipe for reading waits for a writer, so each run below is wrapped in
    // timeout. An exit code of 124 means the program hung.
    ASSERT_EQ(pkTestRun("mkfifo '" + fifo + "'"), 0);
    const std::string cut = dir + "/cut.lvg";
    // The first 40 bytes of a good group make a truncated file that the loader reports as "End of
    // file."
    ASSERT_EQ(pkTestRun("head -c 40 '" + file + "' > '" + cut + "'"), 0);
    const std::string good = file;
    const std::string NOT_READ = "It's not a regular file but a pipe, a device or a socket - it cannot be read.";
    const struct {
        bool actions;  // given as the actions file, else as the group
        std::string path;
        std::string message;
    } cases[] = {
        {false, fifo, NOT_READ},
        {false, dir, "It's a directory - you cannot do that with a directory."},
        {false, "/dev/zero", NOT_READ},
        {false, "/dev/null", NOT_READ},
        {false, cut, "End of file."},
        {true, fifo, "the actions file " + fifo + " is not a plain file"},
        {true, dir, "the actions file " + dir + " is a folder, not a file"},
        {true, "/dev/zero", "the actions file /dev/zero is not a plain file"},
        {true, "/dev/null", "the actions file /dev/null is not a plain file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.actions ? "actions " : "group ") + c.path);
        // In the actions cases the group stays the good file, so the actions path is the only
        // faulty input.
        file = c.actions ? good : c.path;
        std::string out;
        int rc = pkTestRun("timeout 60 " + std::string(POCKLETS_BINARY_DIR) + "/tests/levelplay '" + file + "'" +
                               (c.actions ? " --actions '" + c.path + "'" : std::string()),
                           &out);
        EXPECT_EQ(rc, 2) << "124 is a hang\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(out.find("Unknown error"), std::string::npos) << out;
    }
    // Puts the good group back after the loop left file pointing at the last case's path.
    file = good;
}
