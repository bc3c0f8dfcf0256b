// A play script runs until the game ends the level: time picked up in play
// counts, so a level won long after its own time limit is reported won, by
// the player and by the search alike.
#include <string>

#include "assets/levels/playscript.h"
#include "tests/game/game_fixture.h"
#include "tests/tools/levelsearch.h"

using namespace gamefixture;

namespace {

class PlayScriptBound : public GameFixture {
protected:
    // A long road with extra time on its first squares: the pocklet reaches
    // the exit only on the time it picked up.
    Level* longRoad(int32_t pickups) {
        LevelParams p;
        p.timeLimit = 3;
        p.releaseDelay = 1;
        Level* l = makeLevel({"T" + std::string(30, '=') + "E"}, p);
        for (int32_t i = 0; i < pickups; ++i) l->rows[0][2 + i].obstacle = OBSTACLE_EXTRA_TIME;
        return l;
    }
    static uint32_t oldBound(const Level* l) { return (l->timeLimit + 2u) * l->speed + 1000; }
};

TEST_F(PlayScriptBound, TimePickedUpInPlayIsPlayedOut) {
    level = longRoad(3);
    GamePlayResult r{};
    ASSERT_EQ(playScriptRun(level, {}, PlayOptions(), &r), XO_OK);
    EXPECT_EQ(r.outcome, GAME_OUTCOME_WON) << playScriptResultText(r);
    EXPECT_GT(r.endingStep, oldBound(level)) << "the road is long enough to need the time picked up";
    EXPECT_GE(playScriptStepBound(level), r.endingStep);

    LevelSearchOptions o;
    o.seeds = 2;
    o.randomScripts = 0;
    o.timingWindow = false;
    LevelSearchReport rep;
    ASSERT_EQ(levelSearch(level, {}, o, &rep), XO_OK);
    EXPECT_EQ(rep.solutionWins, 2);
    EXPECT_EQ(rep.span, r.endingStep);
}

// Without the pickups the clock runs out on the road, within the bound.
TEST_F(PlayScriptBound, WithoutPickupsTheClockEndsTheLevel) {
    level = longRoad(0);
    GamePlayResult r{};
    ASSERT_EQ(playScriptRun(level, {}, PlayOptions(), &r), XO_OK);
    EXPECT_EQ(r.outcome, GAME_OUTCOME_OUT_OF_TIME) << playScriptResultText(r);
    EXPECT_LE(r.endingStep, playScriptStepBound(level));
}

}  // namespace
