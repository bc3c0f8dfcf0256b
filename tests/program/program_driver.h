// Runs the real program the way a player leaves it: the title screen waits
// for the player, so a driver presses Esc in its window until it has gone.
#pragma once
#include <fstream>
#include <string>

#include "tests/support/allegro_env.h"

namespace programdriver {

inline bool haveXdotool() { return pkTestRun("command -v xdotool >/dev/null") == 0; }

// A shell script, written to scriptPath, that starts ./pocklets with args in
// the current directory, keeps its output in outPath, and once the window is
// up runs `before` (shell lines, $w is the window) and then presses Esc
// until the program has ended. The script ends with the program's status.
inline void writeQuitScript(const std::string& scriptPath, const std::string& args, const std::string& outPath,
                            const std::string& before = "") {
    std::ofstream(scriptPath) << "./pocklets " << args << " > '" << outPath << "' 2>&1 &\n"
                              << "pk=$!\n"
                              << "press() { xdotool keydown $1; sleep 0.2; xdotool keyup $1; }\n"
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
