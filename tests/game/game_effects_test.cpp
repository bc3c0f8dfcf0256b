// Effect sprites per 60 Hz tick: the wick, the blast phases, flying bodies
// and pickups that follow their sprite, with and without that sprite.
#include "game/effect.h"
#include "tests/game/game_fixture.h"

using namespace gamefixture;

namespace {

// Each test starts a one-row level with 3 pocklets at start, a target of 3 and a release delay of
// 1000, runs one play step, and attaches its effects to the first occupied sprite record.
class GameEffectsTest : public GameFixture {
protected:
    Sprite* pocklet = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        LevelParams p;
        p.pockletsAtStart = 3;
        p.pockletTarget = 3;
        p.releaseDelay = 1000;
        begin({"T==========E"}, p);
        gamePlayStep();
        // The scan stops at the first record whose kind is set; the assertion below fails if that
        // step released no sprite.
        for (uint32_t i = 0; i < gameSpritePool.capacity && !pocklet; ++i)
            if (gameSpritePool.records[i].kind) pocklet = &gameSpritePool.records[i];
        ASSERT_NE(pocklet, nullptr);
    }
    // Places the effect on the pocklet's square with the pocklet as owner; the tests assert that
    // it is non-null before using it.
    EffectSprite* spawn(int32_t type, int32_t attached = 0) {
        const SquareGrid grid = levelGrid(gameLevel);
        return effectSpritePoolSpawn(&gameEffectPool, type, &grid, pocklet->column, pocklet->row, pocklet, attached,
                                     nullptr, 0, 0);
    }
    // The counter is lowered by hand alongside the removal, so the fowl total still matches the
    // sprites in play.
    void removePocklet() {
        spritePoolRemove(&gameSpritePool, pocklet);
        counterDecrement(0, COUNTER_FOWL);
    }
    // Ticks of one whole animation of a type.
    static int32_t span(int32_t type) { return effectAnimSets[type].frameCount * effectAnimSets[type].frameDelay; }
};

}  // namespace

TEST_F(GameEffectsTest, TheWickBlowsUpItsSprite) {
    EffectSprite* wick = spawn(EFFECT_BOMB_WICK);
    ASSERT_NE(wick, nullptr);
    // One tick short of the full wick: still a wick, pocklet alive; the next tick turns it into
    // the explosion.
    gameTickEffects(span(EFFECT_BOMB_WICK) - 1);
    EXPECT_EQ(effectTypeOf(wick), EFFECT_BOMB_WICK);
    EXPECT_NE(pocklet->kind, nullptr);
    gameTickEffects(1);
    EXPECT_EQ(effectTypeOf(wick), EFFECT_BOMB_EXPLOSION);
    EXPECT_EQ(wick->state, 2);
    EXPECT_EQ(wick->frame, 0);
    EXPECT_EQ(pocklet->kind, nullptr);
    EXPECT_EQ(counterGet(0, COUNTER_FOWL), 0u);
    EXPECT_EQ(gameEffectPool.active, 3);  // the explosion, the blast, the feathers
    // The explosion ends and is removed.
    gameTickEffects(span(EFFECT_BOMB_EXPLOSION));
    EXPECT_EQ(wick->animSet, nullptr);
}

TEST_F(GameEffectsTest, AWickWhoseSpriteHasGoneExplodesNothing) {
    EffectSprite* wick = spawn(EFFECT_BOMB_WICK);
    ASSERT_NE(wick, nullptr);
    removePocklet();
    EXPECT_EQ(wick->owner, nullptr);
    // A later sprite in the same record is not taken for the old one.
    gamePlayStep();
    gameTickEffects(span(EFFECT_BOMB_WICK));
    EXPECT_EQ(effectTypeOf(wick), EFFECT_BOMB_EXPLOSION);
    EXPECT_EQ(gameEffectPool.active, 1);
}

TEST_F(GameEffectsTest, BlastPhasesRunThroughFourTypes) {
    EffectSprite* e = spawn(EFFECT_BLOWN_UP_FIRST);
    ASSERT_NE(e, nullptr);
    // The state starts at 3 and rises by one with each phase.
    ASSERT_EQ(e->state, 3);
    const int32_t types[4] = {EFFECT_BLOWN_UP_FIRST, EFFECT_COVERING_FIRST, EFFECT_WAITING_FIRST,
                              EFFECT_DISINTEGRATING_FIRST};
    for (int phase = 0; phase < 4; ++phase) {
        EXPECT_EQ(effectTypeOf(e), types[phase]) << phase;
        EXPECT_EQ(e->state, 3 + phase);
        // A whole span of each type moves the effect to the next phase; after the fourth it is
        // gone and the pool is empty.
        gameTickEffects(span(types[phase]));
    }
    EXPECT_EQ(e->animSet, nullptr);
    EXPECT_EQ(gameEffectPool.active, 0);
}

TEST_F(GameEffectsTest, AFlyingBodyFallsAndLeavesTheLevel) {
    EffectSprite* e = spawn(EFFECT_FLYING_POCKLET);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->state, 7);
    e->vx = 0;
    e->vy = -0x20000;
    const int32_t y0 = e->y;
    // One tick moves y by the old vy and only then adds gravity to vy, as the two checks show.
    gameTickEffects(1);
    EXPECT_EQ(e->y, y0 - 0x20000);
    EXPECT_EQ(e->vy, -0x20000 + gravity);
    // With a sideways speed it leaves the level; the loop is capped at 1000 ticks, and it must be
    // gone in fewer than 200.
    e->vx = 0x40000;
    int ticks = 0;
    while (e->animSet && ticks < 1000) {
        gameTickEffects(1);
        ++ticks;
    }
    EXPECT_EQ(e->animSet, nullptr);
    EXPECT_LT(ticks, 200);
}

TEST_F(GameEffectsTest, APickupFollowsItsSpriteAndStaysWhenItHasGone) {
    EffectSprite* e = spawn(EFFECT_SUPER_PICKUP);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->state, 15);
    // It moves towards the sprite's point on the path.
    pocklet->x += 20 << 16;
    const int32_t x0 = e->x;
    gameTickEffects(2);
    EXPECT_GT(e->x, x0);
    removePocklet();
    const int32_t x1 = e->x, y1 = e->y;
    // Once the sprite has gone the pickup holds its place until its own animation runs out.
    gameTickEffects(3);
    EXPECT_EQ(e->x, x1);
    EXPECT_EQ(e->y, y1);
    gameTickEffects(span(EFFECT_SUPER_PICKUP));
    EXPECT_EQ(e->animSet, nullptr);
}
