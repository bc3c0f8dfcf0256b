// Real message boxes over a running screen on an X server (Xvfb), answered by
// injected keys and a pointer click.
//
// The case runs this program again under xvfb-run with PK_MSGBOX_CHILD set;
// the child starts the stages up to the GUI, runs a backdrop screen and opens
// three boxes from it, telling on standard output when each one shows.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "main/main_stages.h"
#include "shell/display.h"
#include "shell/globaldata.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "shell/stages.h"
#include "tests/support/allegro_env.h"
#include "xo/xoinput.h"

namespace {

// The backdrop screen: opens the boxes one after another from its update and
// reports each box once it has been drawn a few times.
int backdropStep = 0;
int framesUnderBox = 0;
int32_t answers[3];

void report(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Centre of the n-th button of the dialog on top.
void buttonCentre(int n, int* x, int* y) {
    *x = *y = -1;
    xoguiRunParams* p = static_cast<xoguiRunParams*>(screenTop()->user);
    xoguiList* list = p->window->children;
    for (xoguiComponent* c = xoguiListFirst(list); c && c != list->sentinel; c = c->next) {
        if (c->type != XOGUI_TYPE_BUTTON || n-- != 0) continue;
        xoRect r;
        xoguiComponentGetAbsoluteRect(&r, c);
        *x = r.x + r.w / 2;
        *y = r.y + r.h / 2;
        return;
    }
}

xoError backdropEnter(ScreenNode* node) {
    screenInvalidate(node);
    return XO_OK;
}

xoError backdropUpdate(ScreenNode* node, int32_t) {
    if (screenTop() != node) return XO_OK;
    framesUnderBox = 0;
    switch (backdropStep++) {
    case 0: answers[0] = xoguiMessageBoxYesNo(guiStyleNormal, "Question", 0x10000, "%s", "Answer this box with Enter."); break;
    case 1: answers[1] = xoguiMessageBoxYesNo(guiStyleError, nullptr, 0x90000, "%s", "Answer this box with Esc."); break;
    case 2:
        answers[2] = xoguiMessageBoxYesNoCancel(guiStyleNormal, "Save changes", 0x10000, "%s",
                                                "The level group has been changed.\nClick \"No\" to leave it.");
        break;
    default: node->done = -1;
    }
    return XO_OK;
}

xoError backdropErase(ScreenNode*) { return XO_OK; }

xoError backdropDraw(ScreenNode* node) {
    screenUpdateRedrawFlags(node);
    BITMAP* target = displayDrawTarget;
    if (screenNeedsFullRedraw(node)) {
        BITMAP* board = static_cast<BITMAP*>(globalDataFile[GLOBALDATA_BOARD].dat);
        for (int x = 0; x < target->w; x += board->w) blit(board, target, 0, 0, x, 0, board->w, board->h);
        textout_ex(target, displayFontGui, "Message box test", 8, 8, 1, -1);
    }
    static int lastX = -1, lastY = -1;
    if (xoMouseX != lastX || xoMouseY != lastY) {
        lastX = xoMouseX;
        lastY = xoMouseY;
        char line[48];
        std::snprintf(line, sizeof line, "MOUSE %d %d", static_cast<int>(lastX), static_cast<int>(lastY));
        report(line);
    }
    if (screenTop() != node && ++framesUnderBox == 4) {
        char line[64];
        int x, y;
        buttonCentre(1, &x, &y);
        std::snprintf(line, sizeof line, "SHOWN %d %d %d", backdropStep, x, y);
        report(line);
    }
    return XO_OK;
}

const ScreenOps backdropOps = {backdropEnter, screenNoOp, screenReturnZero, backdropUpdate, backdropErase, backdropDraw};

std::string selfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n < 0) return "";
    buf[n] = 0;
    return buf;
}

}  // namespace

TEST(MessageBoxChild, Run) {
    if (!std::getenv("PK_MSGBOX_CHILD")) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    ASSERT_GE(mainGeneralInit(), 0);
    ASSERT_GE(ioInit(), 0);
    ASSERT_GE(globalDataLoad(), 0);
    renderingtype = 2;
    setlesserrenderingtypeifsettingfails = -1;
    iswindowed = 1;
    ASSERT_GE(displayInit(), 0);
    ASSERT_GE(guiInit(), 0);
    report("READY");
    xoError rc = screenRun(&backdropOps, nullptr);
    char line[96];
    std::snprintf(line, sizeof line, "ANSWERS %08X %08X %08X rc=%d", static_cast<unsigned>(answers[0]),
                  static_cast<unsigned>(answers[1]), static_cast<unsigned>(answers[2]), static_cast<int>(rc));
    report(line);
    guiShutdown();
    displayShutdown();
    globalDataUnload();
    ioShutdown();
    mainGeneralTeardown();
}

TEST(MessageBoxXvfb, AnsweredByKeysAndClick) {
    if (pkTestRun("command -v xvfb-run && command -v xdotool && command -v import") != 0)
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("msgbox");
    std::string out = dir + "/child.txt";
    std::string shot = std::string(POCKLETS_BINARY_DIR) + "/messagebox_xvfb.png";
    std::string errorShot = std::string(POCKLETS_BINARY_DIR) + "/messagebox_xvfb_error.png";
    // The driver waits for each box to show (no fixed delays), then answers it.
    std::ostringstream script;
    // Keys and buttons are held for a while: the game samples them at 60 Hz.
    // The X screen is as large as the window, which then sits where the
    // library expects it.
    script << "cd '" << POCKLETS_GAME_DIR << "'\n"
           << "xdotool mousemove 320 240\n"  // where the library puts its pointer
           << "PK_MSGBOX_CHILD=1 '" << selfPath() << "' --gtest_filter=MessageBoxChild.Run > '" << out
           << "' 2>&1 &\n"
           << "child=$!\n"
           << "waitfor() { for i in $(seq 1200); do grep -q \"$1\" '" << out
           << "' && return 0; kill -0 $child 2>/dev/null || return 1; sleep 0.05; done; return 1; }\n"
           << "press() { xdotool keydown $1; sleep 0.5; xdotool keyup $1; }\n"
           << "waitfor 'SHOWN 1' || { kill $child; exit 2; }\n"
           << "w=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1)\n"
           << "xdotool windowfocus $w 2>/dev/null; press Return\n"
           << "waitfor 'SHOWN 2' || { kill $child; exit 3; }\n"
           << "import -window root '" << errorShot << "'\n"
           << "press Escape\n"
           << "waitfor 'SHOWN 3' || { kill $child; exit 4; }\n"
           << "import -window root '" << shot << "'\n"
           << "set -- $(grep 'SHOWN 3' '" << out << "')\n"
           << "xdotool mousemove $3 $4; sleep 0.3; xdotool mousedown 1; sleep 0.5; xdotool mouseup 1\n"
           << "waitfor 'ANSWERS' || { kill $child; exit 5; }\n"
           << "wait $child\n";
    std::string scriptPath = dir + "/drive.sh";
    std::ofstream(scriptPath) << script.str();
    std::string log;
    int status = pkTestRun(pkTestXvfbRun() + "sh '" + scriptPath + "'", &log);
    std::ifstream in(out);
    std::string child((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << log << child;
    EXPECT_NE(child.find("ANSWERS FFFFFFFF 00000000 1A7EF00D rc=0"), std::string::npos) << child;
    EXPECT_EQ(access(shot.c_str(), R_OK), 0);
}
