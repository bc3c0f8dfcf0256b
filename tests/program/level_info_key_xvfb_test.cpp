// The I key opens the level-info box in play every time, on a level wider
// than the window, however it is pressed: with the pointer over the level,
// after the pointer scrolled the view at the window's edge and went on out
// of the window, while a held key changes the speed every frame, and
// together with a click on a speed button. There is no window manager on
// the X server, and the driver never gives the window the focus itself.
//
// The case runs this program again under an X server of its own with
// PK_LEVEL_INFO_CHILD set; the child plays "The long way down" of the OhMy
// group and tells each frame with the view's scroll, and each box as it
// opens and closes.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "game/game.h"
#include "game/game_state.h"
#include "level/levelgroup.h"
#include "level/levelwindow.h"
#include "level/lvg.h"
#include "main/main_stages.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_LEVEL_INFO_CHILD";

void describeBox(xoguiRunParams*, char* text, size_t size) {
    int32_t x = 0, y = 0;
    viewGetScroll(&x, &y);
    std::snprintf(text, size, "speed=%d view=%d", static_cast<int>(gameSpeed), static_cast<int>(x));
}

const char* viewTag() {
    static char tag[40];
    int32_t x = 0, y = 0;
    viewGetScroll(&x, &y);
    std::snprintf(tag, sizeof tag, "view=%d speed=%d", static_cast<int>(x), static_cast<int>(gameSpeed));
    return tag;
}

// One way of pressing I: shell lines that end with the key pressed.
struct InfoPress {
    const char* name;
    const char* lines;
};

// clang-format off
const InfoPress PRESSES[] = {
    {"over-the-level", "xdotool mousemove 320 200; frames 5; press i 0.18\n"},
    // Pushed against the right edge until the view moves, then on out of
    // the window, where the pointer stays.
    {"after-edge-scroll",
     "xdotool mousemove 600 200; frames 3\n"
     "for k in $(seq 40); do xdotool mousemove 630 200; frames 1; xdotool mousemove 639 200; frames 2;"
     " grep -q \"^FRAME.* view=[1-9]\" \"$out\" && break; done\n"
     "grep -q \"^FRAME.* view=[1-9]\" \"$out\" || echo NOT-SCROLLED\n"
     "xdotool mousemove 720 200; frames 5; press i 0.18\n"},
    // Down raises the speed by one every frame it is held.
    {"speed-key-held", "xdotool mousemove 320 200; xdotool keydown Down; frames 5; press i 0.18; xdotool keyup Down\n"},
    // The speed-increase button of the panel, clicked as I goes down.
    {"with-a-panel-click",
     "xdotool mousemove 621 467; frames 5; xdotool keydown i mousedown 1; sleep 0.18; xdotool keyup i mouseup 1\n"},
};
// clang-format on

}  // namespace

TEST(LevelInfoKeyChild, Run) {
    if (!std::getenv(CHILD_VAR)) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    childdriver::chooseWindowedDisplay();
    ASSERT_GE(mainStartup(), 0);
    LevelGroup* group = nullptr;
    const std::string file = pkTestGameDir() + "/levels/ohmy_gp.lvg";
    ASSERT_EQ(lvgLoad(&group, file.c_str(), nullptr, nullptr), XO_OK) << file;
    Level* level = groupFirstLevel(group);
    while (level && std::strcmp(level->name, "The long way down") != 0) level = groupNextLevel(group, level);
    ASSERT_NE(level, nullptr);
    childdriver::hookBoxes(describeBox);
    childdriver::countFrames(viewTag);
    childdriver::report("READY");
    GamePlayOutcome outcome = GAME_OUTCOME_RUNNING;
    xoError rc = gamePlayLevel(level, &outcome);
    childdriver::report("RESULT rc=%d", static_cast<int>(rc));
    childdriver::stopCountingFrames();
    childdriver::unhookBoxes();
    groupFree(group);
    mainShutdown();
}

TEST(LevelInfoKeyXvfb, EveryPressOfIOpensTheBox) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("level_info_key");
    char var[40];
    std::snprintf(var, sizeof var, "%s=1", CHILD_VAR);
    std::ostringstream script;
    script << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
           << childdriver::startLines(dir, var, "LevelInfoKeyChild.Run", 320, 200)
           // box N: whether box N opened within 60 frames.
           << "box() { for i in $(seq 60); do grep -q \"^BOX $1 \" \"$out\" && return 0; frames 1 || return 1; done;"
           << " grep -q \"^BOX $1 \" \"$out\"; }\n"
           << "await READY 2; frames 10\n";
    // $b: the boxes opened so far.
    script << "b=0\n";
    for (const InfoPress& p : PRESSES) {
        script << p.lines << "if box $((b + 1)); then b=$((b + 1)); echo 'SEEN " << p.name << "'\n";
        // Closed with the pointer back over the window.
        script << "  xdotool mousemove 320 200; frames 2; press Return; await \"^CLOSED $b$\" 3\n"
               << "else echo 'MISSED " << p.name << "'; fi\n";
    }
    // Quit, confirmed, and the outcome's box.
    script << "xdotool mousemove 320 200; frames 2; press Escape\n"
           << "box $((b + 1)) && press Return; box $((b + 2)) && press Return\n"
           << "await RESULT 4\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 180, &log, &child, "800x600x24");
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_EQ(log.find("NOT-SCROLLED"), std::string::npos) << "the pointer at the edge did not scroll\n" << log;
    for (const InfoPress& p : PRESSES)
        EXPECT_NE(log.find(std::string("SEEN ") + p.name), std::string::npos)
            << "I pressed " << p.name << " opened no box\n"
            << log << child.substr(child.size() > 3000 ? child.size() - 3000 : 0);
    pkTestRun("rm -rf '" + dir + "'");
}
