// SIGTERM while the game loads a long level group from its command line:
// the load stops before its next level and the program ends the way its own
// exit does, with its farewell and 128 + 15, not by the watchdog's alarm.
//
// The case runs this program again under an X server of its own with
// PK_LOAD_END_CHILD set; the child runs the program's whole life (mainRun)
// with a loader that tells when the load starts and how it ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "level/lvg.h"
#include "level/lvg_dialogs.h"
#include "main/main_run.h"
#include "shell/settings.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/level/lvg_write_straight.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/support/level_builder.h"

namespace {

const char CHILD_VAR[] = "PK_LOAD_END_CHILD";
const char PATH_VAR[] = "PK_LOAD_END_GROUP";

xoError tellingLoader(LevelGroup** group, const char* path, int32_t* version, int32_t* scheme) {
    childdriver::report("LOAD STARTED");
    xoError r = lvgLoad(group, path, version, scheme);
    childdriver::report("LOAD ENDED %s after %d levels", r == SCREEN_ERR_ENDED ? "by the end" : "otherwise",
                        *group ? static_cast<int>(groupCountLevels(*group)) : 0);
    return r;
}

}  // namespace

TEST(LoadEndChild, Run) {
    const char* path = std::getenv(PATH_VAR);
    if (!std::getenv(CHILD_VAR) || !path) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    lvgDialogsSetLoader(tellingLoader);
    char name[] = "pocklets";
    std::string group = path;
    char* argv[] = {name, &group[0], nullptr};
    std::exit(mainRun(2, argv));
}

TEST(LoadEndXvfb, SigtermDuringALongLoadEndsTheProgramByItsOwnExit) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    pkTestStartAllegro();
    lvgtest::installTiles();
    const std::string dir = pkTestTempDir("load_end");
    const std::string path = dir + "/long.lvg";
    // Levels of the largest size, enough that the load lasts seconds.
    compressionschemetouseforsaving = LVG_SCHEME_PACKED;
    LevelGroup* group = nullptr;
    ASSERT_EQ(groupCreate(&group), XO_OK);
    ASSERT_EQ(groupInitNew(group), XO_OK);
    for (int i = 1; i < 60; ++i) {
        Level* l = pkTestLevel(128, 128);
        ASSERT_NE(l, nullptr);
        for (int32_t c = 0; c < 128; ++c) pkTestPut(l, c, i % 128, 0, static_cast<TileKind>(1));
        groupAppendLevel(group, l);
    }
    // Written straight, without the safe save's read-back.
    lvgTestWriteStraight(group, path);
    groupFree(group);

    // The group's path rides in front of the child's own variable.
    const std::string vars = std::string(PATH_VAR) + "='" + path + "' " + CHILD_VAR;
    const std::string script = "export TMPDIR='" + dir + "' XDG_RUNTIME_DIR='" + dir + "'\n" +
                               childdriver::startLines(dir, vars.c_str(), "LoadEndChild.Run", 320, 240) +
                               "await 'LOAD STARTED' 3\necho REACHED\nkill -TERM $child; wait $child; echo STATUS $?\n";
    std::string log, child;
    childdriver::run(dir, script, 90, &log, &child);
    EXPECT_NE(log.find("REACHED"), std::string::npos) << log << child;
    EXPECT_NE(log.find("STATUS 143\n"), std::string::npos) << log << child;
    EXPECT_NE(child.find("LOAD ENDED by the end"), std::string::npos) << child;
    EXPECT_NE(child.find("You've just left Pocklets\nBye bye..."), std::string::npos) << child;
    EXPECT_EQ(child.find("Shutting down Allegro"), std::string::npos) << child;
    if (!HasFailure()) pkTestRun("rm -rf '" + dir + "'");
}
