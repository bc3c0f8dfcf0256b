// Taps in a real window under Xvfb, in each rendering type: a press and its
// release sent together, as a touchpad's tap-to-click sends them. Each
// button of the Play group dialog, the pre-level dialog, a message box and
// the file selector is tapped ten times and must act each time; Esc tapped
// closes each of them; the screen below sees nothing of the taps. Then in
// the editor a zero-length Ctrl+K saves the level picture ten times in ten.
//
// The case runs this program again with PK_TAPS_CHILD set to the rendering
// type. The child runs a backdrop screen that opens the dialogs in turn and
// tells which button it wants tapped (POPUP n tap X Y, or POPUP n esc) and
// what the dialog answered (RETURNED n want got); then it runs the editor.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "cset/cset.h"
#include "frontend/prelevel.h"
#include "level/levelgroup.h"
#include "level/lvg_dialogs.h"
#include "main/main_stages.h"
#include "shell/display.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "xo/xoinput.h"

namespace {

const char CHILD_VAR[] = "PK_TAPS_CHILD";
constexpr int ROUNDS = 10;

enum Kind { PLAY_GROUP, PRE_LEVEL, BOX, SELECTOR };
const char* const KIND_NAMES[] = {"playgroup", "prelevel", "box", "selector"};

// One opening of a round: the dialog, and the button to tap in the order the
// dialog lists its buttons (-1: Esc instead).
struct Target {
    Kind kind;
    int button;
};
const Target ROUND[] = {
    {PLAY_GROUP, 0}, {PLAY_GROUP, 1}, {PRE_LEVEL, 0},   {PRE_LEVEL, 1},  {BOX, 0},  {BOX, 1},       {BOX, 2},
    {SELECTOR, 0},   {SELECTOR, 1},   {PLAY_GROUP, -1}, {PRE_LEVEL, -1}, {BOX, -1}, {SELECTOR, -1},
};
constexpr int PER_ROUND = sizeof ROUND / sizeof ROUND[0];
constexpr int OPENINGS = ROUNDS * PER_ROUND;
// What the three buttons of the box answer.
const int32_t BOX_ANSWERS[] = {XOGUI_ID_AFFIRMATIVE, XOGUI_ID_MIDDLE, XOGUI_ID_NEGATIVE};

LevelGroup* group = nullptr;
char selectorPath[LVG_PATH_SIZE];
int opening = 0;
const Target* target = nullptr;

void tellTarget(int x, int y) {
    if (target->button < 0) childdriver::report("POPUP %d esc %s", opening, KIND_NAMES[target->kind]);
    else childdriver::report("POPUP %d tap %d %d %s", opening, x, y, KIND_NAMES[target->kind]);
}

// The centre of the n-th button among d's objects, and its index there.
int buttonAt(DIALOG* d, int n, int* x, int* y) {
    for (int i = 0; d[i].proc; ++i) {
        if (d[i].proc != d_button_proc || n-- != 0) continue;
        *x = d[i].x + d[i].w / 2;
        *y = d[i].y + d[i].h / 2;
        return i;
    }
    *x = *y = -1;
    return -1;
}

int wantedCloser = 0, closer = 0;
int popupHook(DIALOG* d, int focus) {
    int x = -1, y = -1;
    wantedCloser = target->button < 0 ? -1 : buttonAt(d, target->button, &x, &y);
    tellTarget(x, y);
    closer = popup_dialog(d, focus);
    return closer;
}

// The file selector's frame, told once the selector is laid out.
int (*selectorFrame)(int, DIALOG*, int) = nullptr;
int selectorWant = 0;
// The selector's buttons, OK and Cancel, found by their labels.
int spyFrame(int msg, DIALOG* d, int c) {
    if (msg == MSG_START) {
        int x = -1, y = -1;
        const char* label = target->button == 0 ? get_config_text("OK") : get_config_text("Cancel");
        for (int i = 1; target->button >= 0 && d[i].proc; ++i) {
            if (!(d[i].flags & D_EXIT) || !d[i].dp || std::strcmp(static_cast<const char*>(d[i].dp), label) != 0)
                continue;
            x = d[i].x + d[i].w / 2;
            y = d[i].y + d[i].h / 2;
        }
        selectorWant = target->button == 0;
        tellTarget(x, y);
    }
    return selectorFrame(msg, d, c);
}

int selectorHook(const char* message, char* path, const char* ext, int size, int w, int h) {
    selectorFrame = gui_shadow_box_proc;
    gui_shadow_box_proc = spyFrame;
    int r = file_select_ex(message, path, ext, size, w, h);
    gui_shadow_box_proc = selectorFrame;
    return r;
}

void describeBox(xoguiRunParams* p, char* text, size_t size) {
    int x = -1, y = -1;
    if (!target || target->button >= 0)
        childdriver::buttonCentre(p->window->children, target ? target->button : 0, &x, &y);
    std::snprintf(text, size, "%d %d '%s'", x, y, lvgLastBox.text);
    if (target) tellTarget(x, y);
}

// Opens the target's dialog: what it was to answer, and what it answered.
void runTarget(int* want, int* got) {
    switch (target->kind) {
        case PLAY_GROUP:
            playGroupSetupDialog(group);
            guiPopupAllegroDialog(playGroupDialog, -1);
            *want = wantedCloser;
            *got = closer;
            break;
        case PRE_LEVEL:
            preLevelSetupDialog(group, groupFirstLevel(group));
            guiPopupAllegroDialog(preLevelDialog, -1);
            *want = wantedCloser;
            *got = closer;
            break;
        case BOX:
            *got = xoguiMessageBoxYesNoCancel(guiStyleNormal, "Three buttons", 0x10000, "%s", "Tap one of them.");
            *want = target->button < 0 ? *got : BOX_ANSWERS[target->button];
            break;
        case SELECTOR:
            std::strcpy(selectorPath, "levels/none.lvg");
            *got = guiFileSelect("Select group of levels to load.", selectorPath, "lvg", LVG_PATH_SIZE,
                                 LVG_SELECTOR_WIDTH, LVG_SELECTOR_HEIGHT);
            *got = *got != 0;
            *want = target->button < 0 ? 0 : selectorWant;
            break;
    }
}

int edges = 0;
int calmUpdates = -1;  // updates since the last dialog returned; -1 none returned

xoError backdropEnter(ScreenNode* node) {
    screenInvalidate(node);
    return XO_OK;
}

xoError backdropUpdate(ScreenNode* node, int32_t) {
    if (screenTop() != node) return XO_OK;
    if (calmUpdates >= 0) {
        if (xoKeyPressed(KEY_ESC) || xoPDButtonPressed(XO_PD_BUTTON_ANY) || xoPDButtonReleased(XO_PD_BUTTON_ANY))
            ++edges;
        if (++calmUpdates < 3) return XO_OK;
        calmUpdates = -1;
        ++opening;
    }
    if (opening >= OPENINGS) {
        childdriver::report("DIALOGS DONE edges=%d", edges);
        node->done = -1;
        return XO_OK;
    }
    target = &ROUND[opening % PER_ROUND];
    xoSettleInput();
    int want = 0, got = 0;
    runTarget(&want, &got);
    childdriver::report("RETURNED %d %s %d %d", opening, want == got ? "acted" : "missed", want, got);
    calmUpdates = 0;
    return XO_OK;
}

xoError backdropDraw(ScreenNode* node) {
    screenUpdateRedrawFlags(node);
    if (screenNeedsFullRedraw(node)) clear_to_color(displayDrawTarget, blue);
    return XO_OK;
}

const ScreenOps backdropOps = {backdropEnter,  screenNoOp,       screenReturnZero,
                               backdropUpdate, screenReturnZero, backdropDraw};

}  // namespace

TEST(TapsChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    // The level picture is written to the folder the program runs in.
    const char* tmp = std::getenv("TMPDIR");
    ASSERT_NE(tmp, nullptr);
    ASSERT_GE(groupCreate(&group), 0);
    ASSERT_GE(groupInitNew(group), 0);
    guiSetPopupDialogFn(popupHook);
    guiSetFileSelectFn(selectorHook);
    childdriver::hookBoxes(describeBox);
    childdriver::countFrames();
    childdriver::reportReady();
    xoError rc = screenRun(&backdropOps, nullptr);
    childdriver::report("BACKDROP LEFT rc=%d", static_cast<int>(rc));
    guiSetPopupDialogFn(nullptr);
    guiSetFileSelectFn(nullptr);
    groupFree(group);
    target = nullptr;
    ASSERT_EQ(chdir(tmp), 0);
    rc = csetRun();
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    childdriver::stopCountingFrames();
    childdriver::unhookBoxes();
    mainShutdown();
}

class TapsXvfb : public ::testing::TestWithParam<int> {};

TEST_P(TapsXvfb, ATapOnADialogButtonActsAndAZeroLengthCtrlKSaves) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    std::string dir = pkTestTempDir(("taps" + std::to_string(mode)).c_str());
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    const std::string picture = dir + "/" + LEVEL_IMAGE_FILE;
    std::ostringstream s;
    // The pointer rests inside the first dialog: the library's dialogs miss a
    // tap whose move from outside them comes with it.
    s << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
      << childdriver::startLines(dir, var, "TapsChild.Run", 320, 240)
      // soon TEXT: the output holds TEXT within 2 s, looked for often.
      << "soon() { for i in $(seq 200); do grep -q \"$1\" \"$out\" && return 0; sleep 0.01; done; return 1; }\n"
      << "await READY 2; focus\n"
      << "n=0; while [ $n -lt " << OPENINGS << " ]; do\n"
      << "  soon \"^POPUP $n \" || awaitn \"^POPUP $n \" 1 3\n"
      << "  set -- $(grep \"^POPUP $n \" \"$out\")\n"
      // A box is tapped once it shows: a frame more, or none within 0.5 s
      // once it keeps still; the library's dialogs are told once they have
      // taken the input over.
      << "  [ \"$4\" = box ] || [ \"$6\" = box ] && lines '^FRAME' $(($(grep -c '^FRAME' \"$out\") + 1)) 10\n"
      << "  if [ $3 = tap ]; then xdotool mousemove $4 $5 click 1; else xdotool key Escape; fi\n"
      << "  soon \"^RETURNED $n \" || { echo LOST $n; xdotool key Escape; awaitn \"^RETURNED $n \" 1 4; }\n"
      << "  n=$((n + 1))\n"
      << "done\n"
      << "await '^DIALOGS DONE' 5; xdotool mousemove 600 20\n"
      // The editor: each Ctrl+K a key down and up sent together.
      << "frames 10; focus; saved=0\n"
      << "for k in $(seq 10); do rm -f '" << picture << "'; b=$(grep -c '^BOX ' \"$out\")\n"
      << "  xdotool key ctrl+k\n"
      << "  lines '^BOX ' $((b + 1)) 60 || { echo NOT_SAVED $k; continue; }\n"
      << "  [ -f '" << picture << "' ] && saved=$((saved + 1))\n"
      << "  frames 2; set -- $(grep '^BOX ' \"$out\" | tail -1); c=$(grep -c '^CLOSED' \"$out\")\n"
      << "  xdotool mousemove $3 $4 click 1\n"
      << "  lines '^CLOSED' $((c + 1)) 40 || { echo BOX_STAYED $k; press Return; awaitn '^CLOSED' $((c + 1)) 6; }\n"
      << "done\n"
      << "echo SAVED $saved\n"
      << "ctrl q; await '^LEFT' 7\n";
    std::string log, child;
    int status = childdriver::run(dir, s.str(), 240, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    int acted[4] = {}, escaped[4] = {};
    for (int n = 0; n < OPENINGS; ++n) {
        const std::string line = "RETURNED " + std::to_string(n) + " acted ";
        const Target& t = ROUND[n % PER_ROUND];
        if (child.find(line) == std::string::npos) continue;
        ++(t.button < 0 ? escaped : acted)[t.kind];
    }
    const int buttons[4] = {2, 2, 3, 2};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(acted[k], ROUNDS * buttons[k]) << KIND_NAMES[k] << ": taps on its buttons that acted\n"
                                                 << log << child;
        EXPECT_EQ(escaped[k], ROUNDS) << KIND_NAMES[k] << ": tapped Esc that closed it\n" << log;
    }
    EXPECT_NE(child.find("DIALOGS DONE edges=0"), std::string::npos) << "the backdrop saw a tap\n" << child;
    EXPECT_NE(log.find("SAVED 10"), std::string::npos) << log << child;
    EXPECT_EQ(log.find("NOT_SAVED"), std::string::npos) << log;
    EXPECT_EQ(log.find("BOX_STAYED"), std::string::npos) << log;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

// Straight to the screen, double-buffered, page flipping, and triple
// buffering (page flipping in a window on X).
INSTANTIATE_TEST_SUITE_P(Modes, TapsXvfb, ::testing::Values(1, 2, 3, 4));
