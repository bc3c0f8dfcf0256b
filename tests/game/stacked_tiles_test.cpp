// Squares that hold two special tiles: the lowest one plays, the other plays
// as a plain tile, and the completeness rule, the twin search, installation
// and play agree on which.
#include "tests/game/play_fixture.h"

namespace {

// One kind of every special family.
const TileKind SPECIALS[] = {30,  78,  TILE_POCKLET_TAP, TILE_DUCK_EGG_TAP, 112,      116, 120, 124, 134, 136,
                             144, 152, TILE_SPLITTER,    TILE_DEAD_END,     TILE_EXIT};

const int32_t VISITORS[] = {SPRITE_KIND_POCKLET, SPRITE_KIND_SUPER_POCKLET, SPRITE_KIND_POCKLET_EGG + 1,
                            SPRITE_KIND_DUCK, SPRITE_KIND_DUCK_EGG};

class StackedSpecials : public PlayTest {
protected:
    // Tap and exit in the corners, the stacked square in the middle, pipes
    // around it so sprites come and go.
    void makeStackedLevel(TileKind low, int32_t lowLayer, TileKind high, int32_t highLayer) {
        makeLevel(5, 3);
        put(0, 0, TILE_POCKLET_TAP);
        pipes(0, 1, 3);
        put(4, 0, TILE_EXIT);
        pipes(1, 0, 4);
        pipes(2, 0, 4);
        put(2, 1, TILE_EMPTY);
        put(2, 1, low, 0, lowLayer);
        put(2, 1, high, tileKindStateCount(high) - 1, highLayer);
        level->pockletsAtStart = 4;
        level->releaseDelay = 20;
    }

    // A complete level: tap, the stacked square (a left-right nest under an
    // upward spacewarp of set 3), exit; a downward warp of set 3 below.
    void makeNestAndWarpLine(bool otherWarp) {
        makeLevel(3, 2);
        put(0, 0, TILE_POCKLET_TAP);
        put(1, 0, 112);
        put(1, 0, 134, 3, 1);
        put(2, 0, TILE_EXIT);
        if (otherWarp) put(1, 1, 135, 3);
    }

    // Sprites of every kind into every layer of the stacked square from
    // every side that layer's tile opens to, then play.
    void visitAndPlay(int32_t steps) {
        begin();
        for (int32_t l = 0; l < SQUARE_LAYER_COUNT; ++l) {
            const TileDef* tile = live(2, 1)->layers[l].tile;
            if (!tile) continue;
            for (Direction e = 0; e < DIRECTION_COUNT; ++e)
                if (tile->paths[e])
                    for (int32_t kind : VISITORS) spawn(kind, 2, 1, e, 0, l);
        }
        for (int32_t i = 0; i < steps && gamePlayStep() == GAME_OUTCOME_RUNNING; ++i) {}
    }
};

TEST_F(StackedSpecials, ANestUnderASpacewarpPlaysTheNestAndNoCrash) {
    makeNestAndWarpLine(false);
    EXPECT_EQ(squareSpecialLayer(at(1, 0)), 0);
    // The warp plays as a plain tile: it is nobody's twin and needs none.
    EXPECT_EQ(squareSpacewarpSet(at(1, 0)), SQUARE_NO_SPACEWARP);
    EXPECT_EQ(levelFindIncompleteness(level, nullptr), LEVEL_COMPLETE);
    level->pockletsAtStart = 40;
    level->pockletTarget = 60;
    level->releaseDelay = 30;
    begin();
    EXPECT_EQ(squareKindAt(live(1, 0), 0), 112);
    EXPECT_EQ(squareKindAt(live(1, 0), 1), 134);
    EXPECT_EQ(live(1, 0)->draw, squareDrawNest);
    // Fowl lay in the nest while others pass the warp's centre.
    for (int32_t i = 0; i < 3000 && gamePlayStep() == GAME_OUTCOME_RUNNING; ++i) {
        if (i % 40 == 0) spawn(SPRITE_KIND_POCKLET, 1, 0, DIR_UP, 0, 1);
    }
}

TEST_F(StackedSpecials, APlainSpacewarpIsNoTwin) {
    makeNestAndWarpLine(true);
    int32_t c = -1, r = -1, l = -1;
    EXPECT_EQ(levelFindSpacewarpTwin(level, at(1, 1), &c, &r, &l), nullptr);
    EXPECT_EQ(levelFindIncompleteness(level, nullptr), LEVEL_LONE_SPACEWARP);
    // The warp below the nest is the square's special tile, and the twin.
    put(1, 0, 134, 3, 0);
    put(1, 0, 112, 0, 1);
    EXPECT_EQ(levelFindSpacewarpTwin(level, at(1, 1), &c, &r, &l), at(1, 0));
    EXPECT_EQ(l, 0);
    EXPECT_EQ(levelFindIncompleteness(level, nullptr), LEVEL_COMPLETE);
}

// Two special tiles in every pair of layers, both ways round: the lower one
// is installed, the game does not crash.
TEST_F(StackedSpecials, EveryPairInEveryPairOfLayersPlays) {
    for (TileKind a : SPECIALS)
        for (TileKind b : SPECIALS)
            for (int32_t la = 0; la < SQUARE_LAYER_COUNT; ++la)
                for (int32_t lb = la + 1; lb < SQUARE_LAYER_COUNT; ++lb) {
                    SCOPED_TRACE(::testing::Message() << a << " in " << la << ", " << b << " in " << lb);
                    makeStackedLevel(a, la, b, lb);
                    EXPECT_EQ(squareSpecialLayer(at(2, 1)), la);
                    visitAndPlay(120);
                    if (HasFailure()) return;
                    pkTestEndPlay(level);
                }
}

}  // namespace
