// What the shell knows of every screen once the stages above it have
// started: overlay or not, a sound when the display switches back in or not.
#include <gtest/gtest.h>

#include "cset/cset.h"
#include "frontend/credits.h"
#include "frontend/frontend.h"
#include "frontend/groupfinished.h"
#include "frontend/prelevel.h"
#include "frontend/quit_transition.h"
#include "game/game_state.h"
#include "game/stage.h"
#include "shell/dialogscreen.h"
#include "shell/display.h"
#include "tests/xogui/gui_screen_fixture.h"

namespace {

class ScreenTraits : public guiscreen::GuiScreenFixture {
protected:
    void SetUp() override {
        GuiScreenFixture::SetUp();
        // The fixture's first fake page becomes the draw target before the stages start, and is
        // cleared again after they shut down.
        displayDrawTarget = guiscreen::fake.pages[0];
        // frontendInit runs before gameInit, and TearDown shuts them down in reverse order.
        ASSERT_EQ(frontendInit(), 0);
        ASSERT_EQ(gameInit(), 0);
    }
    void TearDown() override {
        gameShutdown();
        frontendShutdown();
        displayDrawTarget = nullptr;
        GuiScreenFixture::TearDown();
    }
};

struct Row {
    const char* name;
    const ScreenOps* ops;
    bool overlay, sound;
};

TEST_F(ScreenTraits, EveryScreen) {
    const Row rows[] = {
        {"title", &frontendScreenOps, false, true},
        {"credits", &creditsScreenOps, false, true},
        {"group finished", &groupFinishedScreenOps, false, true},
        {"pre-level", &preLevelScreenOps, true, true},
        {"quit transition", &quitTransitionScreenOps, true, false},
        {"game", &gameScreenOps, false, false},
        {"construction set", &csetScreenOps, false, true},
        {"dialog", &dialogScreenOps, true, true},
    };
    for (const Row& r : rows) {
        ScreenNode node{};
        // Only ops is set, because the traits are looked up by a screen's ops alone.
        node.ops = r.ops;
        EXPECT_EQ(screenIsOverlay(&node), r.overlay) << r.name;
        EXPECT_EQ(screenPlaysSwitchInSound(&node), r.sound) << r.name;
    }
}

TEST_F(ScreenTraits, AreForgottenWhenTheirStageShutsDown) {
    // After shutdown these three ops have no traits left; both stages are started again so
    // TearDown's shutdowns have something to undo.
    gameShutdown();
    frontendShutdown();
    for (const ScreenOps* ops : {&preLevelScreenOps, &quitTransitionScreenOps, &gameScreenOps})
        EXPECT_EQ(screenKindTraits(ops), 0);
    ASSERT_EQ(frontendInit(), 0);
    ASSERT_EQ(gameInit(), 0);
}

}  // namespace
