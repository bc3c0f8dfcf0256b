// What the construction set leaves on screen, in a real window under Xvfb,
// in each rendering mode: the file selector of a load is gone once the box
// after it shows, and the carried tile is taken off the level under boxes
// opened from the keyboard.
//
// The case runs this program again under an X server of its own with PK_CSETLEFT_CHILD set
// to the rendering type; the child runs the editor and tells where the
// selector stood and where the carried tile was when each box opened. A box
// that follows a closed selector waits until the driver has looked at the
// screen as the editor left it after the selector (HOLD n, then the file
// $TMPDIR/go_n), before the box draws anything of its own.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <unistd.h>

#include "cset/cset.h"
#include "cset/cset_boxes.h"
#include "main/main_stages.h"
#include "shell/guistyle.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_CSETLEFT_CHILD";

bool selectorClosed = false;
int boxesSeen = 0;

// Until the driver is done with the screen before the box: at most 30 s.
void holdAfterSelector() {
    ++boxesSeen;
    if (!selectorClosed) return;
    selectorClosed = false;
    childdriver::report("HOLD %d", boxesSeen);
    const char* tmp = std::getenv("TMPDIR");
    const std::string go = std::string(tmp ? tmp : "/tmp") + "/go_" + std::to_string(boxesSeen);
    for (int i = 0; i < 3000 && access(go.c_str(), F_OK) != 0; ++i) rest(10);
}

void describeBox(xoguiRunParams* p, char* text, size_t size) {
    holdAfterSelector();
    int x1, y1;
    childdriver::buttonCentre(p->window->children, 1, &x1, &y1);
    std::snprintf(text, size, "%d %d %d %d", static_cast<int>(csetState.carriedX) + 16,
                  static_cast<int>(csetState.carriedY) + 16, x1, y1);
}

void tellAsked(const char* title, const char*) { childdriver::report("ASKED %s", title); }

int selectorHook(const char* message, char* path, const char* ext, int size, int w, int h) {
    childdriver::report("SELECTOR %d %d", (SCREEN_W - w) / 2 + 4, (SCREEN_H - h) / 2 + 4);
    int r = file_select_ex(message, path, ext, size, w, h);
    // The library's selector puts back what it covered; this one leaves its
    // place painted, as a dialog that does not would, so the screen must be
    // drawn again before anything follows.
    BITMAP* shown = gui_get_screen();
    const int x = (SCREEN_W - w) / 2, y = (SCREEN_H - h) / 2;
    rectfill(shown, x, y, x + w - 1, y + h - 1, gui_bg_color);
    rect(shown, x, y, x + w - 1, y + h - 1, gui_fg_color);
    childdriver::report("SELECTED %d", r);
    selectorClosed = true;
    return r;
}

}  // namespace

TEST(CsetLeftoversChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    childdriver::hookBoxes(describeBox, true);
    guiSetFileSelectFn(selectorHook);
    csetSetBoxObserver(tellAsked);
    childdriver::reportReady();
    xoError rc = csetRun();
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    guiSetFileSelectFn(nullptr);
    csetSetBoxObserver(nullptr);
    childdriver::unhookBoxes();
    mainShutdown();
}

class CsetLeftoversXvfb : public ::testing::TestWithParam<int> {};

TEST_P(CsetLeftoversXvfb, BoxesLeaveNothingBehindAndALoadAsksFirst) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    std::string dir = pkTestTempDir(("csetleft" + std::to_string(mode)).c_str());
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    const std::string program =
        childdriver::copyWithSettings(dir, "[DISPLAY]\niswindowed = 1\nattempttousehardwarecursor = 1\n");
    ASSERT_FALSE(program.empty());
    const std::string shot = childdriver::buildPath("cset_leftovers_" + std::to_string(mode) + ".png");
    std::ostringstream script;
    script << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
           << childdriver::startLines(dir, var, "CsetLeftoversChild.Run", 40, 300, program)
           << "pixel() { convert \"$1\" -format"
           << " \"%[fx:int(255*p{$2,$3}.r+.5)] %[fx:int(255*p{$2,$3}.g+.5)] %[fx:int(255*p{$2,$3}.b+.5)]\" info:; }\n"
           // Screenshots until every point named shows as on the base picture.
           << "clean() { for i in $(seq 60); do import -window root '" << dir << "/s.png'; ok=1\n"
           << "  for p in \"$@\"; do [ \"$(pixel '" << dir << "/s.png' $p)\" = \"$(pixel '" << dir
           << "/base.png' $p)\" ] || ok=0; done\n"
           << "  [ $ok = 1 ] && { echo CLEAN \"$@\"; return 0; }; sleep 0.05; done\n"
           << "  for p in \"$@\"; do echo LEFT_ON_SCREEN $p: $(pixel '" << dir << "/s.png' $p) / $(pixel '" << dir
           << "/base.png' $p); done; return 1; }\n"
           << "await READY 2; focus\n"
           << "for i in $(seq 40); do import -window root '" << dir << "/base.png'\n"
           << "  [ \"$(pixel '" << dir << "/base.png' 560 300)\" != \"0 0 0\" ] && break; sleep 0.05; done\n"
           << "xdotool mousemove 560 300\n"
           // A load: a name that is not there, Enter, and the box that tells.
           << "ctrl l\n"
           << "await '^SELECTOR ' 3\n"
           // Two points inside the selector: its corner and the middle of its top.
           << "set -- $(grep '^SELECTOR ' \"$out\"); sel=\"$2 $3\"; selTop=\"320 $(($3 + 12))\"\n"
           << "release() { touch '" << dir << "/go_'$1; }\n"
           << "xdotool type --delay 60 zz; press Return\n"
           << "await '^HOLD 1' 4; clean \"$sel\" \"$selTop\"; release 1\n"
           << "await '^BOX 1 ' 4\n"
           << "set -- $(grep '^BOX 1 ' \"$out\")\n"
           << "clean \"$sel\" \"$3 $4\"\n"
           << "cp '" << dir << "/s.png' '" << shot
           << "'\n"
           // The selector comes back for another name: Esc.
           << "press Return; await '^CLOSED 1' 5\n"
           << "lines '^SELECTOR ' 2 200\n"
           << "press Escape\n"
           << "lines '^SELECTED ' 2 200\n"
           // Testing the empty level is refused with a box.
           << "ctrl t\n"
           << "await '^HOLD 2' 6; clean \"$sel\" \"$selTop\"; release 2\n"
           << "await '^BOX 2 ' 6\n"
           << "set -- $(grep '^BOX 2 ' \"$out\")\n"
           << "clean \"$3 $4\"\n"
           << "press Return; await '^CLOSED 2' 7\n"
           // A group loaded from its file, changed, then another load
           // answered with Enter: the question shows and waits, the file as
           // it was.
           << "load() { ctrl l\n"
           << "  lines '^SELECTOR ' $1 200\n"
           << "  xdotool key --delay 10 --repeat 120 BackSpace; xdotool type --delay 30 '" << dir
           << "/resave.lvg'; press Return; }\n"
           << "cp '" << POCKLETS_GAME_DIR << "/levels/easy_gp.lvg' '" << dir << "/resave.lvg'\n"
           << "sum=$(md5sum < '" << dir << "/resave.lvg')\n"
           << "load 3\n"
           << "lines '^SELECTED ' 3 200\n"
           << "for i in $(seq 100); do xdotool getwindowname $w | grep -q -i easy && break; sleep 0.05; done\n"
           << "click 300 200 1 0.2\n"
           << "for i in $(seq 100); do xdotool getwindowname $w | grep -q '\\*' && break; sleep 0.05; done\n"
           << "load 4\n"
           << "await '^HOLD 3' 9; clean \"$sel\" \"$selTop\"; release 3\n"
           << "await '^BOX 3 ' 9\n"
           << "set -- $(grep '^BOX 3 ' \"$out\")\n"
           << "for i in $(seq 60); do import -window root '" << dir << "/s.png'\n"
           << "  [ \"$(pixel '" << dir << "/s.png' $5 $6)\" != \"$(pixel '" << dir
           << "/base.png' $5 $6)\" ] && break; sleep 0.05; done\n"
           << "import -window root '" << childdriver::buildPath("cset_load_question_") << mode << ".png'\n"
           << "grep -q '^CLOSED 3' \"$out\" && echo ANSWERED_UNSEEN\n"
           << "[ \"$(md5sum < '" << dir << "/resave.lvg')\" = \"$sum\" ] && echo FILE_AS_IT_WAS\n"
           << "ls '" << dir << "'\n"
           << "press Escape; await '^CLOSED 3' 10\n"
           << "ctrl q\n"
           << "await '^BOX 4 ' 11\n"
           << "set -- $(grep '^BOX 4 ' \"$out\"); click $5 $6 1 0.2\n"
           << "await '^LEFT' 8\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 120, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_EQ(log.find("LEFT_ON_SCREEN"), std::string::npos) << log;
    int clean = 0;
    for (size_t at = log.find("CLEAN "); at != std::string::npos; at = log.find("CLEAN ", at + 1)) ++clean;
    EXPECT_EQ(clean, 5) << log;
    EXPECT_NE(child.find("ASKED Load group confirmation"), std::string::npos) << child;
    EXPECT_EQ(log.find("ANSWERED_UNSEEN"), std::string::npos) << log << child;
    EXPECT_NE(log.find("FILE_AS_IT_WAS"), std::string::npos) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

INSTANTIATE_TEST_SUITE_P(Modes, CsetLeftoversXvfb, ::testing::Values(1, 2, 3));
