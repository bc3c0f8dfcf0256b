// The rules check on small copies of the tree: each rule fails on a line
// planted where it applies, naming the rule, the file and the line, and
// leaves alone the file that holds what the rule points to, the folders it
// does not read and whole-line comments.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/allegro_env.h"

namespace {

// Root of the real source tree, compiled in; the scripts under test are always run from here,
// while the tree they check is a throwaway copy.
const std::string SOURCE = POCKLETS_SOURCE_DIR;

// Wraps a word in single quotes so a path with spaces or shell characters reaches the shell as one
// argument.
std::string shellWord(const std::string& s) { return "'" + s + "'"; }

// Runs check_rules.sh on dir with the given options and folds stderr into out, so the rule
// messages can be searched there. The exit status is returned as is: the tests expect 0 when
// nothing is found, 1 on a violation, and 2 without the floor order or on an unknown option.
int rulesCheck(const std::string& dir, const std::string& options, std::string* out) {
    return pkTestRun(
        "sh " + shellWord(SOURCE + "/scripts/check_rules.sh") + " " + shellWord(dir) + " " + options + " 2>&1", out);
}

// Adds text to a file under dir, creating its folders first. Because the file is opened for
// appending, planting twice into the same file keeps both lines.
void plant(const std::string& dir, const std::string& file, const std::string& text) {
    const std::string path = dir + "/" + file;
    ASSERT_EQ(pkTestRun("mkdir -p \"$(dirname " + shellWord(path) + ")\""), 0);
    FILE* f = std::fopen(path.c_str(), "a");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(("int before;\n" + text + "\n").c_str(), f);
    std::fclose(f);
}

// The top CMakeLists.txt (the floor order) and an empty folder per floor.
std::string emptyTree(const char* tag) {
    // Copies only the top CMakeLists.txt and makes one empty folder per name in its
    // set(POCKLETS_MODULES ...) line. sed -n with the p flag prints just that captured list, so
    // each word becomes a folder.
    std::string dir = pkTestTempDir(tag), out;
    int rc = pkTestRun("cd " + shellWord(SOURCE) + " && cp CMakeLists.txt " + shellWord(dir) +
                           " && for f in $(sed -n 's/^set(POCKLETS_MODULES \\(.*\\))$/\\1/p' CMakeLists.txt); do"
                           " mkdir -p " +
                           shellWord(dir) + "/$f; done",
                       &out);
    // EXPECT rather than ASSERT, because ASSERT_* cannot be used in a function that returns a
    // value.
    EXPECT_EQ(rc, 0) << out;
    return dir;
}

// The exit status is ignored: a tree that is left behind does not fail the case.
void removeTree(const std::string& dir) { pkTestRun("rm -rf " + shellWord(dir)); }

// One planted case: the rule it concerns, the file path relative to the tree root, and the exact
// line written into that file.
struct Planted {
    const char* rule;
    const char* file;
    const char* line;
};

// One way round each rule, and the spellings one would reach for to get by.
const Planted VIOLATIONS[] = {
    {"owned-strings", "level/level.cpp", "    l->name = strdup(name);"},
    {"owned-strings", "tests/level/level_test.cpp", "    std::free(*text);"},
    {"owned-strings", "cset/cset_info.cpp", "    free(group->password);"},
    {"safe-writes", "level/lvg_save.cpp", "    FILE* f = fopen(path, \"wb\");"},
    {"safe-writes", "shell/settings_save.cpp", "    PACKFILE* f = pack_fopen(path, F_WRITE);"},
    {"safe-writes", "cset/cset_export.cpp", "    std::ofstream out(path);"},
    {"safe-writes", "xo/xofile.cpp", "    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);"},
    {"packed-positions", "game/square_install.cpp", "    w = column + row * 65536;"},
    {"packed-positions", "tests/game/tap_test.cpp", "    EXPECT_EQ(word, 3 + (row << 16));"},
    {"family-ranges", "game/egg_rules.cpp",
     "    if (o >= OBSTACLE_EGG_COLOUR_FIRST && o <= OBSTACLE_EGG_COLOUR_LAST) {"},
    {"family-ranges", "game/square_draw.cpp", "    p = pictures[OBSTACLE_SPLITTER_ARROW_FIRST - 1 + side];"},
    {"family-ranges", "cset/cset_tools.cpp", "    k = DIR_LEFT + TILE_SPACEWARP_FIRST;"},
    {"family-ranges", "tests/game/play_test.cpp", "    ASSERT_GE(after, OBSTACLE_SPLITTER_ARROW_FIRST);"},
    {"family-ranges", "tests/game/soak_test.cpp", "    put(c, r, pick(TILE_PIPE_FIRST, TILE_PIPE_LAST));"},
    {"family-ranges", "assets/pktiles.cpp", "    for (int k = TILE_EXTRA_FIRST; k < TILE_KIND_COUNT; ++k) {"},
    {"kind-numbers", "level/tiles_transform.cpp", "    if (kind >= 78 && kind <= 85) return TILE_PIPE_UP_DOWN;"},
    {"kind-numbers", "assets/tileart_kinds.cpp", "    interchange(over, kind - 32);"},
    {"kind-numbers", "tests/assets/art_test.cpp", "    for (int kind = 136; kind <= 151; ++kind) {"},
    {"draw-dispatch", "game/game_screen.cpp", "    if (pointed->draw == squareDrawDelay) {"},
    {"draw-dispatch", "game/sprite_enter.cpp", "    } else if (squareDrawObjectControlPipe != S->draw) {"},
    {"draw-dispatch", "tests/game/soak_test.cpp", "    if (sq.draw == squareDrawIncubator) ++n;"},
    {"switch-or-flip", "cset/cset_square_cmds.cpp",
     "    if (r == SQUARE_NO_LAYER) r = csetEditFlipObstacle(level, c, r, n);"},
    {"constant-names", "game/game_step.cpp", "constexpr int32_t kStepsPerSecond = 60;"},
    {"constant-names", "tests/game/step_test.cpp", "    const int kRuns = 3;"},
    {"sound-slots", "game/pickup.cpp", "    squarePlaySound(column, row, 11);"},
    {"sound-slots", "game/fight.cpp", "    spritePlaySound(s, 35);"},
    {"sound-slots", "frontend/title.cpp", "    soundPlayAt(50, 320, 240);"},
    {"sound-slots", "game/game_end.cpp", "    soundPlayAt(SoundSlot{39}, x, y);"},
    {"pointer-buttons", "game/game_panel.cpp", "    if (xoPDButtonPressed(2)) release();"},
    {"pointer-buttons", "tests/game/game_panel_test.cpp", "    EXPECT_TRUE(xoPDButtonHeldDown( 1));"},
    {"test-file-reads", "tests/game/sprite_test.cpp", "    whole << in.rdbuf();"},
    {"test-file-reads", "tests/program/audio_test.cpp",
     "    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());"},
};

// A bare tree must pass first, so that each later failure comes from the planted line alone.
TEST(RulesCheck, FailsOnEachPlantedCaseNamingRuleFileAndLine) {
    std::string out;
    const std::string clean = emptyTree("rules_clean");
    EXPECT_EQ(rulesCheck(clean, "", &out), 0) << out;
    removeTree(clean);
    for (const Planted& p : VIOLATIONS) {
        // Tags every failure below with the rule, file and line of the current case.
        SCOPED_TRACE(std::string(p.rule) + " in " + p.file + ": " + p.line);
        // Each case gets a fresh tree so that earlier plants cannot trip its rule.
        const std::string dir = emptyTree("rules_each");
        plant(dir, p.file, p.line);
        EXPECT_EQ(rulesCheck(dir, "", &out), 1) << out;
        EXPECT_NE(out.find(std::string(p.rule) + ": "), std::string::npos) << out;
        EXPECT_NE(out.find("  " + std::string(p.file) + ":2:"), std::string::npos) << out;
        // No other rule may fire, so each planted line trips exactly one rule. soak_test.cpp
        // appears under two rules but is planted separately for each.
        for (const Planted& other : VIOLATIONS) {
            if (std::string(other.rule) != p.rule) {
                EXPECT_EQ(out.find(std::string(other.rule) + ": "), std::string::npos) << out;
            }
        }
        // --skip of the failing rule must bring the exit status back to 0, and --only of it must
        // still give 1.
        EXPECT_EQ(rulesCheck(dir, std::string("--skip ") + p.rule, &out), 0) << out;
        EXPECT_EQ(rulesCheck(dir, std::string("--only ") + p.rule, &out), 1) << out;
        removeTree(dir);
    }
}

// What the rules point to may do what they forbid elsewhere, and so may
// folders the rule does not read; comments are not code.
TEST(RulesCheck, LeavesAloneTheHomeOfEachRuleAndComments) {
    const std::string dir = emptyTree("rules_home");
    const Planted allowed[] = {
        {"owned-strings", "xo/xoutil.cpp", "    *var = strdup(text);"},
        {"safe-writes", "xo/xofile_safe.cpp", "    FILE* f = fopen(temp, \"wb\");"},
        {"safe-writes", "tests/level/fixture_test.cpp", "    FILE* f = fopen(path.c_str(), \"a\");"},
        {"packed-positions", "game/play_rules.h", "    return column + row * 65536;"},
        {"family-ranges", "level/obstacle.cpp",
         "    return code == OBSTACLE_EGG_COLOUR_LAST ? OBSTACLE_EGG_COLOUR_FIRST : code + 1;"},
        {"family-ranges", "tests/level/tilekind_test.cpp", "    EXPECT_EQ(TILE_EXTRA_LAST + 1, TILE_KIND_COUNT);"},
        {"family-ranges", "game/square_install.cpp", "    put(TILE_NEST_FIRST);"},
        {"switch-or-flip", "tests/cset/cset_undo_test.cpp",
         "    EXPECT_EQ(csetEditFlipObstacle(level, 3, 3, 127), 127);"},
        {"kind-numbers", "game/sprite_pool.cpp", "    if (kind < 0 || kind >= SPRITE_KIND_COUNT) return nullptr;"},
        {"kind-numbers", "level/lvg_convert.cpp", "        if (k >= 110 && k <= 113) {"},
        {"constant-names", "bench/frame_bench.cpp", "BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);"},
        {"sound-slots", "tests/shell/sound_test.cpp", "    EXPECT_EQ(soundPlayAt(SoundSlot{-1}, 0, 0), 0);"},
        {"draw-dispatch", "game/square_install.cpp", "    // not square->draw == squareDrawDelay: the hover says"},
        {"test-file-reads", "tests/support/file_bytes.h", "    text << in.rdbuf();"},
    };
    // Everything is planted into one tree, so a single run with status 0 shows that none of these
    // trip any rule.
    for (const Planted& p : allowed) plant(dir, p.file, p.line);
    std::string out;
    EXPECT_EQ(rulesCheck(dir, "", &out), 0) << out;
    removeTree(dir);
}

TEST(RulesCheck, FailsWithoutTheFloorOrderOrOnAnUnknownOption) {
    const std::string dir = pkTestTempDir("rules_none");
    std::string out;
    // An empty folder has no CMakeLists.txt, hence no floor order, which gives status 2.
    EXPECT_EQ(rulesCheck(dir, "", &out), 2) << out;
    removeTree(dir);
    const std::string tree = emptyTree("rules_option");
    // A full tree with an option the script does not know also gives 2, not 1.
    EXPECT_EQ(rulesCheck(tree, "--every", &out), 2) << out;
    removeTree(tree);
}

}  // namespace
