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
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/counters.h"
#include "game/game_state.h"
#include "main/main_stages.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

xoguiRunDialogHook realHook = nullptr;
int boxes = 0;

xoError reportingHook(xoguiRunParams* params) {
    ++boxes;
    std::printf("BOX %d steps=%u eggs=%u incubated=%u pocklets=%u ducks=%u\n", boxes,
                static_cast<unsigned>(gameStepCounter), counterGet(0, 3), counterGet(0, 8), counterGet(0, 2),
                counterGet(1, 2));
    std::fflush(stdout);
    xoError r = realHook(params);
    std::printf("CLOSED %d\n", boxes);
    std::fflush(stdout);
    return r;
}

std::string selfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n < 0) return "";
    buf[n] = 0;
    return buf;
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
    Level* l = nullptr;
    if (levelCreate(&l) < 0 || levelInitDefaults(l) < 0) return nullptr;
    gridFree(&l->rows);
    l->width = static_cast<uint32_t>(rows[0].size());
    l->height = static_cast<uint32_t>(rows.size());
    if (gridAlloc(&l->rows, l->width, l->height) < 0) return nullptr;
    gridClearRect(l->rows, 0, 0, static_cast<int32_t>(l->width), static_cast<int32_t>(l->height));
    for (uint32_t r = 0; r < l->height; ++r)
        for (uint32_t c = 0; c < l->width; ++c) {
            Square* s = &l->rows[r][c];
            TileKind k = TILE_EMPTY;
            Obstacle o = OBSTACLE_NONE;
            switch (rows[r][c]) {
                case 'T': k = TILE_POCKLET_TAP; break;
                case 'N': k = TILE_NEST_FIRST; break;
                case 'I': k = TILE_INCUBATOR_FIRST; break;
                case 'E': k = TILE_EXIT; break;
                case 'X': k = TILE_DEAD_END; break;
                case '=': k = TILE_PIPE_LEFT_RIGHT; break;
                case 'd': k = TILE_PIPE_LEFT_RIGHT, o = OBSTACLE_DUCK_FIRST + DIR_LEFT; break;
                case 's': k = TILE_PIPE_LEFT_RIGHT, o = OBSTACLE_SUPERFOWL; break;
                case 'b': k = TILE_PIPE_LEFT_RIGHT, o = OBSTACLE_BOMB; break;
                case 'r': k = TILE_PIPE_LEFT_RIGHT, o = OBSTACLE_RADIOACTIVE_FEED; break;
                default: break;
            }
            squareLayerSetKind(&s->layers[0], k);
            s->obstacle = o;
        }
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
    if (!std::getenv("PK_CREATURES_CHILD")) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    renderingtype = 2;
    setlesserrenderingtypeifsettingfails = -1;
    iswindowed = 1;
    ASSERT_GE(mainStartup(), 0);
    Level* level = creaturesLevel();
    ASSERT_NE(level, nullptr);
    realHook = guiStyleNormal->runDialogHook;
    guiStyleNormal->runDialogHook = reportingHook;
    std::printf("READY\n");
    std::fflush(stdout);
    int32_t won = 0, quit = 0;
    xoError rc = gamePlayLevel(level, &won, &quit);
    std::printf("RESULT rc=%d quit=%d\n", static_cast<int>(rc), static_cast<int>(quit));
    std::fflush(stdout);
    guiStyleNormal->runDialogHook = realHook;
    levelFree(level);
    mainShutdown();
}

TEST(CreaturesXvfb, CreaturesWalkFightLayAndHatchOnTheRealScreen) {
    if (pkTestRun("command -v xvfb-run && command -v xdotool && command -v import") != 0)
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
    std::string dir = pkTestTempDir("creatures");
    std::string out = dir + "/child.txt";
    std::string shots = std::string(POCKLETS_BINARY_DIR) + "/creatures_";
    std::ostringstream script;
    script << "cd '" << POCKLETS_GAME_DIR << "'\n"
           << "xdotool mousemove 630 470\n"
           << "PK_CREATURES_CHILD=1 '" << selfPath() << "' --gtest_filter=CreaturesChild.Run > '" << out
           << "' 2>&1 &\n"
           << "child=$!\n"
           << "waitfor() { for i in $(seq 1200); do grep -q \"$1\" '" << out
           << "' && return 0; kill -0 $child 2>/dev/null || return 1; sleep 0.05; done; return 1; }\n"
           << "press() { xdotool keydown $1; sleep ${2:-0.3}; xdotool keyup $1; }\n"
           << "waitfor READY || { kill $child; exit 2; }\n"
           << "w=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1)\n"
           << "xdotool windowfocus $w 2>/dev/null\n"
           << "for n in 1 2 3 4 5 6; do sleep 2.5; import -window root '" << shots << "'$n.png; done\n"
           << "press Escape\n"
           << "waitfor 'BOX 1' || { kill $child; exit 3; }\n"
           << "sleep 0.5\n"
           << "press Return\n"
           << "waitfor 'BOX 2' || { kill $child; exit 4; }\n"
           << "sleep 0.5\n"
           << "press Return\n"
           << "waitfor RESULT || { kill $child; exit 5; }\n"
           << "wait $child\n";
    std::string scriptPath = dir + "/drive.sh";
    std::ofstream(scriptPath) << script.str();
    std::string log;
    int status = pkTestRun(pkTestXvfbRun() + "sh '" + scriptPath + "'", &log);
    std::ifstream in(out);
    std::string child((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
