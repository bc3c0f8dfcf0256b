// Generated levels with every kind of square, some with two special tiles,
// played for many steps with a fixed seed, the counters checked against the
// live sprites after every step.
// POCKLETS_SOAK_LEVELS and POCKLETS_SOAK_STEPS choose a longer run.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "level/leveldraw.h"
#include "tests/game/play_fixture.h"

namespace {

// Reads a positive decimal count from the environment. An unset or empty variable gives the
// fallback. So does any text strtol reads as zero or less, such as "0", "-5" or "abc". Text with a
// numeric prefix such as "40x" gives 40.
uint32_t envOr(const char* name, uint32_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    long n = std::strtol(v, nullptr, 10);
    return n > 0 ? static_cast<uint32_t>(n) : fallback;
}

// One rng feeds level generation, the random clicks and the speed changes in the test body. The
// whole run of levels is therefore one fixed sequence. Adding, removing or reordering any pick
// call changes every level and every click after it.
class PlaySoak : public PlayTest {
protected:
    // Fixed seed, so a failing level can be replayed with the same number of levels and steps.
    std::mt19937 rng{20261215};

    // Both ends are inclusive, so pick(0, 3) yields 0, 1, 2 or 3. A new distribution object is
    // made on each call, but the engine state carries over between calls.
    int32_t pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(rng); }
    // A kind or code of the family; the same draw as a pick over its range.
    TileKind pickKind(TileFamilyId f) { return tileFamilyKind(f, pick(0, tileFamilyKindCount(f) - 1)); }
    Obstacle pickCode(ObstacleFamilyId f) { return obstacleFamilyCode(f, pick(0, obstacleFamilyCodeCount(f) - 1)); }

    // Draws from TILE_INTERCHANGE_FIRST to TILE_EXIT inclusive and redraws whenever it gets either
    // tap. That leaves the taps to putTap, which generate places only on the grid's edges.
    TileKind randomSpecial() {
        for (;;) {
            TileKind k = pick(TILE_INTERCHANGE_FIRST, TILE_EXIT);
            if (k != TILE_POCKLET_TAP && k != TILE_DUCK_EGG_TAP) return k;
        }
    }

    // One roll of 0..99 picks the square's content. 0–29 gives a pipe from the pipe family,
    // sometimes with a second pipe in layer 1. 30–54 gives one of four straight pipes. 55–84 gives
    // a special tile. 85–99 leaves the square as makeLevel made it. The corner-flag draw at the
    // end is separate from the roll and can hit any square.
    void placeRandom(int32_t c, int32_t r) {
        const int32_t roll = pick(0, 99);
        // Indexed by pick(0, 3), so each straight pipe has the same chance.
        const TileKind straight[4] = {TILE_PIPE_LEFT_RIGHT, TILE_PIPE_UP_DOWN, TILE_PIPE_UPLEFT_DOWNRIGHT,
                                      TILE_PIPE_UPRIGHT_DOWNLEFT};
        if (roll < 30) {
            put(c, r, pickKind(TILE_FAMILY_PIPE), pick(0, 3));
            if (pick(0, 4) == 0) put(c, r, pickKind(TILE_FAMILY_PIPE), pick(0, 3), 1);
        } else if (roll < 55) {
            put(c, r, straight[pick(0, 3)], pick(0, 3));
            // Pickups, arrows, duck facings; now and then one a file could
            // hold but the editor would refuse.
            if (pick(0, 2) == 0) at(c, r)->obstacle = pick(1, OBSTACLE_LAST);
        } else if (roll < 85) {
            const TileKind k = randomSpecial();
            // Layer 0 nine times in ten, otherwise layer 1, 2 or 3.
            const int32_t layer = pick(0, 9) == 0 ? pick(1, 3) : 0;
            put(c, r, k, pick(0, tileKindStateCount(k) - 1), layer);
            // Now and then a second special tile, which a file may hold.
            if (pick(0, 7) == 0) {
                const TileKind second = randomSpecial();
                // The offset of 1 to 3 is taken modulo SQUARE_LAYER_COUNT. When that count is
                // above 3, this moves the second tile off the first tile's layer.
                put(c, r, second, pick(0, tileKindStateCount(second) - 1), (layer + pick(1, 3)) % SQUARE_LAYER_COUNT);
            }
            // Only when the first special lies below layer 2, because interchangeAbove writes
            // layer 2.
            if (layer < 2 && pick(0, 3) == 0) interchangeAbove(c, r);
            // Splitters get an arrow code half the time, and cycling nests an egg colour half the
            // time. Both are drawn from their own obstacle families.
            if (k == TILE_SPLITTER && pick(0, 1)) at(c, r)->obstacle = pickCode(OBSTACLE_FAMILY_SPLITTER_ARROW);
            if (tileKindFamily(k) == TILE_FAMILY_CYCLING_NEST && pick(0, 1))
                at(c, r)->obstacle = pickCode(OBSTACLE_FAMILY_EGG_COLOUR);
            // About one square in 21 has its obstacle replaced by a raw code from 1 to 40,
            // whatever tile it holds.
            if (pick(0, 20) == 0) at(c, r)->obstacle = pick(1, 40);
        }
        // One square in 16 gets a corner-flag value from 1 to SQUARE_CORNER_BITS, on top of
        // whatever the roll placed.
        if (pick(0, 15) == 0) at(c, r)->flags = pick(1, SQUARE_CORNER_BITS);
    }

    // Squares whose layer 2 holds a player-switched interchange over the
    // special tile below, which plays as a plain tile there.
    std::vector<std::pair<int32_t, int32_t>> stacked;

    // Puts an interchange in state 1 on layer 2 and records the square, so the test body can click
    // exactly these squares.
    void interchangeAbove(int32_t c, int32_t r) {
        put(c, r, pickKind(TILE_FAMILY_INTERCHANGE), 1, 2);
        stacked.push_back({c, r});
    }

    // Half of the taps also get an interchange over them, which adds them to stacked.
    void putTap(int32_t c, int32_t r, TileKind kind) {
        put(c, r, kind);
        if (pick(0, 1)) interchangeAbove(c, r);
    }

    // stacked is cleared first because it describes only the current level. Width 3..16 and height
    // 2..10 keep the grid within the 16 by 10 canvas of 32-pixel squares. Taps and exits are
    // placed after the random fill and overwrite it. Pocklet taps go in column 0, duck-egg taps in
    // row 0 from column 1, and exits in the last column. Repeated draws may land on the same
    // square, so there can be fewer taps or exits than the counts.
    void generate() {
        stacked.clear();
        const uint32_t w = static_cast<uint32_t>(pick(3, 16)), h = static_cast<uint32_t>(pick(2, 10));
        makeLevel(w, h);
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t c = 0; c < w; ++c) placeRandom(static_cast<int32_t>(c), static_cast<int32_t>(r));
        for (int32_t n = pick(1, 3); n > 0; --n) putTap(0, pick(0, static_cast<int32_t>(h) - 1), TILE_POCKLET_TAP);
        for (int32_t n = pick(0, 2); n > 0; --n) putTap(pick(1, static_cast<int32_t>(w) - 1), 0, TILE_DUCK_EGG_TAP);
        for (int32_t n = pick(1, 3); n > 0; --n)
            put(static_cast<int32_t>(w) - 1, pick(0, static_cast<int32_t>(h) - 1), TILE_EXIT, pick(0, 3));
        // Each level parameter comes from its own fixed range. Every upper end fits in 16 bits, so
        // these casts keep the value.
        level->pockletsAtStart = static_cast<uint16_t>(pick(1, 1024));
        level->pockletTarget = static_cast<uint16_t>(pick(1, 2048));
        level->releaseDelay = static_cast<uint16_t>(pick(1, 60));
        level->duckConstipation = static_cast<uint16_t>(pick(1, 90));
        level->timeLimit = static_cast<uint16_t>(pick(1, 300));
        level->speed = static_cast<uint16_t>(pick(10, 180));
        level->maxIncubatorEggs = static_cast<uint16_t>(pick(1, 8));
        level->hatchTime = static_cast<uint16_t>(pick(40, 200));
        level->layTime = static_cast<uint16_t>(pick(10, 60));
        level->superfowlLayTime = static_cast<uint16_t>(pick(3, 30));
        // Each key gets a value from -2 to 3.
        for (int32_t& k : level->keys) k = pick(-2, 3);
        level->spritePoolSize = pick(256, 600);
    }

    // What the counters must say about the live sprites and the incubators.
    void checkCounters(uint32_t step) {
        // Tallies live sprites by side and, for eggs, by each of the four colours. The counters
        // are then compared with these tallies.
        uint32_t fowl[2] = {0, 0}, eggs[2][4] = {};
        for (Sprite* s : sprites()) {
            const int32_t k = spriteKindOf(s);
            // Every live sprite must sit inside the grid, with a mainState between SPRITE_MOVING
            // and SPRITE_DELAYED.
            ASSERT_TRUE(playInGrid(s->column, s->row)) << step;
            ASSERT_GE(s->mainState, SPRITE_MOVING);
            ASSERT_LE(s->mainState, SPRITE_DELAYED);
            if (spriteKindIsEgg(k)) ++eggs[spriteSide(k)][spriteEggColour(k)];
            else ++fowl[spriteSide(k)];
        }
        // Sum of the held word in layer 2 of every incubator square. At the end it must equal both
        // sides' COUNTER_INCUBATED added together.
        uint64_t incubated = 0;
        for (uint32_t r = 0; r < gameLevel->height; ++r)
            for (uint32_t c = 0; c < gameLevel->width; ++c) {
                Square* sq = &gameLevel->rows[r][c];
                // The special tile a square plays as lies in layer 0.
                const TileInstall install = tileFamilyOf(squareKindAt(sq, 0))->install;
                if (install == TILE_INSTALL_INCUBATOR) incubated += static_cast<uint64_t>(sq->layers[2].heldWord);
                // Nests, incubators and delay squares hold live sprites only.
                if (install == TILE_INSTALL_NEST || install == TILE_INSTALL_CYCLING_NEST ||
                    install == TILE_INSTALL_INCUBATOR || install == TILE_INSTALL_DELAY) {
                    // spritePoolRemove sets a record's kind to null, so a held sprite with a kind
                    // is a live one and not a freed record.
                    const Sprite* held = sq->layers[0].heldSprite;
                    if (held) {
                        ASSERT_NE(held->kind, nullptr) << "step " << step << " square " << c << "," << r;
                    }
                }
            }
        // Reading below 0x80000000 means each counter would still be non-negative as a signed
        // 32-bit value. This catches a counter that was decremented past zero.
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t i = 0; i < COUNTER_INDEXES; ++i)
                ASSERT_LT(counter(side, i), 0x80000000u) << "side " << side << " index " << i << " step " << step;
            ASSERT_EQ(counter(side, COUNTER_FOWL), fowl[side]) << "side " << side << " step " << step;
            uint32_t total = 0, inIncubators = 0;
            for (int32_t c = 0; c < 4; ++c) {
                ASSERT_EQ(counter(side, COUNTER_EGGS_COLOUR_FIRST + c), eggs[side][c]) << side << c << " " << step;
                total += eggs[side][c];
                inIncubators += counter(side, COUNTER_INCUBATED_FIRST + c);
            }
            // The egg total must equal the sum of the four colour counters, and the incubated
            // total the sum of its four per-colour counters.
            ASSERT_EQ(counter(side, COUNTER_EGGS), total);
            ASSERT_EQ(counter(side, COUNTER_INCUBATED), inIncubators);
        }
        ASSERT_EQ(counter(0, COUNTER_INCUBATED) + counter(1, COUNTER_INCUBATED), incubated) << step;
    }

    // Draws each square at its 32-pixel cell origin and skips squares with no draw hook. The
    // canvas is big enough for the largest generated grid.
    void drawEverySquare(BITMAP* b) {
        for (uint32_t r = 0; r < gameLevel->height; ++r)
            for (uint32_t c = 0; c < gameLevel->width; ++c) {
                Square* sq = &gameLevel->rows[r][c];
                if (sq->draw) sq->draw(sq, b, static_cast<int32_t>(c) * 32, static_cast<int32_t>(r) * 32);
            }
    }
};

}  // namespace

TEST_F(PlaySoak, GeneratedLevelsKeepTheirCountersTrue) {
    // Defaults are 12 levels of 1500 steps. The environment variables can ask for a longer run.
    const uint32_t levels = envOr("POCKLETS_SOAK_LEVELS", 12);
    const uint32_t steps = envOr("POCKLETS_SOAK_STEPS", 1500);
    // 8-bit canvas of 16 by 10 squares of 32 pixels, which is the largest grid generate can make.
    BITMAP* canvas = create_bitmap_ex(8, 16 * 32, 10 * 32);
    ASSERT_NE(canvas, nullptr);
    uint64_t stepsRun = 0, spritesSeen = 0;
    for (uint32_t n = 0; n < levels; ++n) {
        SCOPED_TRACE(testing::Message() << "level " << n);
        // Seeds the C rand per level, apart from rng, so code that uses rand() repeats for the
        // same level index.
        srand(n);
        generate();
        begin();
        for (uint32_t step = 0; step < steps && gamePlayActive(); ++step) {
            // Columns run from -1 to the width, one past each edge, so clicks outside the grid are
            // exercised too.
            if (pick(0, 36) == 0) gamePlayClick(pick(-1, static_cast<int32_t>(level->width)), pick(0, 2));
            if (pick(0, 36) == 0)
                gamePlayClick(pick(0, static_cast<int32_t>(level->width) - 1),
                              pick(0, static_cast<int32_t>(level->height) - 1));
            // Clicks a square that has an interchange over a special tile, about once in 13 steps.
            if (!stacked.empty() && pick(0, 12) == 0) {
                const auto& square = stacked[static_cast<size_t>(pick(0, static_cast<int32_t>(stacked.size()) - 1))];
                gamePlayClick(square.first, square.second);
            }
            if (pick(0, 100) == 0) gamePlayReleaseEggs();
            if (pick(0, 200) == 0) gamePlaySetSpeed(pick(1, 200));
            gamePlayStep();
            // Once play ends, the counters are not checked and the step is not counted.
            if (!gamePlayActive()) break;
            spritesSeen += static_cast<uint64_t>(gameSpritePool.active);
            ++stepsRun;
            checkCounters(step);
            // An ASSERT inside checkCounters returns only from that helper. This check stops
            // stepping after a fatal failure.
            if (HasFatalFailure()) break;
            // Draws at steps 0, 97, 194 and so on. levelbackgrounddraw is 0 at step 0, -1 at step
            // 97, 0 at step 194, alternating.
            if (step % 97 == 0) {
                levelbackgrounddraw = (step / 97) % 2 ? -1 : 0;
                drawEverySquare(canvas);
            }
        }
        // Play is ended for each level, including one left by a fatal failure, before the loop
        // moves on or stops.
        pkTestEndPlay(level);
        if (HasFatalFailure()) break;
    }
    destroy_bitmap(canvas);
    std::printf("%u levels, %llu steps, %.1f live sprites a step on average\n", levels,
                static_cast<unsigned long long>(stepsRun), stepsRun ? double(spritesSeen) / double(stepsRun) : 0.0);
    // Needs more steps than levels in total, and on average more than one live sprite per step.
    EXPECT_GT(stepsRun, static_cast<uint64_t>(levels));
    EXPECT_GT(spritesSeen, stepsRun);  // there was traffic
}
