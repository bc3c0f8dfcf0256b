// The real program, started as a player would start it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "main/main_run.h"
#include "platform/instance_lock.h"
#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"

namespace {

// Each run gets its own game folder (a copy of the executable, whose
// pocklets.ini sits beside it, with the rest of the built folder linked in) and its own runtime
// and temporary directories, so the single-instance locks of tests running
// side by side never meet.
struct ProgramRun {
    std::string dir = pkTestTempDir("program");
    std::string game = dir + "/game";

    explicit ProgramRun(const char* ini = nullptr) {
        std::string src = pkTestGameDir();
        // Everything the build put there (datfiles, levels, patches) is linked in.
        pkTestRun("mkdir -p '" + game + "' && cp '" + src + "/pocklets' '" + game + "/' && for f in '" + src +
                  "'/*; do case \"${f##*/}\" in pocklets|pocklets.ini) ;; *) ln -s \"$f\" '" + game +
                  "/' ;; esac; done");
        if (ini) std::ofstream(game + "/pocklets.ini") << ini;
    }
    ~ProgramRun() { pkTestRun("rm -rf '" + dir + "'"); }
    std::string env() const { return "TMPDIR='" + dir + "' XDG_RUNTIME_DIR='" + dir + "' "; }
    int run(const std::string& prefix, const std::string& args, std::string* out) const {
        std::string cmd = "cd '" + game + "' && " + env() + prefix + " timeout 120 ./pocklets " + args;
        return pkTestRun(cmd, out);
    }
    // Started under prefix (an X server), then left from the title screen
    // with Esc once `before` has run; the program's output in *out.
    int runAndLeave(const std::string& prefix, const std::string& args, std::string* out,
                    const std::string& before = "") const {
        std::string script = dir + "/leave.sh", output = dir + "/leave.txt";
        programdriver::writeQuitScript(script, args, output, before);
        int rc = pkTestRun("cd '" + game + "' && " + env() + prefix + " timeout 120 sh '" + script + "'");
        pkTestRun("cat '" + output + "'", out);
        return rc;
    }
};

// Tests start their X servers side by side: each searches for a free
// display from its own starting number.
std::string xvfbCommand() { return pkTestXvfbRun("1280x1024x24"); }
const std::string xvfb = xvfbCommand();

// With no pocklets.ini every built-in default holds, and they must give a
// display that X11 can open; the player leaves the title screen with Esc.
TEST(Program, StartsWithoutSettingsFileAndLeavesWithTheFarewell) {
    if (!programdriver::haveXdotool()) GTEST_SKIP() << "needs xdotool";
    ProgramRun p;
    std::string out;
    int rc = p.runAndLeave(xvfb, "", &out);
    EXPECT_EQ(rc, 0) << "the built-in settings must start the game on X11:\n" << out;
    EXPECT_NE(out.find("You've just left Pocklets\nBye bye..."), std::string::npos) << out;
    EXPECT_EQ(out.find("POCKLETS: Error"), std::string::npos) << out;
}

TEST(Program, WithoutADisplayStageZeroFails) {
    ProgramRun p;
    std::string out;
    int rc = p.run("env -u DISPLAY -u WAYLAND_DISPLAY", "< /dev/null", &out);
    EXPECT_EQ(rc, 255) << out;
    EXPECT_NE(out.find("POCKLETS: Error setting up Pocklets in general: "), std::string::npos) << out;
    EXPECT_EQ(out.find("Bye bye"), std::string::npos) << out;
}

TEST(Program, SecondInstanceEndsAtOnce) {
    ProgramRun p;
    setenv("XDG_RUNTIME_DIR", p.dir.c_str(), 1);
    int32_t exists = 0;
    PlatformInstanceLock* first = platformCreateInstanceLock(MAIN_WINDOW_TITLE, &exists);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(exists, 0);
    std::string out;
    int rc = p.run(xvfb, "", &out);
    EXPECT_EQ(rc, 255);
    EXPECT_NE(out.find("POCKLETS (main): ERROR: Mutex already exists.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Setting up"), std::string::npos) << out;
    platformReleaseInstanceLock(first);
    // Released: the next copy gets past the guard and up to the title screen.
    if (programdriver::haveXdotool()) {
        rc = p.runAndLeave(xvfb, "", &out);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_EQ(out.find("Mutex already exists"), std::string::npos) << out;
        EXPECT_NE(out.find("Bye bye..."), std::string::npos) << out;
    }
    unsetenv("XDG_RUNTIME_DIR");
}

// A missing command-line group brings up the "Oopsie" box over the title
// screen; the main loop runs it until Return closes it, and Esc then leaves.
TEST(Program, MissingCommandLineGroupIsReportedInABox) {
    if (pkTestRun("command -v xdotool") != 0) GTEST_SKIP() << "needs xdotool";
    ProgramRun p("[DISPLAY]\niswindowed = 1\nrenderingtype = 2\n");
    // The screen as the player saw it, kept in the build folder.
    std::string shot = std::string(POCKLETS_BINARY_DIR) + "/program_missing_group.png";
    pkTestRun("rm -f '" + shot + "'");
    std::string script = p.dir + "/drive.sh";
    std::ofstream(script) << "./pocklets '" << p.dir << "/nothere.lvg' extra > '" << p.dir << "/out.txt' 2>&1 &\n"
                          << "pk=$!\n"
                          << "for i in $(seq 60); do\n"
                          << "  kill -0 $pk 2>/dev/null || break\n"
                          << "  w=$(xdotool search --onlyvisible --name Pocklets 2>/dev/null | head -1)\n"
                          << "  if [ -n \"$w\" ]; then\n"
                          // Once something is drawn.
                          << "    [ -f '" << shot << "' ] || for j in $(seq 100); do import -window root '" << shot
                          << "'; [ \"$(identify -format %k '" << shot << "')\" -gt 1 ] && break; sleep 0.1; done\n"
                          << "    xdotool windowfocus $w 2>/dev/null; xdotool keydown Return; sleep 0.3;"
                          << " xdotool keyup Return; sleep 0.3; xdotool keydown Escape; sleep 0.3;"
                          << " xdotool keyup Escape\n"
                          << "  fi\n"
                          << "  sleep 0.5\n"
                          << "done\n"
                          << "kill $pk 2>/dev/null\n"
                          << "wait $pk\n";
    std::string out;
    std::string cmd = "cd '" + p.game + "' && " + p.env() + xvfb + " timeout 120 sh '" + script + "'";
    int rc = pkTestRun(cmd, &out);
    std::string programOut;
    pkTestRun("cat '" + p.dir + "/out.txt'", &programOut);
    EXPECT_EQ(rc, 0) << programOut;
    EXPECT_NE(programOut.find("You've just left Pocklets\nBye bye..."), std::string::npos) << programOut;
    EXPECT_EQ(pkTestRun("test -s '" + shot + "'"), 0);
}

}  // namespace
