// The game started with a hand-edited pocklets.ini full of garbage.
#include <gtest/gtest.h>

#include <allegro.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shell/settings.h"
#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"

namespace {

// Every key of the file, each given a bad value: non-numbers, huge and
// negative numbers, over-long texts.
std::string garbageIni(const std::string& dir) {
    std::string defaults = dir + "/defaults.ini";
    settingsRestoreDefaults();
    EXPECT_EQ(settingsSaveFile(defaults.c_str()), 0);
    override_config_file(nullptr);

    const std::string junk[] = {
        "banana", "99999999999999999999", "-99999999999",         "-1",    "0",           "0x",
        "7 -7 x", std::string(3000, '8'), std::string(2000, 'z'), "\t-\t", "-2147483648",
    };
    std::istringstream in(filebytes::readText(defaults));
    std::string line, out;
    size_t n = 0;
    while (std::getline(in, line)) {
        size_t eq = line.find(" = ");
        if (eq == std::string::npos) {
            out += line + "\n";
            continue;
        }
        out += line.substr(0, eq) + " = " + junk[n++ % (sizeof junk / sizeof junk[0])] + "\n";
    }
    out += "[NOSUCHSECTION]\n= =\n[[[\nkeywithoutvalue\n";
    return out;
}

TEST(SettingsGarbage, TheGameStartsOrStopsWithAClearMessage) {
    pkTestStartAllegro();
    std::string dir = pkTestTempDir("settings_garbage");
    std::string game = dir + "/game";
    ASSERT_EQ(pkTestRun("cp -r '" + pkTestGameDir() + "' '" + game + "'"), 0);
    {
        std::ofstream ini(game + "/pocklets.ini", std::ios::binary);
        ini << garbageIni(dir);
    }
    std::string out;
    // A game that started waits on the title screen until Esc leaves it (or
    // keeps running until the time limit); a crash shows as a signal's exit
    // status.
    int rc = 0;
    if (programdriver::haveXdotool()) {
        programdriver::writeQuitScript(dir + "/leave.sh", "", dir + "/leave.txt");
        rc = pkTestRun("cd '" + game + "' && TMPDIR='" + dir + "' XDG_RUNTIME_DIR='" + dir + "' " +
                       pkTestXvfbRun("1280x1024x24") + "timeout 60 sh '" + dir + "/leave.sh'");
        pkTestRun("cat '" + dir + "/leave.txt'", &out);
    } else {
        rc = pkTestRun("cd '" + game + "' && TMPDIR='" + dir + "' XDG_RUNTIME_DIR='" + dir + "' " +
                           pkTestXvfbRun("1280x1024x24") + "timeout 60 ./pocklets",
                       &out);
    }
    EXPECT_TRUE(rc == 0 || rc == 124 || rc == 255) << "exit status " << rc << "\n" << out;
    if (rc == 255) {
        EXPECT_NE(out.find("POCKLETS: Error"), std::string::npos) << out;
    }
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
