// Dialogs and boxes left alone, in a real window under Xvfb, in each
// rendering type: while one waits for the player the main loop sleeps on
// input instead of going round. A box on the screen stack draws only the
// frames that settle it (counted as frames put on view), and a library
// dialog's loop passes idle only a few times a second (counted at its
// frame's idle messages). After the long idle a key or a click answers each
// at once. Last the title: its about box, over the settled boards, keeps
// still too.
//
// The case runs this program again under an X server of its own with
// PK_IDLEDIALOG_CHILD set to the rendering type; the child starts the stages
// and runs a backdrop screen that opens each dialog in turn, then the title.
#include <gtest/gtest.h>

#include <allegro.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "cset/cset_info_dialog.h"
#include "frontend/frontend_run.h"
#include "frontend/prelevel.h"
#include "level/levelgroup.h"
#include "level/lvg_dialogs.h"
#include "main/main_stages.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "xogui/xogui.h"

namespace {

const char CHILD_VAR[] = "PK_IDLEDIALOG_CHILD";

LevelGroup* group = nullptr;
GroupDialogText groupForm;
LevelDialogText levelForm;
char selectorPath[LVG_PATH_SIZE];

int32_t runBox() {
    xoguiMessageBox(guiStyleNormal, "OK", "Left alone", XOGUI_WINDOW_CENTRE, "Nothing moves here.");
    return 0;
}
int32_t runModalBox() {
    xoguiMessageBox(guiStyleNormal, "OK", "Left alone", XOGUI_WINDOW_CENTRE | XOGUI_WINDOW_MODAL,
                    "Nothing moves below.");
    return 0;
}
int32_t runPlayGroup() {
    playGroupSetupDialog(group);
    return playGroupRunDialog();
}
int32_t runPreLevel() {
    preLevelSetupDialog(group, groupFirstLevel(group));
    return preLevelRunDialog();
}
int32_t runInfo() {
    csetInfoDialogAttach(&groupForm, &levelForm);
    return guiPopupAllegroDialog(csetInfoDialog, -1);
}
int32_t runSelector() {
    std::strcpy(selectorPath, "levels/none.lvg");
    return guiFileSelect("Select group of levels to load.", selectorPath, "lvg", LVG_PATH_SIZE, LVG_SELECTOR_WIDTH,
                         LVG_SELECTOR_HEIGHT);
}

// How the driver answers: a key, or a click on the first button.
struct IdleCase {
    const char* name;
    bool library;
    const char* answer;  // "click", or the key to press
    int32_t (*run)();
};
const IdleCase CASES[] = {
    {"box", false, "Return", runBox},
    {"modalbox", false, "click", runModalBox},
    {"playgroup", true, "Escape", runPlayGroup},
    {"prelevel", true, "click", runPreLevel},
    {"info", true, "Escape", runInfo},
    {"selector", true, "Escape", runSelector},
};
constexpr int CASE_COUNT = sizeof CASES / sizeof CASES[0];

int opening = 0;
int idlePasses = 0;  // idle messages to the running library dialog's frame

// "UP n x y": the dialog n is about to wait, its first button at x, y.
void tellUp(int x, int y) { childdriver::report("UP %d %d %d", opening, x, y); }

DIALOG_PROC popupFrame = nullptr;
int countingPopupFrame(int msg, DIALOG* d, int c) {
    if (msg == MSG_IDLE) ++idlePasses;
    return popupFrame(msg, d, c);
}

int popupHook(DIALOG* d, int focus) {
    int x = -1, y = -1;
    centre_dialog(d);
    for (DIALOG* o = d; o->proc; ++o)
        if (o->proc == d_button_proc) {
            x = o->x + o->w / 2;
            y = o->y + o->h / 2;
            break;
        }
    tellUp(x, y);
    popupFrame = d[0].proc;
    d[0].proc = countingPopupFrame;
    int closer = popup_dialog(d, focus);
    d[0].proc = popupFrame;
    return closer;
}

DIALOG_PROC selectorFrame = nullptr;
int countingSelectorFrame(int msg, DIALOG* d, int c) {
    if (msg == MSG_IDLE) ++idlePasses;
    return selectorFrame(msg, d, c);
}

int selectorHook(const char* message, char* path, const char* ext, int size, int w, int h) {
    tellUp(-1, -1);
    selectorFrame = gui_shadow_box_proc ? gui_shadow_box_proc : d_shadow_box_proc;
    gui_shadow_box_proc = countingSelectorFrame;
    int r = file_select_ex(message, path, ext, size, w, h);
    gui_shadow_box_proc = selectorFrame;
    return r;
}

void describeBox(xoguiRunParams* p, char* text, size_t size) {
    int x = -1, y = -1;
    childdriver::buttonCentre(p->window->children, 0, &x, &y);
    std::snprintf(text, size, "UP %d %d %d", opening, x, y);
}

xoError backdropEnter(ScreenNode* node) {
    screenInvalidate(node);
    return XO_OK;
}

// Each opening in turn; "IDLE n name count ms" once it returned, count the
// frames put on view or the library's idle passes while it was up.
xoError backdropUpdate(ScreenNode* node, int32_t) {
    if (screenTop() != node) return XO_OK;
    if (opening >= CASE_COUNT) {
        node->done = -1;
        return XO_OK;
    }
    const IdleCase& c = CASES[opening];
    const int frames = childdriver::framesTold;
    idlePasses = 0;
    const auto start = std::chrono::steady_clock::now();
    c.run();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    childdriver::report("IDLE %d %s %d %lld", opening, c.name,
                        c.library ? idlePasses : childdriver::framesTold - frames, static_cast<long long>(ms));
    ++opening;
    screenResetTicks();
    return XO_OK;
}

xoError backdropErase(ScreenNode*) { return XO_OK; }

// Plain, and still under a box: nothing of it moves.
xoError backdropDraw(ScreenNode* node) {
    screenUpdateRedrawFlags(node);
    if (screenNeedsFullRedraw(node)) clear_to_color(displayDrawTarget, makecol(0, 0, 255));
    if (screenTop() != node && !node->redrawRequest && !node->requestHistory1 && !node->requestHistory2)
        screenMarkStill(node);
    return XO_OK;
}

const ScreenOps backdropOps = {backdropEnter,  screenNoOp,    screenReturnZero,
                               backdropUpdate, backdropErase, backdropDraw};

}  // namespace

TEST(IdleDialogsChild, Run) {
    const char* mode = std::getenv(CHILD_VAR);
    if (!mode) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay(std::atoi(mode));
    ASSERT_GE(mainStartup(), 0);
    ASSERT_GE(groupCreate(&group), 0);
    ASSERT_GE(groupInitNew(group), 0);
    groupTextsToDialog(&groupForm, group);
    levelToDialog(&levelForm, groupFirstLevel(group), 0);
    guiSetPopupDialogFn(popupHook);
    guiSetFileSelectFn(selectorHook);
    childdriver::hookBoxes(describeBox);
    childdriver::countFrames();
    childdriver::reportReady();
    xoError rc = screenRun(&backdropOps, nullptr);
    childdriver::report("LEFT rc=%d", static_cast<int>(rc));
    // Then the title, where a box opens over the boards once they settled.
    childdriver::report("TITLE");
    rc = frontendRun();
    childdriver::stopCountingFrames();
    childdriver::report("TITLE LEFT rc=%d", static_cast<int>(rc));
    childdriver::unhookBoxes();
    guiSetPopupDialogFn(nullptr);
    guiSetFileSelectFn(nullptr);
    groupFree(group);
    mainShutdown();
}

class IdleDialogsXvfb : public ::testing::TestWithParam<int> {};

// Left alone for 2 s, then answered: the answer must come within 2 s. What
// one dialog does while idle is told as counts a second of its time up.
TEST_P(IdleDialogsXvfb, EachDialogLeftAloneLetsTheLoopSleepAndAnswersAtOnce) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const int mode = GetParam();
    std::string dir = pkTestTempDir(("idledialogs" + std::to_string(mode)).c_str());
    char var[40];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, mode);
    std::ostringstream script;
    script << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
           << childdriver::startLines(dir, var, "IdleDialogsChild.Run", 600, 20) << "await READY 2; focus\n"
           << "n=0; while [ $n -lt " << CASE_COUNT << " ]; do\n"
           << "  await \"UP $n \" 3\n"
           << "  set -- $(grep \"UP $n \" \"$out\" | sed 's/.*UP /UP /')\n"
           << "  x=$3; y=$4; answer=$(echo '";
    for (const IdleCase& c : CASES) script << c.answer << " ";
    script << "' | cut -d' ' -f$((n + 1)))\n"
           // Left alone: the time goes by on purpose, nothing is waited for.
           << "  sleep 2\n"
           << "  if [ $answer = click ]; then click $x $y; xdotool mousemove 600 20; else press $answer; fi\n"
           << "  lines \"^IDLE $n \" 1 40 || { echo SLOW $n; press Escape; await \"^IDLE $n \" 4; }\n"
           << "  n=$((n + 1))\n"
           << "done\n"
           << "await '^LEFT' 5\n"
           // The title settles: no frame for a second. Its about box left
           // alone draws only the frames that settle it.
           << "await '^TITLE' 6\n"
           << "for i in $(seq 30); do f=$(grep -c '^FRAME' \"$out\"); sleep 1;"
           << " [ $(grep -c '^FRAME' \"$out\") -eq $f ] && break; done\n"
           << "press a; await 'UP " << CASE_COUNT
           << " ' 7\n"
           // The frames of 2 s left alone, counted.
           << "f=$(grep -c '^FRAME' \"$out\"); sleep 2; echo ABOUTBOX $(($(grep -c '^FRAME' \"$out\") - f))\n"
           << "press Return; lines '^CLOSED' 1 40 || echo SLOW about\n"
           << "press Escape; await '^TITLE LEFT' 8\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 180, &log, &child);
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_EQ(log.find("SLOW"), std::string::npos) << log << child;
    EXPECT_NE(child.find(childdriver::readyLine(mode)), std::string::npos) << child;
    EXPECT_NE(child.find("LEFT rc=0"), std::string::npos) << child;
    // Going round, a box draws 60 frames a second and a library dialog
    // passes idle hundreds of times; sleeping, a few settle it and the answer.
    std::map<std::string, bool> told;
    std::istringstream lines(child);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 5, "IDLE ") != 0) continue;
        int n = 0, count = 0;
        long long ms = 0;
        char name[32] = "";
        ASSERT_EQ(std::sscanf(line.c_str(), "IDLE %d %31s %d %lld", &n, name, &count, &ms), 4) << line;
        told[name] = true;
        SCOPED_TRACE(line);
        EXPECT_GE(ms, 2000);
        EXPECT_LE(count * 1000LL / (ms > 0 ? ms : 1), 10);
    }
    for (const IdleCase& c : CASES) EXPECT_TRUE(told[c.name]) << c.name << "\n" << child;
    const size_t about = log.find("ABOUTBOX ");
    ASSERT_NE(about, std::string::npos) << log;
    EXPECT_LE(std::atoi(log.c_str() + about + 9), 20) << log;
    EXPECT_NE(child.find("TITLE LEFT rc=0"), std::string::npos) << child;
    pkTestRun("rm -rf '" + dir + "'");
}

// Straight to the screen, double buffering, page flipping and triple
// buffering (which runs as page flipping on X).
INSTANTIATE_TEST_SUITE_P(Modes, IdleDialogsXvfb, ::testing::Values(1, 2, 3, 4));
