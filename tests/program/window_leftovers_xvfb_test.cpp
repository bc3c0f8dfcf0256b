// What closed windows leave on the screen, in a real window under Xvfb, in
// each rendering type: tooltips on the title, and the editor's file
// selector, "Saving..." and "Loading..." windows and the boxes after them.
//
// The case runs this program again with PK_LEFTOVERS_CHILD set to the
// rendering type. The child runs the title and, from it, the editor, and
// tells each window that remembers what it covers as it opens and closes
// (OPEN and SHUT with its rectangle), each box (BOX n with its rectangle)
// and each frame. Once told by the file $TMPDIR/redraw it
// draws its screen anew, as a screen that never showed a window looks.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "frontend/frontend_run.h"
#include "main/main_stages.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_LEFTOVERS_CHILD";

xoguiWindowHook realOpen[2] = {nullptr, nullptr};
xoguiWindowHook realClose[2] = {nullptr, nullptr};

void tellWindow(const char* what, xoguiWindow* w) {
    xoRect r;
    xoguiWindowGetRect(w, &r);
    childdriver::report("%s %d %d %d %d", what, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                        static_cast<int>(r.h));
}
void openNormal(xoguiWindow* w) {
    realOpen[0](w);
    tellWindow("OPEN", w);
}
void closeNormal(xoguiWindow* w) {
    realClose[0](w);
    tellWindow("SHUT", w);
}
void openError(xoguiWindow* w) {
    realOpen[1](w);
    tellWindow("OPEN", w);
}
void closeError(xoguiWindow* w) {
    realClose[1](w);
    tellWindow("SHUT", w);
}

void describeBox(xoguiRunParams* p, char* text, size_t size) {
    xoRect r;
    xoguiWindowGetRect(p->window, &r);
    std::snprintf(text, size, "%d %d %d %d", static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                  static_cast<int>(r.h));
}

int tellSelector(const char* message, char* path, const char* ext, int size, int w, int h) {
    childdriver::report("SELECTOR");
    int r = file_select_ex(message, path, ext, size, w, h);
    childdriver::report("SELECTED %d", r);
    return r;
}

std::string redrawFlag;

void beginAndRedraw() {
    if (access(redrawFlag.c_str(), F_OK) == 0) {
        unlink(redrawFlag.c_str());
        screenInvalidate(screenTop());
        childdriver::report("REDRAWN");
    }
    screenTestRealPlatform()->beginFrame();
}

}  // namespace

TEST(WindowLeftoversChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    // The level picture is written to the folder the program runs in.
    const char* tmp = std::getenv("TMPDIR");
    ASSERT_NE(tmp, nullptr);
    ASSERT_EQ(chdir(tmp), 0);
    redrawFlag = std::string(tmp) + "/redraw";
    xoguiInstance* styles[2] = {guiStyleNormal, guiStyleError};
    const xoguiWindowHook opens[2] = {openNormal, openError}, closes[2] = {closeNormal, closeError};
    for (int i = 0; i < 2; ++i) {
        realOpen[i] = styles[i]->openWindowHook;
        realClose[i] = styles[i]->closeWindowHook;
        xoguiSetOpenWindowHook(styles[i], opens[i]);
        xoguiSetCloseWindowHook(styles[i], closes[i]);
    }
    childdriver::hookBoxes(describeBox, true);
    guiSetFileSelectFn(tellSelector);
    childdriver::countFrames();
    childdriver::countingPlatform.beginFrame = beginAndRedraw;
    childdriver::reportReady();
    xoError rc = screenRunProgram(frontendRun);
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    childdriver::stopCountingFrames();
    guiSetFileSelectFn(nullptr);
    childdriver::unhookBoxes();
    for (int i = 0; i < 2; ++i) {
        xoguiSetOpenWindowHook(styles[i], realOpen[i]);
        xoguiSetCloseWindowHook(styles[i], realClose[i]);
    }
    mainShutdown();
}

class WindowLeftoversXvfb : public ::testing::TestWithParam<int> {};

// Each LEFT line counts the pixels of a closed window's place that differ
// from the screen before it opened (the title: from the title drawn anew).
TEST_P(WindowLeftoversXvfb, ClosedWindowsLeaveNothingBehind) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    const std::string tag = "leftovers_" + std::to_string(mode);
    std::string dir = pkTestTempDir(tag.c_str());
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    const std::string program =
        childdriver::copyWithSettings(dir, "[DISPLAY]\niswindowed = 1\nrenderingtype = " + std::to_string(mode) +
                                               "\nattempttousehardwarecursor = 1\n[GUI]\ntooltiptimetodisplay = 20\n");
    ASSERT_FALSE(program.empty());
    auto shot = [&](const char* name) { return "'" + childdriver::buildPath(tag + "_" + name + ".png") + "'"; };
    std::ostringstream s;
    s << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
      << childdriver::startLines(dir, var, "WindowLeftoversChild.Run", 630, 470, program) << "p='" << dir
      << "/p.png'; q='" << dir
      << "/q.png'\n"
      // Until three screenshots in a row are the same.
      << "settle() { import -window root $p; n=0; for i in $(seq 150); do sleep 0.15; import -window root $q;"
      << " if [ \"$(compare -metric AE $p $q null: 2>&1)\" = 0 ]; then n=$((n + 1)); [ $n -ge 2 ] && return 0;"
      << " else n=0; fi; mv $q $p; done; return 1; }\n"
      // count WORD: the lines of the child's output that start with it.
      << "count() { grep -c \"^$1\" \"$out\"; }\n"
      // past WORD N: until more than N lines start with WORD.
      << "past() { lines \"^$1\" $(($2 + 1)) 600; }\n"
      // left NAME A B [GEOMETRY]: the pixels that differ between two shots.
      << "left() { g=${4:+-extract $4}; echo LEFT $1 $(compare -metric AE $g \"$2\" \"$3\" null: 2>&1); }\n"
      << "name() { xdotool key --delay 10 --repeat 120 BackSpace; xdotool type --delay 30 \"$1\"; press Return; }\n"
      // The pointer moves, so the game knows it is in the corner: a tooltip
      // opened where it was thought to be at the start closes.
      << "await READY 2; focus; frames 2; xdotool mousemove 620 460; sleep 0.1; xdotool mousemove 630 470\n"
      << "for i in $(seq 100); do [ $(count OPEN) = $(count SHUT) ] && break; sleep 0.1; done; settle\n"
      // Three tooltips on the title, each opened and closed.
      << "for b in '306 227' '396 227' '337 135'; do o=$(count OPEN); c=$(count SHUT)\n"
      << "  xdotool mousemove $b; past OPEN $o || exit 3; framed '^OPEN' $((o + 1))\n"
      << "  xdotool mousemove 630 470; past SHUT $c || exit 4; done\n"
      << "settle; import -window root " << shot("title_after") << "\n"
      << "touch '" << dir << "/redraw'; xdotool mousemove 629 470; await REDRAWN 5; settle\n"
      << "import -window root " << shot("title_anew") << "\n"
      << "left title " << shot("title_after") << " " << shot("title_anew")
      << "\n"
      // The editor; the pointer rests where no window comes.
      << "press c; for i in $(seq 100); do xdotool getwindowname $w | grep -q constructionset && break; sleep 0.1;"
      << " done\n"
      << "xdotool mousemove 560 40; frames 10; import -window root " << shot("editor")
      << "\n"
      // The level area: the panel's light blinks.
      << "area=640x400+0+0\n"
      // Saved under a name chosen in the selector, then again under it.
      << "c=$(count SHUT); ctrl s; await SELECTOR 6; name '" << dir << "/t.lvg'\n"
      << "past SHUT $c || exit 7; frames 5; import -window root " << shot("saved_as") << "\n"
      << "left saved_as " << shot("editor") << " " << shot("saved_as") << " $area\n"
      << "c=$(count SHUT); ctrl s; past SHUT $c || exit 8; frames 5; import -window root " << shot("saved") << "\n"
      << "left saved " << shot("editor") << " " << shot("saved")
      << " $area\n"
      // The level picture: its progress window closes before the box opens.
      << "ctrl k; await '^BOX 1 ' 9; frames 5; import -window root " << shot("image_box") << "\n"
      << "set -- $(grep '^SHUT' \"$out\" | tail -1); px=$2; py=$3; ph=$5\n"
      << "set -- $(grep '^BOX 1 ' \"$out\"); bx=$3\n"
      << "[ $bx -gt $px ] && left beside_box " << shot("editor") << " " << shot("image_box")
      << " $((bx - px))x$ph+$px+$py\n"
      << "press Return; await '^CLOSED 1' 10; frames 5; import -window root " << shot("image") << "\n"
      << "left image " << shot("editor") << " " << shot("image")
      << " $area\n"
      // A load that fails: its box opens over "Loading...".
      << "printf 'not a level group' > '" << dir << "/bad.lvg'\n"
      << "c=$(count SHUT); ctrl l; await 'SELECTOR' 11; name '" << dir << "/bad.lvg'\n"
      << "await '^BOX 2 ' 12; frames 5; press Return; await '^CLOSED 2' 13\n"
      << "past SHUT $c || exit 14; frames 5; import -window root " << shot("load") << "\n"
      << "left load " << shot("editor") << " " << shot("load") << " $area\n"
      << "echo OPENED $(count OPEN)\n"
      // Out of the saved editor, no question asked, and out of the title.
      << "ctrl q; for i in $(seq 100); do [ \"$(xdotool getwindowname $w)\" = Pocklets ] && break; sleep 0.1; done\n"
      << "frames 2; press Escape; await '^LEFT' 16\n";
    std::string log, child;
    int status = childdriver::run(dir, s.str(), 150, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    for (const char* what : {"title", "saved_as", "saved", "beside_box", "image", "load"}) {
        const std::string key = std::string("LEFT ") + what + " ";
        size_t at = log.find(key);
        ASSERT_NE(at, std::string::npos) << what << "\n" << log << child;
        ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(log[at + key.size()]))) << log;
        EXPECT_EQ(std::atoi(log.c_str() + at + key.size()), 0) << what << " left pixels behind\n" << log;
    }
    size_t opened = log.find("OPENED ");
    ASSERT_NE(opened, std::string::npos) << log;
    // Three tooltips and the progress windows of two saves, a picture and a load.
    EXPECT_GE(std::atoi(log.c_str() + opened + 7), 7) << log << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowLeftoversXvfb, ::testing::Values(1, 2, 3, 4));
