// The source checks on small copies of the tree: the format check fails on a
// file clang-format would change outside a git checkout and on one not added
// to git yet, and when it finds nothing to check; the include check fails on
// a floor that includes a higher floor's header.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/allegro_env.h"

namespace {

const std::string SOURCE = POCKLETS_SOURCE_DIR;

std::string shellWord(const std::string& s) { return "'" + s + "'"; }

int formatCheck(const std::string& dir, std::string* out) {
    return pkTestRun("sh " + shellWord(SOURCE + "/scripts/check_format.sh") + " " + shellWord(dir), out);
}

int includeCheck(const std::string& dir, std::string* out) {
    return pkTestRun("sh " + shellWord(SOURCE + "/scripts/check_includes.sh") + " " + shellWord(dir), out);
}

void append(const std::string& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "a");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text, f);
    std::fclose(f);
}

// .clang-format, the top CMakeLists.txt (the floor order), an empty folder
// for each floor and a few of their files.
std::string copyOfTree(const char* tag) {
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
    append(dir + "/build/ignored.cpp", "int  ignored ;\n");
    EXPECT_EQ(formatCheck(dir, &out), 0) << out;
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
    append(dir + "/xo/xofile_safe.cpp", "#include \"game/play_rules.h\"\n");
    EXPECT_EQ(includeCheck(dir, &out), 1) << out;
    EXPECT_NE(out.find("xo/xofile_safe.cpp:"), std::string::npos) << out;
    EXPECT_NE(out.find("includes game/play_rules.h"), std::string::npos) << out;
    removeTree(dir);
}

TEST(IncludeCheck, FailsOnARelativeIncludeOfAHigherFloor) {
    std::string dir = copyOfTree("inc_rel"), out;
    append(dir + "/level/level.h", "#include \"../game/play_rules.h\"\n");
    EXPECT_EQ(includeCheck(dir, &out), 1) << out;
    EXPECT_NE(out.find("level/level.h:"), std::string::npos) << out;
    removeTree(dir);
}

TEST(IncludeCheck, FailsWithoutTheFloorOrder) {
    std::string dir = pkTestTempDir("inc_none"), out;
    EXPECT_NE(includeCheck(dir, &out), 0) << out;
    removeTree(dir);
}

}  // namespace
