// Creatures on the real game screen under Xvfb: pocklets lay in a nest,
// eggs hatch in an incubator, ducks placed on the level walk into pocklets
// and fight, a superfowl pickup and a bomb lie on the way. Screenshots are
// taken while it plays (creatures_*.png in the build folder), then the level
// is quit through its boxes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "game/counters.h"
#include "game/game.h"
#include "game/game_state.h"
#include "main/main_stages.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/support/level_builder.h"

namespace {

const char CHILD_VAR[] = "PK_CREATURES_CHILD";

// Each box is told with the steps run so far and the creature counters.
void describeBox(xoguiRunParams*, char* text, size_t size) {
    std::snprintf(text, size, "steps=%u eggs=%u incubated=%u pocklets=%u ducks=%u",
                  static_cast<unsigned>(gameStepCounter), counterGet(0, 3), counterGet(0, 8), counterGet(0, 2),
                  counterGet(1, 2));
}

// Each frame is told with the steps run and the pocklets counter.
const char* playTag() {
    static char text[48];
    std::snprintf(text, sizeof text, "steps=%u pocklets=%u", static_cast<unsigned>(gameStepCounter), counterGet(0, 2));
    return text;
}

// '=' left-right pipe, 'T' tap, 'N' nest, 'I' incubator, 'E' exit, 'X' dead
// end; obstacles on pipes: 'd' a duck facing left, 's' superfowl, 'b' bomb,
// 'r' radioactive feed, 'k' green key.
Level* creaturesLevel() {
    const std::vector<std::string> rows = {
        "....................",  //
        "T==N=====I=========E",  //
        "....................",  //
        "T==s===========ddd=E",  //
        "....................",  //
        "T=====b===r=====d==X",  //
        "....................",
    };
    Level* l = pkTestLevelFromText(rows, [](Square* s, char ch) {
        TileKind k = TILE_EMPTY;
        Obstacle o = OBSTACLE_NONE;
        switch (ch) {
            case 'T': k = TILE_POCKLET_TAP; break;
            case 'N': k = TILE_NEST_FIRST; break;
            case 'I': k = TILE_INCUBATOR_FIRST; break;
            case 'E': k = TILE_EXIT; break;
            case 'X': k = TILE_DEAD_END; break;
            case '=': k = TILE_PIPE_LEFT_RIGHT; break;
            case 'd': k = TILE_PIPE_LEFT_RIGHT, o = obstacleFamilyCode(OBSTACLE_FAMILY_DUCK, DIR_LEFT); break;
            case 's': k = TILE_PIPE_LEFT_RIGHT, o = OBSTACLE_SUPERFOWL; break;
            case 'b': k = TILE_PIPE_LEFT_RIGHT, o = OBSTACLE_BOMB; break;
            case 'r': k = TILE_PIPE_LEFT_RIGHT, o = OBSTACLE_RADIOACTIVE_FEED; break;
            default: break;
        }
        squareLayerSetKind(&s->layers[0], k);
        s->obstacle = o;
    });
    if (!l) return nullptr;
    l->pockletsAtStart = 60;
    l->pockletTarget = 60;
    l->releaseDelay = 70;
    l->duckConstipation = 512;
    l->timeLimit = 300;
    l->speed = 120;
    l->layTime = 20;
    l->hatchTime = 60;
    l->maxIncubatorEggs = 6;
    return l;
}

}  // namespace

TEST(CreaturesChild, Run) {
    if (!std::getenv(CHILD_VAR)) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    childdriver::chooseWindowedDisplay();
    ASSERT_GE(mainStartup(), 0);
    Level* level = creaturesLevel();
    ASSERT_NE(level, nullptr);
    childdriver::hookBoxes(describeBox);
    childdriver::countFrames(playTag);
    childdriver::report("READY");
    GamePlayOutcome outcome = GAME_OUTCOME_RUNNING;
    xoError rc = gamePlayLevel(level, &outcome);
    childdriver::stopCountingFrames();
    childdriver::report("RESULT rc=%d quit=%d", static_cast<int>(rc), outcome == GAME_OUTCOME_QUIT ? -1 : 0);
    childdriver::unhookBoxes();
    levelFree(level);
    mainShutdown();
}

TEST(CreaturesXvfb, CreaturesWalkFightLayAndHatchOnTheRealScreen) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("creatures");
    std::string shots = childdriver::buildPath("creatures_");
    std::ostringstream script;
    script << childdriver::startLines(dir, CHILD_VAR, "CreaturesChild.Run", 630, 470) << "await READY 2\n"
           << "focus\n"
           // A shot every 250 steps of play (a frame told with at least
           // that many), then on until a pocklet was counted.
           << "for n in 1 2 3 4 5 6; do atleast steps $((n * 250)) || exit 6; import -window root '" << shots
           << "'$n.png; done\n"
           << "lines '^FRAME .* pocklets=[1-9]' 1 2400\n"
           << "press Escape\n"
           // A box takes keys once it runs: after its first frame (framed).
           << "await 'BOX 1' 3; framed '^BOX 1 '\n"
           << "press Return\n"
           << "await 'BOX 2' 4; framed '^BOX 2 '\n"
           << "press Return\n"
           << "await RESULT 5\n";
    std::string log, child;
    int status = childdriver::run(dir, script.str(), 0, &log, &child);
    ASSERT_EQ(status, 0) << log << child;
    unsigned steps = 0, eggs = 0, incubated = 0, pocklets = 0, ducks = 0;
    int box = 0;
    const char* b = std::strstr(child.c_str(), "BOX 1 ");
    ASSERT_NE(b, nullptr) << child;
    ASSERT_EQ(std::sscanf(b, "BOX %d steps=%u eggs=%u incubated=%u pocklets=%u ducks=%u", &box, &steps, &eggs,
                          &incubated, &pocklets, &ducks),
              6)
        << child;
    EXPECT_GT(steps, 1000u) << child;
    EXPECT_GT(pocklets, 0u) << child;
    EXPECT_NE(child.find("RESULT rc=0 quit=-1"), std::string::npos) << child;
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(access((shots + std::to_string(n) + ".png").c_str(), R_OK), 0) << n;
}
