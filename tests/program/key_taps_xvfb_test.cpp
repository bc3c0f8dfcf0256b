// Quick key taps in a real window: each tap, even a run of taps of one key
// faster than a frame, is seen as exactly one press and one release; a key
// held while the system repeats it is one press.
//
// The case runs this program again under an X server of its own with PK_KEY_TAPS_CHILD
// set; the child starts the stages and runs a screen that counts the presses
// of A and S, draws the counts as bars, and on Return tells the counts since
// the last Return. Taps that come faster than the frames are seen later, each
// in a frame of its own, so the driver waits for the child to fall quiet.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "main/main_stages.h"
#include "shell/display.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "xo/xoinput.h"

namespace {

const char CHILD_VAR[] = "PK_KEY_TAPS_CHILD";

struct TapCounts {
    int pressedA, releasedA, pressedS, releasedS;
};
TapCounts counts;
int marks = 0;

xoError countEnter(ScreenNode* node) {
    screenInvalidate(node);
    return XO_OK;
}

xoError countUpdate(ScreenNode* node, int32_t) {
    counts.pressedA += xoKeyPressed(KEY_A);
    counts.releasedA += xoKeyReleased(KEY_A);
    counts.pressedS += xoKeyPressed(KEY_S);
    counts.releasedS += xoKeyReleased(KEY_S);
    if (xoKeyPressed(KEY_A) || xoKeyPressed(KEY_S)) {
        childdriver::report("TAP %d", counts.pressedA + counts.pressedS);
        screenInvalidate(node);
    }
    if (xoKeyPressed(KEY_ENTER)) {
        childdriver::report("MARK %d A %d %d S %d %d held %d", ++marks, counts.pressedA, counts.releasedA,
                            counts.pressedS, counts.releasedS, xoKeyHeldDown(KEY_A) + xoKeyHeldDown(KEY_S));
        counts = {};
        screenInvalidate(node);
    }
    if (xoKeyPressed(KEY_ESC)) node->done = -1;
    return XO_OK;
}

xoError countDraw(ScreenNode* node) {
    screenUpdateRedrawFlags(node);
    if (!screenNeedsFullRedraw(node)) return XO_OK;
    clear_to_color(displayDrawTarget, blue);
    rectfill(displayDrawTarget, 20, 100, 20 + 4 * counts.pressedA, 140, white);
    rectfill(displayDrawTarget, 20, 200, 20 + 4 * counts.pressedS, 240, white);
    return XO_OK;
}

const ScreenOps countOps = {countEnter, screenNoOp, screenReturnZero, countUpdate, screenReturnZero, countDraw};

// One run of taps: the keys xdotool taps in turn, how many times over, and
// its delay between taps in ms (half of it with the key down).
struct TapRun {
    const char* keys;
    int times;
    int delayMs;
};

int tapsOf(const TapRun& r, char key) {
    int n = 0;
    for (const char* k = r.keys; *k; k++) n += *k == key;
    return n * r.times;
}

std::string repeated(const TapRun& r) {
    std::string s;
    for (int i = 0; i < r.times; i++) s += std::string(" ") + r.keys;
    return s;
}

}  // namespace

TEST(KeyTapsChild, Run) {
    if (!std::getenv(CHILD_VAR)) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay();
    ASSERT_GE(mainStartup(), 0);
    childdriver::report("READY");
    xoError rc = screenRun(&countOps, nullptr);
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    mainShutdown();
}

TEST(KeyTapsXvfb, EveryTapIsSeenOnce) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const TapRun runs[] = {
        {"a", 40, 12},     // xdotool's own pace: 6 ms down, 6 ms up
        {"a s", 30, 12},   // two keys in turn
        {"a", 40, 4},      // several taps of one key within a frame
        {"a a s", 20, 2},  // as fast as xdotool goes
        {"a", 20, 40},     // slower than a frame
    };
    std::string dir = pkTestTempDir("key_taps");
    char var[40];
    std::snprintf(var, sizeof var, "%s=1", CHILD_VAR);
    std::ostringstream script;
    script << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
           << childdriver::startLines(dir, var, "KeyTapsChild.Run", 630, 470)
           << "quiet() { n=0; while [ $n -lt 10 ]; do s=$(wc -c < \"$out\"); sleep 0.05;"
           << " [ \"$(wc -c < \"$out\")\" = \"$s\" ] && n=$((n + 1)) || n=0; done; }\n"
           << "await READY 2; focus\n";
    int mark = 0;
    for (const TapRun& r : runs) {
        script << "xdotool key --delay " << r.delayMs << repeated(r) << "\n"
               << "quiet; import -window root '" << childdriver::buildPath("key_taps.png") << "'\n"
               << "press Return; await '^MARK " << ++mark << " ' 3\n";
    }
    // Held past the system's repeat delay: still one press.
    script << "press a 1.5; quiet; press Return; await '^MARK " << mark + 1 << " ' 3\n"
           << "press Escape; await '^LEFT' 4\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 120, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    mark = 0;
    for (const TapRun& r : runs) {
        char want[80];
        const int a = tapsOf(r, 'a'), s = tapsOf(r, 's');
        std::snprintf(want, sizeof want, "MARK %d A %d %d S %d %d held 0", ++mark, a, a, s, s);
        EXPECT_NE(child.find(want), std::string::npos)
            << "taps of '" << r.keys << "' every " << r.delayMs << " ms: want " << want << "\n"
            << child;
    }
    char held[80];
    std::snprintf(held, sizeof held, "MARK %d A 1 1 S 0 0 held 0", mark + 1);
    EXPECT_NE(child.find(held), std::string::npos) << "a held key is one press\n" << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}
