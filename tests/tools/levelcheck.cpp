// levelcheck SOURCE.txt... [--level N] [--seeds N] [--lazy-seeds N] [--random K]
//            [--max-random PCT] [--no-lazy] [--table] [--readme FILE]
//            [--late SECONDS] [--early SECONDS] [--expect] [--write-expect]
//            [--shapes] [--data DIR]
//
// Searches the levels of a level-group source for cheap wins and prints a
// report a level: its clickable squares, the lazy strategies that win (doing
// nothing, any set of clicks at step 0, holding the right button, one
// release), the recorded solution on seeds 1..N (default 10), the share of
// wins of K random 1-4-action scripts (default 40) and the solution's
// tightest timing window, and how late and how early the whole solution may
// be (every action by the same delay, every shorter delay winning too;
// measured up to 1 s; played early, an action goes no earlier than step 0).
//   --max-random PCT  a level whose random share is above PCT breaks a rule
//   --no-lazy         a lazy win breaks a rule, unless the level is marked
//                     "playsitself: yes" or "lazywin: yes"
//   --late SECONDS    a solution that loses when played late by any delay
//                     up to SECONDS breaks a rule
//   --early SECONDS   the same for a solution played early, unless the
//                     level is marked "exacttiming: <why>"
//   --table           a table a group, a row a level, instead of the report
//   --readme FILE     puts those tables into FILE between the lines
//                     "<!-- level table -->" and "<!-- end of level table -->"
//   --expect          the expect: line of each solution (seed 1)
//   --write-expect    writes those lines into the source
//   --shapes          instead of the report, each solution's shape
//                     (levelshape.h) as "SHAPE: group N "name": shape",
//                     then each pair of levels of a group that share one as
//                     "SHAPE CLASH: group N "name" and M "name": shape" (a
//                     broken rule), and each clickable square that no
//                     winner of the search needs and whose click never
//                     loses as "DECOY: group N (column,row)", and each
//                     square the solution clicks that the search wins
//                     without (levelsearch.h) as "SKIPPABLE: group N
//                     (column,row): won by <script>" (a broken rule, unless
//                     the level is marked "skippable: (column,row):
//                     <reason>", which the line then ends with); then the
//                     near copies among the levels of all the sources
//                     (levelcopy.h) as "NEAR COPY: group N "name" and ..."
//                     (a broken rule), or "VARIATION: ..." when the later
//                     level is marked "variation: <group> <n>: <reason>"
// A broken rule is printed as "BROKEN: group level N "name": what".
// Exit status: 0 no rule broken, 1 a rule broken (a solution that loses a
// seed always is), 2 bad arguments or unreadable files.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "assets/levels/levelsource.h"
#include "tests/tools/headless_game.h"
#include "tests/tools/levelcopy.h"
#include "tests/tools/levelsearch.h"
#include "tests/tools/levelshape.h"

#ifndef POCKLETS_GAME_DIR
#define POCKLETS_GAME_DIR "."
#endif

namespace {

int usage(const char* why) {
    std::fprintf(stderr,
                 "levelcheck: %s\nusage: levelcheck SOURCE.txt... [--level N] [--seeds N] [--lazy-seeds N] "
                 "[--random K] [--max-random PCT] [--no-lazy] [--late SECONDS] [--early SECONDS] [--table] "
                 "[--readme FILE] "
                 "[--expect] [--write-expect] [--shapes] [--data DIR]\n",
                 why);
    return 2;
}

bool number(const char* text, long min, long max, long* out) {
    long long v = 0;
    if (!text || !playScriptNumber(text, min, max, &v)) return false;
    *out = static_cast<long>(v);
    return true;
}

// Seconds, 0-60, with a decimal fraction.
bool secondsArg(const char* text, double* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    if (*end || errno || !(v >= 0 && v <= 60)) return false;
    *out = v;
    return true;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string percent(int32_t wins, int32_t of) {
    char t[32];
    std::snprintf(t, sizeof t, "%.1f%%", of ? 100.0 * wins / of : 0.0);
    return t;
}

std::string seconds(double s) {
    if (s < 0) return "-";
    char t[32];
    std::snprintf(t, sizeof t, "%.2f s", s);
    return t;
}

// Puts each level's expect: line after its solution, replacing an old one.
bool writeExpect(const std::string& path, const LevelSource& source, const std::vector<std::string>& lines) {
    std::ifstream in(path);
    std::vector<std::string> text;
    for (std::string l; std::getline(in, l);) text.push_back(l);
    if (!in.eof()) return false;
    std::vector<std::string> out;
    size_t next = 0;  // the level whose end is looked for
    bool inLevel = false;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string t = text[i];
        size_t a = t.find_first_not_of(" \t");
        t = a == std::string::npos ? "" : t.substr(a);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.pop_back();
        if (next < source.levels.size() && static_cast<int32_t>(i + 1) == source.levels[next].line) inLevel = true;
        if (inLevel && t.compare(0, 7, "expect:") == 0) continue;
        if (inLevel && t == "end") {
            if (!lines[next].empty() && source.levels[next].solution.empty() && source.levels[next].expected.empty() &&
                (out.empty() || out.back() != "solution"))
                out.push_back("solution");
            if (!lines[next].empty()) out.push_back("expect: " + lines[next]);
            inLevel = false;
            ++next;
        }
        out.push_back(text[i]);
    }
    if (next != source.levels.size()) return false;
    std::ofstream o(path, std::ios::trunc);
    for (const std::string& l : out) o << l << "\n";
    return static_cast<bool>(o);
}

// "0.62 s", "1.00 s+" when it reached the limit, "-" for no actions to be
// late or early.
std::string margin(double measured, double limit, const PlayScript& solution) {
    if (solution.empty() || measured < 0) return "-";
    return seconds(measured) + (measured + 1e-9 >= limit ? "+" : "");
}

bool writeReadme(const std::string& path, const std::string& tables) {
    static const std::string first = "<!-- level table -->\n", last = "<!-- end of level table -->";
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t a = text.find(first), b = text.find(last);
    if (!in.eof() && !in.good()) return false;
    if (a == std::string::npos || b == std::string::npos || b < a) return false;
    text = text.substr(0, a + first.size()) + tables + text.substr(b);
    std::ofstream o(path, std::ios::trunc);
    o << text;
    return static_cast<bool>(o);
}

struct Check {
    long only = 0, maxRandom = -1;
    bool noLazy = false, table = false, expect = false, write = false, shapes = false;
    LevelSearchOptions options;
};

// Checks one source; returns the exit status, the tables into *tables. With
// --shapes its levels go into *copies and the group stays in *kept, for the
// comparison of all sources.
int checkSource(const std::string& file, const Check& c, std::string* tables, std::vector<LevelCopyEntry>* copies,
                std::vector<LevelGroup*>* kept) {
    const long only = c.only, maxRandom = c.maxRandom;
    const bool noLazy = c.noLazy, table = c.table, expect = c.expect, write = c.write;
    const LevelSearchOptions& options = c.options;
    LevelGroup* group = nullptr;
    LevelSource source;
    std::string error;
    if (!levelSourceParse(file, &group, &source, &error)) {
        std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
        return 2;
    }
    const std::string name = baseName(file);
    if (table) {
        *tables += "\n### " + std::string(group->name ? group->name : name.c_str()) + " (" + name + ".txt)\n\n";
        *tables +=
            "| # | level | clickable squares | solution actions | random wins | tightest window | late margin | "
            "early margin |\n"
            "|---|---|---|---|---|---|---|---|\n";
    }
    int status = 0;
    std::vector<std::string> expectLines, shapeLines, levelNames;
    const std::string groupName = group->name && *group->name ? group->name : name;
    int32_t n = 0;
    for (Level* level = groupFirstLevel(group); level; level = groupNextLevel(group, level)) {
        const LevelSourceLevel& info = source.levels[n++];
        if (c.shapes) {
            shapeLines.push_back(levelShape(level, info.solution));
            levelNames.push_back(level->name);
            LevelCopyEntry entry{groupName, n, level->name, level, shapeLines.back(), {}};
            for (const LevelSourceVariation& v : info.variations)
                entry.variationOf.push_back(v.group + " " + std::to_string(v.level));
            copies->push_back(entry);
            if (only && n != only) continue;
            std::printf("SHAPE: %s %d \"%s\": %s\n", groupName.c_str(), n, level->name, shapeLines.back().c_str());
            LevelSearchOptions decoyOptions = options;
            decoyOptions.seeds = 1;
            decoyOptions.releaseWindow = decoyOptions.timingWindow = false;
            decoyOptions.lateSeconds = decoyOptions.lateMarginLimit = 0;
            decoyOptions.earlySeconds = decoyOptions.earlyMarginLimit = 0;
            decoyOptions.skippable = true;
            LevelSearchReport rep;
            if (levelSearch(level, info.solution, decoyOptions, &rep) < 0) {
                groupFree(group);
                return 2;
            }
            for (const PlaySquare& q : levelSearchDecoys(level, info.solution, rep))
                std::printf("DECOY: %s %d %s\n", groupName.c_str(), n, levelSearchSquares({q}).c_str());
            for (const LevelSkip& k : rep.skippable) {
                const std::string why = levelSourceSkipReason(info, k.square);
                std::printf("SKIPPABLE: %s %d %s: won by %s%s%s\n", groupName.c_str(), n,
                            levelSearchSquares({k.square}).c_str(), k.winner.c_str(),
                            why.empty() ? "" : "; marked: ", why.c_str());
                if (why.empty()) status = 1;
            }
            continue;
        }
        if (only && n != only) {
            expectLines.push_back(info.expected);
            continue;
        }
        const std::string title = name + " level " + std::to_string(n) + " \"" + level->name + "\"";
        if (expect) {
            GamePlayResult r{};
            if (playScriptRun(level, info.solution, PlayOptions(), &r) < 0) {
                groupFree(group);
                return 2;
            }
            expectLines.push_back(playScriptResultText(r));
            if (!write) std::printf("%s\nexpect: %s\n", title.c_str(), expectLines.back().c_str());
            continue;
        }
        LevelSearchReport rep;
        if (levelSearch(level, info.solution, options, &rep) < 0) {
            groupFree(group);
            return 2;
        }
        const std::string late = margin(rep.lateMarginSeconds, options.lateMarginLimit, info.solution),
                          early = margin(rep.earlyMarginSeconds, options.earlyMarginLimit, info.solution);
        if (table) {
            char row[512];
            std::snprintf(row, sizeof row, "| %d | %s | %zu | %zu | %s | %s | %s | %s |\n", n, level->name,
                          rep.clickable.size(), info.solution.size(),
                          percent(rep.randomWins, rep.randomScripts).c_str(), seconds(rep.windowSeconds).c_str(),
                          late.c_str(), early.c_str());
            *tables += row;
        } else {
            std::printf(
                "%s\n  clickable: %zu %s\n  solution: %zu actions, won on %d of %d seeds\n"
                "  random: %d of %d won (%s)%s%s\n  tightest window: %s%s%s\n  late margin: %s\n"
                "  early margin: %s%s\n",
                title.c_str(), rep.clickable.size(), levelSearchSquares(rep.clickable).c_str(), info.solution.size(),
                rep.solutionWins, rep.solutionSeeds, rep.randomWins, rep.randomScripts,
                percent(rep.randomWins, rep.randomScripts).c_str(), rep.randomWins ? ", first: " : "",
                rep.firstRandomWin.c_str(), seconds(rep.windowSeconds).c_str(), rep.windowAction.empty() ? "" : " at ",
                rep.windowAction.c_str(), late.c_str(), early.c_str(),
                info.exactTiming.empty() ? "" : " (exact timing is the lesson)");
            for (const std::string& w : rep.lazyWins) std::printf("  lazy win: %s\n", w.c_str());
        }
        for (unsigned s : rep.lostSeeds) {
            std::printf("BROKEN: %s: the recorded solution loses on seed %u\n", title.c_str(), s);
            status = 1;
        }
        if (rep.lateLostStep) {
            std::printf("BROKEN: %s: the recorded solution loses %.2f s late (%u steps)\n", title.c_str(),
                        rep.lateLostStep / static_cast<double>(level->speed ? level->speed : 60), rep.lateLostStep);
            status = 1;
        }
        if (rep.earlyLostStep && info.exactTiming.empty()) {
            std::printf("BROKEN: %s: the recorded solution loses %.2f s early (%u steps)\n", title.c_str(),
                        rep.earlyLostStep / static_cast<double>(level->speed ? level->speed : 60), rep.earlyLostStep);
            status = 1;
        }
        if (noLazy && !info.playsItself && !info.lazyWin && !rep.lazyWins.empty()) {
            std::printf("BROKEN: %s: won by %s\n", title.c_str(), rep.lazyWins[0].c_str());
            status = 1;
        }
        if (maxRandom >= 0 && rep.randomWins * 100 > maxRandom * rep.randomScripts) {
            std::printf("BROKEN: %s: random scripts win %s, more than %ld%% (%s)\n", title.c_str(),
                        percent(rep.randomWins, rep.randomScripts).c_str(), maxRandom, rep.firstRandomWin.c_str());
            status = 1;
        }
    }
    for (const LevelShapeClash& k : levelShapeClashes(shapeLines)) {
        if (only && k.first != only && k.second != only) continue;
        std::printf("SHAPE CLASH: %s %d \"%s\" and %d \"%s\": %s\n", groupName.c_str(), k.first,
                    levelNames[k.first - 1].c_str(), k.second, levelNames[k.second - 1].c_str(),
                    shapeLines[k.first - 1].c_str());
        status = 1;
    }
    if (write && !writeExpect(file, source, expectLines)) {
        std::fprintf(stderr, "levelcheck: cannot write %s\n", file.c_str());
        status = 2;
    }
    if (c.shapes) kept->push_back(group);
    else groupFree(group);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string dataDir = POCKLETS_GAME_DIR, readme;
    long only = 0, seeds = 10, lazySeeds = 1, random = 40, maxRandom = -1;
    bool noLazy = false, table = false, expect = false, write = false;
    Check check;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--level") {
            if (!number(v, 1, 255, &only)) return usage("--level needs a number 1-255");
            ++i;
        } else if (arg == "--seeds") {
            if (!number(v, 1, 100000, &seeds)) return usage("--seeds needs a number 1-100000");
            ++i;
        } else if (arg == "--lazy-seeds") {
            if (!number(v, 1, 100000, &lazySeeds)) return usage("--lazy-seeds needs a number 1-100000");
            ++i;
        } else if (arg == "--random") {
            if (!number(v, 0, 1000000, &random)) return usage("--random needs a number 0-1000000");
            ++i;
        } else if (arg == "--max-random") {
            if (!number(v, 0, 100, &maxRandom)) return usage("--max-random needs a percentage 0-100");
            ++i;
        } else if (arg == "--late") {
            if (!secondsArg(v, &check.options.lateSeconds)) return usage("--late needs seconds 0-60");
            ++i;
        } else if (arg == "--early") {
            if (!secondsArg(v, &check.options.earlySeconds)) return usage("--early needs seconds 0-60");
            ++i;
        } else if (arg == "--data") {
            if (!v) return usage("--data needs a directory");
            dataDir = argv[++i];
        } else if (arg == "--readme") {
            if (!v) return usage("--readme needs a file");
            readme = argv[++i];
            table = true;
        } else if (arg == "--no-lazy") {
            noLazy = true;
        } else if (arg == "--shapes") {
            check.shapes = true;
        } else if (arg == "--table") {
            table = true;
        } else if (arg == "--expect") {
            expect = true;
        } else if (arg == "--write-expect") {
            write = expect = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return usage("no level-group source given");
    if (check.shapes && (expect || table)) return usage("--shapes goes with no --expect, --table or --readme");
    char* cwd = getcwd(nullptr, 0);
    for (std::string& f : files)
        if (f[0] != '/' && cwd) f = std::string(cwd) + "/" + f;
    if (!readme.empty() && readme[0] != '/' && cwd) readme = std::string(cwd) + "/" + readme;
    std::free(cwd);
    check.only = only;
    check.maxRandom = maxRandom;
    check.noLazy = noLazy;
    check.table = table;
    check.expect = expect;
    check.write = write;
    check.options.seeds = static_cast<int32_t>(seeds);
    check.options.lazySeeds = static_cast<int32_t>(lazySeeds);
    check.options.randomScripts = static_cast<int32_t>(random);
    check.options.timingWindow = !expect;
    check.options.releaseWindow = !expect;
    check.options.lateMarginLimit = check.options.earlyMarginLimit = expect || check.shapes ? 0 : 1.0;
    if (expect) check.options.lateSeconds = check.options.earlySeconds = 0;

    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return usage("Allegro would not start");
    set_color_conversion(COLORCONV_NONE);
    xoError e = headlessGameStart(dataDir);
    if (e < 0) {
        std::fprintf(stderr, "levelcheck: cannot load the game data in %s: %s\n", dataDir.c_str(), xoGetErrorString(e));
        return 2;
    }
    std::string tables;
    int status = 0;
    std::vector<LevelCopyEntry> copies;
    std::vector<LevelGroup*> kept;
    for (const std::string& f : files) {
        int st = checkSource(f, check, &tables, &copies, &kept);
        if (st > status) status = st;
    }
    if (check.shapes && status < 2) {
        for (const LevelCopyPair& p : levelCopyPairs(copies)) {
            const LevelCopyEntry &a = copies[p.earlier], &b = copies[p.later];
            // One group's shape clashes are printed above, and no mark lets them pass.
            if (a.group == b.group && !levelCopyNear(p.likeness)) continue;
            if (only && a.number != only && b.number != only) continue;
            std::printf("%s: %s\n", p.marked ? "VARIATION" : "NEAR COPY", levelCopyPairText(copies, p).c_str());
            if (!p.marked) status = 1;
        }
    }
    for (LevelGroup* g : kept) groupFree(g);
    if (check.table && readme.empty()) std::fputs(tables.c_str(), stdout);
    if (!readme.empty() && !writeReadme(readme, tables)) {
        std::fprintf(stderr, "levelcheck: %s has no level-table markers or cannot be written\n", readme.c_str());
        status = 2;
    }
    headlessGameStop();
    return status;
}
END_OF_MAIN()
