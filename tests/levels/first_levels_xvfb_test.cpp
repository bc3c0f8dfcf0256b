// The first level of each standard group as a new player meets it, in a
// real window: the group named on the command line, the password dialog
// confirmed blank, the pre-level screen, then a moment of play. Each
// screen must show something (not a blank or one-colour picture), the
// window title names the group, and play shows its panel and looks
// different from the pre-level screen. The screenshots stay in the build folder.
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
const Group GROUPS[] = {
    {"easy_gp", "Easy"}, {"nice_gp", "Nice"}, {"ohmy_gp", "OhMy"}, {"aargh_gp", "Aaaargh!"}, {"logic_gp", "Logic"}};

// Unique colours of a picture, 0 when it cannot be read.
int colours(const std::string& png) {
    std::string out;
    if (pkTestRun("identify -format '%k' '" + png + "'", &out) != 0) return 0;
    return std::atoi(out.c_str());
}

// The colour of one pixel of a picture, as ImageMagick names it.
std::string pixelAt(const std::string& png, int x, int y) {
    std::string out;
    pkTestRun("convert '" + png + "' -format '%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]' info:",
              &out);
    return out;
}

// The game panel's backdrop: the title, which can show for a frame between
// the pre-level screen and play, has none there.
constexpr int PANEL_X = 345, PANEL_Y = 425;
const char* const PANEL_COLOUR = "srgb(48,60,130)";

TEST(FirstLevelsXvfb, EachGroupOpensOnAReadablePreLevelScreenAndPlays) {
    if (!programdriver::haveRoadTools() || pkTestRun("command -v identify") != 0)
        GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("first_levels");
    // The system's own pointer stays out of the screenshots.
    ASSERT_TRUE(programdriver::makeGameFolder(
        dir, "[DISPLAY]\niswindowed = 1\nrenderingtype = 2\nattempttousehardwarecursor = 1\n"));

    // The groups one after another on one X server. The affirmative button
    // of the password dialog and of the pre-level screen lies at the same
    // place; each screen is waited for until it has been drawn and settled,
    // and play until it looks unlike the pre-level screen.
    std::ostringstream s;
    for (const Group& g : GROUPS) {
        s << programdriver::startLines(dir, std::string("levels/") + g.file + ".lvg", std::string("first_") + g.file)
          << "drawn; settle 0 0 640 480; snap password\n"
          << "click 158 378; differs password; settle 0 0 640 480; snap prelevel\n"
          << "click 158 378; differs prelevel 76800; pixel " << PANEL_X << ' ' << PANEL_Y << " '" << PANEL_COLOUR
          << "' 150; snap play\n"
          << "kill $pk 2>/dev/null\n"
          << "wait $pk\n";
    }
    std::string log, programOut;
    programdriver::runUnderXvfb(dir, s.str(), 240, &log, &programOut);
    for (const Group& g : GROUPS) {
        SCOPED_TRACE(g.file);
        std::string shot = std::string(POCKLETS_BINARY_DIR) + "/first_" + g.file;
        EXPECT_NE(log.find(std::string("SHOT prelevel Pocklets - ") + g.name), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("SHOT play Pocklets - ") + g.name), std::string::npos) << log;
        // The pre-level screen has its texts on a plain backdrop; play shows
        // the wooden board, pipes and the panel.
        EXPECT_GT(colours(shot + "_prelevel.png"), 4) << shot;
        EXPECT_GT(colours(shot + "_play.png"), 40) << shot;
        EXPECT_EQ(pixelAt(shot + "_play.png", PANEL_X, PANEL_Y), PANEL_COLOUR) << "no game panel in " << shot;
        std::string diff;
        pkTestRun("compare -metric AE '" + shot + "_prelevel.png' '" + shot + "_play.png' null: 2>&1", &diff);
        EXPECT_GT(std::atof(diff.c_str()), 640.0 * 480.0 / 4) << "play looks like the pre-level screen: " << diff;
    }
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
