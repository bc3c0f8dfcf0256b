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

}  // namespace

TEST(CsetChild, Run) {
    if (!std::getenv("PK_CSET_CHILD")) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    renderingtype = 2;
    setlesserrenderingtypeifsettingfails = -1;
    iswindowed = 1;
    ASSERT_GE(mainStartup(), 0);
    report("READY");
    xoError rc = csetRun();
    char line[64];
    std::snprintf(line, sizeof line, "LEFT rc=%d", static_cast<int>(rc));
    report(line);
    mainShutdown();
}

TEST(CsetXvfb, DrawAndTest) {
    if (pkTestRun("command -v xvfb-run && command -v xdotool && command -v import") != 0)
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("cset");
    std::string out = dir + "/child.txt";
    std::string shot = std::string(POCKLETS_BINARY_DIR) + "/cset_xvfb.png";
    std::string menuShot = std::string(POCKLETS_BINARY_DIR) + "/cset_xvfb_menu.png";
    std::string boxShot = std::string(POCKLETS_BINARY_DIR) + "/cset_xvfb_box.png";
    std::ostringstream script;
    script << "cd '" << POCKLETS_GAME_DIR << "'\n"
           << "xdotool mousemove 320 240\n"
           << "PK_CSET_CHILD=1 '" << selfPath() << "' --gtest_filter=CsetChild.Run > '" << out << "' 2>&1 &\n"
           << "child=$!\n"
           << "waitfor() { for i in $(seq 1200); do grep -q \"$1\" '" << out
           << "' && return 0; kill -0 $child 2>/dev/null || return 1; sleep 0.05; done; return 1; }\n"
           << "press() { xdotool keydown $1; sleep 0.4; xdotool keyup $1; sleep 0.3; }\n"
           << "waitfor READY || { kill $child; exit 2; }\n"
           << "sleep 2\n"
           << "w=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1)\n"
           << "xdotool windowfocus $w 2>/dev/null\n"
           // Three squares of the default pipe with button 1, a drag across a row.
           << "xdotool mousemove 80 80; sleep 0.3; xdotool mousedown 1; sleep 0.3\n"
           << "xdotool mousemove 112 80; sleep 0.3; xdotool mousemove 144 80; sleep 0.3; xdotool mouseup 1\n"
           << "sleep 0.3\n"
           // A selection dragged with button 2 from (5, 5) up-left to (3, 3).
           << "xdotool mousemove 176 176; sleep 0.3; xdotool mousedown 3; sleep 0.3\n"
           << "xdotool mousemove 112 112; sleep 0.3; xdotool mouseup 3; sleep 0.5\n"
           << "import -window root '" << shot << "'\n"
           // The level is not complete: the test is refused with a box.
           << "xdotool keydown ctrl; press t; xdotool keyup ctrl; sleep 1\n"
           << "import -window root '" << boxShot << "'\n"
           << "press Return; sleep 0.5\n"
           // The first tab's menu.
           << "xdotool mousemove 64 440; sleep 0.3; xdotool mousedown 3; sleep 0.3; xdotool mouseup 3; sleep 1\n"
           << "xdotool mousemove 100 300; sleep 1.5\n"
           << "import -window root '" << menuShot << "'\n"
           << "press Escape; sleep 0.5\n"
           << "xdotool keydown ctrl; press q; xdotool keyup ctrl\n"
           << "waitfor LEFT || { kill $child; exit 5; }\n"
           << "wait $child\n";
    std::string scriptPath = dir + "/drive.sh";
    std::ofstream(scriptPath) << script.str();
    std::string log;
    int status = pkTestRun("xvfb-run -a -s '-screen 0 640x480x24' sh '" + scriptPath + "'", &log);
    std::ifstream in(out);
    std::string child((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    EXPECT_EQ(access(shot.c_str(), R_OK), 0);
}
