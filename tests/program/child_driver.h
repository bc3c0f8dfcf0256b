// Tests that run their own program again as a child under a fresh X server:
// the child, started with a variable set in its environment, runs one case
// and tells on standard output what it sees; a shell script waits for those
// lines and answers them with injected keys and the pointer.
#pragma once
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "tests/program/input_lines.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"

namespace childdriver {

// --- In the child ---

// One line on standard output, at once.
inline void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

// A window on the X server, in the given rendering type (the second unless
// told), falling back to a lesser one only where the type cannot be had
// (triple buffering on X). The choice outlasts the settings file that the
// start-up reads.
inline int32_t chosenRenderingType = 2;
inline void applyWindowedDisplay() {
    renderingtype = chosenRenderingType;
    setlesserrenderingtypeifsettingfails = -1;
    iswindowed = 1;
}
inline void chooseWindowedDisplay(int32_t type = 2) {
    chosenRenderingType = type;
    applyWindowedDisplay();
    settingsSetLoadedHook(applyWindowedDisplay);
}

// "READY mode=N" and what follows, N the rendering type the display runs in.
inline void reportReady(const char* more = "") { report("READY mode=%d%s", static_cast<int>(renderingtype), more); }

// Centre of the n-th button in list; -1, -1 when there is none.
inline void buttonCentre(xoguiList* list, int n, int* x, int* y) {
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

// Writes what the driver is told about a dialog about to run.
typedef void (*BoxDescriber)(xoguiRunParams* params, char* text, size_t size);

// Each dialog of the hooked styles is told before it runs, as "BOX n " and
// what the describer writes, and once it has closed, as "CLOSED n" (n the
// boxes told by then).
inline BoxDescriber boxDescriber = nullptr;
inline xoguiRunDialogHook realBoxHooks[2] = {nullptr, nullptr};
inline int boxesTold = 0;

inline xoError tellBox(xoguiRunParams* params, int style) {
    ++boxesTold;
    char text[160];
    boxDescriber(params, text, sizeof text);
    report("BOX %d %s", boxesTold, text);
    xoError r = realBoxHooks[style](params);
    report("CLOSED %d", boxesTold);
    return r;
}
inline xoError tellNormalBox(xoguiRunParams* params) { return tellBox(params, 0); }
inline xoError tellErrorBox(xoguiRunParams* params) { return tellBox(params, 1); }

// Hooks the normal style's dialogs, and with errorsToo the error style's.
inline void hookBoxes(BoxDescriber describe, bool errorsToo = false) {
    boxDescriber = describe;
    realBoxHooks[0] = guiStyleNormal->runDialogHook;
    guiStyleNormal->runDialogHook = tellNormalBox;
    if (!errorsToo) return;
    realBoxHooks[1] = guiStyleError->runDialogHook;
    guiStyleError->runDialogHook = tellErrorBox;
}

inline void unhookBoxes() {
    if (realBoxHooks[0]) guiStyleNormal->runDialogHook = realBoxHooks[0];
    if (realBoxHooks[1]) guiStyleError->runDialogHook = realBoxHooks[1];
    realBoxHooks[0] = realBoxHooks[1] = nullptr;
}

// Every frame put on view is told as "FRAME n", and what `tag` says when
// given, so that the driver can wait for frames drawn instead of for time
// gone by.
inline int framesTold = 0;
inline const char* (*frameTag)() = nullptr;
inline ScreenPlatform countingPlatform;
inline void endCountedFrame() {
    screenTestRealPlatform()->endFrame();
    ++framesTold;
    if (frameTag) report("FRAME %d %s", framesTold, frameTag());
    else report("FRAME %d", framesTold);
}
inline void countFrames(const char* (*tag)() = nullptr) {
    frameTag = tag;
    countingPlatform = *screenTestRealPlatform();
    countingPlatform.endFrame = endCountedFrame;
    screenTestUsePlatform(&countingPlatform);
}
inline void stopCountingFrames() { screenTestUsePlatform(nullptr); }

// A library dialog runs a loop of its own and tells no frames: at the start
// of each of its idle passes (all input read by then taken) it tells what
// changed, "FOCUS i" when object i took the focus and "FIELD i TEXT" when
// edit field i came to hold TEXT. Called with the dialog about to run (a
// popup function's first step), in place of popup_dialog.
inline DIALOG_PROC watchedFrameProc = nullptr;
inline int watchedFocus = -1;
inline std::string watchedFields[64];
inline int watchingFrame(int msg, DIALOG* d, int c) {
    if (msg == MSG_IDLE) {
        for (int i = 1; i < 64 && d[i].proc; ++i) {
            if ((d[i].flags & D_GOTFOCUS) && watchedFocus != i) report("FOCUS %d", watchedFocus = i);
            if (d[i].proc != d_edit_proc || !d[i].dp) continue;
            const char* text = static_cast<const char*>(d[i].dp);
            if (watchedFields[i] != text) report("FIELD %d %s", i, (watchedFields[i] = text).c_str());
        }
    }
    return watchedFrameProc(msg, d, c);
}
inline int popupWatchedDialog(DIALOG* dialog, int focus) {
    watchedFocus = -1;
    for (std::string& f : watchedFields) f.clear();
    for (int i = 1; i < 64 && dialog[i].proc; ++i)
        if (dialog[i].proc == d_edit_proc && dialog[i].dp) watchedFields[i] = static_cast<const char*>(dialog[i].dp);
    watchedFrameProc = dialog[0].proc;
    dialog[0].proc = watchingFrame;
    const int r = popup_dialog(dialog, focus);
    dialog[0].proc = watchedFrameProc;
    return r;
}

// --- In the driving case ---

inline std::string selfPath() { return pkTestSelfPath(); }

// A copy of this program in dir with `ini` as the settings file beside it,
// so the child reads settings of the case's own; its path, empty when the
// copy failed.
inline std::string copyWithSettings(const std::string& dir, const std::string& ini) {
    const std::string copy = dir + "/child";
    if (pkTestRun("cp '" + selfPath() + "' '" + copy + "'") != 0) return "";
    std::ofstream(dir + "/pocklets.ini") << ini;
    return copy;
}

// The ready line of a child that chose rendering type `mode`: triple
// buffering runs as page flipping on X.
inline std::string readyLine(int mode) { return "READY mode=" + std::to_string(mode == 4 ? 3 : mode); }

inline bool haveTools() { return pkTestRun("command -v Xvfb && command -v xdotool && command -v import") == 0; }

// A file of the build folder, where the screenshots go.
inline std::string buildPath(const std::string& name) { return std::string(POCKLETS_BINARY_DIR) + "/" + name; }

// Shell lines: in the game folder, with the pointer first moved to
// (pointerX, pointerY), this program (or `program`, a copy of it) is started with childVar=1 running only
// childCase ($child), its output in dir/child.txt ($out). Helpers:
// lines TEXT N [TRIES] (until N lines of the output hold TEXT, looking
// TRIES times, 1200 unless told, 0.05 s apart; fails once the child is
// gone), more TEXT N (until N more lines hold TEXT), waitfor TEXT (until
// the output holds TEXT), await TEXT CODE (waitfor, or end the child and the
// script with CODE), awaitn TEXT N CODE (the same for N lines, told as
// TIMEOUT), frames N (until N more frames were told, when the child counts
// them), framed TEXT [N] (until a frame was told after the N-th line, the
// first unless told, holding TEXT: a box told before it runs takes input
// once it has drawn), told KEY (the number after "KEY=" on the last frame told), atleast
// KEY N [TRIES] (until that number is N or more, looking TRIES times, 2400
// unless told, 0.05 s apart), after TEXT COMMAND... (runs the command, an
// input, and waits until a line holding TEXT came after it began: the
// child's answer to it),
// press, click and ctrl (input_lines.h), focus (focuses the first visible
// window, $w).
inline std::string startLines(const std::string& dir, const char* childVar, const char* childCase, int pointerX,
                              int pointerY, const std::string& program = selfPath()) {
    std::ostringstream s;
    s << "cd '" << POCKLETS_GAME_DIR << "'\n"
      << "xdotool mousemove " << pointerX << " " << pointerY << "\n"
      << "out='" << dir << "/child.txt'\n"
      << childVar << "=1 '" << program << "' --gtest_filter=" << childCase << " > \"$out\" 2>&1 &\n"
      << "child=$!\n"
      << "lines() { for i in $(seq ${3:-1200}); do [ $(grep -c \"$1\" \"$out\") -ge $2 ] && return 0;"
      << " kill -0 $child 2>/dev/null || return 1; sleep 0.05; done; return 1; }\n"
      << "more() { lines \"$1\" $(($(grep -c \"$1\" \"$out\") + $2)); }\n"
      << "waitfor() { lines \"$1\" 1; }\n"
      << "await() { waitfor \"$1\" || { kill $child; exit $2; }; }\n"
      << "awaitn() { lines \"$1\" $2 || { echo TIMEOUT \"$1\" $2; kill $child; exit $3; }; }\n"
      << "frames() { more '^FRAME' $1; }\n"
      << "framed() { for i in $(seq 1200); do awk -v t=\"$1\" -v n=${2:-1} '$0 ~ t { c++; next }"
      << " c >= n && /^FRAME/ { ok = 1; exit } END { exit !ok }' \"$out\" && return 0;"
      << " kill -0 $child 2>/dev/null || return 1; sleep 0.05; done; return 1; }\n"
      << "told() { grep '^FRAME' \"$out\" | tail -1 | sed -n \"s/.* $1=\\([0-9]*\\).*/\\1/p\"; }\n"
      << "atleast() { for i in $(seq ${3:-2400}); do v=$(told $1); [ \"${v:-0}\" -ge $2 ] && return 0;"
      << " kill -0 $child 2>/dev/null || return 1; sleep 0.05; done; return 1; }\n"
      << "after() { _t=$1; _n=$(grep -c \"$_t\" \"$out\"); shift; \"$@\"; lines \"$_t\" $((_n + 1)); }\n"
      << inputlines::PRESS_AND_CLICK << "focus() { w=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1);"
      << " xdotool windowfocus $w 2>/dev/null; }\n";
    return s.str();
}

// Runs startLines and the case's own steps in `script` from dir/drive.sh
// under a fresh X server of xScreen (for at most `seconds` when not 0), then waits for
// the child. Returns the status of the script, the child's at the end; its
// output in *log, the child's in *childOut.
inline int run(const std::string& dir, const std::string& script, int seconds, std::string* log, std::string* childOut,
               const char* xScreen = "640x480x24") {
    const std::string scriptPath = dir + "/drive.sh";
    std::ofstream(scriptPath) << script << "wait $child\n";
    const std::string limit = seconds > 0 ? "timeout " + std::to_string(seconds) + " " : "";
    int status = pkTestRun(pkTestXvfbRun(xScreen) + limit + "sh '" + scriptPath + "'", log);
    *childOut = filebytes::readText(dir + "/child.txt");
    return status;
}

}  // namespace childdriver
