// Play at the edges: the grid's border, odd obstacles, points that coincide,
// counts that start the face table, sprites that go while squares hold them.
#include "tests/game/play_fixture.h"

namespace {
// Plays tiny levels through the PlayTest fixture to probe edge cases: sprites whose next square
// lies outside the grid, duck obstacles on pipes without their direction, superfowl clashing on
// one point, incubator face frames at the limits of their counts, and sprites or eggs that leave
// while squares still refer to them. Each test builds a level with makeLevel and put, starts play
// with begin, spawns sprites by hand and then steps play directly or through runUntil. Tests that
// loop over cases end play with pkTestEndPlay before the next makeLevel, and the fixture's
// TearDown ends the last one.
class PlayEdges : public PlayTest {};
}  // namespace

TEST_F(PlayEdges, ANextSquareOutsideTheGridTurnsTheSpriteBack) {
    struct Case {
        TileKind kind;
        Direction entry;
        Direction back;
    };
    // A pipe running off the right edge, and one running off a corner.
    const Case cases[] = {{TILE_PIPE_LEFT_RIGHT, DIR_LEFT, DIR_LEFT},
                          {TILE_PIPE_UPLEFT_DOWNRIGHT, DIR_UP_LEFT, DIR_UP_LEFT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // In a 2 by 2 grid square (1,1) is the bottom-right corner, so both pipes lead out of the
        // grid.
        makeLevel(2, 2);
        put(1, 1, c.kind);
        begin();
        Sprite* s = spawn(SPRITE_KIND_POCKLET, 1, 1, c.entry);
        // runUntil gives -1 if the sprite has not turned to c.back within 100 steps; afterwards it
        // must still be on the same square at path index 0, turned round without leaving.
        ASSERT_GE(runUntil([&] { return s->exitSide == c.back; }, 100), 0);
        EXPECT_EQ(s->column, 1);
        EXPECT_EQ(s->row, 1);
        EXPECT_EQ(s->square, live(1, 1));
        EXPECT_EQ(s->pathIndex, 0);
        pkTestEndPlay(level);
    }
}

TEST_F(PlayEdges, DuckObstaclesStartDucksOnlyWhereTheyCanGo) {
    makeLevel(3, 2);
    put(0, 0, TILE_PIPE_LEFT_RIGHT);
    at(0, 0)->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_DUCK, DIR_RIGHT);
    put(1, 0, TILE_PIPE_UP_DOWN);
    at(1, 0)->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_DUCK, DIR_LEFT);  // no way left on an up-down pipe
    put(2, 1, TILE_PIPE_UP_DOWN);
    at(2, 1)->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_DUCK, DIR_UP);
    // With no pocklets to release, the only fowl are the ducks started from obstacles.
    level->pockletsAtStart = 0;
    begin();
    EXPECT_EQ(spritesOfKind(SPRITE_KIND_DUCK).size(), 2u);
    // Two of the three obstacles start ducks, and both are counted as fowl on side 1.
    EXPECT_EQ(counter(1, COUNTER_FOWL), 2u);
    EXPECT_EQ(live(0, 0)->obstacle, OBSTACLE_NONE);
    // The refused obstacle stays on its square; the obstacles that started ducks are cleared.
    EXPECT_EQ(live(1, 0)->obstacle, obstacleFamilyCode(OBSTACLE_FAMILY_DUCK, DIR_LEFT));
    EXPECT_EQ(live(2, 1)->obstacle, OBSTACLE_NONE);
    // Each starts at its square's centre heading its way, linked to it.
    for (Sprite* d : spritesOfKind(SPRITE_KIND_DUCK)) {
        EXPECT_EQ(d->pathIndex, 64);
        EXPECT_EQ(d->links[0].square, d->square);
        // The duck at column 0 was set to go right, the one at column 2 to go up.
        EXPECT_EQ(d->exitSide, d->column == 0 ? DIR_RIGHT : DIR_UP);
    }
}

TEST_F(PlayEdges, SuperfowlOnOnePointAreThrownStraightUp) {
    makeLevel(3, 1);
    pipes(0, 0, 2);
    begin();
    spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_LEFT);
    Sprite* a = spawn(SPRITE_KIND_SUPER_POCKLET, 1, 0, DIR_LEFT, 10);
    Sprite* b = spawn(SPRITE_KIND_SUPER_DUCK, 1, 0, DIR_LEFT, 10);
    // With both sprites on one point there is no horizontal offset between them, so both bodies
    // are expected to fly with vx 0 and a negative, upward vy.
    b->x = a->x;
    b->y = a->y;
    spriteFightTest(a);
    ASSERT_EQ(a->mainState, SPRITE_SUPER_CLASH);
    // The loop runs timedefeatsuperfowl + 1 steps, enough for both to be removed.
    for (int32_t i = 0; i <= timedefeatsuperfowl; ++i) gamePlayStep();
    EXPECT_EQ(a->kind, nullptr);
    EXPECT_EQ(b->kind, nullptr);
    int32_t bodies = 0;
    // Every effect record is scanned; only flying pocklet and duck bodies are counted and checked.
    for (uint32_t i = 0; i < gameEffectPool.capacity; ++i) {
        const EffectSprite& e = gameEffectPool.records[i];
        const int32_t t = effectTypeOf(&e);
        if (t != EFFECT_FLYING_POCKLET && t != EFFECT_FLYING_DUCK) continue;
        ++bodies;
        EXPECT_EQ(e.vx, 0);
        EXPECT_LT(e.vy, 0);
    }
    EXPECT_EQ(bodies, 2);
}

TEST_F(PlayEdges, ALoserIsPunchedFromWhereTheClashHappened) {
    makeLevel(4, 1);
    pipes(0, 0, 3);
    begin();
    spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_LEFT);
    Sprite* winner = spawn(SPRITE_KIND_SUPER_DUCK, 1, 0, DIR_RIGHT, 40);
    Sprite* loser = spawn(SPRITE_KIND_POCKLET, 1, 0, DIR_LEFT, 60);
    // The loser starts left of the winner, so it should be thrown left.
    ASSERT_LT(loser->x, winner->x);
    spriteFightTest(winner);
    ASSERT_EQ(loser->mainState, SPRITE_LOSER);
    // The winner's record goes and is taken by a newcomer far away.
    spriteRemoveFromPlay(winner);
    // The fixture's spawn counted the winner as a fowl; this takes that count off before the
    // newcomer is counted.
    counterDecrement(1, COUNTER_FOWL);
    Sprite* newcomer = spawn(SPRITE_KIND_DUCK, 0, 0, DIR_LEFT);
    // The newcomer takes the winner's freed record, which is what the test relies on.
    ASSERT_EQ(newcomer, winner);
    newcomer->mainState = SPRITE_WINNER;  // stands still
    // A countdown far longer than the steps run below keeps the newcomer in place throughout.
    newcomer->countdown = 1000;
    for (int32_t i = 0; i <= timedefeatsuperfowl; ++i) gamePlayStep();
    EXPECT_EQ(loser->kind, nullptr);
    for (uint32_t i = 0; i < gameEffectPool.capacity; ++i)
        if (effectTypeOf(&gameEffectPool.records[i]) == EFFECT_FLYING_POCKLET) {
            // The newcomer at column 0 is left of the loser; the body must still fly left, away
            // from where the clash was, not right, away from whoever now holds the winner's
            // record.
            EXPECT_LT(gameEffectPool.records[i].vx, 0);
        }
}

TEST_F(PlayEdges, TheIncubatorFaceStaysInsideItsTable) {
    makeLevel(1, 1);
    put(0, 0, TILE_INCUBATOR_FIRST);
    level->pockletsAtStart = 0;
    begin();
    Square* I = live(0, 0);
    // Counts run from 0 up to INCUBATOR_FACE_FRAMES inclusive, one past the table, and each must
    // give a frame in range.
    for (intptr_t count = 0; count <= INCUBATOR_FACE_FRAMES; ++count) {
        // The count is ORed with SQUARE_LIT into layer 3's held word, the form the lit face is
        // read from.
        I->layers[3].heldWord = count | SQUARE_LIT;
        const int32_t f = squareIncubatorFaceFrame(I);
        EXPECT_GE(f, 0) << count;
        EXPECT_LT(f, INCUBATOR_FACE_FRAMES) << count;
    }
    // With layer 3 cleared, the frame is taken from the egg held in layer 0 and the level's hatch
    // time.
    I->layers[3].heldWord = 0;
    Sprite egg{};
    I->layers[0].heldSprite = &egg;
    // A short and a long hatch time check that the frame scales with the countdown: a full
    // countdown gives frame 0 and a countdown of 1 gives frame 11.
    for (int32_t hatch : {40, 1200}) {
        gameLevel->hatchTime = static_cast<uint16_t>(hatch);
        for (int32_t countdown : {hatch, hatch / 2, 1, 0}) {
            egg.countdown = countdown;
            const int32_t f = squareIncubatorFaceFrame(I);
            EXPECT_GE(f, 0);
            EXPECT_LT(f, INCUBATOR_FACE_FRAMES);
        }
        egg.countdown = hatch;
        EXPECT_EQ(squareIncubatorFaceFrame(I), 0);
        egg.countdown = 1;
        EXPECT_EQ(squareIncubatorFaceFrame(I), 11);
    }
    gameLevel->hatchTime = 0;
    // A hatch time of zero must still give frame 0 instead of a frame outside the table.
    EXPECT_EQ(squareIncubatorFaceFrame(I), 0);
    I->layers[0].heldWord = 0;
}

TEST_F(PlayEdges, TheLitFaceRunsTwelveFramesAndGoesOut) {
    makeLevel(1, 1);
    put(0, 0, TILE_INCUBATOR_FIRST);
    level->pockletsAtStart = 0;
    begin();
    Square* I = live(0, 0);
    squareIncubatorRestartFace(I);
    std::vector<int32_t> frames;
    int32_t litSteps = 0;
    // Each squareUpdateIncubator call is one step; the loop counts steps while the square stays
    // lit, with a cap of 1000 so a face that never goes out fails instead of hanging.
    while (I->layers[3].heldWord & SQUARE_LIT) {
        frames.push_back(squareIncubatorFaceFrame(I));
        squareUpdateIncubator(I, 0, 0);
        ++litSteps;
        ASSERT_LT(litSteps, 1000);
    }
    // Twelve frames of the disappear countdown plus one step; a countdown of 4 per frame would
    // give 49 steps.
    EXPECT_EQ(litSteps, 1 + 12 * static_cast<int32_t>(animframecountdownincubatorfacedisappear));
    EXPECT_EQ(frames.front(), 0);
    EXPECT_EQ(frames.back(), 11);
}

TEST_F(PlayEdges, ARemovedSpriteIsForgottenByEverySquareThatHeldIt) {
    makeLevel(2, 1);
    put(0, 0, TILE_NEST_FIRST);
    put(1, 0, TILE_DELAY_FIRST);
    begin();
    spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_RIGHT, 100);
    Sprite* s = spawn(SPRITE_KIND_POCKLET, 1, 0, DIR_LEFT, 40);
    // The delay square holds s directly in its layer 0.
    live(1, 0)->layers[0].heldSprite = s;
    live(0, 0)->layers[0].heldSprite = s;  // linked there through its picture
    s->links[1].square = live(0, 0);
    spriteRemoveFromPlay(s);
    // Both squares that held s must drop it once it leaves play.
    EXPECT_EQ(live(1, 0)->layers[0].heldSprite, nullptr);
    EXPECT_EQ(live(0, 0)->layers[0].heldSprite, nullptr);
}

TEST_F(PlayEdges, AnEggReleasedWhileCapturedComesBackInProportion) {
    makeLevel(3, 1);
    put(0, 0, TILE_PIPE_LEFT_RIGHT);
    put(1, 0, TILE_DELAY_FIRST);
    put(2, 0, TILE_PIPE_LEFT_RIGHT);
    begin();
    // A pocklet on the far square keeps play running while the egg is captured.
    spawn(SPRITE_KIND_POCKLET, 2, 0, DIR_RIGHT, 100);
    Sprite* egg = spawn(SPRITE_KIND_POCKLET_EGG, 0, 0, DIR_LEFT);
    ASSERT_GE(runUntil([&] { return egg->mainState == SPRITE_DELAYED; }, 100), 0);
    // Releasing a third of the way into the capture leaves a partial countdown to scale.
    const int32_t slid = timedelaycapture / 3;
    for (int32_t i = 0; i < slid; ++i) gamePlayStep();
    const int32_t remaining = egg->countdown;
    gamePlayReleaseEggs();
    EXPECT_EQ(egg->subState, SPRITE_SUB_LEAVING);
    // The time left is mapped onto the release time in 1/256 steps: with capture 30 and release 60
    // the factor is 512, a remaining 20 gives 20 * 512 / 256 = 40, and the countdown becomes 60 -
    // 40 = 20.
    EXPECT_EQ(egg->countdown, timedelayrelease - remaining * (timedelayrelease * 256 / timedelaycapture) / 256);
    // A zero capture time in the settings slides nothing by zero.
    timedelaycapture = 0;
    // With the capture time at zero, play must still bring the egg back to moving within 100
    // steps.
    ASSERT_GE(runUntil([&] { return egg->mainState == SPRITE_MOVING; }, 100), 0);
}

// An egg that no layer of the incubator's square takes bounces inside the
// square without being counted in; a refused egg then breaks nothing, and no
// count drops below what was counted in.
TEST_F(PlayEdges, AnEggBouncingInAnIncubatorIsNeverCountedOut) {
    makeLevel(3, 2);
    pipes(0, 0, 1);
    put(2, 0, TILE_INCUBATOR_FIRST, 0);  // green, open left and right
    put(2, 1, TILE_PIPE_UP_DOWN);
    level->pockletsAtStart = 0;
    begin();
    // The bouncer comes up from below into the incubator square, starting 8 steps along its path.
    Sprite* bouncer = spawn(SPRITE_KIND_POCKLET_EGG, 2, 1, DIR_DOWN, 8);
    // The red egg comes in from the left and will be refused by the green incubator.
    Sprite* red = spawn(SPRITE_KIND_POCKLET_EGG + 1, 1, 0, DIR_LEFT);
    ASSERT_GE(runUntil([&] { return bouncer->row == 0; }, 100), 0);
    EXPECT_EQ(bouncer->square, live(2, 0));
    EXPECT_EQ(bouncer->layer, 0);
    ASSERT_GE(runUntil([&] { return red->subState == SPRITE_SUB_VANISHING; }, 100), 0);
    // The red egg is refused while the green one bounces in the square.
    EXPECT_EQ(bouncer->row, 0);
    // While the green egg bounces, each step must leave both incubated counts and the square's egg
    // count at zero.
    for (int32_t step = 0; step < 100 && bouncer->row == 0; ++step) {
        gamePlayStep();
        ASSERT_EQ(counter(0, COUNTER_INCUBATED), 0u) << step;
        ASSERT_EQ(counter(0, COUNTER_INCUBATED_FIRST), 0u) << step;
        ASSERT_EQ(live(2, 0)->layers[2].heldWord, 0) << step;
    }
    EXPECT_EQ(bouncer->subState, SPRITE_SUB_NORMAL);
    // The bounce sends the green egg back down out of the square, still in the normal sub-state.
    EXPECT_EQ(bouncer->row, 1);
    ASSERT_GE(runUntil([&] { return red->kind == nullptr; }, 20), 0);
    // Only the green egg remains counted as an egg; the refused red one has left play.
    EXPECT_EQ(counter(0, COUNTER_EGGS), 1u);
    EXPECT_EQ(counter(0, COUNTER_INCUBATED), 0u);
    EXPECT_EQ(live(2, 0)->layers[2].tileType & 0xff, 0);  // nothing broke: no shake
}

// A position word that does not give the square's own place in the grid:
// taps release nothing, a spacewarp sends the sprite back out of itself.
TEST_F(PlayEdges, APositionWordOffTheGridMovesAndSpawnsNothingThere) {
    // The words name (3,0), outside a 3-wide grid, (0,1), outside a 1-high grid, and (1,0), inside
    // the grid but not the tap's own square.
    const intptr_t words[] = {squarePackPosition(3, 0), squarePackPosition(0, 1), squarePackPosition(1, 0)};
    for (intptr_t word : words) {
        SCOPED_TRACE(word);
        makeLevel(3, 1);
        put(0, 0, TILE_POCKLET_TAP);
        put(1, 0, TILE_PIPE_LEFT_RIGHT);
        put(2, 0, TILE_DUCK_EGG_TAP);
        // Delays of 1 mean a release would happen on the first step if the position word allowed
        // it.
        level->releaseDelay = 1;
        level->duckConstipation = 1;
        begin();
        live(0, 0)->layers[2].heldWord = word;
        // The duck tap gets (3,0) when the pocklet tap has (1,0), so both taps always hold a
        // position that is not their own.
        live(2, 0)->layers[2].heldWord = word == squarePackPosition(1, 0) ? squarePackPosition(3, 0) : word;
        gamePlayStep();
        EXPECT_TRUE(sprites().empty());
        EXPECT_EQ(counter(0, COUNTER_FOWL), 0u);
        // The pocklet is still waiting to be released, since the tap gave none out.
        EXPECT_EQ(toReleaseGet(COUNTER_SIDE_POCKLETS), 1u);
        pkTestEndPlay(level);
    }

    makeLevel(3, 1);
    put(0, 0, TILE_PIPE_LEFT_RIGHT);
    put(1, 0, tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_LEFT), 2);
    put(2, 0, tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_LEFT), 2);
    begin();
    // The warp at column 1 is pointed at (3,0), outside the grid, so the sprite is expected to
    // come back out of the warp it entered, heading left.
    live(1, 0)->layers[2].heldWord = squarePackPosition(3, 0);
    Sprite* s = spawn(SPRITE_KIND_POCKLET, 0, 0, DIR_LEFT);
    ASSERT_GE(runUntil([&] { return s->subState == SPRITE_SUB_LEAVING; }, 100), 0);
    EXPECT_EQ(s->column, 1);
    EXPECT_EQ(s->exitSide, DIR_LEFT);
    EXPECT_EQ(s->square, live(1, 0));
}
