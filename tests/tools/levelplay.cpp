// levelplay FILE.lvg [--level N] [--max-steps S] [--actions FILE] [--data DIR] [--seed N]
//
// Plays one level of a level group without a window and prints one line:
//   OUTCOME step=N time=T release=R needed=D pocklets=P eggs=E incubated=I
//   ducks=K duckeggs=G duckincubated=J
// OUTCOME is won, failed, out of time, quit, or running when --max-steps ran
// out first. --seed N seeds the game's random source (splitters, egg
// colours); without it the seed is 1, so a run is the same every time.
// Exit status: 0 won, 1 any other outcome, 2 bad arguments or
// unreadable files.
//
// Actions file: a play script (assets/levels/playscript.h), one action a
// line, "STEP click COLUMN ROW", "STEP release", "STEP speed N" or
// "STEP quit"; blank lines and lines starting with # are skipped.
#include <allegro.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "assets/levels/playscript.h"
#include "level/levelgroup.h"
#include "tests/tools/headless_game.h"
#include "xo/xoerror.h"

#ifndef POCKLETS_GAME_DIR
#define POCKLETS_GAME_DIR "."
#endif

namespace {

int usage(const char* why) {
    std::fprintf(stderr,
                 "levelplay: %s\nusage: levelplay FILE.lvg [--level N] [--max-steps S] [--actions FILE] "
                 "[--data DIR] [--seed N]\n",
                 why);
    return 2;
}

// Only a plain file is read: a folder reads as empty and a pipe or device
// may block or never end.
bool plainFile(const std::string& path, const char* what, std::string* error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *error = std::string("cannot read the ") + what + " " + path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) *error = std::string("the ") + what + " " + path + " is a folder, not a file";
    else if (!S_ISREG(st.st_mode)) *error = std::string("the ") + what + " " + path + " is not a plain file";
    return S_ISREG(st.st_mode);
}

bool readActions(const std::string& path, PlayScript* actions, std::string* error) {
    if (!plainFile(path, "actions file", error)) return false;
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read the actions file " + path;
        return false;
    }
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        PlayAction a;
        std::string why;
        int32_t got = playScriptParseLine(text, &a, &why);
        if (got < 0) {
            *error = path + ":" + std::to_string(line) + ": " + why;
            return false;
        }
        if (got > 0) actions->push_back(a);
    }
    return true;
}

std::string absolute(const std::string& path) {
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf)) return buf;
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file, actionsFile, dataDir = POCKLETS_GAME_DIR;
    long long levelNumber = 1, maxSteps = 10000000, seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) return std::string();
            (void)what;
            return argv[++i];
        };
        if (arg == "--level") {
            if (!playScriptNumber(value("N"), 1, 255, &levelNumber)) return usage("--level needs a number 1-255");
        } else if (arg == "--max-steps") {
            if (!playScriptNumber(value("S"), 1, UINT32_MAX, &maxSteps))
                return usage("--max-steps needs a positive number");
        } else if (arg == "--actions") {
            actionsFile = value("FILE");
            if (actionsFile.empty()) return usage("--actions needs a file");
        } else if (arg == "--seed") {
            if (!playScriptNumber(value("N"), 0, UINT32_MAX, &seed)) return usage("--seed needs a number 0-4294967295");
        } else if (arg == "--data") {
            dataDir = value("DIR");
            if (dataDir.empty()) return usage("--data needs a directory");
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else if (file.empty()) {
            file = arg;
        } else {
            return usage("one level-group file only");
        }
    }
    if (file.empty()) return usage("no level-group file given");

    PlayScript actions;
    std::string error;
    if (!actionsFile.empty() && !readActions(actionsFile, &actions, &error)) return usage(error.c_str());
    file = absolute(file);

    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return usage("Allegro would not start");
    set_color_conversion(COLORCONV_NONE);
    xoError e = headlessGameStart(dataDir);
    if (e < 0) {
        std::fprintf(stderr, "levelplay: cannot load the game data in %s: %s\n", dataDir.c_str(), xoGetErrorString(e));
        headlessGameStop();
        return 2;
    }
    LevelGroup* group = nullptr;
    Level* level = nullptr;
    e = headlessLoadLevel(file, static_cast<int32_t>(levelNumber), &group, &level);
    if (e < 0) {
        std::fprintf(stderr, "levelplay: %s: %s\n", file.c_str(), xoGetErrorString(e));
        headlessGameStop();
        return 2;
    }
    if (!level) {
        std::fprintf(stderr, "levelplay: %s has no level %lld\n", file.c_str(), levelNumber);
        groupFree(group);
        headlessGameStop();
        return 2;
    }
    PlayOptions options;
    options.seed = static_cast<unsigned>(seed);
    options.maxSteps = static_cast<uint32_t>(maxSteps);
    GamePlayResult r{};
    e = playScriptRun(level, actions, options, &r);
    if (e < 0) {
        std::fprintf(stderr, "levelplay: the level cannot be played: %s\n", xoGetErrorString(e));
        groupFree(group);
        headlessGameStop();
        return 2;
    }
    std::printf("%s\n", playScriptResultText(r).c_str());
    groupFree(group);
    headlessGameStop();
    return r.outcome == GAME_OUTCOME_WON ? 0 : 1;
}
END_OF_MAIN()
