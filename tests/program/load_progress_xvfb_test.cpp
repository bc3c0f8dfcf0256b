// The editor's "Loading..." box tells how far a load of 255 levels is, in a
// real window under Xvfb, in each rendering type: screenshots of the box
// taken while the load runs show it change again and again.
//
// The case runs this program again with PK_LOAD_PROGRESS_CHILD set to the
// rendering type. The child runs the title and, from it, the editor, tells
// each window of the normal style as it opens (OPEN with its rectangle),
// and loads through a loader that takes a few milliseconds more for each
// level, so the load lasts seconds on any machine.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "frontend/frontend_run.h"
#include "level/lvg.h"
#include "level/lvg_dialogs.h"
#include "main/main_stages.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/level/lvg_write_straight.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/support/level_builder.h"

namespace {

const char CHILD_VAR[] = "PK_LOAD_PROGRESS_CHILD";
constexpr int LEVELS = 255;

xoguiWindowHook realOpen = nullptr;

void tellOpen(xoguiWindow* w) {
    realOpen(w);
    xoRect r;
    xoguiWindowGetRect(w, &r);
    childdriver::report("OPEN %d %d %d %d", static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                        static_cast<int>(r.h));
}

int tellSelector(const char* message, char* path, const char* ext, int size, int w, int h) {
    childdriver::report("SELECTOR");
    return file_select_ex(message, path, ext, size, w, h);
}

// What the load box would be told, then a pause: 255 levels take five
// seconds, so that even a loaded machine's slow screenshots see the count
// change several times.
LvgLoadProgressFn boxProgress = nullptr;
void slowProgress(int32_t read, int32_t count) {
    if (boxProgress) boxProgress(read, count);
    usleep(20000);
}

xoError slowLoader(LevelGroup** group, const char* path, int32_t* version, int32_t* scheme) {
    childdriver::report("LOAD STARTED");
    boxProgress = lvgLoadProgress();
    lvgSetLoadProgress(slowProgress);
    xoError r = lvgLoad(group, path, version, scheme);
    lvgSetLoadProgress(boxProgress);
    childdriver::report("LOAD ENDED %d after %d levels", static_cast<int>(r),
                        *group ? static_cast<int>(groupCountLevels(*group)) : 0);
    return r;
}

// LEVELS small levels, written straight.
void writeGroup(const std::string& path) {
    pkTestStartAllegro();
    lvgtest::installTiles();
    compressionschemetouseforsaving = LVG_SCHEME_PACKED;
    LevelGroup* group = nullptr;
    ASSERT_EQ(groupCreate(&group), XO_OK);
    ASSERT_EQ(groupInitNew(group), XO_OK);
    for (int i = 1; i < LEVELS; ++i) {
        Level* l = pkTestLevel(24, 16);
        ASSERT_NE(l, nullptr);
        for (int32_t c = 0; c < 24; ++c) pkTestPut(l, c, i % 16, 0, TILE_PIPE_LEFT_RIGHT);
        groupAppendLevel(group, l);
    }
    lvgTestWriteStraight(group, path);
    groupFree(group);
}

}  // namespace

TEST(LoadProgressChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    realOpen = guiStyleNormal->openWindowHook;
    xoguiSetOpenWindowHook(guiStyleNormal, tellOpen);
    guiSetFileSelectFn(tellSelector);
    lvgDialogsSetLoader(slowLoader);
    childdriver::countFrames();
    childdriver::reportReady();
    xoError rc = screenRunProgram(frontendRun);
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    childdriver::stopCountingFrames();
    lvgDialogsSetLoader(nullptr);
    guiSetFileSelectFn(nullptr);
    xoguiSetOpenWindowHook(guiStyleNormal, realOpen);
    mainShutdown();
}

class LoadProgressXvfb : public ::testing::TestWithParam<int> {};

TEST_P(LoadProgressXvfb, TheLoadingBoxCountsTheLevelsWhileTheyLoad) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    const std::string tag = "load_progress_" + std::to_string(mode);
    const std::string dir = pkTestTempDir(tag.c_str());
    writeGroup(dir + "/big.lvg");
    if (HasFatalFailure()) return;
    char var[48];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    const std::string program =
        childdriver::copyWithSettings(dir, "[DISPLAY]\niswindowed = 1\nrenderingtype = " + std::to_string(mode) +
                                               "\nattempttousehardwarecursor = 1\n[GUI]\nenabletooltips = 0\n");
    ASSERT_FALSE(program.empty());
    const std::string mid = "'" + childdriver::buildPath(tag + "_loading.png") + "'";
    std::ostringstream s;
    s << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
      << childdriver::startLines(dir, var, "LoadProgressChild.Run", 630, 470, program)
      << "name() { xdotool key --delay 10 --repeat 120 BackSpace; xdotool type --delay 30 \"$1\"; press Return; }\n"
      // A screen takes keys once it runs: after its first frame.
      << "await READY 2; focus; framed READY\n"
      << "press c; for i in $(seq 100); do xdotool getwindowname $w | grep -q constructionset && break; sleep 0.1;"
      << " done; frames 3\n"
      << "import -window root '" << childdriver::buildPath(tag + "_editor.png") << "'\n"
      << "ctrl l; await SELECTOR 3; name '" << dir << "/big.lvg'\n"
      << "await 'LOAD STARTED' 4\n"
      // The box is the last window opened before the load began.
      << "set -- $(grep '^OPEN' \"$out\" | tail -1); box=$4x$5+$2+$3; echo BOX $box\n"
      // The box's pixels, by their hash, until the load has ended.
      << "n=0; while ! grep -q '^LOAD ENDED' \"$out\"; do n=$((n + 1));"
      << " echo LOOK $(import -window root -crop $box -format %# info: 2>/dev/null);"
      << " [ $n = 6 ] && import -window root " << mid << "; sleep 0.05; done\n"
      << "frames 3; ctrl q; for i in $(seq 100); do [ \"$(xdotool getwindowname $w)\" = Pocklets ] && break;"
      << " sleep 0.1; done\n"
      << "frames 3; press Escape; await '^LEFT' 5\n";
    std::string log, child;
    int status = childdriver::run(dir, s.str(), 150, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    EXPECT_NE(child.find("LOAD ENDED 0 after " + std::to_string(LEVELS) + " levels"), std::string::npos) << child;
    std::set<std::string> looks;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("LOOK ", 0) == 0 && line.size() > 5) looks.insert(line.substr(5));
    // "Loading..." and then at least three counts: the box is drawn anew
    // while the load runs, not only once it has ended.
    EXPECT_GE(looks.size(), 4u) << log << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    if (!HasFailure()) pkTestRun("rm -rf '" + dir + "'");
}

INSTANTIATE_TEST_SUITE_P(Modes, LoadProgressXvfb, ::testing::Values(1, 2, 3, 4));
