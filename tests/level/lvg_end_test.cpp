// Once the program is told to end, a level-group load stops before its next
// level with the end result, and a save still runs to its end. The end flag
// stays set for the rest of the program, so this file holds one case.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "level/lvg.h"
#include "level/lvg_dialogs.h"
#include "platform/process_end.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "tests/level/lvg_start.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/level_builder.h"

TEST(LvgEnd, ALoadStopsBetweenLevelsAndASaveRunsToItsEnd) {
    lvgTestStart();
    compressionschemetouseforsaving = LVG_SCHEME_PACKED;
    const std::string dir = pkTestTempDir("lvgend");
    const std::string path = dir + "/group.lvg", again = dir + "/again.lvg";
    LevelGroup* group = nullptr;
    ASSERT_EQ(groupCreate(&group), XO_OK);
    ASSERT_EQ(groupInitNew(group), XO_OK);
    for (int i = 0; i < 20; ++i) {
        Level* l = pkTestLevel(64, 64);
        ASSERT_NE(l, nullptr);
        pkTestPut(l, i, 5, 0, TILE_POCKLET_TAP);
        groupAppendLevel(group, l);
    }
    ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);

    platformHoldEndSignals();
    platformEndPromptly();
    ASSERT_EQ(raise(SIGTERM), 0);
    ASSERT_EQ(platformEndSignal(), SIGTERM);
    alarm(0);  // the watchdog would end this program

    LevelGroup* loaded = nullptr;
    EXPECT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), SCREEN_ERR_ENDED);
    EXPECT_TRUE(loaded == nullptr || groupCountLevels(loaded) == 0);
    groupFree(loaded);
    loaded = nullptr;
    // The dialogs' load shows no box and hands the end upwards.
    EXPECT_EQ(lvgLoadWithDialogs(&loaded, path.c_str(), 0, nullptr), SCREEN_ERR_ENDED);
    groupFree(loaded);

    EXPECT_EQ(lvgSave(group, again.c_str()), XO_OK);
    EXPECT_EQ(filebytes::readAll(again), filebytes::readAll(path));
    groupFree(group);
    xoShutdownErrors();
    pkTestRun("rm -rf '" + dir + "'");
}
