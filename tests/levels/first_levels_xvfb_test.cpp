// The first level of each standard group as a new player meets it, in a
// real window: the group named on the command line, the password dialog
// confirmed blank, the pre-level screen, then a moment of play. Each
// screen must show something (not a blank or one-colour picture), the
// window title names the group, and play looks different from the
// pre-level screen. The screenshots stay in the temporary folder named in
// the log for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"

namespace {

struct Group {
    const char* file;
    const char* name;
};
const Group kGroups[] = {
    {"easy_gp", "Easy"}, {"nice_gp", "Nice"}, {"ohmy_gp", "OhMy"}, {"aargh_gp", "Aaaargh!"}, {"logic_gp", "Logic"}};

// Unique colours of a picture, 0 when it cannot be read.
int colours(const std::string& png) {
    std::string out;
    if (pkTestRun("identify -format '%k' '" + png + "'", &out) != 0) return 0;
    return std::atoi(out.c_str());
}

TEST(FirstLevelsXvfb, EachGroupOpensOnAReadablePreLevelScreenAndPlays) {
    if (pkTestRun("command -v xvfb-run && command -v import && command -v identify && command -v compare") != 0 ||
        !programdriver::haveXdotool())
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("first_levels");
    std::string game = dir + "/game";
    std::string src = pkTestGameDir();
    ASSERT_EQ(pkTestRun("mkdir -p '" + game + "' && cp '" + src + "/pocklets' '" + game + "/' && ln -s '" + src +
                        "/datfiles' '" + game + "/' && ln -s '" + src + "/levels' '" + game + "/'"),
              0);
    std::ofstream(game + "/pocklets.ini") << "[DISPLAY]\niswindowed = 1\nrenderingtype = 2\n";

    for (const Group& g : kGroups) {
        SCOPED_TRACE(g.file);
        std::string shot = dir + "/" + g.file;
        std::ostringstream s;
        // The affirmative button of the password dialog and of the pre-level
        // screen lies at the same place.
        s << "cd '" << game << "'\n"
          << "./pocklets levels/" << g.file << ".lvg > '" << shot << "_out.txt' 2>&1 &\n"
          << "pk=$!\n"
          << "for i in $(seq 80); do w=$(xdotool search --onlyvisible --name Pocklets 2>/dev/null | head -1);"
          << " [ -n \"$w\" ] && break; sleep 0.25; done\n"
          << "xdotool windowfocus $w 2>/dev/null\n"
          << "click() { xdotool mousemove $1 $2; sleep 0.2; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; }\n"
          << "snap() { xdotool mousemove 630 470; sleep 0.3; import -window root '" << shot
          << "_'$1'.png'; echo SHOT $1 $(xdotool getwindowname $w); }\n"
          << "sleep 4\n"
          << "click 158 378; sleep 2; snap prelevel\n"
          << "click 158 378; sleep 3; snap play\n"
          << "kill $pk 2>/dev/null\n"
          << "wait $pk\n";
        std::ofstream(shot + "_drive.sh") << s.str();
        std::string log;
        pkTestRun(pkTestXvfbRun() + "timeout 60 sh '" + shot + "_drive.sh'",
                  &log);
        EXPECT_NE(log.find(std::string("SHOT prelevel Pocklets - ") + g.name), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("SHOT play Pocklets - ") + g.name), std::string::npos) << log;
        // The pre-level screen has its texts on a plain backdrop; play shows
        // the wooden board, pipes and the panel.
        EXPECT_GT(colours(shot + "_prelevel.png"), 4) << shot;
        EXPECT_GT(colours(shot + "_play.png"), 40) << shot;
        std::string diff;
        pkTestRun("compare -metric AE '" + shot + "_prelevel.png' '" + shot + "_play.png' null: 2>&1", &diff);
        EXPECT_GT(std::atof(diff.c_str()), 640.0 * 480.0 / 4) << "play looks like the pre-level screen: " << diff;
    }
    std::printf("screenshots in %s\n", dir.c_str());
}

}  // namespace
