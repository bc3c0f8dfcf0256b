// With the stages started on X and no digital sound, the library's input
// thread is held; the program still ends as it is told. Sent SIGTERM, its
// screen loop ends and it shuts down, not aborted by the library's handler;
// an exit() ends it, without waiting for the thread forever.
//
// The case runs this program again under an X server of its own with PK_HELD_THREAD_CHILD
// set to the way out the child then takes.
#include <gtest/gtest.h>

#include <allegro.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "main/main_stages.h"
#include "platform/process_end.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"

namespace {

const char kChildVar[] = "PK_HELD_THREAD_CHILD";

struct WayOut {
    const char* name;
    int status;  // the exit status the shell tells
};

}  // namespace

TEST(HeldInputThreadChild, Run) {
    const char* how = std::getenv(kChildVar);
    if (!how) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay();
    enablesoundeffects = enablemusic = 0;
    ASSERT_GE(mainStartup(), 0);
    childdriver::report("READY");
    if (std::strcmp(how, "sigterm") == 0) {
        raise(SIGTERM);
        // A screen that never ends by itself.
        static const ScreenOps idle = {screenReturnZero,    screenNoOp,       screenReturnZero,
                                       screenForwardUpdate, screenReturnZero, screenReturnZero};
        xoError rc = screenRun(&idle, nullptr);
        mainShutdown();
        std::exit(rc == SCREEN_ERR_ENDED ? 128 + platformEndSignal() : 1);
    }
    if (std::strcmp(how, "exit") == 0) std::exit(0);
    childdriver::report("NOT ENDED");
    mainShutdown();
}

TEST(HeldInputThreadXvfb, TheProgramEndsAsItIsTold) {
    if (pkTestRun("command -v Xvfb") != 0) GTEST_SKIP() << "Xvfb is not installed";
    const WayOut ways[] = {
        {"sigterm", 128 + SIGTERM},
        {"exit", 0},
    };
    for (const WayOut& w : ways) {
        SCOPED_TRACE(w.name);
        std::string dir = pkTestTempDir("held_thread");
        const std::string script = dir + "/run.sh";
        std::ofstream(script) << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
                              << kChildVar << "=" << w.name << " timeout -s KILL 30 '" << childdriver::selfPath()
                              << "' --gtest_filter=HeldInputThreadChild.Run\n"
                              << "echo STATUS $?\n";
        std::string log;
        pkTestRun(pkTestXvfbRun() + "sh '" + script + "'", &log);
        EXPECT_NE(log.find("READY"), std::string::npos) << log;
        EXPECT_NE(log.find("STATUS " + std::to_string(w.status) + "\n"), std::string::npos) << log;
        pkTestRun("rm -rf '" + dir + "'");
    }
}
