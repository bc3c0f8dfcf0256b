// Squares that hold two special tiles: the lowest one plays, the other plays
// as a plain tile, and the completeness rule, the twin search, installation
// and play agree on which.
#include <vector>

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

namespace {

// What a run leaves: the result, every live sprite, and every square's
// layers with the run-time words that hold no pointer (those of layers 1-3).
std::vector<int64_t> playState() {
    std::vector<int64_t> v;
    GamePlayResult r;
    gamePlayGetResult(&r);
    for (uint32_t n : {static_cast<uint32_t>(r.outcome), r.endingStep, r.timeLeft, r.toRelease, r.stillNeeded,
                       r.pocklets, r.pockletEggs, r.incubatedPocklets, r.ducks, r.duckEggs, r.incubatedDucks})
        v.push_back(n);
    if (!gameLevel) return v;
    for (uint32_t i = 0; i < gameSpritePool.capacity; ++i) {
        const Sprite& s = gameSpritePool.records[i];
        if (!s.kind) continue;
        for (int64_t n : {int64_t(i), int64_t(spriteKindOf(&s)), int64_t(s.column), int64_t(s.row), int64_t(s.layer),
                          int64_t(s.x), int64_t(s.y), int64_t(s.mainState), int64_t(s.subState)})
            v.push_back(n);
    }
    for (uint32_t row = 0; row < gameLevel->height; ++row)
        for (uint32_t c = 0; c < gameLevel->width; ++c) {
            const Square& sq = gameLevel->rows[row][c];
            for (int32_t l = 0; l < SQUARE_LAYER_COUNT; ++l) {
                v.push_back(squareKindAt(&sq, l));
                v.push_back(sq.layers[l].tileType);
                if (l > 0) v.push_back(sq.layers[l].heldWord);
            }
        }
    return v;
}

class StackedClicks : public PlayTest {
public:
    using PlayTest::pipes;
    using PlayTest::put;

    // Pocklets from a tap in the top-left corner to an exit in the top-right
    // one, and pipes along the bottom row.
    void pockletLine() {
        put(0, 0, TILE_POCKLET_TAP);
        pipes(0, 1, 3);
        put(4, 0, TILE_EXIT);
        pipes(2, 0, 3);
    }
    void interchangeAbove(int32_t column, int32_t row) { put(column, row, TILE_INTERCHANGE_FIRST, 1, 2); }

    std::vector<std::vector<int64_t>> play(int32_t column, int32_t row, bool click);
};

// A square whose special tile has a player-switched interchange above it.
// The squares sit where a position one column on lies past the grid's end.
struct StackedClick {
    const char* name;
    void (*build)(StackedClicks& t);
    int32_t column, row;  // the stacked square
    bool clickActs;       // the interchange is the square's own special tile
};

// clang-format off
const StackedClick STACKED_CLICKS[] = {
    {"spacewarp", [](StackedClicks& t) {
         // A warp open on the left by the tap; its twin in the bottom-right
         // corner sends the pocklets along the bottom row to the exit.
         t.put(0, 0, TILE_POCKLET_TAP);
         t.put(1, 0, tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_LEFT), 2);
         t.interchangeAbove(1, 0);
         t.put(4, 2, tileFamilyKind(TILE_FAMILY_SPACEWARP, DIR_LEFT), 2);
         t.pipes(2, 1, 3);
         t.put(0, 2, TILE_EXIT);
     }, 1, 0, false},
    {"duck-egg tap", [](StackedClicks& t) {
         t.pockletLine();
         t.put(4, 2, TILE_DUCK_EGG_TAP);
         t.interchangeAbove(4, 2);
     }, 4, 2, false},
    {"pocklet tap", [](StackedClicks& t) {
         t.pockletLine();
         t.interchangeAbove(0, 0);
     }, 0, 0, false},
    {"incubator", [](StackedClicks& t) {
         // The interchange's tile-type becomes the shake countdown, its held
         // word the egg count.
         t.pockletLine();
         t.put(4, 2, TILE_INCUBATOR_FIRST, 0);
         t.interchangeAbove(4, 2);
     }, 4, 2, false},
    {"counter", [](StackedClicks& t) {
         // Counts of blue and yellow eggs in the interchange's words.
         t.pockletLine();
         t.put(4, 2, TILE_COUNTER_FIRST, 3);
         t.interchangeAbove(4, 2);
     }, 4, 2, false},
    {"interchange alone", [](StackedClicks& t) {
         t.pockletLine();
         t.put(4, 2, TILE_INTERCHANGE_FIRST, 1);
     }, 4, 2, true},
};
// clang-format on

// The state after every step, with clicks on the square before every step
// when click is set. Eggs roll along the bottom row: a green, a blue and a
// duck egg. Every sprite stays in the grid.
std::vector<std::vector<int64_t>> StackedClicks::play(int32_t column, int32_t row, bool click) {
    std::vector<std::vector<int64_t>> states;
    srand(7);
    EXPECT_EQ(gamePlayBegin(level), XO_OK);
    if (!gameLevel) return states;
    spawn(SPRITE_KIND_POCKLET_EGG, 1, 2, DIR_LEFT);
    spawn(SPRITE_KIND_POCKLET_EGG + 2, 2, 2, DIR_LEFT, 40);
    spawn(SPRITE_KIND_DUCK_EGG, 1, 2, DIR_LEFT, 90);
    for (int32_t step = 0; step < 300 && gamePlayActive(); ++step) {
        if (click) gamePlayClick(column, row);
        gamePlayStep();
        states.push_back(playState());
        if (!gameLevel) break;
        for (uint32_t i = 0; i < gameSpritePool.capacity; ++i) {
            const Sprite& s = gameSpritePool.records[i];
            if (!s.kind || playInGrid(s.column, s.row)) continue;
            ADD_FAILURE() << "step " << step << ": a sprite at " << s.column << "," << s.row;
            return {};
        }
    }
    gamePlayAbandon();
    return states;
}

// Clicked or not, a square plays the same; only its own interchange switches.
TEST_F(StackedClicks, AClickOnAPlainInterchangeChangesNothing) {
    for (const StackedClick& c : STACKED_CLICKS) {
        SCOPED_TRACE(c.name);
        makeLevel(5, 3);
        level->pockletsAtStart = 6;
        level->pockletTarget = 6;
        level->releaseDelay = 25;
        level->duckConstipation = 20;
        c.build(*this);
        if (!c.clickActs) {
            EXPECT_EQ(squareSpecialLayer(at(c.column, c.row)), 0);
        }
        const auto unclicked = play(c.column, c.row, false);
        const auto clicked = play(c.column, c.row, true);
        ASSERT_GT(unclicked.size(), 200u);
        ASSERT_EQ(clicked.size(), unclicked.size());
        size_t firstDifference = 0;
        while (firstDifference < clicked.size() && clicked[firstDifference] == unclicked[firstDifference])
            ++firstDifference;
        if (c.clickActs) {
            EXPECT_EQ(firstDifference, 0u);
        } else {
            EXPECT_EQ(firstDifference, clicked.size()) << "from step " << firstDifference;
        }
        pkTestEndPlay(level);
    }
}

}  // namespace
