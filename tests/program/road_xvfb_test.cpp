// The road of one game as a new player takes it, in a real window: the
// title screen, Play, the Easy group, the password dialog, the pre-level
// screen, a level played and won, the next level's password offered when
// the group is chosen again; then the credits, the about box, Esc and the
// quit transition. The screenshots stay in the build folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "level/lvg.h"
#include "level/tilekind.h"
#include "shell/settings.h"
#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/tools/headless_game.h"
#include "xo/xoutil.h"

namespace {

// A short pipe from the tap to the exit: one pocklet is enough.
Level* shortLevel(const char* name, const char* password) {
    Level* l = nullptr;
    if (levelCreate(&l) < 0 || levelInitDefaults(l) < 0) return nullptr;
    gridFree(&l->rows);
    l->width = 8;
    l->height = 5;
    if (gridAlloc(&l->rows, l->width, l->height) < 0) return nullptr;
    gridClearRect(l->rows, 0, 0, static_cast<int32_t>(l->width), static_cast<int32_t>(l->height));
    for (uint32_t c = 0; c < l->width; ++c) {
        TileKind kind = c == 0 ? TILE_POCKLET_TAP : c + 1 == l->width ? TILE_EXIT : TILE_PIPE_LEFT_RIGHT;
        squareLayerSetKind(&l->rows[2][c].layers[0], kind);
    }
    l->startViewX = l->startViewY = 0;
    l->pockletsAtStart = 1;
    l->pockletTarget = 1;
    l->releaseDelay = 10;
    l->timeLimit = 300;
    xoStrReplace(&l->name, name);
    xoStrReplace(&l->password, password);
    xoStrReplace(&l->text, "Lead the pocklet from the tap to the exit.");
    return l;
}

bool saveRoadGroup(const std::string& path) {
    LevelGroup* g = nullptr;
    if (groupCreate(&g) < 0 || groupInitNew(g) < 0) return false;
    while (Level* l = groupFirstLevel(g)) {
        levelUnlink(l);
        levelFree(l);
    }
    xoStrReplace(&g->name, "Road test group");
    xoStrReplace(&g->author, "The test");
    xoStrReplace(&g->text, "Two short levels.");
    groupAppendLevel(g, shortLevel("The first pipe", "first"));
    groupAppendLevel(g, shortLevel("The second pipe", "second"));
    g->current = groupFirstLevel(g);
    bool ok = lvgSave(g, path.c_str()) == XO_OK;
    groupFree(g);
    return ok;
}

TEST(RoadXvfb, ANewPlayerPlaysAGroupAndLeaves) {
    if (!programdriver::haveRoadTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    pkTestStartAllegro();
    // The real tile table: the group is written as the game reads it.
    ASSERT_GE(headlessGameStart(pkTestGameDir()), 0);
    std::string dir = pkTestTempDir("road_xvfb");
    // The system's own pointer stays out of the screenshots.
    ASSERT_TRUE(programdriver::makeGameFolder(
        dir, "[DISPLAY]\niswindowed = 1\nrenderingtype = 2\nattempttousehardwarecursor = 1\n", true));
    compressionschemetouseforsaving = 1;
    ASSERT_TRUE(saveRoadGroup(dir + "/game/levels/easy_gp.lvg"));
    headlessGameStop();

    // Centres of the two buttons of both library dialogs (584 by 340, centred).
    const char* affirmative = "158 378";
    const char* other = "348 378";
    std::ostringstream s;
    s << programdriver::startLines(dir, "", "road")
      // Each screen is waited for: until it differs from the one before
      // and then stops changing. Top speed ends the level at once.
      << "next() { differs $1 ${2:-0}; settle 0 0 640 480; }\n"
      << "titled Pocklets; settle 0 0 640 480; snap title\n"
      << "press p; next title; snap groups\n"
      << "press F1; next groups; snap password\n"
      << "group() { titled 'Pocklets - Road test group'; }\n"
      << "click " << affirmative << "; next password; group; snap prelevel1\n"
      << "click " << affirmative
      << "; differs prelevel1 76800; snap game\n"
      // The panel's maximum-speed button, bottom right; the level is won
      // when the title bar of its outcome box shows.
      << "fastest; pixel 320 200 'srgb(32,73,243)'; settle 0 0 640 480;"
      << " snap outcome\n"
      << "press Return; next outcome; group; snap prelevel2\n"
      << "click " << other << "; next prelevel2; snap back\n"
      << "press F1; next back; snap password2\n"
      << "click " << other << "; next password2\n"
      << "snap groups2; press b; titled Pocklets; next groups2; snap main\n"
      // The credits scroll: they are seen once they have changed the screen.
      << "press k; differs main 20000; snap credits\n"
      << "press space; next credits; snap aftercredits\n"
      << "press a; next aftercredits; snap about\n"
      << "press Return; next about\n"
      << "xdotool mousemove 630 470; settle 0 0 640 480; snap rest\n"
      << "press Escape 0.1; differs rest\n"
      << "snap leaving\n"
      << programdriver::endLines();
    std::string log, programOut;
    programdriver::runUnderXvfb(dir, s.str(), 200, &log, &programOut);
    EXPECT_NE(log.find("STATUS 0"), std::string::npos) << log << programOut;
    EXPECT_NE(programOut.find("Bye bye..."), std::string::npos) << programOut;
    // While the group is played the window title names it; back on the
    // title screen it is plain again.
    EXPECT_NE(log.find("SHOT prelevel1 Pocklets - Road test group"), std::string::npos) << log;
    EXPECT_NE(log.find("SHOT prelevel2 Pocklets - Road test group"), std::string::npos) << log;
    EXPECT_NE(log.find("SHOT main Pocklets\n"), std::string::npos) << log;
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
