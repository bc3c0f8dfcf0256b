// The real program on its title screen ends the way the system asks: sent
// SIGTERM it is ended by that signal, and when its X server goes away it
// ends with status 1. Neither leaves it waiting for the library's input
// thread, which it holds while it reads X input itself.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"

namespace {

struct EndCase {
    const char* name;
    const char* ending;  // shell line: $pk is the program, $x its X server
    int status;          // the exit status the shell tells
};

TEST(ProgramEndXvfb, EndsAsTheSystemAsks) {
    if (!programdriver::haveRoadTools()) GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
    const EndCase cases[] = {
        {"SIGTERM", "kill -TERM $pk", 128 + 15},
        {"the X server gone", "kill $x", 1},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = pkTestTempDir("program_end");
        ASSERT_TRUE(programdriver::makeGameFolder(dir, "[DISPLAY]\niswindowed = 1\nrenderingtype = 2\n"));
        std::ostringstream s;
        // An X server of the script's own, so that it can be ended.
        s << "Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>'" << dir
          << "/display' >/dev/null 2>&1 &\n"
          << "x=$!\n"
          << "for i in $(seq 600); do n=$(cat '" << dir << "/display' 2>/dev/null); [ -n \"$n\" ] && break;"
          << " sleep 0.05; done\n"
          << "export DISPLAY=:$n\n"
          << programdriver::startLines(dir, "", "program_end") << "titled Pocklets && echo TITLE\n"
          << c.ending << "\n"
          << "for i in $(seq 100); do kill -0 $pk 2>/dev/null || break; sleep 0.1; done\n"
          << "kill -0 $pk 2>/dev/null && { echo STILL_RUNNING; kill -9 $pk; }\n"
          << "wait $pk\n"
          << "echo STATUS $?\n"
          << "kill $x 2>/dev/null; wait $x 2>/dev/null\n";
        std::ofstream(dir + "/drive.sh") << s.str();
        std::string log, programOut;
        pkTestRun("timeout 60 sh '" + dir + "/drive.sh'", &log);
        pkTestRun("cat '" + dir + "/out.txt'", &programOut);
        EXPECT_NE(log.find("TITLE"), std::string::npos) << log << programOut;
        EXPECT_EQ(log.find("STILL_RUNNING"), std::string::npos) << log << programOut;
        EXPECT_NE(log.find("STATUS " + std::to_string(c.status) + "\n"), std::string::npos) << log << programOut;
        pkTestRun("rm -rf '" + dir + "'");
    }
}

}  // namespace
