// The real program ends within a few seconds when it is told to or when its
// X server goes away, also when both come together or the server no longer
// answers: the library's cleanup would otherwise wait on the server forever.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"

namespace {

TEST(ProcessEnd, TheGameEndsWhenToldOrWhenItsXServerGoes) {
    if (!programdriver::haveRoadTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    // SIGTERM ends it by its own exit, with 128 + 15 and its farewell.
    struct Case {
        const char* what;
        const char* lines;                  // shell lines: $pk the game, $PK_XVFB_PID its X server
        std::vector<std::string> statuses;  // any when empty
        const char* said;                   // on the game's standard error, or null
    };
    const Case cases[] = {
        {"SIGTERM", "kill -TERM $pk\n", {"143"}, "Bye bye..."},
        {"the X server killed", "kill -KILL $PK_XVFB_PID\n", {"1"}, "the connection to the X server was lost"},
        {"SIGTERM just before the X server goes", "kill -TERM $pk; kill -KILL $PK_XVFB_PID\n", {}, nullptr},
        // The program waits for an answer: the watchdog (SIGALRM) ends it.
        {"SIGTERM while the X server does not answer", "kill -STOP $PK_XVFB_PID; kill -TERM $pk\n", {"142"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = pkTestTempDir("process_end");
        ASSERT_TRUE(programdriver::makeGameFolder(dir, "[DISPLAY]\niswindowed = 1\nrenderingtype = 2\n"));
        std::ostringstream s;
        s << programdriver::startLines(dir, "", "process_end") << "titled Pocklets && echo UP\n"
          << c.lines << "for i in $(seq 40); do kill -0 $pk 2>/dev/null || break; sleep 0.25; done\n"
          << "if kill -0 $pk 2>/dev/null; then echo STILL_RUNNING; kill -KILL $pk; fi\n"
          << "kill -CONT $PK_XVFB_PID 2>/dev/null\n"
          << "wait $pk; echo STATUS $?\n";
        std::string log, programOut;
        programdriver::runUnderXvfb(dir, s.str(), 90, &log, &programOut);
        ASSERT_NE(log.find("UP"), std::string::npos) << log << programOut;
        EXPECT_EQ(log.find("STILL_RUNNING"), std::string::npos) << "still running 10 s later\n" << log << programOut;
        bool expected = c.statuses.empty();
        for (const std::string& st : c.statuses) expected |= log.find("STATUS " + st + "\n") != std::string::npos;
        EXPECT_TRUE(expected) << log << programOut;
        if (c.said) {
            EXPECT_NE(programOut.find(c.said), std::string::npos) << programOut;
        }
        pkTestRun("rm -rf '" + dir + "'");
    }
}

}  // namespace
