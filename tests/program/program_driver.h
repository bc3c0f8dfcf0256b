// Runs the real program the way a player does: in a private copy of the game
// folder, under its own X server, driven by xdotool, with screenshots.
#pragma once
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/program/input_lines.h"
#include "tests/support/allegro_env.h"

namespace programdriver {

inline bool haveXdotool() { return pkTestRun("command -v xdotool >/dev/null") == 0; }

// Xvfb, xdotool and ImageMagick.
inline bool haveRoadTools() {
    return pkTestRun("command -v Xvfb && command -v import && command -v compare") == 0 && haveXdotool();
}

// dir/game: a copy of the program, so its settings file is its own, with
// `ini` as that file; the datafiles linked; the levels linked, or with
// ownLevels an empty folder of its own.
inline bool makeGameFolder(const std::string& dir, const std::string& ini, bool ownLevels = false) {
    const std::string game = dir + "/game";
    const std::string src = pkTestGameDir();
    std::string levels = ownLevels ? "mkdir '" + game + "/levels'" : "ln -s '" + src + "/levels' '" + game + "/'";
    if (pkTestRun("mkdir -p '" + game + "' && cp '" + src + "/pocklets' '" + game + "/' && ln -s '" + src +
                  "/datfiles' '" + game + "/' && " + levels) != 0)
        return false;
    std::ofstream(game + "/pocklets.ini") << ini;
    return true;
}

// Shell lines: in dir/game, with dir as the temporary and runtime folder
// (the single-instance lock lives there, so another run on the machine
// cannot refuse this one), ./pocklets args is started with its output in
// dir/out.txt ($pk) and its window waited for ($w). Helpers: press, click
// and ctrl (input_lines.h), snap NAME (a screenshot shotPrefix_NAME.png in the build
// folder, told as "SHOT NAME window-title"), settle X Y W H (waits until
// that part of the screen has not changed for half a second: a program
// slowed by a loaded machine may rest between frames), titled NAME (waits
// until the window's title is NAME: "Pocklets" once the title screen is up),
// differs NAME [N] (waits until more than N pixels, 0 unless told, differ
// from screenshot NAME), drawn [N] (waits until the screen shows more than
// N colours, 4 unless told); these two give up after about 15 seconds.
// pixel X Y COLOUR [N] waits until the pixel at (X, Y) is COLOUR, as
// ImageMagick names it ("srgb(32,73,243)"), looking N times (300 unless
// told) a tenth of a second apart. fastest clicks the game panel's
// top-speed button until its speed bar is full. redrawn X Y W H COMMAND...
// runs the command, an input, and waits until that part of the screen
// differs from what it showed before (about 15 seconds at most): the
// program's answer to the input has begun to show. still NAME takes the
// screenshot NAME (not told) once the screen has settled twice to the same
// picture, so that a pause in the middle of a move is not taken for rest.
inline std::string startLines(const std::string& dir, const std::string& args, const std::string& shotPrefix) {
    const std::string shots = std::string(POCKLETS_BINARY_DIR) + "/" + shotPrefix + "_";
    std::ostringstream s;
    s << "cd '" << dir << "/game'\n"
      << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
      << "./pocklets " << args << " > '" << dir << "/out.txt' 2>&1 &\n"
      << "pk=$!\n"
      << "for i in $(seq 80); do w=$(xdotool search --onlyvisible --name Pocklets 2>/dev/null | head -1);"
      << " [ -n \"$w\" ] && break; sleep 0.25; done\n"
      << "xdotool windowfocus $w 2>/dev/null\n"
      << inputlines::PRESS_AND_CLICK << "shot() { echo '" << shots << "'$1'.png'; }\n"
      << "snap() { import -window root \"$(shot $1)\"; echo SHOT $1 $(xdotool getwindowname $w); }\n"
      // The part's pixels compared by their hash, one program a look.
      << "part() { import -window root -crop $3x$4+$1+$2 -format %# info:; }\n"
      << "settle() { a=$(part $1 $2 $3 $4); n=0; for i in $(seq 80); do sleep 0.25; b=$(part $1 $2 $3 $4);"
      << " if [ -n \"$b\" ] && [ \"$a\" = \"$b\" ]; then n=$((n + 1)); [ $n -ge 2 ] && return 0; else n=0; fi;"
      << " a=$b; done; return 1; }\n"
      << "titled() { for i in $(seq 120); do [ \"$(xdotool getwindowname $w 2>/dev/null)\" = \"$1\" ] && return 0;"
      << " sleep 0.25; done; return 1; }\n"
      << "differs() { for i in $(seq 150); do import -window root '" << dir << "/now.png';"
      << " d=$(compare -metric AE \"$(shot $1)\" '" << dir << "/now.png' null: 2>&1);"
      << " [ \"${d%%.*}\" -gt ${2:-0} ] 2>/dev/null && return 0; sleep 0.1; done; return 1; }\n"
      << "drawn() { for i in $(seq 150); do import -window root '" << dir << "/now.png';"
      << " [ \"$(identify -format %k '" << dir << "/now.png')\" -gt ${1:-4} ] 2>/dev/null && return 0;"
      << " sleep 0.1; done; return 1; }\n"
      << "pixel() { for i in $(seq ${4:-300}); do import -window root '" << dir << "/now.png';"
      << " [ \"$(convert '" << dir << "/now.png' -format \"%[pixel:p{$1,$2}]\" info:)\" = \"$3\" ] && return 0;"
      << " sleep 0.1; done; return 1; }\n"
      << "redrawn() { r=\"$1 $2 $3 $4\"; a=$(part $r); shift 4; \"$@\"; for i in $(seq 150); do b=$(part $r);"
      << " [ -n \"$b\" ] && [ \"$b\" != \"$a\" ] && return 0; sleep 0.1; done; return 1; }\n"
      << "still() { for t in $(seq 10); do settle 0 0 640 480; import -window root \"$(shot $1)\";"
      << " settle 0 0 640 480; import -window root '" << dir << "/still.png';"
      << " [ \"$(compare -metric AE \"$(shot $1)\" '" << dir << "/still.png' null: 2>&1)\" = 0 ] && return 0;"
      << " done; return 1; }\n"
      << "fastest() { for t in $(seq 10); do click 630 470; xdotool mousemove 300 300;"
      << " pixel 600 466 'srgb(40,203,32)' 10 && return 0; done; return 1; }\n";
    return s.str();
}

// Shell lines after the way out was taken: wait for the program to end,
// end it when it does not, and tell "STATUS n" with its exit status.
inline std::string endLines() {
    return "for i in $(seq 20); do kill -0 $pk 2>/dev/null || break; sleep 0.5; done\n"
           "kill $pk 2>/dev/null\n"
           "wait $pk\n"
           "echo STATUS $?\n";
}

// Runs dir/drive.sh holding `script` under its own 640x480 X server for at
// most `seconds`; its output in *log, the program's in *programOut.
inline void runUnderXvfb(const std::string& dir, const std::string& script, int seconds, std::string* log,
                         std::string* programOut) {
    std::ofstream(dir + "/drive.sh") << script;
    pkTestRun(pkTestXvfbRun() + "timeout " + std::to_string(seconds) + " sh '" + dir + "/drive.sh'", log);
    pkTestRun("cat '" + dir + "/out.txt'", programOut);
}

// A shell script, written to scriptPath, that starts ./pocklets with args in
// the current directory, keeps its output in outPath, and once the window is
// up runs `before` (shell lines, $w is the window; drawn [N] waits until
// the screen shows more than N colours, 4 unless told, as startLines' does)
// and then presses Esc until the program has ended. The script ends with the
// program's status.
inline void writeQuitScript(const std::string& scriptPath, const std::string& args, const std::string& outPath,
                            const std::string& before = "") {
    std::ofstream(scriptPath) << "./pocklets " << args << " > '" << outPath << "' 2>&1 &\n"
                              << "pk=$!\n"
                              << inputlines::PRESS_AND_CLICK
                              << "drawn() { for i in $(seq 150); do import -window root now.png;"
                              << " [ \"$(identify -format %k now.png)\" -gt ${1:-4} ] 2>/dev/null && return 0;"
                              << " sleep 0.1; done; return 1; }\n"
                              << "done_before=\n"
                              << "for i in $(seq 120); do\n"
                              << "  kill -0 $pk 2>/dev/null || break\n"
                              << "  w=$(xdotool search --onlyvisible --name Pocklets 2>/dev/null | head -1)\n"
                              << "  if [ -n \"$w\" ]; then\n"
                              << "    xdotool windowfocus $w 2>/dev/null\n"
                              << "    if [ -z \"$done_before\" ]; then\n"
                              << "      done_before=1\n"
                              << before << "\n"
                              << "    fi\n"
                              << "    press Escape\n"
                              << "  fi\n"
                              << "  sleep 0.5\n"
                              << "done\n"
                              << "kill $pk 2>/dev/null\n"
                              << "wait $pk\n";
}

}  // namespace programdriver
