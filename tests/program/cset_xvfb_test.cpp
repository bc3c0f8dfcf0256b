// The construction set on an X server (Xvfb): every stage started, the
// editor run, a few squares drawn with the pointer, the level tested, a
// screenshot taken.
//
// The case runs this program again under xvfb-run with PK_CSET_CHILD set;
// the child starts the sixteen stages and runs the editor screen, telling on
// standard output what it sees.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "cset/cset.h"
#include "game/game_state.h"
#include "shell/guistyle.h"
#include "main/main_stages.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

void report(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

std::string selfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n < 0) return "";
    buf[n] = 0;
    return buf;
}

// Every dialog is told on standard output before it runs: its number, the
// centres of its first two buttons, whether the game screen lies below, the
// level's completeness and the change state.
xoguiRunDialogHook realHooks[2];
int boxes = 0;

void buttonCentre(xoguiList* list, int n, int* x, int* y) {
    *x = *y = -1;
    for (xoguiComponent* c = xoguiListFirst(list); c && c != list->sentinel; c = c->next) {
        if (c->type != XOGUI_TYPE_BUTTON || n-- != 0) continue;
        xoRect r;
        xoguiComponentGetAbsoluteRect(&r, c);
        *x = r.x + r.w / 2;
        *y = r.y + r.h / 2;
        return;
    }
}

xoError reportingHook(xoguiRunParams* p, int which) {
    int x0, y0, x1, y1;
    buttonCentre(p->window->children, 0, &x0, &y0);
    buttonCentre(p->window->children, 1, &x1, &y1);
    char line[160];
    std::snprintf(line, sizeof line, "BOX %d %d %d %d %d game=%d complete=%d state=%u", ++boxes, x0, y0, x1, y1,
                  screenTop() && screenTop()->ops == &gameScreenOps ? 1 : 0, csetState.light.bComplete ? 1 : 0,
                  static_cast<unsigned>(csetState.changeState));
    report(line);
    xoError r = realHooks[which](p);
    std::snprintf(line, sizeof line, "CLOSED %d", boxes);
    report(line);
    return r;
}
xoError normalHook(xoguiRunParams* p) { return reportingHook(p, 0); }
xoError errorHook(xoguiRunParams* p) { return reportingHook(p, 1); }

}  // namespace

TEST(CsetChild, Run) {
    if (!std::getenv("PK_CSET_CHILD")) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    renderingtype = 2;
    setlesserrenderingtypeifsettingfails = -1;
    iswindowed = 1;
    ASSERT_GE(mainStartup(), 0);
    realHooks[0] = guiStyleNormal->runDialogHook;
    realHooks[1] = guiStyleError->runDialogHook;
    guiStyleNormal->runDialogHook = normalHook;
    guiStyleError->runDialogHook = errorHook;
    report("READY");
    xoError rc = csetRun();
    char line[64];
    std::snprintf(line, sizeof line, "LEFT rc=%d", static_cast<int>(rc));
    report(line);
    mainShutdown();
}

TEST(CsetXvfb, DrawTestAndLeave) {
    if (pkTestRun("command -v xvfb-run && command -v xdotool && command -v import") != 0)
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("cset");
    std::string out = dir + "/child.txt";
    std::string bin = POCKLETS_BINARY_DIR;
    std::ostringstream script;
    // Clicks and drags hold the button for a few frames: the editor samples
    // the pointer at 60 Hz. Menu cells: tab 1's window stands at (88, 94),
    // tab 0's at (44, 94); a cell is 40 pixels, 3 in from the corner.
    script << "cd '" << POCKLETS_GAME_DIR << "'\n"
           << "xdotool mousemove 320 240\n"
           << "PK_CSET_CHILD=1 '" << selfPath() << "' --gtest_filter=CsetChild.Run > '" << out << "' 2>&1 &\n"
           << "child=$!\n"
           << "waitfor() { for i in $(seq 1200); do grep -q \"$1\" '" << out
           << "' && return 0; kill -0 $child 2>/dev/null || return 1; sleep 0.05; done; return 1; }\n"
           << "press() { xdotool keydown $1; sleep 0.4; xdotool keyup $1; sleep 0.3; }\n"
           // The library reads the pointer as motion, warping it back to the
           // window's middle now and then: steer it by small relative steps
           // from a known place, the top-left corner it is pushed into first.
           << "cx=0; cy=0\n"
           << "home() { for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove_relative -- -80 -80; sleep 0.03; done; "
              "cx=0; cy=0; }\n"
           << "moveto() { while [ $cx -ne $1 ] || [ $cy -ne $2 ]; do "
              "dx=$(( $1 - cx )); dy=$(( $2 - cy )); "
              "[ $dx -gt 40 ] && dx=40; [ $dx -lt -40 ] && dx=-40; [ $dy -gt 40 ] && dy=40; [ $dy -lt -40 ] && dy=-40; "
              "xdotool mousemove_relative -- $dx $dy; cx=$(( cx + dx )); cy=$(( cy + dy )); sleep 0.03; done; "
              "sleep 0.2; }\n"
           << "click() { moveto $1 $2; xdotool mousedown ${3:-1}; sleep 0.3; xdotool mouseup ${3:-1}; sleep 0.5; }\n"
           << "waitfor READY || { kill $child; exit 2; }\n"
           << "sleep 2\n"
           << "w=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1)\n"
           << "xdotool windowfocus $w 2>/dev/null\n"
           << "xdotool mousemove 320 240; sleep 0.3; home\n"
           // Testing the empty level is refused.
           << "xdotool keydown ctrl; press t; xdotool keyup ctrl\n"
           << "waitfor 'BOX 1 ' || { kill $child; exit 3; }\n"
           << "sleep 0.5; import -window root '" << bin << "/cset_xvfb_refused.png'\n"
           << "press Return\n"
           << "waitfor 'CLOSED 1' || { kill $child; exit 4; }\n"
           // The pocklet tap from tab 1's menu, at the left edge of row 0.
           << "click 108 440 3\n"
           << "waitfor 'BOX 2 ' || { kill $child; exit 5; }\n"
           << "sleep 0.5; import -window root '" << bin << "/cset_xvfb_menu.png'\n"
           << "click 111 157\n"
           << "waitfor 'CLOSED 2' || { kill $child; exit 6; }\n"
           << "click 16 16\n"
           // The exit, item 48: column 6, row 1 of the menu.
           << "click 108 440 3\n"
           << "waitfor 'BOX 3 ' || { kill $child; exit 7; }\n"
           << "click 351 157\n"
           << "waitfor 'CLOSED 3' || { kill $child; exit 8; }\n"
           << "click 624 16\n"
           // The left-right pipe from tab 0's menu, dragged along the row.
           << "click 64 440 3\n"
           << "waitfor 'BOX 4 ' || { kill $child; exit 9; }\n"
           << "click 67 277\n"
           << "waitfor 'CLOSED 4' || { kill $child; exit 10; }\n"
           << "moveto 48 16; xdotool mousedown 1; sleep 0.2\n"
           << "for x in 80 112 144 176 208 240 272 304 336 368 400 432 464 496 528 560 592; do "
              "moveto $x 16; done\n"
           << "xdotool mouseup 1; sleep 0.5\n"
           // A selection dragged up and left with the right button.
           << "moveto 176 240; xdotool mousedown 3; sleep 0.3\n"
           << "moveto 112 176; xdotool mouseup 3; sleep 0.3\n"
           << "moveto 300 300; sleep 1\n"
           << "import -window root '" << bin << "/cset_xvfb.png'\n"
           // The level test runs the game: a while of play, then quit it.
           << "xdotool keydown ctrl; press t; xdotool keyup ctrl; sleep 4\n"
           << "import -window root '" << bin << "/cset_xvfb_game.png'\n"
           << "press Escape\n"
           << "waitfor 'BOX 5 ' || { kill $child; exit 11; }\n"
           << "sleep 0.3; press Return\n"
           << "waitfor 'BOX 6 ' || { kill $child; exit 12; }\n"
           << "sleep 0.3; press Return\n"
           << "waitfor 'CLOSED 6' || { kill $child; exit 13; }\n"
           << "sleep 1; import -window root '" << bin << "/cset_xvfb_after.png'\n"
           // Leaving asks about the unsaved group: No.
           << "xdotool keydown ctrl; press q; xdotool keyup ctrl\n"
           << "waitfor 'BOX 7 ' || { kill $child; exit 14; }\n"
           << "set -- $(grep 'BOX 7 ' '" << out << "')\n"
           << "sleep 0.3; click $5 $6\n"
           << "waitfor LEFT || { kill $child; exit 15; }\n"
           << "wait $child\n";
    std::string scriptPath = dir + "/drive.sh";
    std::ofstream(scriptPath) << script.str();
    std::string log;
    int status = pkTestRun(pkTestXvfbRun() + "timeout 120 sh '" + scriptPath + "'", &log);
    std::ifstream in(out);
    std::string child((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << log << child;
    // The refusal came while the level was incomplete; the test ran the game
    // once the row was laid; the editor left cleanly.
    EXPECT_NE(child.find("BOX 1 "), std::string::npos) << child;
    EXPECT_NE(child.find("game=0 complete=0 state=1"), std::string::npos) << child;
    EXPECT_NE(child.find("game=1 complete=1 state=3"), std::string::npos) << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
}
