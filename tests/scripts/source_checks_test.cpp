// The source checks on small copies of the tree: the format check fails on a
// file clang-format would change outside a git checkout and on one not added
// to git yet, and when it finds nothing to check; the include check fails on
// a floor that includes a higher floor's header however the path is spelled;
// the floor check fails on a library that refers to a higher one's symbol.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/allegro_env.h"

namespace {

// Root of the real source tree; scripts run from here against temporary copies.
const std::string SOURCE = POCKLETS_SOURCE_DIR;

// Single quotes keep a path with spaces as one shell word.
std::string shellWord(const std::string& s) { return "'" + s + "'"; }

// Status of check_format.sh on dir: 0 when every file is formatted, 1 when one is not, and nonzero
// with nothing to check.
int formatCheck(const std::string& dir, std::string* out) {
    return pkTestRun("sh " + shellWord(SOURCE + "/scripts/check_format.sh") + " " + shellWord(dir), out);
}

// libs is passed unquoted here because libs() has already quoted each archive. The order of the
// list is the floor order, lowest first: {"low","high"} fails while {"high","low"} passes.
int floorCheck(const std::string& libs, std::string* out) {
    return pkTestRun("sh " + shellWord(SOURCE + "/scripts/check_floors.sh") + " " + libs, out);
}

// Status 0 when no floor includes a higher floor's header, and 1 naming the file when one does.
int includeCheck(const std::string& dir, std::string* out) {
    return pkTestRun("sh " + shellWord(SOURCE + "/scripts/check_includes.sh") + " " + shellWord(dir), out);
}

// Appends text as given, with no newline added, so callers end their lines themselves.
void append(const std::string& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "a");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text, f);
    std::fclose(f);
}

// .clang-format, the top CMakeLists.txt (the floor order), an empty folder
// for each floor and a few of their files.
std::string copyOfTree(const char* tag) {
    // cp --parents keeps each relative path, so xo/xofile_safe.cpp lands at
    // dir/xo/xofile_safe.cpp. The module folders are then made from the POCKLETS_MODULES line, as
    // in the rules check.
    std::string dir = pkTestTempDir(tag);
    std::string out;
    int rc = pkTestRun("cd " + shellWord(SOURCE) +
                           " && cp --parents .clang-format CMakeLists.txt xo/xofile_safe.cpp xo/xofile_safe.h"
                           " game/play_rules.h level/level.h " +
                           shellWord(dir) + " && for f in $(sed -n 's/^set(POCKLETS_MODULES \\(.*\\))$/\\1/p' " +
                           "CMakeLists.txt); do mkdir -p " + shellWord(dir) + "/$f; done",
                       &out);
    EXPECT_EQ(rc, 0) << out;
    return dir;
}

void removeTree(const std::string& dir) { pkTestRun("rm -rf " + shellWord(dir)); }

TEST(FormatCheck, FailsOnAnUnformattedFileOutsideGit) {
    // The unchanged copy must pass first, so the failure can only come from the planted double
    // spaces.
    std::string dir = copyOfTree("fmt_plain"), out;
    EXPECT_EQ(formatCheck(dir, &out), 0) << out;
    append(dir + "/xo/xofile_safe.cpp", "int  planted ;\n");
    EXPECT_EQ(formatCheck(dir, &out), 1) << out;
    EXPECT_NE(out.find("xo/xofile_safe.cpp"), std::string::npos) << out;
    removeTree(dir);
}

TEST(FormatCheck, FailsWithNothingToCheck) {
    std::string dir = pkTestTempDir("fmt_empty"), out;
    pkTestRun("cp " + shellWord(SOURCE + "/.clang-format") + " " + shellWord(dir));
    EXPECT_NE(formatCheck(dir, &out), 0) << out;
    removeTree(dir);
}

TEST(FormatCheck, ChecksFilesNotAddedYetButNotIgnored) {
    std::string dir = copyOfTree("fmt_git"), out;
    ASSERT_EQ(pkTestRun("cd " + shellWord(dir) +
                            " && printf 'build*/\\n' >.gitignore && git init -q . && git add -A &&"
                            " git -c user.name=t -c user.email=t@t commit -q -m t",
                        &out),
              0)
        << out;
    EXPECT_EQ(formatCheck(dir, &out), 0) << out;
    pkTestRun("mkdir -p " + shellWord(dir + "/build"));
    // A badly formatted file under an ignored folder is still skipped, so the status stays 0.
    append(dir + "/build/ignored.cpp", "int  ignored ;\n");
    EXPECT_EQ(formatCheck(dir, &out), 0) << out;
    // A file that is untracked but not ignored is checked, and fails with its name.
    append(dir + "/xo/not_added.cpp", "int  planted ;\n");
    EXPECT_EQ(formatCheck(dir, &out), 1) << out;
    EXPECT_NE(out.find("xo/not_added.cpp"), std::string::npos) << out;
    EXPECT_EQ(out.find("ignored.cpp"), std::string::npos) << out;
    removeTree(dir);
}

TEST(IncludeCheck, FailsOnAnIncludeOfAHigherFloor) {
    std::string dir = copyOfTree("inc_up"), out;
    // game/play_rules.h includes a header of its own floor.
    EXPECT_EQ(includeCheck(dir, &out), 0) << out;
    // xo sits below game in the floor order, so this include must be reported with the file and
    // the header it includes.
    append(dir + "/xo/xofile_safe.cpp", "#include \"game/play_rules.h\"\n");
    EXPECT_EQ(includeCheck(dir, &out), 1) << out;
    EXPECT_NE(out.find("xo/xofile_safe.cpp:"), std::string::npos) << out;
    EXPECT_NE(out.find("includes game/play_rules.h"), std::string::npos) << out;
    removeTree(dir);
}

TEST(IncludeCheck, FailsOnARelativeIncludeOfAHigherFloor) {
    std::string dir = copyOfTree("inc_rel"), out;
    // A relative path from level/ up to game/ must be caught just as a plain path is.
    append(dir + "/level/level.h", "#include \"../game/play_rules.h\"\n");
    EXPECT_EQ(includeCheck(dir, &out), 1) << out;
    EXPECT_NE(out.find("level/level.h:"), std::string::npos) << out;
    removeTree(dir);
}

// Paths that reach a higher floor by ./ and ../ fail as plainly written ones
// do; the same tricks that stay on the floor or go down pass.
TEST(IncludeCheck, JudgesAHeaderWhereTheCompilerFindsIt) {
    // up is true when the path, once ./, ../ and doubled slashes are resolved, lands on a higher
    // floor. For example "xo/../game/play_rules.h" resolves to game/play_rules.h. A header that
    // does not exist is judged by its path alone.
    const struct {
        const char* file;
        const char* include;
        bool up;
    } cases[] = {
        {"xo/xofile_safe.cpp", "#include \"./game/play_rules.h\"", true},
        {"xo/xofile_safe.cpp", "#include \"xo/../game/play_rules.h\"", true},
        {"xo/xofile_safe.cpp", "#include <./game/play_rules.h>", true},
        {"xo/xofile_safe.cpp", "#include \"game/./play_rules.h\"", true},
        {"xo/xofile_safe.cpp", "#  include \"xo//../game/play_rules.h\"", true},
        {"xo/xofile_safe.cpp", "#include \"../game/play_rules.h\"", true},
        {"xo/xofile_safe.cpp", "#include \"./xo/../level/../game/not_there.h\"", true},
        {"level/level.h", "#include \"../level/../game/play_rules.h\"", true},
        {"xo/xofile_safe.cpp", "#include \"./xofile_safe.h\"", false},
        {"xo/xofile_safe.cpp", "#include \"../xo/xofile_safe.h\"", false},
        {"level/level.h", "#include \"game/../xo/xofile_safe.h\"", false},
        {"game/play_rules.h", "#include \"../level/./level.h\"", false},
    };
    for (const auto& c : cases) {
        // Each include goes into a fresh copy so that appended lines do not pile up across cases.
        std::string dir = copyOfTree("inc_dodge"), out;
        append(dir + "/" + c.file, (std::string(c.include) + "\n").c_str());
        EXPECT_EQ(includeCheck(dir, &out), c.up ? 1 : 0) << c.file << ": " << c.include << "\n" << out;
        if (c.up) {
            EXPECT_NE(out.find(std::string(c.file) + ":"), std::string::npos) << out;
        }
        removeTree(dir);
    }
}

TEST(IncludeCheck, FailsWithoutTheFloorOrder) {
    std::string dir = pkTestTempDir("inc_none"), out;
    EXPECT_NE(includeCheck(dir, &out), 0) << out;
    removeTree(dir);
}

// Tiny floors: each source becomes a static library of its own name.
class FloorCheck : public ::testing::Test {
protected:
    // Compiles each snippet with the build's compiler and archives it as libNAME.a in dir, for
    // example low.cpp becomes liblow.a holding low.o.
    void SetUp() override {
        dir = pkTestTempDir("floors");
        const struct {
            const char* name;
            const char* code;
        } sources[] = {
            {"low", "int floorHigh(); int floorLow() { return floorHigh(); }"},
            {"lowdata", "extern int floorHighCount; int floorLowCount() { return floorHighCount; }"},
            {"lowown", "int floorHigh() { return 4; } int floorLow() { return floorHigh(); }"},
            {"mid", "int floorMid() { return 3; }"},
            {"high", "int floorHigh() { return 1; } int floorHighCount = 2;"},
        };
        for (const auto& s : sources) {
            const std::string base = dir + "/" + s.name, lib = dir + "/lib" + s.name + ".a";
            append(base + ".cpp", s.code);
            std::string out;
            ASSERT_EQ(pkTestRun(shellWord(POCKLETS_CXX) + " -c -o " + shellWord(base + ".o") + " " +
                                    shellWord(base + ".cpp") + " && " + shellWord(POCKLETS_AR) + " rcs " +
                                    shellWord(lib) + " " + shellWord(base + ".o"),
                                &out),
                      0)
                << out;
        }
    }
    void TearDown() override { removeTree(dir); }
    // Builds the argument list, one quoted archive path per name, each with a leading space.
    std::string libs(const std::vector<const char*>& names) const {
        std::string out;
        for (const char* n : names) out += " " + shellWord(dir + "/lib" + n + ".a");
        return out;
    }
    std::string dir;
};

TEST_F(FloorCheck, FailsOnASymbolOnlyAHigherFloorDefines) {
    // rc is the expected status and says is a message the output must contain. An empty says
    // always matches, because find("") returns 0.
    const struct {
        std::vector<const char*> floors;
        int rc;
        const char* says;
    } cases[] = {
        {{"low", "high"}, 1, "liblow.a (low.o) uses floorHigh(), defined in the higher libhigh.a"},
        {{"lowdata", "high"}, 1, "liblowdata.a (lowdata.o) uses floorHighCount, defined in the higher libhigh.a"},
        {{"low", "mid", "high"}, 1, "liblow.a (low.o) uses floorHigh(), defined in the higher libhigh.a"},
        {{"high", "low"}, 0, ""},
        {{"mid", "high", "lowdata"}, 0, ""},
        // Resolved on its own floor, whatever a higher one defines too.
        {{"lowown", "high"}, 0, ""},
        {{"low", "not_there"}, 2, "cannot read"},
    };
    for (const auto& c : cases) {
        std::string out;
        const std::string floors = libs(c.floors);
        EXPECT_EQ(floorCheck(floors, &out), c.rc) << floors << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << floors << "\n" << out;
    }
}

}  // namespace
