// levelplay FILE.lvg [--level N] [--max-steps S] [--actions FILE] [--data DIR]
//
// Plays one level of a level group without a window and prints one line:
//   OUTCOME step=N time=T release=R needed=D pocklets=P eggs=E incubated=I
//   ducks=K duckeggs=G duckincubated=J
// OUTCOME is won, failed, out of time, quit, or running when --max-steps ran
// out first. Exit status: 0 won, 1 any other outcome, 2 bad arguments or
// unreadable files.
//
// Actions file: one action per line, "STEP ACTION [ARGUMENTS]"; the action
// is applied just before game step STEP (counting from 0) runs, in file order
// for actions of the same step. Blank lines and lines starting with # are
// skipped. Actions:
//   STEP click COLUMN ROW   a click on the square (switches an interchange,
//                           lets a delay square's egg go)
//   STEP release            releases every held egg
//   STEP speed N            asks for speed N (clamped to the level's range);
//                           sets how many 60 Hz effect ticks pass per step
//   STEP quit               a confirmed quit
#include <allegro.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_play.h"
#include "level/levelgroup.h"
#include "tests/tools/headless_game.h"
#include "xo/xoerror.h"

#ifndef POCKLETS_GAME_DIR
#define POCKLETS_GAME_DIR "."
#endif

namespace {

enum ActionKind { ACTION_CLICK, ACTION_RELEASE, ACTION_SPEED, ACTION_QUIT };

struct Action {
    uint32_t step;
    ActionKind kind;
    int32_t a, b;
    int line;
};

int usage(const char* why) {
    std::fprintf(stderr, "levelplay: %s\nusage: levelplay FILE.lvg [--level N] [--max-steps S] [--actions FILE] "
                         "[--data DIR]\n", why);
    return 2;
}

bool parseNumber(const std::string& text, long long min, long long max, long long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || *end || v < min || v > max) return false;
    *out = v;
    return true;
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

bool readActions(const std::string& path, std::vector<Action>* actions, std::string* error) {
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
        std::istringstream words(text);
        std::string stepText, name;
        if (!(words >> stepText) || stepText[0] == '#') continue;
        Action a{};
        a.line = line;
        long long v = 0;
        if (!parseNumber(stepText, 0, UINT32_MAX, &v) || !(words >> name)) {
            *error = path + ":" + std::to_string(line) + ": expected STEP ACTION";
            return false;
        }
        a.step = static_cast<uint32_t>(v);
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        size_t want = 0;
        if (name == "click") {
            a.kind = ACTION_CLICK;
            want = 2;
        } else if (name == "release") {
            a.kind = ACTION_RELEASE;
        } else if (name == "speed") {
            a.kind = ACTION_SPEED;
            want = 1;
        } else if (name == "quit") {
            a.kind = ACTION_QUIT;
        } else {
            *error = path + ":" + std::to_string(line) + ": unknown action \"" + name + "\"";
            return false;
        }
        if (args.size() != want) {
            *error = path + ":" + std::to_string(line) + ": " + name + " takes " + std::to_string(want) +
                     " argument" + (want == 1 ? "" : "s");
            return false;
        }
        long long x = 0, y = 0;
        if (want >= 1 && !parseNumber(args[0], 0, 100000, &x)) {
            *error = path + ":" + std::to_string(line) + ": bad number \"" + args[0] + "\"";
            return false;
        }
        if (want >= 2 && !parseNumber(args[1], 0, 100000, &y)) {
            *error = path + ":" + std::to_string(line) + ": bad number \"" + args[1] + "\"";
            return false;
        }
        a.a = static_cast<int32_t>(x);
        a.b = static_cast<int32_t>(y);
        actions->push_back(a);
    }
    std::stable_sort(actions->begin(), actions->end(),
                     [](const Action& l, const Action& r) { return l.step < r.step; });
    return true;
}

void apply(const Action& a) {
    switch (a.kind) {
        case ACTION_CLICK: gamePlayClick(a.a, a.b); break;
        case ACTION_RELEASE: gamePlayReleaseEggs(); break;
        case ACTION_SPEED: gamePlaySetSpeed(a.a); break;
        case ACTION_QUIT: gamePlayQuit(); break;
    }
}

std::string absolute(const std::string& path) {
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf)) return buf;
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file, actionsFile, dataDir = POCKLETS_GAME_DIR;
    long long levelNumber = 1, maxSteps = 10000000;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) return std::string();
            (void)what;
            return argv[++i];
        };
        if (arg == "--level") {
            if (!parseNumber(value("N"), 1, 255, &levelNumber)) return usage("--level needs a number 1-255");
        } else if (arg == "--max-steps") {
            if (!parseNumber(value("S"), 1, UINT32_MAX, &maxSteps)) return usage("--max-steps needs a positive number");
        } else if (arg == "--actions") {
            actionsFile = value("FILE");
            if (actionsFile.empty()) return usage("--actions needs a file");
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

    std::vector<Action> actions;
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
    // A fixed seed: the same actions always give the same game.
    std::srand(1);
    e = gamePlayBegin(level);
    if (e < 0) {
        std::fprintf(stderr, "levelplay: the level cannot be played: %s\n", xoGetErrorString(e));
        groupFree(group);
        headlessGameStop();
        return 2;
    }
    size_t next = 0;
    uint32_t steps = 0;
    GamePlayResult r{};
    while (gamePlayActive() && steps < static_cast<uint64_t>(maxSteps)) {
        gamePlayGetResult(&r);
        while (next < actions.size() && actions[next].step <= r.endingStep) apply(actions[next++]);
        gamePlayStep();
        ++steps;
    }
    gamePlayGetResult(&r);
    gamePlayAbandon();
    std::printf("%s step=%u time=%u release=%u needed=%u pocklets=%u eggs=%u incubated=%u ducks=%u duckeggs=%u "
                "duckincubated=%u\n",
                gamePlayOutcomeName(r.outcome), r.endingStep, r.timeLeft, r.toRelease, r.stillNeeded, r.pocklets,
                r.pockletEggs, r.incubatedPocklets, r.ducks, r.duckEggs, r.incubatedDucks);
    groupFree(group);
    headlessGameStop();
    return r.outcome == GAME_OUTCOME_WON ? 0 : 1;
}
END_OF_MAIN()
