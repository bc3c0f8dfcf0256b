// The game in a deeply nested folder: its pocklets.ini is found whatever the
// length of the path, up to the system's limit, and a folder past that limit
// stops the start with a message instead of ignoring the settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/allegro_env.h"

namespace {

// Runs the game copied into a folder `depth` levels of 200 characters deep
// (made one level at a time: a path past the system's limit cannot be
// named whole), with the given settings beside it. The datafiles are linked
// into the folder the game runs in: the deep one itself when `fromInside`,
// else the top one, where no settings file lies. The program's exit status
// and output.
int runDeep(const std::string& dir, int depth, bool fromInside, const std::string& ini, std::string* out) {
    std::string src = pkTestGameDir();
    std::string xvfb = pkTestXvfbRun("1280x1024x24");
    std::string links =
        "for f in '" + src + "'/*; do case \"${f##*/}\" in pocklets|pocklets.ini) ;; *) ln -s \"$f\" . ;; esac; done\n";
    std::string script = dir + "/run.sh";
    std::ofstream(script) << "cd '" << dir << "' || exit 9\n"
                          << (fromInside ? "" : links) << "seg=$(printf 'n%.0s' $(seq 200)); exe=.\n"
                          << "for i in $(seq " << depth
                          << "); do mkdir $seg && cd -P $seg || exit 9; exe=$exe/$seg; done\n"
                          << "cp '" << src << "/pocklets' . || exit 9\n"
                          << "printf '" << ini << "' > pocklets.ini\n"
                          << (fromInside ? links + "exe=./pocklets\n"
                                         : "cd '" + dir + "' || exit 9\nexe=$exe/pocklets\n")
                          << "TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "' " << xvfb
                          << " timeout 30 \"$exe\" < /dev/null\n";
    return pkTestRun("bash '" + script + "'", out);
}

// An impossible colour depth stops the graphics stage: proof that the
// settings file beside the program was read.
const char* const READ_PROOF = "[DISPLAY]\\ngfxcolourdepthtouse = 7\\n";

TEST(SettingsPath, ADeepFolderStillReadsItsSettings) {
    std::string dir = pkTestTempDir("deep");
    std::string out;
    // About 1450 characters: past 260, and past the 1024 of the library's own
    // executable look-up. The game runs from the top folder, so only the
    // executable's own path leads to the settings file.
    int rc = runDeep(dir, 7, false, READ_PROOF, &out);
    EXPECT_EQ(rc, 255) << out;
    EXPECT_NE(out.find("POCKLETS: Error setting up Pocklets graphics: "), std::string::npos)
        << "the settings file was not read:\n"
        << out;
    pkTestRun("rm -rf '" + dir + "'");
}

TEST(SettingsPath, AFolderPastTheSystemLimitStopsWithAMessage) {
    std::string dir = pkTestTempDir("deeper");
    std::string out;
    // About 4440 characters: longer than any path the system can name.
    int rc = runDeep(dir, 22, true, READ_PROOF, &out);
    EXPECT_EQ(rc, 255) << out;
    EXPECT_NE(out.find("POCKLETS: Error setting up Pocklets in general: The path of the folder holding Pocklets is "
                       "too long"),
              std::string::npos)
        << out;
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
