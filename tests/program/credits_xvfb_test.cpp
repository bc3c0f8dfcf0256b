// The credits opened with K on the title screen, in a real window: the Enter
// that leaves them does not press Play, so the main menu stands as it was.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"

namespace {

TEST(CreditsXvfb, TheEnterThatLeavesTheCreditsDoesNotPressPlay) {
    if (!programdriver::haveRoadTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("credits_xvfb");
    ASSERT_TRUE(programdriver::makeGameFolder(
        dir, "[DISPLAY]\niswindowed = 1\nrenderingtype = 2\nattempttousehardwarecursor = 1\n"));
    std::ostringstream s;
    s << programdriver::startLines(dir, "", "credits") << "xdotool mousemove 630 470\n"
      << "titled Pocklets; settle 240 60 200 240\n"
      << "snap start\n"
      << "press k; differs start 20000 && echo CREDITS_SHOWN\n"
      << "snap credits\n"
      // The credits scroll: the title is back once the menu stands still.
      << "press Return; settle 240 60 200 240; snap back\n"
      << "echo MENU $(compare -metric AE -extract 200x240+240+60 \"$(shot start)\" \"$(shot back)\" null: 2>&1)\n"
      << "press Escape\n"
      << programdriver::endLines();
    std::string log, programOut;
    programdriver::runUnderXvfb(dir, s.str(), 120, &log, &programOut);
    EXPECT_NE(log.find("CREDITS_SHOWN"), std::string::npos) << log;
    size_t menu = log.find("MENU ");
    ASSERT_NE(menu, std::string::npos) << log;
    const int moved = std::atoi(log.c_str() + menu + 5);
    EXPECT_LT(moved, 1000) << "the main menu moved after the credits\n" << log;
    // Kept apart from the next run's shots, for a look at what differed.
    if (moved >= 1000)
        for (const char* shot : {"start", "back"})
            pkTestRun(std::string("cp '") + POCKLETS_BINARY_DIR + "/credits_" + shot + ".png' '" + POCKLETS_BINARY_DIR +
                      "/credits_failed_" + shot + ".png'");
    EXPECT_NE(log.find("STATUS 0"), std::string::npos) << log << programOut;
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
