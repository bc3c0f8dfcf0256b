// The title screen as a new player meets it, in a real window: every
// button hovered until its tooltip shows, the super-fowl charging, Esc and
// the quit transition. The screenshots stay in the build folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"

namespace {

struct Hover {
    const char* name;
    int x, y;    // the button's middle
    int bottom;  // its lowest row
};

// Where the boards put the buttons with the default settings.
const Hover MAIN_MENU[] = {
    {"play", 337, 135, 152},  {"cset", 289, 181, 197}, {"settings", 396, 181, 196}, {"credits", 306, 227, 240},
    {"about", 396, 227, 240}, {"help", 296, 275, 291}, {"exit", 391, 274, 290},
};
const Hover PLAY_MENU[] = {
    {"back", 337, 91, 106},     {"easy", 294, 134, 147},  {"nice", 393, 130, 148},    {"ohmy", 285, 175, 191},
    {"aaaargh", 377, 174, 191}, {"logic", 336, 225, 240}, {"loadown", 337, 272, 291},
};

std::string shotPath(const std::string& name) { return std::string(POCKLETS_BINARY_DIR) + "/title_" + name + ".png"; }

// Shell lines that hover one button, take screenshots and print how many
// pixels of the row band under it changed against the start picture. The
// screen is looked at until the tooltip shows, for up to eight seconds: a
// slow (sanitized or loaded) run shows it later. The tooltips wait half a
// second (tooltiptimetodisplay), not two: still after a click has ended.
std::string hoverLines(const Hover& h) {
    std::ostringstream s;
    int top = std::max(h.y + 12, h.bottom + 2);
    s << "xdotool mousemove " << h.x << " " << h.y << "; sleep 0.1; xdotool mousemove " << h.x << " " << h.y << "\n"
      << "for i in $(seq 80); do sleep 0.1; import -window root '" << shotPath(h.name) << "'\n"
      << "  tip=$(compare -metric AE -extract 640x10+0+" << top << " '" << shotPath("start") << "' '"
      << shotPath(h.name) << "' null: 2>&1)\n"
      << "  [ \"${tip%%.*}\" -gt 150 ] 2>/dev/null && break; done\n"
      << "echo TIP " << h.name << " $tip\n";
    return s.str();
}

TEST(TitleXvfb, ANewPlayerSeesTheBoardsTheirTooltipsAndTheWayOut) {
    if (!programdriver::haveRoadTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("title_xvfb");
    // With the system's own pointer the library does not warp it to the
    // window's middle, so xdotool's positions are where the game sees them.
    // The charge is slowed from a third of a second to three: a screenshot
    // taken after the key has gone up must still find the fowl on the way.
    ASSERT_TRUE(
        programdriver::makeGameFolder(dir,
                                      "[DISPLAY]\niswindowed = 1\nrenderingtype = 2\nattempttousehardwarecursor = 1\n"
                                      "[FRONTEND]\nfrontendsuperfowlchargesequencechargespeed = 2\n"
                                      "[GUI]\ntooltiptimetodisplay = 30\n"));

    std::ostringstream s;
    s << programdriver::startLines(dir, "", "title")
      << "xdotool mousemove 630 470\n"
      // Black until the first frame: drawn first, then at rest.
      << "titled Pocklets; drawn; settle 0 285 640 130\n"
      << "import -window root '" << shotPath("start") << "'\n";
    for (const Hover& h : MAIN_MENU) s << hoverLines(h);
    // The super-fowl charge in again on Z. The picture is looked at a few
    // times, so a slow (sanitized or loaded) run still sees the charge.
    s << "xdotool mousemove 630 470; settle 0 0 640 480; press z 0.1\n"
      << "for i in 1 2 3 4 5 6; do sleep 0.05; import -window root '" << shotPath("charge") << "'\n"
      << "  moved=$(compare -metric AE -extract 300x130+170+285 '" << shotPath("start") << "' '" << shotPath("charge")
      << "' null: 2>&1)\n"
      << "  [ \"${moved%%.*}\" -gt 1000 ] 2>/dev/null && break; done\n"
      << "echo CHARGE $moved\n"
      << "settle 0 285 640 130\n"
      // The pointer stands on the fowl a moment before the press.
      << "throw() { xdotool mousemove 439 367; sleep 0.2; xdotool mousedown 1; import -window root '"
      << shotPath("throw")
      << "'; xdotool mouseup 1; }\n"
      // Whatever was thrown has landed before the menu changes.
      << "redrawn 0 0 640 480 throw; settle 0 0 640 480\n"
      // Play lets the main menu sink and the level groups rise: one click.
      << "redrawn 240 60 200 240 click 337 135 1 0.2\n"
      << "xdotool mousemove 630 470; settle 0 0 640 480\n"
      << "import -window root '" << shotPath("menu") << "'\n"
      << "sank=$(compare -metric AE -extract 200x240+240+60 '" << shotPath("start") << "' '" << shotPath("menu")
      << "' null: 2>&1)\n"
      << "echo PLAYCLICK $sank\n"
      << "import -window root '" << shotPath("start") << "'\n";
    for (const Hover& h : PLAY_MENU) s << hoverLines(h);
    s << "xdotool mousemove 630 470; settle 0 0 640 480\n"
      << "corner() { convert '" << shotPath("leaving") << "' -format '%[fx:int(255*r)] %[fx:int(255*g)] "
      << "%[fx:int(255*b)]' -crop 1x1+4+4 info:; }\n"
      // Looked at until the corner darkens (or the program has gone).
      << "press Escape 0.1; for i in $(seq 100); do import -window root '" << shotPath("leaving") << "' || break;"
      << " set -- $(corner); [ $(($1 + $2 + $3)) -lt 60 ] && break; kill -0 $pk 2>/dev/null || break; sleep 0.05;"
      << " done\n"
      << "echo CORNER $(corner)\n"
      << programdriver::endLines();

    std::string log, programOut;
    programdriver::runUnderXvfb(dir, s.str(), 170, &log, &programOut);

    EXPECT_NE(log.find("STATUS 0"), std::string::npos) << log << programOut;
    EXPECT_NE(programOut.find("Bye bye..."), std::string::npos) << programOut;
    for (const Hover* menu : {MAIN_MENU, PLAY_MENU}) {
        for (int i = 0; i < 7; ++i) {
            std::string key = std::string("TIP ") + menu[i].name + " ";
            size_t at = log.find(key);
            ASSERT_NE(at, std::string::npos) << log;
            int changed = std::atoi(log.c_str() + at + key.size());
            EXPECT_GT(changed, 150) << "no tooltip under " << menu[i].name << "\n" << log;
        }
    }
    size_t play = log.find("PLAYCLICK ");
    ASSERT_NE(play, std::string::npos) << log;
    EXPECT_GT(std::atoi(log.c_str() + play + 10), 1000) << "one click on Play did not sink the main menu\n" << log;
    size_t charge = log.find("CHARGE ");
    ASSERT_NE(charge, std::string::npos) << log;
    EXPECT_GT(std::atoi(log.c_str() + charge + 7), 1000) << "the super-fowl did not move\n" << log;
    // While leaving, the corner is already painted in the dark iris colour.
    size_t corner = log.find("CORNER ");
    ASSERT_NE(corner, std::string::npos) << log;
    int r = 0, g = 0, b = 0;
    std::istringstream(log.substr(corner + 7)) >> r >> g >> b;
    EXPECT_LT(r + g + b, 60) << log;
    pkTestRun("rm -rf '" + dir + "'");
}

// On a title that keeps still, a board's key that opened a box, and Tab's
// debug text, leave nothing behind once they are let go.
TEST(TitleXvfb, KeysLeaveNoTraceOnAStillTitle) {
    if (!programdriver::haveRoadTools()) GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("title_keys_xvfb");
    ASSERT_TRUE(programdriver::makeGameFolder(
        dir, "[DISPLAY]\niswindowed = 1\nrenderingtype = 2\nattempttousehardwarecursor = 1\n"));
    auto changed = [&](const char* name) {
        return std::string("echo TRACE ") + name + " $(compare -metric AE '" + shotPath("keys_still") + "' '" +
               shotPath(std::string("keys_") + name) + "' null: 2>&1)\n";
    };
    std::ostringstream s;
    s << programdriver::startLines(dir, "", "title")
      << "xdotool mousemove 630 470\n"
      // Each picture taken once the screen is still (the boards of the Play
      // menu rise for a while).
      << "titled Pocklets; drawn; settle 0 0 640 480; redrawn 0 0 640 480 press p; still keys_still\n"
      // Nice's key opens the Play group dialog; Esc cancels it.
      << "press F2; differs keys_still 10000; redrawn 0 0 640 480 press Escape; still keys_group\n"
      // Tab shows the debug text while held.
      << changed("group") << "redrawn 0 0 640 480 xdotool keydown Tab; redrawn 0 0 640 480 xdotool keyup Tab;"
      << " still keys_tab\n"
      << changed("tab") << "press Escape\n"
      << programdriver::endLines();

    std::string log, programOut;
    programdriver::runUnderXvfb(dir, s.str(), 120, &log, &programOut);

    EXPECT_NE(log.find("STATUS 0"), std::string::npos) << log << programOut;
    for (const std::string name : {"group", "tab"}) {
        const std::string key = "TRACE " + name + " ";
        size_t at = log.find(key);
        ASSERT_NE(at, std::string::npos) << name << "\n" << log;
        EXPECT_EQ(std::atoi(log.c_str() + at + key.size()), 0) << name << " left a trace\n" << log;
    }
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
