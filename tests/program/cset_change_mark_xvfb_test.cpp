// The change mark under the test light, in a real window under Xvfb, in each
// rendering type: a square drawn puts it up, Ctrl+S takes it away again.
//
// The case runs this program again under an X server of its own with
// PK_CSETMARK_CHILD set to the rendering type; the child runs the editor and
// tells when the file selector opens and closes, and each frame.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cset/cset.h"
#include "main/main_stages.h"
#include "shell/guistyle.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_CSETMARK_CHILD";

void describeBox(xoguiRunParams* p, char* text, size_t size) {
    int x0, y0;
    childdriver::buttonCentre(p->window->children, 0, &x0, &y0);
    std::snprintf(text, size, "%d %d state=%u", x0, y0, static_cast<unsigned>(csetState.changeState));
}

int selectorHook(const char* message, char* path, const char* ext, int size, int w, int h) {
    childdriver::report("SELECTOR");
    int r = file_select_ex(message, path, ext, size, w, h);
    childdriver::report("SELECTED %d", r);
    return r;
}

}  // namespace

TEST(CsetChangeMarkChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    childdriver::hookBoxes(describeBox, true);
    guiSetFileSelectFn(selectorHook);
    childdriver::countFrames();
    childdriver::reportReady();
    xoError rc = csetRun();
    childdriver::report("LEFT rc=%d state=%u", static_cast<int>(rc), static_cast<unsigned>(csetState.changeState));
    childdriver::stopCountingFrames();
    guiSetFileSelectFn(nullptr);
    childdriver::unhookBoxes();
    mainShutdown();
}

class CsetChangeMarkXvfb : public ::testing::TestWithParam<int> {};

TEST_P(CsetChangeMarkXvfb, SavingTakesTheMarkAway) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    std::string dir = pkTestTempDir(("csetmark" + std::to_string(mode)).c_str());
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    const std::string program =
        childdriver::copyWithSettings(dir, "[DISPLAY]\niswindowed = 1\nattempttousehardwarecursor = 1\n");
    ASSERT_FALSE(program.empty());
    const std::string shot = childdriver::buildPath("cset_change_mark_" + std::to_string(mode) + ".png");
    const std::string group = dir + "/mark.lvg";
    std::ostringstream script;
    script << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
           << childdriver::startLines(dir, var, "CsetChangeMarkChild.Run", 40, 300, program)
           // The pixels of the mark that differ from the picture in base.png.
           << "shoot() { import -window root '" << dir << "/s.png'; }\n"
           << "differing() { convert '" << dir << "/s.png' -crop 16x8+608+470 +repage '" << dir << "/a.png'\n"
           << "  convert '" << dir << "/base.png' -crop 16x8+608+470 +repage '" << dir << "/b.png'\n"
           << "  compare -metric AE '" << dir << "/a.png' '" << dir << "/b.png' null: 2>&1 | cut -d' ' -f1; }\n"
           << "title() { xdotool getwindowname $w; }\n"
           << "cp '" << POCKLETS_GAME_DIR << "/levels/easy_gp.lvg' '" << group << "'\n"
           << "await READY 2; focus\n"
           // The group loaded from its file: saved, no mark.
           << "ctrl l; await SELECTOR 3\n"
           << "xdotool key --delay 10 --repeat 120 BackSpace; xdotool type --delay 30 '" << group << "'; press Return\n"
           << "await '^SELECTED -1' 3\n"
           << "for i in $(seq 100); do title | grep -q -i easy && break; sleep 0.05; done\n"
           // Drawn after the load, the pointer away.
           << "frames 2; after '^FRAME' xdotool mousemove 560 300; frames 1\n"
           << "import -window root '" << dir
           << "/base.png'\n"
           // One square drawn: the mark shows.
           << "click 300 200 1 0.2\n"
           << "for i in $(seq 100); do title | grep -q '\\*' && break; sleep 0.05; done\n"
           << "xdotool mousemove 560 300\n"
           << "for i in $(seq 60); do shoot; [ \"$(differing)\" != 0 ] && { echo MARK_SHOWN; break; }; sleep 0.05; "
              "done\n"
           // Saved: the title and the mark say so.
           << "ctrl s\n"
           << "for i in $(seq 200); do title | grep -q '[*+]' || break; sleep 0.05; done\n"
           << "title | grep -q '[*+]' || echo TITLE_SAVED\n"
           << "for i in $(seq 60); do shoot; [ \"$(differing)\" = 0 ] && { echo MARK_CLEAR; break; }; sleep 0.05; "
              "done\n"
           << "echo MARK_PIXELS $(differing)\n"
           << "cp '" << dir << "/s.png' '" << shot
           << "'\n"
           // A square selected: the layer buttons, enabled, to be looked at.
           << "click 300 200 3 0.2; after '^FRAME' xdotool mousemove 560 300; frames 1\n"
           << "import -window root '" << childdriver::buildPath("cset_layers_enabled_") << mode << ".png'\n"
           << "ctrl q\n"
           << "await '^LEFT' 4\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 120, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(log.find("MARK_SHOWN"), std::string::npos) << log << child;
    EXPECT_NE(log.find("TITLE_SAVED"), std::string::npos) << log << child;
    EXPECT_NE(log.find("MARK_CLEAR"), std::string::npos) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    EXPECT_NE(child.find("LEFT rc=0 state=1"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

INSTANTIATE_TEST_SUITE_P(Modes, CsetChangeMarkXvfb, ::testing::Values(1, 2, 3, 4));
