// The real program started with every setting that sizes a window, an
// allocation, a loop or an animation at 0, -1, 2147483647 and a huge value:
// each run either reaches the title screen (and is left with Esc) or stops
// with a start-up message, within seconds; none ends by a signal, a timeout
// or a sanitizer report.
//
// Settings are grouped, one settings file per group and value. A group
// whose run stops with a message may have hidden the later settings behind
// the first refused one, so each of its settings is then run on its own.
// Runs go four at a time on one X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"

namespace {

enum Kind { K_NUMBER, K_BOOL, K_PAIR, K_LIST };

struct Key {
    std::string section, name;
    Kind kind;
    int count;  // numbers on the line of a pair or list
};

// Every key of the settings file with the shape of its value.
const std::vector<Key>& allKeys() {
    static std::vector<Key> keys;
    if (!keys.empty()) return keys;
#define PK_SECTION(sec) std::string((sec) ? (sec) : "")
// clang-format off
#define PK_SETTING_INT(sec, name, def, guard) keys.push_back({PK_SECTION(sec), #name, K_NUMBER, 1});
#define PK_SETTING_UNSIGNED PK_SETTING_INT
#define PK_SETTING_BYTE PK_SETTING_INT
#define PK_SETTING_WORD PK_SETTING_INT
#define PK_SETTING_BOOL(sec, name, def) keys.push_back({PK_SECTION(sec), #name, K_BOOL, 1});
#define PK_SETTING_HEX PK_SETTING_INT
#define PK_SETTING_STRING(sec, name, room, def, guard)
#define PK_SETTING_COORD(sec, name, x, y, guard) keys.push_back({PK_SECTION(sec), #name, K_PAIR, 2});
#define PK_SETTING_ANIMPAIR(sec, name, count, delay, guard) keys.push_back({PK_SECTION(sec), "apd:" #name, K_PAIR, 2});
#define PK_SETTING_UNSIGNEDLIST(sec, name, n, defs, guard) keys.push_back({PK_SECTION(sec), #name, K_LIST, n});
#define PK_SETTING_SOUNDEFFECTS(sec, guard)                                                \
    for (int i = 0; i < 52; ++i) {                                                    \
        char k[40];                                                                   \
        std::snprintf(k, sizeof k, "soundeffect%03dsettings", i);                     \
        keys.push_back({PK_SECTION(sec), k, K_LIST, 3});                              \
    }
#define PK_SETTING_TUNES(sec)                                                         \
    for (int i = 0; i < 7; ++i) {                                                     \
        char k[40];                                                                   \
        std::snprintf(k, sizeof k, "tune%03dsettings", i);                            \
        keys.push_back({PK_SECTION(sec), k, K_LIST, 20});                             \
    }
// clang-format on
#include "shell/settings.def"
#include "shell/settings_undef.inc"
#undef PK_SECTION
    return keys;
}

// One line of a settings file: section, key and value text.
struct Line {
    std::string section, key, value;
};

std::string repeat(const std::string& v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + v;
    return s;
}

// What a group sets to the value under test, plus lines it always needs.
struct Group {
    const char* name;
    std::function<std::vector<Line>(const std::string& value)> lines;
    std::vector<Line> fixed;
};

enum PairPart { BOTH, FIRST, SECOND };

// The keys of a section (of the given kinds, names starting with prefix).
std::vector<Line> keysAt(const std::string& section, const std::string& value, std::vector<Kind> kinds,
                         const std::string& prefix = "", PairPart part = BOTH) {
    std::vector<Line> out;
    for (const Key& k : allKeys()) {
        if (k.section != section) continue;
        bool kindOk = false;
        for (Kind want : kinds) kindOk = kindOk || want == k.kind;
        if (!kindOk || k.name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string name = k.name.compare(0, 4, "apd:") == 0 ? k.name.substr(4) : k.name;
        std::string text;
        // Animation pairs are "count delay"; the other half keeps a usual 4.
        if (k.kind == K_PAIR && part == FIRST) text = value + " 4";
        else if (k.kind == K_PAIR && part == SECOND) text = "4 " + value;
        else text = repeat(value, k.count);
        out.push_back({section, name, text});
    }
    return out;
}

std::vector<Line> join(std::vector<Line> a, const std::vector<Line>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Line> only(const std::string& section, const std::string& key, const std::string& value) {
    return {{section, key, value}};
}

// The sprite animations split in two, so that a group which stops and is
// run key by key stays within a test's time.
std::vector<Line> half(std::vector<Line> all, int which) {
    std::vector<Line> out;
    for (size_t i = 0; i < all.size(); ++i)
        if (static_cast<int>(i * 2 / all.size()) == which) out.push_back(all[i]);
    return out;
}

// clang-format off
const Group groups[] = {
    {"SpriteFrameCountsA",
     [](const std::string& v) { return half(keysAt("SPRITES", v, {K_PAIR}, "apd:", FIRST), 0); }, {}},
    {"SpriteFrameCountsB",
     [](const std::string& v) { return half(keysAt("SPRITES", v, {K_PAIR}, "apd:", FIRST), 1); }, {}},
    {"SpriteFrameDelays", [](const std::string& v) { return keysAt("SPRITES", v, {K_PAIR}, "apd:", SECOND); }, {}},
    {"SpriteOffsetsAndShifts",
     [](const std::string& v) {
         return join(keysAt("SPRITES", v, {K_PAIR}, "offset"), only("SPRITES", "diagonalanimationthreshhold", v));
     },
     {}},
    {"EditorAnimationsAndUndo",
     [](const std::string& v) {
         return keysAt("CONSTRUCTIONSET", v, {K_NUMBER, K_PAIR});
     },
     {}},
    // A window of the multiplier's size: only a plain window is magnified,
    // and only double-buffering can show it.
    {"WindowMultiplier", [](const std::string& v) { return only("DISPLAY", "windowedmodesizemultiplier", v); },
     {{"DISPLAY", "iswindowed", "1"}, {"DISPLAY", "renderingtype", "2"}}},
    {"DisplayModes",
     [](const std::string& v) {
         return join(join(only("DISPLAY", "iswindowed", v), only("DISPLAY", "renderingtype", v)),
                     only("DISPLAY", "gfxcolourdepthtouse", v));
     },
     {}},
    {"DisplayShadowsAndBoards",
     [](const std::string& v) {
         std::vector<Line> out;
         for (const char* k : {"levelbackgroundinitialboardoffset", "levelbackgroundnewboardoffset",
                               "solidshadowcolour", "translucentshadowtranslucency"})
             out.push_back({"DISPLAY", k, v});
         out.push_back({"DISPLAY", "shadowoffset", v + " " + v});
         return out;
     },
     {}},
    {"Squares", [](const std::string& v) { return keysAt("SQUARES", v, {K_NUMBER, K_PAIR, K_LIST}); }, {}},
    {"FrontEnd", [](const std::string& v) { return keysAt("FRONTEND", v, {K_NUMBER, K_PAIR}); }, {}},
    {"AudioTunesAndSounds", [](const std::string& v) { return keysAt("AUDIO", v, {K_NUMBER, K_LIST}); }, {}},
    {"GameTimesAndTooltips",
     [](const std::string& v) {
         return join(keysAt("GAMEPLAY", v, {K_NUMBER}), only("GUI", "tooltiptimetodisplay", v));
     },
     {}},
};
// clang-format on

const char* const VALUES[] = {"0", "-1", "2147483647", "99999999999"};

std::string settingsText(const std::vector<Line>& lines) {
    std::string text, section = "-";
    for (const Line& l : lines) {
        if (l.section != section) {
            section = l.section;
            text += "[" + section + "]\n";
        }
        text += l.key + " = " + l.value + "\n";
    }
    return text;
}

// Sorted by section, the fixed lines first where a key comes twice.
std::vector<Line> bySection(std::vector<Line> lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.section < b.section; });
    return lines;
}

// Runs go side by side, each in its own game folder with its own lock.
constexpr int SLOTS = 4;

// One X server for all the runs of the suite.
class ExtremeSettings : public ::testing::TestWithParam<int> {
protected:
    static std::string dir, display, xvfbPid;
    static std::vector<std::string> outputs;  // of the last run, in order

    static std::string slot(int i) { return dir + "/slot" + std::to_string(i); }

    static void SetUpTestSuite() {
        if (!programdriver::haveXdotool() || pkTestRun("command -v Xvfb >/dev/null") != 0) return;
        dir = pkTestTempDir("extreme");
        std::string src = pkTestGameDir();
        for (int i = 0; i < SLOTS; ++i) {
            std::string game = slot(i) + "/game";
            pkTestRun("mkdir -p '" + game + "' && cp '" + src + "/pocklets' '" + game + "/' && for f in '" + src +
                      "'/*; do case \"${f##*/}\" in pocklets|pocklets.ini) ;; *) ln -s \"$f\" '" + game +
                      "/' ;; esac; done");
        }
        pkTestRun("Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>'" + dir +
                      "/display' >/dev/null 2>&1 & echo $!",
                  &xvfbPid);
        while (!xvfbPid.empty() && (xvfbPid.back() == '\n' || xvfbPid.back() == ' ')) xvfbPid.pop_back();
        for (int i = 0; i < 100 && display.empty(); ++i) {
            pkTestRun("sleep 0.1; cat '" + dir + "/display'", &display);
            while (!display.empty() && display.back() == '\n') display.pop_back();
        }
    }
    static void TearDownTestSuite() {
        if (!xvfbPid.empty()) pkTestRun("kill " + xvfbPid);
        if (!dir.empty()) pkTestRun("rm -rf '" + dir + "'");
        dir = display = xvfbPid = "";
    }
    void SetUp() override {
        if (display.empty()) GTEST_SKIP() << "needs Xvfb and xdotool";
    }

    // Empty when the run in slot i started or stopped as it should, "stopped"
    // when it stopped with a message, else what went wrong.
    static std::string outcome(int i) {
        std::string out, rcText;
        pkTestRun("cat '" + slot(i) + "/out.txt'", &out);
        pkTestRun("cat '" + slot(i) + "/rc'", &rcText);
        int rc = std::atoi(rcText.c_str());
        const bool started = rc == 0 && out.find("You've just left Pocklets\nBye bye...") != std::string::npos;
        const bool stopped = rc == 255 && out.find("POCKLETS: Error") != std::string::npos;
        std::string why;
        if (!started && !stopped)
            why = "exit status " + std::to_string(rc) + " (124 is the time limit, 128+n signal n)";
        for (const char* report : {"runtime error:", "==ERROR: ", "SUMMARY: "})
            if (out.find(report) != std::string::npos) why += std::string(why.empty() ? "" : "; ") + "sanitizer report";
        if (why.empty()) return stopped ? "stopped" : "";
        // The program's last words, without the sound library's chatter.
        std::string kept;
        size_t at = 0;
        while (at < out.size()) {
            size_t end = out.find('\n', at);
            if (end == std::string::npos) end = out.size();
            std::string line = out.substr(at, end - at);
            if (line.compare(0, 8, "ALSA lib") != 0) kept += line + "\n";
            at = end + 1;
        }
        if (kept.size() > 3000) kept = "..." + kept.substr(kept.size() - 3000);
        return why + "\n" + kept;
    }

    // Runs the program once per settings file, SLOTS at a time; the outcome
    // of each run in order.
    static std::vector<std::string> run(const std::vector<std::vector<Line>>& files) {
        std::vector<std::string> results;
        outputs.clear();
        for (size_t first = 0; first < files.size(); first += SLOTS) {
            std::string all;
            size_t n = std::min(files.size() - first, static_cast<size_t>(SLOTS));
            for (size_t k = 0; k < n; ++k) {
                int i = static_cast<int>(k);
                std::string s = slot(i);
                std::ofstream(s + "/game/pocklets.ini") << settingsText(bySection(files[first + k]));
                // Esc leaves the title screen once a window is there (any game's
                // window will do: every one of them is to be left); a program
                // that stops at start-up is noticed at the next look.
                std::ofstream(s + "/leave.sh")
                    << "./pocklets > '" << s << "/out.txt' 2>&1 &\n"
                    << "pk=$!\n"
                    << "for i in $(seq 150); do\n"
                    << "  kill -0 $pk 2>/dev/null || break\n"
                    << "  w=$(xdotool search --onlyvisible --name Pocklets 2>/dev/null | head -1)\n"
                    // A full screen has no visible window of its own name.
                    << "  [ -n \"$w\" ] || w=$(xdotool search --name Pocklets 2>/dev/null | head -1)\n"
                    << "  if [ -n \"$w\" ] && [ $((i % 3)) = 0 ]; then\n"
                    << "    xdotool windowfocus $w 2>/dev/null\n"
                    << "    xdotool keydown Escape; sleep 0.1; xdotool keyup Escape\n"
                    << "  fi\n"
                    << "  sleep 0.15\n"
                    << "done\n"
                    << "kill $pk 2>/dev/null\n"
                    << "wait $pk\n";
                all += "(cd '" + s + "/game' && DISPLAY=:" + display + " TMPDIR='" + s + "' XDG_RUNTIME_DIR='" + s +
                       "' timeout 40 sh '" + s + "/leave.sh' >/dev/null 2>&1; echo $? > '" + s + "/rc') & ";
            }
            pkTestRun(all + "wait");
            for (size_t k = 0; k < n; ++k) {
                results.push_back(outcome(static_cast<int>(k)));
                std::string out;
                pkTestRun("cat '" + slot(static_cast<int>(k)) + "/out.txt'", &out);
                outputs.push_back(out);
            }
        }
        return results;
    }
};

std::string ExtremeSettings::dir, ExtremeSettings::display, ExtremeSettings::xvfbPid;
std::vector<std::string> ExtremeSettings::outputs;

TEST_P(ExtremeSettings, EveryRunStartsOrStopsWithAMessage) {
    const Group& g = groups[GetParam()];
    std::vector<std::vector<Line>> files;
    for (const char* value : VALUES) {
        files.push_back(join(g.fixed, g.lines(value)));
        ASSERT_GT(files.back().size(), g.fixed.size()) << g.name << " names no setting";
    }
    std::vector<std::string> results = run(files);
    std::vector<size_t> stopping;
    for (size_t v = 0; v < results.size(); ++v) {
        if (results[v] == "stopped") {
            stopping.push_back(v);
        } else if (!results[v].empty()) {
            std::string names;
            for (const Line& l : g.lines(VALUES[v])) names += " [" + l.section + "] " + l.key;
            ADD_FAILURE() << g.name << " at " << VALUES[v] << ":" << names << "\n" << results[v];
        }
    }
    // A stopped run may have hidden the settings behind the first refused
    // one: each setting is then tried alone, at one of the values that
    // stopped the group (taken in turn, which keeps the runs few).
    std::vector<std::vector<Line>> alone;
    std::vector<std::string> aloneNames, aloneKeys;
    if (!stopping.empty() && g.lines(VALUES[0]).size() > 1) {
        const size_t keys = g.lines(VALUES[0]).size();
        for (size_t i = 0; i < keys; ++i) {
            const Line l = g.lines(VALUES[stopping[i % stopping.size()]])[i];
            alone.push_back(join(g.fixed, {l}));
            aloneNames.push_back("[" + l.section + "] " + l.key + " = " + l.value);
            aloneKeys.push_back(l.key);
        }
    }
    results = run(alone);
    for (size_t k = 0; k < results.size(); ++k) {
        if (!results[k].empty() && results[k] != "stopped") ADD_FAILURE() << aloneNames[k] << ":\n" << results[k];
        // A refused animation frame count, or undo ring, names its setting.
        if (results[k] == "stopped" && (aloneKeys[k].compare(0, 3, "apd") == 0 || aloneKeys[k] == "numundolevels")) {
            EXPECT_NE(outputs[k].find("The setting \"" + aloneKeys[k] + "\""), std::string::npos)
                << aloneNames[k] << ":\n"
                << outputs[k];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, ExtremeSettings,
                         ::testing::Range(0, static_cast<int>(sizeof groups / sizeof groups[0])),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(groups[info.param].name);
                         });

}  // namespace
