#include "tests/game/game_fixture.h"

using namespace gamefixture;

namespace {
class GameStepTest : public GameFixture {};
}  // namespace

TEST_F(GameStepTest, APockletWalksFromTheTapToTheExit) {
    begin({"T===E"});
    GamePlayOutcome o = gamePlayRun(2000);
    GamePlayResult r = result();
    EXPECT_EQ(o, GAME_OUTCOME_WON);
    std::printf("ending %u time %u\n", r.endingStep, r.timeLeft);
}
