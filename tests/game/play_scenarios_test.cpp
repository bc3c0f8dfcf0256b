// Tiny levels played headless, step by step.
#include "tests/game/play_fixture.h"

#include "level/path.h"

namespace {

// Plays small hand-built levels step by step and checks sprite motion and square behaviour, often
// against exact step counts: a corridor won at the exit, locked exits and keys, fights and
// superfowl clashes, egg laying and incubation, separators, splitters, interchanges and control
// pipes, bombs, pickups, delay squares, spacewarps, counter squares, dead ends and exits. Timings
// rest on a fowl crossing a square in FOWL_STEPS_PER_SQUARE steps and reaching a through-centre
// marker FOWL_STEPS_TO_CENTRE steps into it. Many tests spawn an extra pocklet away from the
// action so the level is neither won nor lost while a case runs, and looped cases end play with
// pkTestEndPlay before the next makeLevel.
class PlayScenarios : public PlayTest {};

// Moves of a fowl across a square, and to a through-centre marker.
constexpr int32_t FOWL_STEPS_PER_SQUARE = 64;
// Half a square: a centre marker is reached 32 steps into the square.
constexpr int32_t FOWL_STEPS_TO_CENTRE = 32;

}  // namespace

TEST_F(PlayScenarios, CorridorIsWonAtTheExitCentre) {
    makeLevel(5, 1);
    put(0, 0, TILE_POCKLET_TAP);
    pipes(0, 1, 3);
    put(4, 0, TILE_EXIT);
    begin();
    // begin finds the tap as a release point and the exit square from the level's tiles.
    ASSERT_NE(gameReleasePoints, nullptr);
    ASSERT_EQ(gameExits, live(4, 0));

    struct Row {
        uint32_t step;
        uint32_t toRelease, stillNeeded, pocklets;
        int32_t column;  // of the one pocklet, -1 when none
    };
    // Released in step 0; four squares of 64 steps, then 32 to the centre.
    const uint32_t winStep = 4 * FOWL_STEPS_PER_SQUARE + FOWL_STEPS_TO_CENTRE;
    // winStep is 4 * 64 + 32 = 288: the pocklet is at column 1 after 64 steps, at column 4 after
    // 256, and leaves play on reaching the exit centre at 288.
    const Row table[] = {
        {0, 0, 1, 1, 0},   {64, 0, 1, 1, 1},          {65, 0, 1, 1, 1},
        {256, 0, 1, 1, 4}, {winStep - 1, 0, 1, 1, 4}, {winStep, 0, 0, 0, -1},
    };
    uint32_t step = 0;
    for (const Row& row : table) {
        // Steps run up to and including row.step, so after the loop row.step + 1 steps have run.
        while (step <= row.step) {
            ASSERT_EQ(gamePlayStep(), GAME_OUTCOME_RUNNING) << step;
            ++step;
        }
        SCOPED_TRACE(row.step);
        EXPECT_EQ(toReleaseGet(0), row.toRelease);
        EXPECT_EQ(stillNeededGet(0), row.stillNeeded);
        EXPECT_EQ(counter(0, COUNTER_FOWL), row.pocklets);
        std::vector<Sprite*> all = sprites();
        if (row.column < 0) {
            EXPECT_TRUE(all.empty());
        } else {
            ASSERT_EQ(all.size(), 1u);
            EXPECT_EQ(all[0]->column, row.column);
        }
    }
    // gameWon reads -1 once the win is registered; other tests treat any nonzero value as a win.
    EXPECT_EQ(gameWon, -1);
    EXPECT_EQ(gamePlayRun(1000), GAME_OUTCOME_WON);
    GamePlayResult r;
    gamePlayGetResult(&r);
    // The end countdown starts at speed - 1 and counts in the win step too.
    EXPECT_EQ(r.endingStep, winStep + level->speed - 2);
}

TEST_F(PlayScenarios, LockedExitsAndKeys) {
    struct Case {
        const char* name;
        int32_t locks;
        int32_t keysOnTheWay;
        bool won;
        int32_t locksAfter;
    };
    const Case cases[] = {
        {"one key opens one lock", 1, 1, true, 0},
        {"a surplus key goes below zero", 1, 2, true, -1},
        {"two locks, one key: bounced", 2, 1, false, 1},
        {"no key: bounced", 1, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel(7, 1);
        put(0, 0, TILE_POCKLET_TAP);
        pipes(0, 1, 5);
        put(6, 0, TILE_EXIT, 2);  // blue lock
        // The level's keys entry sets how many blue locks the exit starts with.
        level->keys[2] = c.locks;
        for (int32_t k = 0; k < c.keysOnTheWay; ++k)
            at(2 + k, 0)->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_KEY, 2);
        begin();
        // Six squares to the exit and 32 steps to its centre: 6 * 64 + 32 = 416, run one step
        // past.
        const int32_t arrival = 6 * FOWL_STEPS_PER_SQUARE + FOWL_STEPS_TO_CENTRE;
        gamePlayRun(arrival + 1);
        // Each key taken lowers the lock count by one, and a surplus key takes it below zero.
        EXPECT_EQ(gameKeyLocks[2], c.locksAfter);
        EXPECT_EQ(gameWon != 0, c.won);
        if (!c.won) {
            // Turned back at the exit: heading left out of it, alive.
            std::vector<Sprite*> all = sprites();
            ASSERT_EQ(all.size(), 1u);
            EXPECT_EQ(all[0]->exitSide, DIR_LEFT);
            // The exit square's obstacle stays empty after the pocklet is turned back.
            EXPECT_EQ(live(6, 0)->obstacle, OBSTACLE_NONE);
        }
        pkTestEndPlay(level);
    }
}

TEST_F(PlayScenarios, ADuckTakingAKeyLocksTheExitAgain) {
    makeLevel(4, 1);
    pipes(0, 0, 3);
    at(2, 0)->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_KEY, 1);
    begin();
    spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_LEFT);  // keeps the level going
    // Entering from the right, the duck walks left through column 2 where the key lies.
    Sprite* duck = spawn(SPRITE_KIND_DUCK, 3, 0, DIR_RIGHT);
    ASSERT_NE(duck, nullptr);
    EXPECT_GE(runUntil([&] { return live(2, 0)->obstacle == OBSTACLE_NONE; }, 200), 0);
    // A duck taking a key raises the lock count, from zero to one here.
    EXPECT_EQ(gameKeyLocks[1], 1);
}

TEST_F(PlayScenarios, APockletAndADuckFightAndBothAreGone) {
    makeLevel(8, 1);
    pipes(0, 0, 7);
    begin();
    Sprite* pocklet = spawn(SPRITE_KIND_POCKLET, 1, 0, DIR_LEFT);
    Sprite* duck = spawn(SPRITE_KIND_DUCK, 6, 0, DIR_RIGHT);
    ASSERT_TRUE(pocklet && duck);
    // They start five squares apart, so met must be above zero.
    const int32_t met = runUntil([&] { return pocklet->mainState == SPRITE_FIGHTING; }, 400);
    ASSERT_GT(met, 0);
    EXPECT_EQ(duck->mainState, SPRITE_FIGHTING);
    EXPECT_EQ(pocklet->partner, duck);
    EXPECT_EQ(duck->partner, pocklet);
    // The clash cloud stands still; the duck's turn in the clash step
    // already counted once.
    struct Row {
        int32_t after;
        bool pocklet, duck;
    };
    // After timefight - 2 steps both remain; the duck goes one step before the pocklet; after
    // timefight steps both are gone.
    const Row table[] = {{timefight - 2, true, true}, {timefight - 1, true, false}, {timefight, false, false}};
    int32_t ran = 0;
    for (const Row& row : table) {
        for (; ran < row.after; ++ran) gamePlayStep();
        SCOPED_TRACE(row.after);
        EXPECT_EQ(spritesOfKind(SPRITE_KIND_POCKLET).size(), row.pocklet ? 1u : 0u);
        EXPECT_EQ(spritesOfKind(SPRITE_KIND_DUCK).size(), row.duck ? 1u : 0u);
    }
    EXPECT_EQ(counter(0, COUNTER_FOWL), 0u);
    EXPECT_EQ(counter(1, COUNTER_FOWL), 0u);
    // gameFailed reads -1 here; with no pocklet left and one needed, further play must end in
    // failure.
    EXPECT_EQ(gameFailed, -1);
    EXPECT_EQ(gamePlayRun(200), GAME_OUTCOME_FAILED);
}

TEST_F(PlayScenarios, SuperfowlBeatNormalFowlAndThrowEachOtherOff) {
    struct Case {
        int32_t left, right;  // kinds
        int32_t leftState, rightState;
        bool leftSurvives, rightSurvives;
    };
    const Case cases[] = {
        {SPRITE_KIND_SUPER_POCKLET, SPRITE_KIND_DUCK, SPRITE_WINNER, SPRITE_LOSER, true, false},
        {SPRITE_KIND_POCKLET, SPRITE_KIND_SUPER_DUCK, SPRITE_LOSER, SPRITE_WINNER, false, true},
        {SPRITE_KIND_SUPER_POCKLET, SPRITE_KIND_SUPER_DUCK, SPRITE_SUPER_CLASH, SPRITE_SUPER_CLASH, false, false},
    };
    for (const Case& c : cases) {
        // The trace joins the two kinds into one number to name the case.
        SCOPED_TRACE(c.left * 100 + c.right);
        makeLevel(8, 1);
        pipes(0, 0, 7);
        begin();
        // The extra pocklet on column 0, index 64, stays clear of the fight and keeps the level
        // from being lost.
        spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_RIGHT, 64);  // keeps the level from being lost
        Sprite* a = spawn(c.left, 2, 0, DIR_LEFT);
        Sprite* b = spawn(c.right, 5, 0, DIR_RIGHT);
        ASSERT_TRUE(a && b);
        // The left sprite walks right until it meets the other and stops moving.
        ASSERT_GT(runUntil([&] { return a->mainState != SPRITE_MOVING; }, 400), 0);
        EXPECT_EQ(a->mainState, c.leftState);
        EXPECT_EQ(b->mainState, c.rightState);
        const int32_t effectsBefore = gameEffectPool.active;
        // After the defeat time the beaten fowl have left play.
        for (int32_t i = 0; i < timedefeatsuperfowl; ++i) gamePlayStep();
        EXPECT_EQ(a->kind != nullptr, c.leftSurvives);
        EXPECT_EQ(b->kind != nullptr, c.rightSurvives);
        // Each beaten fowl leaves a flying body and feathers, flying away
        // from the other.
        const int32_t beaten = (c.leftSurvives ? 0 : 1) + (c.rightSurvives ? 0 : 1);
        // Each beaten fowl adds at least one effect; feathers may add more.
        EXPECT_GE(gameEffectPool.active, effectsBefore + beaten);
        for (uint32_t i = 0; i < gameEffectPool.capacity; ++i) {
            const EffectSprite& e = gameEffectPool.records[i];
            if (effectTypeOf(&e) == EFFECT_FLYING_POCKLET) {
                // A pocklet was on the left, so its body flies left; a duck's flies right.
                EXPECT_LT(e.vx, 0);
            }
            if (effectTypeOf(&e) == EFFECT_FLYING_DUCK) {
                EXPECT_GT(e.vx, 0);
            }
        }
        // The winner goes on after its pause.
        Sprite* winner = c.leftSurvives ? a : c.rightSurvives ? b : nullptr;
        if (winner) {
            // The winner waits out the rest of timefightsuperfowl, then moves on alone.
            for (int32_t i = timedefeatsuperfowl; i < timefightsuperfowl; ++i) gamePlayStep();
            EXPECT_EQ(winner->mainState, SPRITE_MOVING);
            EXPECT_EQ(winner->partner, nullptr);
        }
        // Side 0 always counts the extra pocklet, plus the left one if it survived.
        EXPECT_EQ(counter(0, COUNTER_FOWL), 1u + (c.leftSurvives ? 1u : 0u));
        EXPECT_EQ(counter(1, COUNTER_FOWL), c.rightSurvives ? 1u : 0u);
        pkTestEndPlay(level);
    }
}

TEST_F(PlayScenarios, AnEggIsLaidIncubatedAndHatchesAndTheHatchlingWins) {
    makeLevel(7, 1);
    put(0, 0, TILE_POCKLET_TAP);
    put(1, 0, TILE_PIPE_LEFT_RIGHT);
    put(2, 0, TILE_NEST_FIRST, 1);  // red eggs
    put(3, 0, TILE_PIPE_LEFT_RIGHT);
    put(4, 0, TILE_INCUBATOR_FIRST, 1);  // red incubator
    put(5, 0, TILE_PIPE_LEFT_RIGHT);
    put(6, 0, TILE_EXIT);
    begin();
    // Each stays -1 until the step at which its event is first seen.
    int32_t laid = -1, incubated = -1, hatched = -1, won = -1;
    for (int32_t step = 0; step < 3000 && gamePlayActive(); ++step) {
        if (laid < 0 && counter(0, COUNTER_EGGS_COLOUR_FIRST + 1) == 1) laid = step;
        if (incubated < 0 && counter(0, COUNTER_INCUBATED_FIRST + 1) == 1) incubated = step;
        // Two fowl on side 0 are the released pocklet and the hatchling.
        if (hatched < 0 && counter(0, COUNTER_FOWL) == 2) {
            hatched = step;
            EXPECT_EQ(counter(0, COUNTER_INCUBATED), 0u);
            // The hatched egg no longer counts as incubated and the incubator square holds no
            // sprite.
            EXPECT_EQ(live(4, 0)->layers[0].heldSprite, nullptr);
            // The face lights up.
            EXPECT_TRUE(live(4, 0)->layers[3].heldWord & SQUARE_LIT);
        }
        if (won < 0 && gameWon) won = step;
        gamePlayStep();
    }
    EXPECT_GT(laid, 0);
    EXPECT_GT(incubated, laid);
    // Hatching takes at least the level's hatch time of 40 steps after incubation.
    EXPECT_GE(hatched, incubated + level->hatchTime);
    EXPECT_GT(won, hatched);
    EXPECT_EQ(gamePlayRun(100), GAME_OUTCOME_WON);
}

TEST_F(PlayScenarios, RefusedEggsVanishAndBreakTheLastEggInside) {
    makeLevel(4, 1);
    pipes(0, 0, 2);
    put(3, 0, TILE_INCUBATOR_FIRST, 0);  // green
    level->maxIncubatorEggs = 4;
    begin();
    spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_RIGHT, 64);
    Sprite* green = spawn(SPRITE_KIND_POCKLET_EGG, 2, 0, DIR_LEFT);
    ASSERT_GT(runUntil([&] { return green->mainState == SPRITE_INCUBATED; }, 200), 0);
    EXPECT_EQ(green->subState, SPRITE_SUB_HATCHING);
    // The incubator's layer 2 word counts the eggs inside it: one.
    EXPECT_EQ(live(3, 0)->layers[2].heldWord, 1);
    // The red egg is refused by the green incubator.
    Sprite* red = spawn(SPRITE_KIND_POCKLET_EGG + 1, 2, 0, DIR_LEFT);
    ASSERT_GT(runUntil([&] { return red->kind == nullptr; }, 200), 0);
    // The red egg was refused and the green one broke.
    EXPECT_EQ(green->kind, nullptr);
    EXPECT_EQ(live(3, 0)->layers[2].heldWord, 0);
    EXPECT_EQ(live(3, 0)->layers[0].heldSprite, nullptr);
    EXPECT_EQ(counter(0, COUNTER_EGGS), 0u);
    EXPECT_EQ(counter(0, COUNTER_INCUBATED), 0u);
    // A nonzero low byte of layer 2's tile type is the broken incubator shaking.
    EXPECT_NE(live(3, 0)->layers[2].tileType & 0xff, 0);  // shaking
}

namespace {

struct RouteCase {
    // One sorting case: the separator's kind and type, the sprite's kind, the side it enters from
    // and the side it must leave by.
    TileKind kind;
    int32_t type;
    int32_t spriteKind;
    Direction entry;
    Direction exit;
};

}  // namespace

// Separators with their intake on the left (sorting objects heading right).
TEST_F(PlayScenarios, SeparatorsRouteByTheirTables) {
    // Taking the family kind for DIR_LEFT gives the separator whose intake is on the left.
    const TileKind two = tileFamilyKind(TILE_FAMILY_SEPARATOR2, DIR_LEFT),
                   five = tileFamilyKind(TILE_FAMILY_SEPARATOR5, DIR_LEFT);
    const RouteCase cases[] = {
        // Two outputs: 45 degrees, clockwise is down-right.
        {two, 0, SPRITE_KIND_POCKLET_EGG, DIR_LEFT, DIR_DOWN_RIGHT},
        {two, 0, SPRITE_KIND_POCKLET, DIR_LEFT, DIR_UP_RIGHT},
        {two, 1, SPRITE_KIND_DUCK_EGG, DIR_LEFT, DIR_UP_RIGHT},
        {two, 1, SPRITE_KIND_DUCK, DIR_LEFT, DIR_DOWN_RIGHT},
        {two, 2, SPRITE_KIND_DUCK_EGG, DIR_LEFT, DIR_DOWN_RIGHT},
        {two, 2, SPRITE_KIND_POCKLET, DIR_LEFT, DIR_UP_RIGHT},
        {two, 3, SPRITE_KIND_POCKLET_EGG + 2, DIR_LEFT, DIR_DOWN_RIGHT},
        {two, 3, SPRITE_KIND_DUCK, DIR_LEFT, DIR_UP_RIGHT},
        // Coming in through an output: sent out through the intake, unsorted.
        {two, 0, SPRITE_KIND_POCKLET_EGG, DIR_DOWN_RIGHT, DIR_LEFT},
        // Five outputs, eggs by colour.
        {five, 0, SPRITE_KIND_POCKLET_EGG + 0, DIR_LEFT, DIR_UP},
        {five, 0, SPRITE_KIND_POCKLET_EGG + 1, DIR_LEFT, DIR_UP_RIGHT},
        {five, 0, SPRITE_KIND_POCKLET_EGG + 2, DIR_LEFT, DIR_DOWN_RIGHT},
        {five, 0, SPRITE_KIND_POCKLET_EGG + 3, DIR_LEFT, DIR_DOWN},
        {five, 1, SPRITE_KIND_POCKLET_EGG + 0, DIR_LEFT, DIR_DOWN},
        {five, 1, SPRITE_KIND_POCKLET_EGG + 3, DIR_LEFT, DIR_UP},
        {five, 0, SPRITE_KIND_DUCK_EGG, DIR_LEFT, DIR_RIGHT},
        {five, 0, SPRITE_KIND_DUCK, DIR_LEFT, DIR_RIGHT},
        // Five outputs, fowl by their bits.
        {five, 2, SPRITE_KIND_POCKLET, DIR_LEFT, DIR_UP},
        {five, 2, SPRITE_KIND_SUPER_DUCK, DIR_LEFT, DIR_UP_RIGHT},
        {five, 2, SPRITE_KIND_SUPER_RADIOACTIVE_POCKLET, DIR_LEFT, DIR_DOWN_RIGHT},
        {five, 2, SPRITE_KIND_RADIOACTIVE_DUCK, DIR_LEFT, DIR_DOWN},
        {five, 3, SPRITE_KIND_POCKLET, DIR_LEFT, DIR_DOWN},
        {five, 3, SPRITE_KIND_SUPER_POCKLET, DIR_LEFT, DIR_DOWN_RIGHT},
        {five, 2, SPRITE_KIND_POCKLET_EGG, DIR_LEFT, DIR_RIGHT},
        {five, 2, SPRITE_KIND_POCKLET, DIR_UP, DIR_LEFT},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " type " << c.type << " kind " << c.spriteKind << " from "
                                        << c.entry);
        // Each case gets a fresh 3 by 3 level with the separator in the centre square.
        makeLevel(3, 3);
        put(1, 1, c.kind, c.type);
        begin();
        spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_LEFT);  // keeps the level going; on an empty square
        Sprite* s = spawn(c.spriteKind, 1, 1, c.entry);
        ASSERT_NE(s, nullptr);
        // Once the path index is past 64 the sprite has passed the centre and its exit side is
        // set.
        ASSERT_GE(runUntil([&] { return s->pathIndex > 64; }, 40), 0);
        EXPECT_EQ(s->exitSide, c.exit);
        pkTestEndPlay(level);
    }
}

TEST_F(PlayScenarios, SplittersSendOnAndTurnTheirArrow) {
    struct Case {
        int32_t type;
        Direction arrow;
        Direction arrowAfter;  // DIR_NONE: any
    };
    // Type 1 turns an up arrow to up-right after use and type 2 to up-left; type 3 keeps its
    // arrow; for type 0 only the family of the new arrow is checked.
    const Case cases[] = {
        {1, DIR_UP, DIR_UP_RIGHT},
        {2, DIR_UP, DIR_UP_LEFT},
        {3, DIR_DOWN_LEFT, DIR_DOWN_LEFT},
        {0, DIR_RIGHT, DIR_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        makeLevel(3, 3);
        put(1, 1, TILE_SPLITTER, c.type);
        at(1, 1)->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_SPLITTER_ARROW, c.arrow);
        begin();
        Sprite* s = spawn(SPRITE_KIND_POCKLET, 1, 1, DIR_LEFT);
        ASSERT_GE(runUntil([&] { return s->pathIndex > 64; }, 40), 0);
        // The sprite leaves the way the arrow pointed when it arrived.
        EXPECT_EQ(s->exitSide, c.arrow);
        const Obstacle after = live(1, 1)->obstacle;
        ASSERT_EQ(obstacleFamily(after), OBSTACLE_FAMILY_SPLITTER_ARROW);
        if (c.arrowAfter != DIR_NONE) {
            EXPECT_EQ(obstacleIndex(after), c.arrowAfter);
        }
        // Using the splitter lights its square.
        EXPECT_TRUE(live(1, 1)->layers[3].heldWord & SQUARE_LIT);
        pkTestEndPlay(level);
    }
}

TEST_F(PlayScenarios, SplitterWithoutArrowGetsOneAtRandom) {
    makeLevel(3, 3);
    // The splitter has no arrow obstacle; begin gives it one, and the fixture's fixed rand seed
    // makes the choice repeat.
    put(1, 1, TILE_SPLITTER, 3);
    put(0, 1, TILE_CYCLING_NEST_FIRST, 0);
    put(2, 1, TILE_CYCLING_NEST_FIRST, 0);
    at(2, 1)->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_EGG_COLOUR, 2);
    begin();
    const Obstacle o = live(1, 1)->obstacle;
    EXPECT_EQ(obstacleFamily(o), OBSTACLE_FAMILY_SPLITTER_ARROW);
    // The cycling nest without a colour is given one at begin.
    EXPECT_EQ(obstacleFamily(live(0, 1)->obstacle), OBSTACLE_FAMILY_EGG_COLOUR);
    EXPECT_EQ(live(2, 1)->obstacle, obstacleFamilyCode(OBSTACLE_FAMILY_EGG_COLOUR, 2));  // the editor's colour is kept
}

// Interchange 46 runs left to right; its pair 47 turns up-right. Interchange
// 78 lies over an up-down control pipe.
TEST_F(PlayScenarios, EveryInterchangeFamilySwitches) {
    const TileKind ic = 46;
    // Kind 46 leads from the left side to the right side.
    ASSERT_EQ(tileDefs[ic].exitSide[DIR_LEFT], DIR_RIGHT);

    {
        SCOPED_TRACE("player-switched: by clicks, static ones not");
        makeLevel(3, 1);
        // Type 1 switches on clicks; the type 0 square next to it is static.
        put(0, 0, ic, 1);
        put(1, 0, ic, 0);
        begin();
        // A pocklet on an empty square keeps play going while the clicks are tested.
        spawn(SPRITE_KIND_POCKLET, 2, 0, DIR_UP);
        EXPECT_EQ(squareKindAt(live(0, 0), 2), ic);
        gamePlayClick(0, 0);
        EXPECT_EQ(squareKindAt(live(0, 0), 2), ic + 1);
        // A click swaps the overlay to its pair, sets layer 2's word to 1 and lights the square; a
        // second click swaps it back.
        EXPECT_EQ(live(0, 0)->layers[2].heldWord, 1);
        EXPECT_TRUE(live(0, 0)->layers[3].heldWord & SQUARE_LIT);
        gamePlayClick(0, 0);
        EXPECT_EQ(squareKindAt(live(0, 0), 2), ic);
        gamePlayClick(1, 0);
        EXPECT_EQ(squareKindAt(live(1, 0), 2), ic);
        pkTestEndPlay(level);
    }
    {
        SCOPED_TRACE("object-switched: every entering sprite");
        makeLevel(3, 1);
        put(0, 0, TILE_PIPE_LEFT_RIGHT);
        // Type 2 switches each time a sprite enters.
        put(1, 0, ic, 2);
        put(2, 0, TILE_PIPE_LEFT_RIGHT);
        begin();
        Sprite* s = spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_LEFT);
        ASSERT_GE(runUntil([&] { return s->column == 1; }, 100), 0);
        EXPECT_EQ(squareKindAt(live(1, 0), 2), ic + 1);
        // Now it leads up-right: out of the level, so the pocklet turns back.
        pkTestEndPlay(level);
    }
    {
        SCOPED_TRACE("fullness-switched: while occupied");
        makeLevel(3, 1);
        pipes(0, 0, 2);
        // Type 3 is switched while a sprite is on it.
        put(1, 0, ic, 3);
        begin();
        Sprite* s = spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_LEFT);
        ASSERT_GE(runUntil([&] { return s->column == 1; }, 100), 0);
        EXPECT_EQ(squareKindAt(live(1, 0), 2), ic + 1);
        // Switched, it leads up-right out of the level: the pocklet turns
        // back inside it and leaves the way it came.
        ASSERT_GE(runUntil([&] { return s->column != 1; }, 200), 0);
        // One step after the pocklet leaves, the square is back to kind 46 with its word cleared.
        gamePlayStep();
        EXPECT_EQ(squareKindAt(live(1, 0), 2), ic);
        EXPECT_EQ(live(1, 0)->layers[2].heldWord, 0);
        pkTestEndPlay(level);
    }
    for (int32_t type : {1, 0}) {
        SCOPED_TRACE(type ? "object-switched control pipe" : "fullness-switched control pipe");
        // The control pipe carries sprites on its layer 0 pipe while its layer 2 overlay switches.
        const TileKind cp = TILE_CONTROL_INTERCHANGE_FIRST;  // over kind 2, overlay 46
        makeLevel(1, 3);
        put(0, 0, TILE_PIPE_UP_DOWN);
        put(0, 1, cp, type);
        put(0, 2, TILE_PIPE_UP_DOWN);
        begin();
        EXPECT_EQ(squareKindAt(live(0, 1), 0), TILE_PIPE_UP_DOWN);
        EXPECT_EQ(squareKindAt(live(0, 1), 2), ic);
        Sprite* s = spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_UP);
        ASSERT_GE(runUntil([&] { return s->row == 1; }, 100), 0);
        gamePlayStep();
        EXPECT_EQ(squareKindAt(live(0, 1), 2), ic + 1);
        // The pocklet stays on layer 0, the pipe, not on the overlay.
        EXPECT_EQ(s->layer, 0);
        ASSERT_GE(runUntil([&] { return s->row == 2; }, 100), 0);
        gamePlayStep();
        gamePlayStep();
        // The object-switched one stays switched; the fullness one goes back.
        EXPECT_EQ(squareKindAt(live(0, 1), 2), type ? ic + 1 : ic);
        pkTestEndPlay(level);
    }
}

TEST_F(PlayScenarios, TwoSpritesEnteringAControlPipeInOneStepLeaveItUnswitched) {
    makeLevel(1, 3);
    put(0, 0, TILE_PIPE_UP_DOWN);
    put(0, 1, TILE_CONTROL_INTERCHANGE_FIRST, 1);
    put(0, 2, TILE_PIPE_UP_DOWN);
    begin();
    Sprite* a = spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_UP);
    // The two pocklets come from opposite ends and reach the control pipe in the same step.
    Sprite* b = spawn(SPRITE_KIND_POCKLET, 0, 2, DIR_DOWN);
    ASSERT_GE(runUntil([&] { return a->row == 1; }, 100), 0);
    EXPECT_EQ(b->row, 1);
    gamePlayStep();
    // Two switches in one step leave the overlay at kind 46, though the square still lights.
    EXPECT_EQ(squareKindAt(live(0, 1), 2), 46);
    EXPECT_TRUE(live(0, 1)->layers[3].heldWord & SQUARE_LIT);
}

TEST_F(PlayScenarios, ABombWithAFullEffectPoolGoesOffAtOnce) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full pool" : "room for the wick");
        makeLevel(4, 1);
        pipes(0, 0, 3);
        // A bomb obstacle waits on column 2, in the duck's way.
        at(2, 0)->obstacle = OBSTACLE_BOMB;
        begin();
        spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_LEFT);
        Sprite* duck = spawn(SPRITE_KIND_DUCK, 1, 0, DIR_LEFT);
        const SquareGrid grid = levelGrid(gameLevel);
        ASSERT_GE(runUntil([&] { return duck->column == 2; }, 200), 0);
        if (full)
            while (effectSpritePoolSpawn(&gameEffectPool, EFFECT_COVERING_FIRST, &grid, 3, 0, duck, 0, nullptr, 0, 0)) {
            }
        ASSERT_GE(runUntil([&] { return live(2, 0)->obstacle == OBSTACLE_NONE; }, 200), 0);
        if (full) {
            // With no room for the wick the bomb goes off at once and the duck is removed.
            EXPECT_EQ(duck->kind, nullptr);
            EXPECT_EQ(counter(1, COUNTER_FOWL), 0u);
            // No sprite list of any of the four squares may still name the duck; each list node is
            // read as the start of a SpriteLink.
            for (int32_t c = 0; c < 4; ++c)
                for (const xoList& head : live(c, 0)->spriteLists)
                    for (const xoList* n = head.next; n != &head; n = n->next)
                        EXPECT_NE(reinterpret_cast<const SpriteLink*>(n)->sprite, duck);
        } else {
            ASSERT_NE(duck->kind, nullptr);
            // With room for the wick, the duck is caught with the bomb lit.
            EXPECT_EQ(duck->subState, SPRITE_SUB_BOMB_LIT);
            // It neither moves nor turns.
            const int32_t x = duck->x, y = duck->y;
            // Position and displayed facing are taken before a step and must not change.
            const int32_t facing = spriteDisplayedFacing(duck);
            gamePlayStep();
            EXPECT_EQ(duck->x, x);
            EXPECT_EQ(duck->y, y);
            EXPECT_EQ(spriteDisplayedFacing(duck), facing);
            // The wick burns down over the ticks of the steps.
            ASSERT_GE(runUntil([&] { return duck->kind == nullptr; }, 200), 0);
            // The duck's side has no fowl left once the bomb has gone off.
            EXPECT_EQ(counter(1, COUNTER_FOWL), 0u);
        }
        pkTestEndPlay(level);
    }
}

TEST_F(PlayScenarios, PickupsChangeTheFowlAndEggsLeaveThemLying) {
    struct Case {
        Obstacle o;
        int32_t kind;
        int32_t kindAfter;
        bool taken;
    };
    // Fowl change kind or take the pickup; a super pocklet does not take a superfowl pickup; eggs
    // take nothing and leave it lying.
    const Case cases[] = {
        {OBSTACLE_RADIOACTIVE_FEED, SPRITE_KIND_POCKLET, SPRITE_KIND_RADIOACTIVE_POCKLET, true},
        {OBSTACLE_SUPERFOWL, SPRITE_KIND_DUCK, SPRITE_KIND_SUPER_DUCK, true},
        {OBSTACLE_SUPERFOWL, SPRITE_KIND_SUPER_POCKLET, SPRITE_KIND_SUPER_POCKLET, false},
        {OBSTACLE_SUPERFOWL, SPRITE_KIND_POCKLET_EGG, SPRITE_KIND_POCKLET_EGG, false},
        {OBSTACLE_EXTRA_TIME, SPRITE_KIND_DUCK_EGG, SPRITE_KIND_DUCK_EGG, false},
        {OBSTACLE_KEY_FIRST, SPRITE_KIND_POCKLET_EGG + 3, SPRITE_KIND_POCKLET_EGG + 3, false},
        {OBSTACLE_RAISE_MIN_SPEED, SPRITE_KIND_DUCK, SPRITE_KIND_DUCK, true},
        {OBSTACLE_EXTRA_TIME, SPRITE_KIND_POCKLET, SPRITE_KIND_POCKLET, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "obstacle " << c.o << " kind " << c.kind);
        makeLevel(4, 1);
        pipes(0, 0, 3);
        at(2, 0)->obstacle = c.o;
        begin();
        // The extra pocklet keeps play going while the case runs.
        spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_RIGHT, 100);
        Sprite* s = spawn(c.kind, 1, 0, DIR_LEFT);
        // Time left is noted before the sprite reaches the pickup.
        const uint32_t time = gameTimeLeft;
        ASSERT_GE(runUntil([&] { return s->column == 3; }, 200), 0);
        EXPECT_EQ(spriteKindOf(s), c.kindAfter);
        EXPECT_EQ(live(2, 0)->obstacle == OBSTACLE_NONE, c.taken);
        if (c.o == OBSTACLE_RAISE_MIN_SPEED) {
            // Raising the minimum speed from the level's 60 sets both minimum and current speed to
            // 70.
            EXPECT_EQ(gameMinimumSpeed, 70);
            EXPECT_EQ(gameSpeed, 70);
        }
        if (c.o == OBSTACLE_EXTRA_TIME && c.taken) {
            // Extra time may go to the clock or to the extra-time pool, so their sum is compared.
            EXPECT_GT(gameTimeLeft + gameExtraTimePool, time);
        }
        pkTestEndPlay(level);
    }
}

TEST_F(PlayScenarios, DelaySquaresCatchOneEggAndLetItGoOnAClick) {
    makeLevel(3, 1);
    put(0, 0, TILE_PIPE_LEFT_RIGHT);
    put(1, 0, TILE_DELAY_FIRST);
    put(2, 0, TILE_PIPE_LEFT_RIGHT);
    begin();
    spawn(SPRITE_KIND_POCKLET, 2, 0, DIR_RIGHT, 100);
    Sprite* egg = spawn(SPRITE_KIND_POCKLET_EGG, 0, 0, DIR_LEFT);
    ASSERT_GE(runUntil([&] { return egg->mainState == SPRITE_DELAYED; }, 100), 0);
    // The delay square holds the captured egg in layer 0.
    EXPECT_EQ(live(1, 0)->layers[0].heldSprite, egg);
    // The egg's height is noted when it is caught.
    const int32_t centreY = egg->y;
    for (int32_t i = 0; i < timedelaycapture; ++i) gamePlayStep();
    // After the capture time the egg has finished sliding and is back in the normal sub-state,
    // lower than where it was caught.
    EXPECT_EQ(egg->subState, SPRITE_SUB_NORMAL);
    EXPECT_GT(egg->y, centreY);  // slid down, off the path
    // A second egg passes while the first is held.
    Sprite* second = spawn(SPRITE_KIND_POCKLET_EGG + 1, 0, 0, DIR_LEFT);
    // The second egg reaches column 2, so the delay square let it through while holding the first.
    ASSERT_GE(runUntil([&] { return second->column == 2; }, 100), 0);
    // A click releases the held egg, which starts leaving.
    gamePlayClick(1, 0);
    EXPECT_EQ(live(1, 0)->layers[0].heldSprite, nullptr);
    EXPECT_EQ(egg->subState, SPRITE_SUB_LEAVING);
    ASSERT_GE(runUntil([&] { return egg->mainState == SPRITE_MOVING; }, 100), 0);
    EXPECT_EQ(egg->y, centreY - live(1, 0)->layers[0].tile->paths[DIR_LEFT][64 + 1].y);
    ASSERT_GE(runUntil([&] { return egg->column == 2; }, 100), 0);
}

TEST_F(PlayScenarios, SpacewarpsSendSpritesOutOfTheirTwin) {
    makeLevel(5, 3);
    put(0, 0, TILE_PIPE_LEFT_RIGHT);
    // The warp at (1,0) and its twin at (3,2) share type 2.
    put(1, 0, tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_LEFT), 2);   // open on the left
    put(3, 2, tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_RIGHT), 2);  // open on the right
    put(4, 2, TILE_PIPE_LEFT_RIGHT);
    begin();
    Sprite* s = spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_LEFT);
    ASSERT_GE(runUntil([&] { return s->column == 3; }, 200), 0);
    // The pocklet comes out at the twin, on row 2, heading right, and stays in the leaving
    // sub-state until it reaches the next square.
    EXPECT_EQ(s->row, 2);
    EXPECT_EQ(s->exitSide, DIR_RIGHT);
    EXPECT_EQ(s->subState, SPRITE_SUB_LEAVING);
    ASSERT_GE(runUntil([&] { return s->column == 4; }, 200), 0);
    EXPECT_EQ(s->subState, SPRITE_SUB_NORMAL);
}

TEST_F(PlayScenarios, CounterSquaresCountWhatEnters) {
    struct Case {
        int32_t type;
        int32_t kind;
        uint32_t counts[5];
    };
    // Each row lists the five counts expected after one sprite enters a counter of that type; a
    // super radioactive duck raises three counts at once, while a plain duck raises none on type
    // 3.
    const Case cases[] = {
        {0, SPRITE_KIND_DUCK_EGG, {0, 1, 0, 0, 0}},
        {1, SPRITE_KIND_POCKLET_EGG, {0, 1, 0, 0, 0}},
        {2, SPRITE_KIND_SUPER_RADIOACTIVE_DUCK, {0, 1, 1, 1, 0}},
        {2, SPRITE_KIND_POCKLET, {1, 0, 0, 0, 0}},
        {3, SPRITE_KIND_POCKLET_EGG + 2, {0, 0, 1, 0, 0}},
        {3, SPRITE_KIND_DUCK_EGG, {0, 0, 0, 0, 1}},
        {3, SPRITE_KIND_DUCK, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.kind);
        makeLevel(2, 2);
        put(0, 0, TILE_PIPE_LEFT_RIGHT);
        put(1, 0, TILE_COUNTER_FIRST, c.type);
        // A second row of pipes holds the extra pocklet that keeps play going.
        pipes(1, 0, 1);
        begin();
        spawn(SPRITE_KIND_POCKLET, 0, 1, DIR_LEFT);
        Sprite* s = spawn(c.kind, 0, 0, DIR_LEFT);
        ASSERT_GE(runUntil([&] { return s->column == 1; }, 100), 0);
        // squareCounterValue reads each of the five counts on the counter square.
        for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(squareCounterValue(live(1, 0), i), c.counts[i]) << i;
        pkTestEndPlay(level);
    }
}

TEST_F(PlayScenarios, DeadEndsSwallowAndExitsRefuseEggsAndDucks) {
    makeLevel(3, 1);
    put(0, 0, TILE_PIPE_LEFT_RIGHT);
    put(1, 0, TILE_PIPE_LEFT_RIGHT);
    put(2, 0, TILE_EXIT);
    begin();
    Sprite* egg = spawn(SPRITE_KIND_POCKLET_EGG, 1, 0, DIR_LEFT);
    Sprite* duck = spawn(SPRITE_KIND_SUPER_DUCK, 0, 0, DIR_LEFT);
    ASSERT_GE(runUntil([&] { return egg->column == 2; }, 100), 0);
    // The exit turns the egg back to the left instead of taking it.
    EXPECT_EQ(egg->exitSide, DIR_LEFT);
    ASSERT_GE(runUntil([&] { return duck->column == 2; }, 100), 0);
    // A super duck is turned back the same way.
    EXPECT_EQ(duck->exitSide, DIR_LEFT);
    pkTestEndPlay(level);

    makeLevel(2, 1);
    put(0, 0, TILE_PIPE_LEFT_RIGHT);
    put(1, 0, TILE_DEAD_END);
    begin();
    spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_RIGHT, 100);
    Sprite* p = spawn(SPRITE_KIND_POCKLET_EGG + 1, 0, 0, DIR_LEFT);
    ASSERT_GE(runUntil([&] { return p->column == 1; }, 100), 0);
    // A dead end takes the red egg: it vanishes and leaves play.
    EXPECT_EQ(p->subState, SPRITE_SUB_VANISHING);
    ASSERT_GE(runUntil([&] { return p->kind == nullptr; }, 100), 0);
    // Once the egg has gone, no eggs are counted.
    EXPECT_EQ(counter(0, COUNTER_EGGS), 0u);
}
