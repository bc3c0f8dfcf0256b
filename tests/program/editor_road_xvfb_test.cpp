// Two roads through the construction set in a real window: opened from the
// title screen and left again; and a level group made there from scratch,
// saved through the file selector, then played from the command line and
// won. The screenshots stay in the build folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "level/levelgroup.h"
#include "level/lvg.h"
#include "level/square.h"
#include "level/tilekind.h"
#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/tools/headless_game.h"

namespace {

// The system's own pointer: xdotool's positions are where the game sees them.
const char* const INI = "[DISPLAY]\niswindowed = 1\nrenderingtype = 2\nattempttousehardwarecursor = 1\n";

// Waits until the window's title starts with the construction set's.
const char* const EDITOR_UP =
    "editor() { for i in $(seq 120); do case \"$(xdotool getwindowname $w 2>/dev/null)\" in "
    "'Pocklets constructionset'*) return 0;; esac; sleep 0.25; done; return 1; }\n";

std::string field(const std::string& log, const std::string& key) {
    size_t at = log.find(key);
    if (at == std::string::npos) return "";
    size_t end = log.find('\n', at);
    return log.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

}  // namespace

TEST(EditorRoadXvfb, TheTitleOpensTheConstructionSetAndItComesBack) {
    if (!programdriver::haveRoadTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("editor_road");
    ASSERT_TRUE(programdriver::makeGameFolder(dir, INI));
    std::ostringstream s;
    s << programdriver::startLines(dir, "", "editor_road")
      << EDITOR_UP
      // The pointer off the boards in both shots of the title: a board under
      // it lights up and, a while later, shows its tooltip.
      << "titled Pocklets; xdotool mousemove 630 470; settle 0 0 640 480; snap title\n"
      // The editor button on the second board.
      << "click 289 181; editor; xdotool mousemove 300 300; differs title 200000; snap editor\n"
      << "ctrl q; titled Pocklets; xdotool mousemove 630 470; settle 0 0 640 480; snap back\n"
      << "echo DIFF $(compare -metric AE -fuzz 2% \"$(shot title)\" \"$(shot back)\" null: 2>&1)\n"
      << "echo EDITORDIFF $(compare -metric AE -fuzz 2% \"$(shot title)\" \"$(shot editor)\" null: 2>&1)\n"
      << "press Escape\n"
      << programdriver::endLines();
    std::string log, programOut;
    programdriver::runUnderXvfb(dir, s.str(), 120, &log, &programOut);
    EXPECT_NE(log.find("STATUS 0"), std::string::npos) << log << programOut;
    EXPECT_NE(programOut.find("Bye bye..."), std::string::npos) << programOut;
    EXPECT_NE(log.find("SHOT editor Pocklets constructionset - "), std::string::npos) << log;
    EXPECT_NE(log.find("SHOT back Pocklets\n"), std::string::npos) << log;
    // The editor covers the whole screen; the title comes back as it was.
    EXPECT_GT(std::atoi(field(log, "EDITORDIFF ").c_str()), 200000) << log;
    EXPECT_LT(std::atoi(field(log, "DIFF ").c_str()), 3000) << log;
    pkTestRun("rm -rf '" + dir + "'");
}

// How the 18 pipes are laid with the keypad: held presses, or quick taps
// (each one pipe, none lost or doubled). The presses stand a little apart,
// as a player's do; nothing waits for the program there.
struct PipeLaying {
    const char* name;
    const char* lines;
};

class EditorGroupXvfb : public ::testing::TestWithParam<PipeLaying> {};

// The level: a pocklet tap in square (0, 0), the pipes laid from it with the
// keypad, the exit in the last column (19, 0); one pocklet of the ten is
// enough. Menu cells: tab 1's menu stands at (88, 94), a cell is 40 pixels,
// 3 in from its corner. The information dialog (614 by 350) is centred.
TEST_P(EditorGroupXvfb, AGroupMadeFromScratchIsSavedPlayedAndWon) {
    if (!programdriver::haveRoadTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    const std::string tag = std::string("editor_group_") + GetParam().name;
    std::string dir = pkTestTempDir(tag.c_str());
    ASSERT_TRUE(programdriver::makeGameFolder(dir, INI, true));
    // Centres of the two buttons of the library's dialogs (584 by 340, centred).
    const char* affirmative = "158 378";
    std::ostringstream s;
    s << programdriver::startLines(dir, "", tag)
      << EDITOR_UP
      // Each input waited for until the screen shows its answer: below the
      // level's top row, where the menus and dialogs open, for those (the
      // tiles laid in that row move, and the panel's light blinks).
      << "titled Pocklets; settle 0 0 640 480; press c; editor; settle 0 0 640 400\n"
      << "redrawn 0 32 640 368 click 108 440 3; snap menu; redrawn 0 32 640 368 click 111 157\n"
      << "redrawn 0 0 32 32 click 16 16\n"
      // The last of the pipes drawn in square (18, 0).
      << "lay() { " << GetParam().lines
      << "; }; redrawn 576 0 32 32 lay\n"
      // The exit, item 48: column 6, row 1 of the menu.
      << "redrawn 0 32 640 368 click 108 440 3; redrawn 0 32 640 368 click 351 157\n"
      << "redrawn 608 0 32 32 click 624 16\n"
      // The target number of pocklets: 1.
      << "redrawn 0 32 640 368 ctrl p\n"
      << "target() { click 290 299; press End; for i in 1 2 3 4 5; do press BackSpace; done;"
      << " xdotool type --delay 150 1; }; redrawn 0 32 640 368 target; snap info\n"
      << "redrawn 0 32 640 368 click 173 394; xdotool mousemove 300 300; settle 0 32 640 368; snap level\n"
      // Saved through the file selector, which opens in the levels folder.
      << "redrawn 0 32 640 368 ctrl s; snap selector\n"
      << "redrawn 0 32 640 368 xdotool type --delay 120 mine.lvg; redrawn 0 32 640 368 press Return; snap saved\n"
      << "ctrl q; titled Pocklets; settle 0 0 640 480; snap title\n"
      << "press Escape\n"
      << programdriver::endLines()
      << "echo FILES $(ls levels)\n"
      // Played from the command line: the level choice, the pre-level
      // screen, the level at the highest speed, its outcome, the finished
      // group, and back on the title screen.
      // Without the board texture: the empty squares show black.
      << "printf '[DISPLAY]\\niswindowed = 1\\nrenderingtype = 2\\nattempttousehardwarecursor = 1\\n"
         "levelbackgrounddraw = 0\\n' > pocklets.ini\n"
      << "./pocklets levels/mine.lvg > '" << dir << "/out.txt' 2>&1 &\n"
      << "pk=$!\n"
      << "for i in $(seq 80); do w=$(xdotool search --onlyvisible --name Pocklets 2>/dev/null | head -1);"
      << " [ -n \"$w\" ] && break; sleep 0.25; done\n"
      << "xdotool windowfocus $w 2>/dev/null\n"
      // Each screen is waited for until it has been drawn and rests.
      << "drawn; settle 0 0 640 480; snap choice\n"
      << "click " << affirmative << "; differs choice; settle 0 0 640 480; snap prelevel\n"
      << "click " << affirmative << "; xdotool mousemove 630 470; differs prelevel 76800;"
      << " pixel 320 208 'srgb(0,0,0)' 150; snap game\n"
      << "echo EMPTY $(convert \"$(shot game)\" -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]'"
         " -crop 1x1+320+208 info:) $(convert \"$(shot game)\" -crop 600x350+20+40 +repage"
         " -format '%[max]' info:)\n"
      // At top speed the level is won once the title bar of its outcome
      // box shows.
      << "fastest; pixel 320 200 'srgb(32,73,243)'; settle 0 0 640 480;"
         " snap outcome\n"
      // The finished group's screen moves all the time.
      << "press Return; differs outcome 76800; snap finished\n"
      << "press space; titled Pocklets; settle 0 0 640 480; snap after\n"
      << "press Escape\n"
      << programdriver::endLines();
    std::string log, programOut;
    programdriver::runUnderXvfb(dir, s.str(), 200, &log, &programOut);
    EXPECT_NE(log.find("SHOT saved Pocklets constructionset - untitled\n"), std::string::npos)
        << "the group is not saved\n"
        << log;
    EXPECT_NE(log.find("FILES mine.lvg"), std::string::npos) << log;
    EXPECT_NE(log.find("SHOT game Pocklets - untitled"), std::string::npos) << log;
    // The empty squares of the level, and all of the level below its top
    // row, are black.
    EXPECT_EQ("0 0 0 0", field(log, "EMPTY ")) << log;
    // Won: the finished group, then the title screen again.
    EXPECT_NE(log.find("SHOT finished Pocklets - untitled"), std::string::npos) << log;
    EXPECT_NE(log.find("SHOT after Pocklets\n"), std::string::npos) << log;
    EXPECT_NE(programOut.find("Bye bye..."), std::string::npos) << programOut;
    size_t last = log.rfind("STATUS ");
    ASSERT_NE(last, std::string::npos) << log;
    EXPECT_EQ("0", field(log.substr(last), "STATUS ")) << log << programOut;

    // What the editor wrote: one complete level, as drawn.
    pkTestStartAllegro();
    ASSERT_GE(headlessGameStart(pkTestGameDir()), 0);
    LevelGroup* group = nullptr;
    int32_t version = 0, scheme = 0;
    ASSERT_EQ(XO_OK, lvgLoad(&group, (dir + "/game/levels/mine.lvg").c_str(), &version, &scheme));
    ASSERT_EQ(1, groupCountLevels(group));
    Level* level = groupFirstLevel(group);
    EXPECT_EQ(1u, level->pockletTarget);
    EXPECT_EQ(TILE_POCKLET_TAP, squareKindAt(&level->rows[0][0], 0));
    for (int c = 1; c < 19; ++c) EXPECT_EQ(TILE_PIPE_LEFT_RIGHT, squareKindAt(&level->rows[0][c], 0)) << c;
    EXPECT_EQ(TILE_EXIT, squareKindAt(&level->rows[0][19], 0));
    groupFree(group);
    headlessGameStop();
    pkTestRun("rm -rf '" + dir + "'");
}

INSTANTIATE_TEST_SUITE_P(Pipes, EditorGroupXvfb,
                         ::testing::Values(PipeLaying{"presses", "for i in $(seq 18); do press KP_6; sleep 0.05; done"},
                                           PipeLaying{"taps",
                                                      "xdotool key --delay 12 $(printf 'KP_6 %.0s' $(seq 18))"}),
                         [](const ::testing::TestParamInfo<PipeLaying>& i) { return std::string(i.param.name); });
