// SIGINT, SIGTERM and SIGHUP end the whole program the way its own exit
// does, wherever it is: on the title screen, in play, in a message box, in a
// library dialog, in the editor and in its file selector. It shuts down, says
// its farewell, and exits with 128 + the signal's number. Started with SIGINT
// ignored (as a shell script's `./pocklets &` starts it), it goes on after a
// SIGINT and still ends cleanly on SIGTERM.
//
// The case runs this program again under an X server of its own with
// PK_END_SIGNALS_CHILD set to the place; the child runs the program's whole
// life (mainRun) and tells on standard output which screen its frames show
// and when a library dialog waits for input.
#include <gtest/gtest.h>

#include <allegro.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cset/cset.h"
#include "frontend/frontend.h"
#include "frontend/prelevel.h"
#include "game/game_state.h"
#include "main/main_run.h"
#include "shell/dialogscreen.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_END_SIGNALS_CHILD";

enum Place { AT_TITLE, AT_PLAY, AT_BOX, AT_DIALOG, AT_EDITOR, AT_SELECTOR };

// --- In the child ---

int childPlace = AT_TITLE;

const char* screenName(const ScreenOps* ops) {
    if (ops == &frontendScreenOps) return "title";
    if (ops == &gameScreenOps) return "game";
    if (ops == &csetScreenOps) return "cset";
    if (ops == &dialogScreenOps) return "dialog";
    if (ops == &preLevelScreenOps) return "prelevel";
    return "other";
}

// The real platform's slots, with the frames told: "ON screen n" after the
// 3rd, 33rd, 63rd... frame of the screen on top; no wait for input on a
// still screen.
ScreenPlatform childPlatform;

void childEndFrame() {
    screenTestRealPlatform()->endFrame();
    static const ScreenOps* lastOps = nullptr;
    static int frames = 0;
    ScreenNode* top = screenTop();
    const ScreenOps* ops = top ? top->ops : nullptr;
    if (ops != lastOps) {
        lastOps = ops;
        frames = 0;
    }
    if (++frames % 30 == 3) childdriver::report("ON %s %d", screenName(ops), frames);
}

// A library dialog's frame tells "LIBRARY DIALOG UP" once the dialog's loop
// waits for input.
bool dialogUpTold = false;

void tellDialogUp(int msg) {
    if (msg == MSG_START) dialogUpTold = false;
    if (msg != MSG_IDLE || dialogUpTold) return;
    dialogUpTold = true;
    childdriver::report("LIBRARY DIALOG UP");
}

DIALOG_PROC popupFrame = nullptr;

int tellingPopupFrame(int msg, DIALOG* d, int c) {
    tellDialogUp(msg);
    return popupFrame(msg, d, c);
}

// The file selector's frame.
int tellingShadowBox(int msg, DIALOG* d, int c) {
    tellDialogUp(msg);
    return d_shadow_box_proc(msg, d, c);
}

// In play both dialogs before the level are answered at once (the first
// level, no password); elsewhere they run.
int childPopup(DIALOG* dialog, int focus) {
    if (childPlace == AT_PLAY) return 1;
    popupFrame = dialog[0].proc;
    dialog[0].proc = tellingPopupFrame;
    int closer = popup_dialog(dialog, focus);
    dialog[0].proc = popupFrame;
    return closer;
}

// --- In the driving case ---

struct Outcome {
    std::string log, child;
};

const char* const SIGNAL_NAMES[] = {"INT", "TERM", "HUP"};
const int SIGNAL_NUMBERS[] = {SIGINT, SIGTERM, SIGHUP};

// Shell lines that bring the child to the place, or end the script with 3.
std::string reachLines(Place place) {
    switch (place) {
        case AT_TITLE: return "await 'ON title 33' 3\n";
        case AT_PLAY: return "await 'ON game 33' 3\n";
        case AT_BOX: return "await 'ON dialog 33' 3\n";
        case AT_DIALOG: return "await 'LIBRARY DIALOG UP' 3\n";
        case AT_EDITOR: return "await 'ON title 33' 3\nfocus; press c\nawait 'ON cset 33' 3\n";
        case AT_SELECTOR:
            return "await 'ON title 33' 3\nfocus; press c\nawait 'ON cset 33' 3\nctrl l\nawait 'LIBRARY DIALOG UP' 3\n";
    }
    return "";
}

// One run: the child brought to the place, sent `signal` (with intIgnored,
// started with SIGINT ignored and sent SIGINT first, then this signal once
// it has drawn 90 frames more), its status told as "STATUS n".
Outcome runAt(Place place, const char* signal, bool intIgnored) {
    std::string dir = pkTestTempDir("end_signals");
    Outcome o;
    const std::string copy = childdriver::copyWithSettings(dir, "[DISPLAY]\niswindowed = 1\n");
    if (copy.empty()) return o;
    // A background command of a script starts with SIGINT ignored: the
    // wrapper sets the child's SIGINT as asked.
    // Written close-on-exec: the runs start programs from six threads, and a
    // child forked while the file is open for writing would keep it open and
    // make starting it fail ("Text file busy").
    const std::string wrapper = dir + "/start.sh";
    const std::string text = std::string("#!/bin/sh\n") +
                             (intIgnored ? "trap '' INT; exec" : "exec env --default-signal=INT") + " '" + copy +
                             "' \"$@\"\n";
    if (FILE* f = std::fopen(wrapper.c_str(), "we")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    chmod(wrapper.c_str(), 0755);
    char var[48];
    std::snprintf(var, sizeof var, "%s=%d", CHILD_VAR, static_cast<int>(place));
    std::ostringstream s;
    s << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
      << childdriver::startLines(dir, var, "EndSignalsChild.Run", 320, 240, wrapper) << reachLines(place)
      << "echo REACHED\n";
    if (intIgnored) s << "kill -INT $child; more '^ON ' 3 && echo GOES_ON\n";
    s << "kill -" << signal << " $child; wait $child; echo STATUS $?\n";
    childdriver::run(dir, s.str(), 90, &o.log, &o.child);
    pkTestRun("rm -rf '" + dir + "'");
    return o;
}

// What a run must show: the place reached, the farewell of the program's own
// exit and its status.
void expectCleanEnd(const Outcome& o, int status) {
    EXPECT_NE(o.log.find("REACHED"), std::string::npos) << o.log << o.child;
    EXPECT_NE(o.log.find("STATUS " + std::to_string(status) + "\n"), std::string::npos) << o.log << o.child;
    EXPECT_NE(o.child.find("You've just left Pocklets\nBye bye..."), std::string::npos) << o.log << o.child;
    EXPECT_EQ(o.child.find("Shutting down Allegro"), std::string::npos) << o.child;
}

class EndSignalsXvfb : public ::testing::TestWithParam<Place> {};

}  // namespace

TEST(EndSignalsChild, Run) {
    const char* place = std::getenv(CHILD_VAR);
    if (!place) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    childPlace = std::atoi(place);
    childPlatform = *screenTestRealPlatform();
    childPlatform.endFrame = childEndFrame;
    childPlatform.waitForInput = nullptr;
    screenTestUsePlatform(&childPlatform);
    guiSetPopupDialogFn(childPopup);
    gui_shadow_box_proc = tellingShadowBox;
    char name[] = "pocklets";
    char group[] = "levels/easy_gp.lvg";
    char missing[] = "levels/no_such_group.lvg";
    char* argv[] = {name, childPlace == AT_BOX ? missing : group, nullptr};
    const bool withGroup = childPlace == AT_PLAY || childPlace == AT_DIALOG || childPlace == AT_BOX;
    std::exit(mainRun(withGroup ? 2 : 1, argv));
}

// Each signal twice at the place, the six runs side by side.
TEST_P(EndSignalsXvfb, EachSignalEndsTheProgramByItsOwnExit) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    constexpr int RUNS = 6;
    Outcome outcomes[RUNS];
    std::vector<std::thread> runs;
    for (int i = 0; i < RUNS; ++i)
        runs.emplace_back([&, i] { outcomes[i] = runAt(GetParam(), SIGNAL_NAMES[i % 3], false); });
    for (std::thread& t : runs) t.join();
    for (int i = 0; i < RUNS; ++i) {
        SCOPED_TRACE(std::string("SIG") + SIGNAL_NAMES[i % 3] + " run " + std::to_string(i / 3 + 1));
        expectCleanEnd(outcomes[i], 128 + SIGNAL_NUMBERS[i % 3]);
    }
}

static std::string placeName(const ::testing::TestParamInfo<Place>& info) {
    const char* const names[] = {"Title", "Play", "MessageBox", "LibraryDialog", "Editor", "FileSelector"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Places, EndSignalsXvfb,
                         ::testing::Values(AT_TITLE, AT_PLAY, AT_BOX, AT_DIALOG, AT_EDITOR, AT_SELECTOR), placeName);

// Started with SIGINT ignored, the program goes on drawing after SIGINT and
// ends cleanly on SIGTERM: on the title screen, in play and in the editor.
TEST(EndSignalsIgnoredXvfb, AnIgnoredSigintStaysIgnored) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const Place places[] = {AT_TITLE, AT_PLAY, AT_EDITOR};
    Outcome outcomes[3];
    std::vector<std::thread> runs;
    for (int i = 0; i < 3; ++i) runs.emplace_back([&, i] { outcomes[i] = runAt(places[i], "TERM", true); });
    for (std::thread& t : runs) t.join();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(outcomes[i].log.find("GOES_ON"), std::string::npos) << outcomes[i].log << outcomes[i].child;
        expectCleanEnd(outcomes[i], 128 + SIGTERM);
    }
}
