// What the platform floor finds inside the graphics library, in a window
// of the real stages: each hook must find what it looks for, or its test
// fails. The pointer: with the system drawing it, none of the library's
// 10 ms pointer timers is left once it is shown (and the library's own
// show_mouse does add one, so the timer looked for is still the one it
// adds). The keyboard focus: where no window manager gives it out, the
// game's window has it. The quiet reader: while the input thread is held,
// reading input sends nothing to the server when nothing was drawn, and a
// moved pointer is read.
//
// The case runs this program again under an X server of its own with
// PK_LIBRARY_INTERNALS_CHILD set.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "main/main_stages.h"
#include "platform/input_pump.h"
#include "platform/pointer_timer.h"
#include "shell/settings.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char CHILD_VAR[] = "PK_LIBRARY_INTERNALS_CHILD";
const char WINDOW_TITLE[] = "library internals";

int pointerTimers() {
    int n = 0;
    for (int i = 0; i < MAX_TIMERS; ++i) n += _timer_queue[i].proc && _timer_queue[i].speed == MSEC_TO_TIMER(10);
    return n;
}

// Whether the window that has the focus, or one it is inside, bears the
// game's title: asked of the server by a connection of the test's own.
bool focusOnTheGame(Display* d) {
    Window w = None;
    int revert = 0;
    XGetInputFocus(d, &w, &revert);
    while (w != None && w != PointerRoot) {
        char* name = nullptr;
        const bool ours = XFetchName(d, w, &name) && name && std::strcmp(name, WINDOW_TITLE) == 0;
        if (name) XFree(name);
        if (ours) return true;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root) return false;
        w = parent;
    }
    return false;
}

void readUntilQuiet() {
    for (int i = 0; i < 50 && platformWaitForInput(200) != 0; ++i) platformPumpInput();
}

}  // namespace

TEST(LibraryInternalsChild, Run) {
    if (!std::getenv(CHILD_VAR)) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay();
    enablesoundeffects = enablemusic = 0;
    attempttousehardwarecursor = 0;
    ASSERT_GE(mainStartup(), 0);
    set_window_title(WINDOW_TITLE);
    platformPumpInput();  // the title goes out
    childdriver::report("SYSTEM POINTER %d", (gfx_capabilities & GFX_HW_CURSOR) ? 1 : 0);
    childdriver::report("POINTER TIMERS %d", pointerTimers());
    show_mouse(nullptr);
    show_mouse(screen);
    childdriver::report("LIBRARY POINTER TIMERS %d", pointerTimers());
    platformQuietPointer();
    childdriver::report("QUIETED POINTER TIMERS %d", pointerTimers());

    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    childdriver::report("FOCUS %d", focusOnTheGame(other) ? 1 : 0);

    readUntilQuiet();
    Display* d = _xwin.display;
    const unsigned long before = NextRequest(d);
    for (int i = 0; i < 20; ++i) platformPumpInput();
    childdriver::report("SENT %lu", NextRequest(d) - before);
    const int x = mouse_x;
    XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, 100, 100);
    XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, 300, 200);
    XSync(other, False);
    platformWaitForInput(5000);
    platformPumpInput();
    childdriver::report("POINTER READ %d", mouse_x != x ? 1 : 0);
    XCloseDisplay(other);
    mainShutdown();
    childdriver::report("DONE");
}

TEST(LibraryInternalsXvfb, EachHookFindsWhatItLooksFor) {
    if (pkTestRun("command -v Xvfb") != 0) GTEST_SKIP() << "Xvfb is not installed";
    const std::string dir = pkTestTempDir("library_internals");
    std::string log;
    pkTestRun(pkTestXvfbRun() + "env TMPDIR='" + dir + "' XDG_RUNTIME_DIR='" + dir + "' " + CHILD_VAR +
                  "=1 timeout -s KILL 30 '" + childdriver::selfPath() + "' --gtest_filter=LibraryInternalsChild.Run",
              &log);
    const char* lines[] = {
        "SYSTEM POINTER 1\n", "POINTER TIMERS 0\n", "LIBRARY POINTER TIMERS 1\n", "QUIETED POINTER TIMERS 0\n",
        "FOCUS 1\n",          "SENT 0\n",           "POINTER READ 1\n",           "DONE\n",
    };
    for (const char* line : lines) EXPECT_NE(log.find(line), std::string::npos) << line << log;
    pkTestRun("rm -rf '" + dir + "'");
}
