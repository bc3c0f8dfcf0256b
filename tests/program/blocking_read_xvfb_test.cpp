// SIGTERM while the game waits on a read that never ends (a regular file
// whose data does not come, as /proc/kmsg for root): a datafile at start-up,
// or the level group named on the command line. The program ends the way
// its own exit does, with its farewell and 128 + 15, not by the watchdog's
// alarm, and reports no failure of the file.
//
// The case runs this program again under an X server of its own with
// PK_BLOCKING_READ_CHILD set; the child runs the program's whole life
// (mainRun) with the reads of the named file waiting for ever, and tells
// when the first of them began.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "main/main_run.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_calls.h"

namespace {

const char CHILD_VAR[] = "PK_BLOCKING_READ_CHILD";
const char NAME_VAR[] = "PK_BLOCKING_READ_NAME";
const char GROUP_VAR[] = "PK_BLOCKING_READ_GROUP";

}  // namespace

TEST(BlockingReadChild, Run) {
    const char* name = std::getenv(NAME_VAR);
    if (!std::getenv(CHILD_VAR) || !name) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    filecalls::watched = name;
    filecalls::blockReads = true;
    std::thread([] {
        while (filecalls::blockedReads == 0) usleep(2000);
        childdriver::report("READ WAITS");
    }).detach();
    char program[] = "pocklets";
    std::string group = std::getenv(GROUP_VAR) ? std::getenv(GROUP_VAR) : "";
    char* argv[] = {program, &group[0], nullptr};
    std::exit(mainRun(group.empty() ? 1 : 2, argv));
}

TEST(BlockingReadXvfb, SigtermDuringAReadThatWaitsEndsTheProgramByItsOwnExit) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const std::string dir = pkTestTempDir("blocking_read");
    const std::string copy = childdriver::copyWithSettings(dir, "[DISPLAY]\niswindowed = 1\n");
    ASSERT_FALSE(copy.empty());
    ASSERT_EQ(pkTestRun("cp '" + pkTestGameDir() + "/levels/easy_gp.lvg' '" + dir + "/waits.lvg'"), 0);
    const struct {
        const char* where;
        std::string name, group;
    } cases[] = {
        {"the global datafile at start-up", "/datfiles/pkglobal.dat", ""},
        {"the front end's datafile at start-up", "/datfiles/pkfront.dat", ""},
        {"the group on the command line", "/waits.lvg", dir + "/waits.lvg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string vars = "TMPDIR='" + dir + "' XDG_RUNTIME_DIR='" + dir + "' " + NAME_VAR + "='" + c.name +
                                 "' " + GROUP_VAR + "='" + c.group + "' " + CHILD_VAR;
        const std::string script =
            childdriver::startLines(dir, vars.c_str(), "BlockingReadChild.Run", 320, 240, copy) +
            "await 'READ WAITS' 3\necho REACHED\nkill -TERM $child; wait $child; echo STATUS $?\n";
        std::string log, child;
        childdriver::run(dir, script, 90, &log, &child);
        EXPECT_NE(log.find("REACHED"), std::string::npos) << log << child;
        EXPECT_NE(log.find("STATUS 143\n"), std::string::npos) << "(142: the watchdog's alarm)\n" << log << child;
        EXPECT_NE(child.find("You've just left Pocklets\nBye bye..."), std::string::npos) << child;
        EXPECT_EQ(child.find("Unable to load"), std::string::npos) << child;
        EXPECT_EQ(child.find("Error setting up"), std::string::npos) << child;
    }
    if (!HasFailure()) pkTestRun("rm -rf '" + dir + "'");
}
