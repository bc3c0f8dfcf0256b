// The real program, started as a player would start it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "main/main_run.h"
#include "platform/instance_lock.h"
#include "tests/support/allegro_env.h"

namespace {

// Each run gets its own runtime and temporary directories, so the
// single-instance locks of tests running side by side never meet.
struct ProgramRun {
    std::string dir = pkTestTempDir("program");
    ~ProgramRun() { pkTestRun("rm -rf '" + dir + "'"); }
    std::string env() const { return "TMPDIR='" + dir + "' XDG_RUNTIME_DIR='" + dir + "' "; }
    int run(const std::string& prefix, const std::string& args, std::string* out) const {
        std::string cmd = "cd '" + pkTestGameDir() + "' && " + env() + prefix + " timeout 120 ./pocklets " + args;
        return pkTestRun(cmd, out);
    }
};

// Tests start their X servers side by side: each searches for a free
// display from its own starting number.
std::string xvfbCommand() {
    return "xvfb-run -a -n " + std::to_string(100 + getpid() % 800) + " -s '-screen 0 1280x1024x24'";
}
const std::string xvfb = xvfbCommand();

TEST(Program, StartsAndLeavesWithTheFarewell) {
    ProgramRun p;
    std::string out;
    int rc = p.run(xvfb, "", &out);
    EXPECT_EQ(rc, 0) << out;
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
    // Released: the next copy gets past the guard.
    p.run(xvfb, "", &out);
    EXPECT_EQ(out.find("Mutex already exists"), std::string::npos) << out;
}

}  // namespace
