// The game screen on an X server (Xvfb): a level played through the real
// screen stack, with the speed raised by a held key, the pause box, and the
// quit confirmation answered by injected keys.
//
// The case runs this program again under xvfb-run with PK_GAME_CHILD set;
// the child starts every stage, plays a level and tells on standard output
// when each box opens, with the speed and the steps run so far.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdarg>
#include <fstream>
#include <sstream>
#include <string>

#include "game/game_state.h"
#include "main/main_stages.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "tests/game/game_fixture.h"
#include "tests/support/allegro_env.h"

namespace {

void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

xoguiRunDialogHook realHook = nullptr;
int boxes = 0;

// Tells the driver about each box before it runs.
xoError reportingHook(xoguiRunParams* params) {
    ++boxes;
    report("BOX %d speed=%d steps=%u level=%d", boxes, static_cast<int>(gameSpeed),
           static_cast<unsigned>(gameStepCounter), gameLevel ? 1 : 0);
    xoError r = realHook(params);
    report("CLOSED %d", boxes);
    return r;
}

std::string selfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n < 0) return "";
    buf[n] = 0;
    return buf;
}

}  // namespace

TEST(GameChild, Run) {
    if (!std::getenv("PK_GAME_CHILD")) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    renderingtype = 2;
    setlesserrenderingtypeifsettingfails = -1;
    iswindowed = 1;
    ASSERT_GE(mainStartup(), 0);
    // A long pipe with many pocklets: the level runs well past the test.
    gamefixture::LevelParams p;
    p.pockletsAtStart = 40;
    p.pockletTarget = 40;
    p.releaseDelay = 30;
    p.timeLimit = 300;
    p.speed = 60;
    Level* level = gamefixture::makeLevel({"....................",
                                           "T==================E",
                                           "....................",
                                           "D...................",
                                           "|...................",
                                           "|...................",
                                           "X..................."},
                                          p);
    ASSERT_NE(level, nullptr);
    realHook = guiStyleNormal->runDialogHook;
    guiStyleNormal->runDialogHook = reportingHook;
    report("READY");
    int32_t won = 0, quit = 0;
    xoError rc = gamePlayLevel(level, &won, &quit);
    report("RESULT rc=%d won=%d quit=%d title=%s", static_cast<int>(rc), static_cast<int>(won),
           static_cast<int>(quit), gameOutcomeTitle);
    guiStyleNormal->runDialogHook = realHook;
    levelFree(level);
    mainShutdown();
}

TEST(GameXvfb, SpeedPauseAndQuitThroughTheRealScreen) {
    if (pkTestRun("command -v xvfb-run && command -v xdotool && command -v import") != 0)
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("gamexvfb");
    std::string out = dir + "/child.txt";
    std::string shot = std::string(POCKLETS_BINARY_DIR) + "/game_xvfb.png";
    std::ostringstream script;
    script << "cd '" << POCKLETS_GAME_DIR << "'\n"
           << "xdotool mousemove 100 300\n"
           << "PK_GAME_CHILD=1 '" << selfPath() << "' --gtest_filter=GameChild.Run > '" << out << "' 2>&1 &\n"
           << "child=$!\n"
           << "waitfor() { for i in $(seq 1200); do grep -q \"$1\" '" << out
           << "' && return 0; kill -0 $child 2>/dev/null || return 1; sleep 0.05; done; return 1; }\n"
           << "press() { xdotool keydown $1; sleep ${2:-0.4}; xdotool keyup $1; }\n"
           << "waitfor READY || { kill $child; exit 2; }\n"
           << "sleep 3\n"
           << "w=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1)\n"
           << "xdotool windowfocus $w 2>/dev/null\n"
           // Down raises the speed by one a frame while held.
           << "press Down 0.6\n"
           << "sleep 1\n"
           << "import -window root '" << shot << "'\n"
           << "press space\n"
           << "waitfor 'BOX 1' || { kill $child; exit 3; }\n"
           << "sleep 1\n"
           << "press Return\n"
           << "waitfor 'CLOSED 1' || { kill $child; exit 4; }\n"
           << "sleep 0.5\n"
           << "press Escape\n"
           << "waitfor 'BOX 2' || { kill $child; exit 5; }\n"
           << "sleep 0.5\n"
           << "press Return\n"  // yes, quit
           << "waitfor 'BOX 3' || { kill $child; exit 6; }\n"
           << "sleep 0.5\n"
           << "press Return\n"
           << "waitfor RESULT || { kill $child; exit 7; }\n"
           << "wait $child\n";
    std::string scriptPath = dir + "/drive.sh";
    std::ofstream(scriptPath) << script.str();
    std::string log;
    int status = pkTestRun(pkTestXvfbRun() + "sh '" + scriptPath + "'", &log);
    std::ifstream in(out);
    std::string child((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << log << child;

    int box1 = 0, speed1 = 0, box2 = 0, speed2 = 0, box3 = 0, speed3 = 0;
    unsigned steps1 = 0, steps2 = 0, steps3 = 0;
    int level1 = 0, level2 = 0, level3 = 0;
    const char* c = child.c_str();
    const char* b1 = std::strstr(c, "BOX 1 ");
    const char* b2 = std::strstr(c, "BOX 2 ");
    const char* b3 = std::strstr(c, "BOX 3 ");
    ASSERT_TRUE(b1 && b2 && b3) << child;
    ASSERT_EQ(std::sscanf(b1, "BOX %d speed=%d steps=%u level=%d", &box1, &speed1, &steps1, &level1), 4);
    ASSERT_EQ(std::sscanf(b2, "BOX %d speed=%d steps=%u level=%d", &box2, &speed2, &steps2, &level2), 4);
    ASSERT_EQ(std::sscanf(b3, "BOX %d speed=%d steps=%u level=%d", &box3, &speed3, &steps3, &level3), 4);
    // The held key raised the speed from the level's 60.
    EXPECT_GT(speed1, 60) << child;
    EXPECT_LE(speed1, 180);
    // Steps ran before the pause and went on after it.
    EXPECT_GT(steps1, 100u);
    EXPECT_GT(steps2, steps1);
    // The quit box (the outcome) comes after the quit was confirmed.
    EXPECT_GE(steps3, steps2);
    EXPECT_NE(child.find("RESULT rc=0 won=0 quit=-1 title=Level failed (quit)"), std::string::npos) << child;
    EXPECT_EQ(access(shot.c_str(), R_OK), 0);
}
