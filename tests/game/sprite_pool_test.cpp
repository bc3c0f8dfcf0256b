// The sprite and effect pools, spawning, removing and facings.
#include <gtest/gtest.h>

#include <vector>

#include "game/effect.h"
#include "game/sprite.h"
#include "level/path.h"
#include "level/square.h"
#include "level/squaregrid.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

// Positions are 16.16 fixed point (pixelX is x >> 16), so 0x4000 is a quarter pixel and 64 steps
// move 16 pixels.
constexpr int32_t STEP = 0x4000;  // a quarter pixel

// A left-right pipe and an up-left/down-right pipe with through-centre paths.
struct TestTiles {
    // The vectors own the path points that the TileDefs point into. They must not be resized after
    // the constructor, or the paths would dangle.
    std::vector<PathPoint> lr, rl, diag, diagBack;
    TileDef pipeLR{};
    TileDef pipeDiag{};

    // Builds 130 points. Index 0 is the start, 1–63 are step deltas, 64 is the centre marker,
    // 65–128 are more deltas and 129 is the end marker. Spawning at index 64 therefore places the
    // sprite after 63 deltas: from x = 0 that is 63 × 0x4000 = 15.75 pixels.
    static std::vector<PathPoint> throughCentre(PathPoint start, int32_t dx, int32_t dy) {
        std::vector<PathPoint> p;
        p.push_back(start);
        for (int i = 1; i < 64; ++i) p.push_back({dx, dy});
        p.push_back({PATH_CENTRE, PATH_CENTRE});
        for (int i = 64; i < 128; ++i) p.push_back({dx, dy});
        p.push_back({PATH_END, PATH_END});
        return p;
    }

    TestTiles() {
        // A square spans 0 to 0x1fffff, so 0xfffff is the vertical middle. The left-right path
        // starts at the left edge and the right-left path at the right edge. The diagonal paths
        // start at opposite corners.
        lr = throughCentre({0, 0xfffff}, STEP, 0);
        rl = throughCentre({0x1fffff, 0xfffff}, -STEP, 0);
        diag = throughCentre({0, 0}, STEP, STEP);
        diagBack = throughCentre({0x1fffff, 0x1fffff}, -STEP, -STEP);
        // Every entry side starts with no exit and no path, so only the two sides set below lead
        // anywhere.
        for (int d = 0; d < 8; ++d) {
            pipeLR.exitSide[d] = pipeDiag.exitSide[d] = DIR_NONE;
            pipeLR.paths[d] = pipeDiag.paths[d] = nullptr;
        }
        pipeLR.exitMask = DIRMASK_LEFT | DIRMASK_RIGHT;
        pipeLR.exitSide[DIR_LEFT] = DIR_RIGHT;
        pipeLR.exitSide[DIR_RIGHT] = DIR_LEFT;
        pipeLR.paths[DIR_LEFT] = lr.data();
        pipeLR.paths[DIR_RIGHT] = rl.data();
        pipeDiag.exitMask = DIRMASK_UP_LEFT | DIRMASK_DOWN_RIGHT;
        pipeDiag.exitSide[DIR_UP_LEFT] = DIR_DOWN_RIGHT;
        pipeDiag.exitSide[DIR_DOWN_RIGHT] = DIR_UP_LEFT;
        pipeDiag.paths[DIR_UP_LEFT] = diag.data();
        pipeDiag.paths[DIR_DOWN_RIGHT] = diagBack.data();
    }
};

// One 8-bit bitmap, h × n pixels tall, with every pixel set to colour 5, so any frame cut from it
// is fully solid.
BITMAP* filledStrip(int w, int h, int n) {
    BITMAP* b = create_bitmap_ex(8, w, h * n);
    clear_to_color(b, 5);
    return b;
}

// Frames with only their top-left and bottom-right pixels set.
BITMAP* cornerStrip(int w, int h) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    clear_bitmap(b);
    putpixel(b, 0, 0, 5);
    putpixel(b, w - 1, h - 1, 5);
    return b;
}

// Each test gets a 3 by 3 grid with the left-right pipe in layer 0 and the diagonal pipe in layer
// 1 of every square. It also gets a sprite pool of four and an effect pool of two. bitmaps owns
// every bitmap built, so TearDown can free them.
class SpritePoolTest : public ::testing::Test {
protected:
    TestTiles tiles;
    SquareGrid grid{};
    SpritePool pool{};
    EffectSpritePool effects{};
    std::vector<BITMAP*> bitmaps;

    // Builds eight strips, one per facing, each n frames of w × h with the given frame delay.
    void buildKind(int kind, int w, int h, int n, int delay) {
        BITMAP* strips[8];
        for (auto& s : strips) bitmaps.push_back(s = filledStrip(w, h, n));
        ASSERT_EQ(spriteAnimSetBuild(kind, strips, n, delay), XO_OK);
    }

    void SetUp() override {
        pkTestStartAllegro();
        settingsRestoreDefaults();
        buildKind(SPRITE_KIND_POCKLET, 12, 10, 4, 3);
        buildKind(SPRITE_KIND_SUPER_POCKLET, 14, 10, 2, 5);
        buildKind(SPRITE_KIND_RADIOACTIVE_POCKLET, 12, 10, 4, 3);
        BITMAP* corners[8];
        for (auto& s : corners) bitmaps.push_back(s = cornerStrip(12, 10));
        // Duck eggs use frames with only two corner pixels set, so the overlap test can tell set
        // pixels from frame bounds.
        ASSERT_EQ(spriteAnimSetBuild(SPRITE_KIND_DUCK_EGG, corners, 1, 1), XO_OK);
        bitmaps.push_back(filledStrip(6, 4, 4));
        // The effect set is one 6 × 4 strip of 4 frames with delay 2. This delay is the
        // frameCountdown seen after spawning an effect.
        ASSERT_EQ(effectAnimSetBuild(EFFECT_EXTRA_TIME_POCKLET, bitmaps.back(), 4, 2), XO_OK);

        grid.width = 3;
        grid.height = 3;
        ASSERT_EQ(gridAlloc(&grid.rows, 3, 3), XO_OK);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                Square* s = &grid.rows[r][c];
                squareClear(s);
                for (xoList& l : s->spriteLists) xoListMakeEmpty(&l);
                s->layers[0].tile = &tiles.pipeLR;
                s->layers[1].tile = &tiles.pipeDiag;
                // Redraw starts at 0 so the tests can see the -1 mark that sprite moves leave.
                s->redraw = 0;
            }
        ASSERT_EQ(spritePoolCreate(&pool, 4), XO_OK);
        ASSERT_EQ(effectSpritePoolCreate(&effects, 2), XO_OK);
    }

    // Effects are freed before the sprite pool they point into, both pools before the grid, and
    // the bitmaps last, after the animation sets built from them.
    void TearDown() override {
        effectSpritePoolDestroy(&effects);
        spritePoolDestroy(&pool);
        gridFree(&grid.rows);
        for (int k = 0; k < SPRITE_KIND_COUNT; ++k) spriteAnimSetFree(k);
        for (int t = 0; t < EFFECT_TYPE_COUNT; ++t) effectAnimSetFree(t);
        for (BITMAP* b : bitmaps) destroy_bitmap(b);
    }

    Square* at(int c, int r) { return &grid.rows[r][c]; }

    // Spawns entering from the left of the left-right pipe in layer 0, at the given path index.
    Sprite* spawnLR(int c, int r, int index, int kind = SPRITE_KIND_POCKLET) {
        return spritePoolSpawn(&pool, kind, &grid, c, r, 0, &tiles.pipeLR, DIR_LEFT, index);
    }

    // Walks the list and compares node addresses against the list node held in the link.
    static bool inList(xoList* head, const SpriteLink* link) {
        for (xoList* n = xoListFirst(head); n; n = xoListNext(head, n))
            if (n == &link->list) return true;
        return false;
    }
};

}  // namespace

// Records are handed out from index 0 upwards. A fifth spawn into the pool of four returns null
// and touches neither active nor the square's list. After b is removed, the next spawn reuses
// record 1, the lowest free one.
TEST_F(SpritePoolTest, SpawnTakesTheLowestFreeRecordUntilFull) {
    Sprite* a = spawnLR(0, 0, 0);
    Sprite* b = spawnLR(1, 0, 0);
    Sprite* c = spawnLR(2, 0, 0);
    Sprite* d = spawnLR(0, 1, 0);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a, &pool.records[0]);
    EXPECT_EQ(d, &pool.records[3]);
    EXPECT_EQ(pool.active, 4);
    EXPECT_EQ(spawnLR(1, 1, 0), nullptr);
    EXPECT_EQ(pool.active, 4);
    EXPECT_TRUE(xoListIsEmpty(&at(1, 1)->spriteLists[0]));

    spritePoolRemove(&pool, b);
    EXPECT_EQ(pool.active, 3);
    EXPECT_EQ(b->kind, nullptr);
    EXPECT_EQ(b->mainState, 0);
    EXPECT_EQ(b->square, nullptr);
    for (const SpriteLink& l : b->links) EXPECT_EQ(l.list.next, nullptr);
    // Only c's picture, poking in from the right, is left in b's square.
    EXPECT_EQ(xoListCount(&at(1, 0)->spriteLists[0]), 1);
    EXPECT_TRUE(inList(&at(1, 0)->spriteLists[0], &c->links[1]));
    // -1 marks the square for redraw after b's picture leaves it.
    EXPECT_EQ(at(1, 0)->redraw, -1);
    EXPECT_EQ(spawnLR(2, 2, 0), b);
}

TEST_F(SpritePoolTest, SpawnStartsOnThePathWithTheFieldsSet) {
    // Index 64 is the centre marker. x = 32 px + 63 × 0.25 px = 47.75 px, less the 6.5 px hotspot,
    // giving 41.25 px and pixelX 41. The 12-pixel frame spans 41–52, inside square column 1.
    Sprite* s = spawnLR(1, 1, 64);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(spriteKindOf(s), SPRITE_KIND_POCKLET);
    EXPECT_EQ(s->exitSide, DIR_RIGHT);
    EXPECT_EQ(s->path, tiles.lr.data());
    EXPECT_EQ(s->pathIndex, 64);
    EXPECT_EQ(s->mainState, 1);
    EXPECT_EQ(s->subState, 1);
    EXPECT_EQ(s->countdown, 0);
    EXPECT_EQ(s->frame, 0);
    // 3 is the pocklet set's frame delay, so the first frame change comes after three advances.
    EXPECT_EQ(s->frameCountdown, 3);
    EXPECT_EQ(s->square, at(1, 1));
    // Facing right; its hotspot is offsetpockletmover, 7, 5, less half a pixel.
    EXPECT_EQ(spriteDisplayedFacing(s), DIR_RIGHT);
    EXPECT_EQ(s->x, (32 << 16) + 63 * STEP - (7 * 65536 - 0x8000));
    EXPECT_EQ(s->y, (32 << 16) + 0xfffff - (5 * 65536 - 0x8000));
    EXPECT_EQ(s->pixelX, s->x >> 16);
    EXPECT_EQ(s->frameWidth, 12);
    EXPECT_EQ(s->frameHeight, 10);
    // The picture lies inside its square: only link 0 is in a list.
    EXPECT_TRUE(inList(&at(1, 1)->spriteLists[0], &s->links[0]));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(s->links[i].list.next, nullptr) << i;
    // The point on the path comes back with the hotspot.
    spriteAddHotspot(s);
    EXPECT_EQ(s->x, (32 << 16) + 63 * STEP);
    // Moves to path point 0 plus the square origin, with no hotspot taken off, hence exactly 32 <<
    // 16.
    spriteSetPathStartPosition(s);
    EXPECT_EQ(s->x, 32 << 16);
    EXPECT_EQ(s->y, (32 << 16) + 0xfffff);
}

// Removing a sends b's partner pointer and the effect's owner to null, but the effect keeps its
// animation. When the record is reused for c, c's partner is null and no old reference comes back.
TEST_F(SpritePoolTest, RemovingClearsEveryReferenceToTheRecord) {
    Sprite* a = spawnLR(0, 0, 0);
    Sprite* b = spawnLR(1, 0, 0);
    a->partner = b;
    b->partner = a;
    EffectSprite* e = effectSpritePoolSpawn(&effects, EFFECT_EXTRA_TIME_POCKLET, &grid, 0, 0, a, 0, nullptr, 0, 0);
    ASSERT_NE(e, nullptr);
    spritePoolRemove(&pool, a);
    EXPECT_EQ(b->partner, nullptr);
    EXPECT_EQ(e->owner, nullptr);
    EXPECT_NE(e->animSet, nullptr);  // the effect plays on
    // The reused record is a new sprite: nobody takes it for the old one.
    Sprite* c = spawnLR(2, 2, 0);
    EXPECT_EQ(c, a);
    EXPECT_EQ(c->partner, nullptr);
    EXPECT_EQ(b->partner, nullptr);
    EXPECT_EQ(e->owner, nullptr);
}

// spriteLiveFowl is global, so counts are measured as changes from the values at the start. An egg
// is not counted, a pocklet counts on side 0 and a duck on side 1. spriteSetKind moves a sprite
// between these counts, and destroying the pool takes off every sprite still in it. The pool is
// recreated at the end so TearDown has one to destroy.
TEST_F(SpritePoolTest, LiveFowlOfEachSideFollowSpawnsKindsAndRemovals) {
    const int32_t before[2] = {spriteLiveFowl[0], spriteLiveFowl[1]};
    auto added = [&](int32_t side) { return spriteLiveFowl[side] - before[side]; };
    Sprite* egg = spawnLR(0, 0, 0, SPRITE_KIND_POCKLET_EGG);
    Sprite* duck = spawnLR(1, 0, 0, SPRITE_KIND_DUCK);
    Sprite* pocklet = spawnLR(2, 0, 0);
    ASSERT_TRUE(egg && duck && pocklet);
    EXPECT_EQ(added(0), 1);
    EXPECT_EQ(added(1), 1);
    spriteSetKind(egg, SPRITE_KIND_POCKLET);  // hatched
    EXPECT_EQ(added(0), 2);
    spriteSetKind(pocklet, SPRITE_KIND_DUCK);
    EXPECT_EQ(added(0), 1);
    EXPECT_EQ(added(1), 2);
    spritePoolRemove(&pool, duck);
    EXPECT_EQ(added(1), 1);
    spritePoolDestroy(&pool);
    EXPECT_EQ(added(0), 0);
    EXPECT_EQ(added(1), 0);
    ASSERT_EQ(spritePoolCreate(&pool, 4), XO_OK);
}

// Effects from two pools hang off one owner's chain. Removing an effect or dropping its owner
// takes it off the chain, so removing a leaves nothing on a->effects. Destroying a pool unlinks
// its effects from other owners' chains, and destroying a sprite pool clears the owner of its
// effects.
TEST_F(SpritePoolTest, EffectsLetGoOfTheirOwnerWhicheverGoesFirst) {
    EffectSpritePool other;
    ASSERT_EQ(effectSpritePoolCreate(&other, 3), XO_OK);
    Sprite* a = spawnLR(0, 0, 0);
    Sprite* b = spawnLR(1, 0, 0);
    auto effectOf = [&](EffectSpritePool* p, Sprite* owner) {
        return effectSpritePoolSpawn(p, EFFECT_EXTRA_TIME_POCKLET, &grid, 0, 0, owner, 0, nullptr, 0, 0);
    };
    EffectSprite* a1 = effectOf(&effects, a);
    EffectSprite* a2 = effectOf(&other, a);
    EffectSprite* a3 = effectOf(&other, a);
    EffectSprite* b1 = effectOf(&effects, b);
    ASSERT_TRUE(a1 && a2 && a3 && b1);
    // One of a's effects ends, another is punched loose.
    effectSpritePoolRemove(&other, a2);
    effectSpriteDropOwner(a3);
    EXPECT_EQ(a3->owner, nullptr);
    spritePoolRemove(&pool, a);
    EXPECT_EQ(a1->owner, nullptr);
    EXPECT_EQ(a->effects, nullptr);
    EXPECT_EQ(b1->owner, b);
    // A pool freed before the owner leaves it only the effects of the others.
    ASSERT_NE(effectOf(&other, b), nullptr);
    effectSpritePoolDestroy(&other);
    EXPECT_EQ(b->effects, b1);
    EXPECT_EQ(b1->nextOfOwner, nullptr);
    // And a sprite pool freed first leaves no effect pointing into it.
    effectSpritePoolDestroy(&effects);
    ASSERT_EQ(effectSpritePoolCreate(&effects, 2), XO_OK);
    EffectSprite* c1 = effectOf(&effects, b);
    spritePoolDestroy(&pool);
    EXPECT_EQ(c1->owner, nullptr);
    ASSERT_EQ(spritePoolCreate(&pool, 4), XO_OK);
}

struct FacingCase {
    int32_t dx, dy, steps;
    Direction expected;
};

TEST_F(SpritePoolTest, ChooseFacingByTheShiftedMotion) {
    // shift = 12 + steps / 2: with 2 steps one unit is 0x2000.
    const FacingCase cases[] = {
        {0, 0, 2, DIR_DOWN},
        {0x1fff, 0, 2, DIR_DOWN},  // slowly right: not sideways
        {0x2000, 0, 2, DIR_RIGHT},
        {-0x2000, 0, 2, DIR_DOWN},  // -1 counts as still
        {-0x4000, 0, 2, DIR_LEFT},
        {0, 0x2000, 2, DIR_DOWN},
        {0x2000, 0x2000, 2, DIR_DOWN_RIGHT},
        {-0x4000, 0x2000, 2, DIR_DOWN_LEFT},
        {0, -0x2000, 2, DIR_DOWN},
        {0x2000, -0x2000, 2, DIR_RIGHT},
        {0, -0x4000, 2, DIR_UP},
        {0x2000, -0x4000, 2, DIR_UP_RIGHT},
        {-0x4000, -0x4000, 2, DIR_UP_LEFT},
        {0x2000, 0, 4, DIR_DOWN},  // four steps: one unit is 0x4000
        {0x4000, 0, 4, DIR_RIGHT},
    };
    // Each case faces the sprite up first and records the path point. It then sets the previous
    // position dx, dy behind the current one, with the hotspot removed. No motion gives DIR_DOWN
    // rather than keeping the earlier facing.
    Sprite* s = spawnLR(1, 1, 64);
    for (const FacingCase& c : cases) {
        spriteSetDisplayedFacing(s, DIR_UP);
        spriteAddHotspot(s);
        int32_t pointX = s->x, pointY = s->y;
        spriteRemoveHotspot(s);
        int32_t px = s->x - c.dx, py = s->y - c.dy;
        // Worked case: with 2 steps the shift is 13, so 0x2000 >> 13 = 1 counts as moving right,
        // and -0x4000 >> 13 = -2 counts as moving left.
        spriteChooseFacing(s, px, py, c.steps);
        EXPECT_EQ(spriteDisplayedFacing(s), c.expected) << c.dx << "," << c.dy << " steps " << c.steps;
        // The point on the path stays put.
        spriteAddHotspot(s);
        EXPECT_EQ(s->x, pointX);
        EXPECT_EQ(s->y, pointY);
        spriteRemoveHotspot(s);
        EXPECT_EQ(s->pixelX, s->x >> 16);
    }
}

// At index 0, x = 32 px - 6.5 px = 25.5 px, so pixelX is 25. The 12-pixel frame starts left of
// column 1, and link 1 takes the left neighbour's layer 0 list.
TEST_F(SpritePoolTest, RelinkIntoTheSideNeighbourLayerThatAcceptsIt) {
    // At the start of the path the picture pokes into the left neighbour.
    Sprite* s = spawnLR(1, 1, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_LT(s->pixelX, 32);
    EXPECT_EQ(s->links[1].square, at(0, 1));
    EXPECT_EQ(s->links[1].layer, 0);
    EXPECT_TRUE(inList(&at(0, 1)->spriteLists[0], &s->links[1]));
    EXPECT_EQ(spriteLinkFromList(xoListFirst(&at(0, 1)->spriteLists[0]))->sprite, s);
    EXPECT_EQ(at(0, 1)->redraw, -1);
    EXPECT_EQ(s->links[2].list.next, nullptr);
    // Moving on into its own square drops the neighbour.
    at(0, 1)->redraw = 0;
    // 8 more pixels put pixelX at 33. The frame then lies inside column 1, and relinking unlinks
    // link 1.
    s->x += 8 << 16;
    spriteUpdatePixel(s);
    spriteRelink(s, &grid);
    EXPECT_EQ(s->links[1].list.next, nullptr);
    EXPECT_TRUE(xoListIsEmpty(&at(0, 1)->spriteLists[0]));
    EXPECT_EQ(at(0, 1)->redraw, -1);
}

TEST_F(SpritePoolTest, RelinkOnAMovedSquareMovesLinkZero) {
    Sprite* s = spawnLR(1, 1, 64);
    // Relinking reads column as already updated: link 0 moves to column 2's list and the old
    // square is marked for redraw.
    s->column = 2;
    s->x += 32 << 16;
    spriteUpdatePixel(s);
    spriteRelink(s, &grid);
    EXPECT_TRUE(xoListIsEmpty(&at(1, 1)->spriteLists[0]));
    EXPECT_TRUE(inList(&at(2, 1)->spriteLists[0], &s->links[0]));
    EXPECT_EQ(at(1, 1)->redraw, -1);
}

TEST_F(SpritePoolTest, RelinkPassingACornerUsesTheCornerList) {
    // On the diagonal pipe, index 20: the picture reaches the left neighbour only.
    for (bool bit : {true, false}) {
        at(0, 1)->flags = bit ? SQUARE_CORNER_TOP_RIGHT : 0;
        // Spawned in layer 1 on the diagonal pipe, 20 steps in, which is 5 pixels along each axis.
        Sprite* s = spritePoolSpawn(&pool, SPRITE_KIND_POCKLET, &grid, 1, 1, 1, &tiles.pipeDiag, DIR_UP_LEFT, 20);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(spriteDisplayedFacing(s), DIR_DOWN_RIGHT);
        ASSERT_LT(s->pixelX, 32);
        ASSERT_GE(s->pixelY, 32);
        EXPECT_TRUE(inList(&at(1, 1)->spriteLists[1], &s->links[0]));
        if (bit) {
            EXPECT_EQ(s->links[1].square, at(0, 1));
            EXPECT_EQ(s->links[1].layer, SPRITE_LIST_CORNER);
            EXPECT_TRUE(inList(&at(0, 1)->spriteLists[SPRITE_LIST_CORNER], &s->links[1]));
        } else {
            EXPECT_EQ(s->links[1].list.next, nullptr);
        }
        spritePoolRemove(&pool, s);
        EXPECT_TRUE(xoListIsEmpty(&at(0, 1)->spriteLists[SPRITE_LIST_CORNER]));
    }
}

TEST_F(SpritePoolTest, RelinkOverFourSquares) {
    at(0, 1)->flags = SQUARE_CORNER_TOP_RIGHT;  // the shared corner, seen from the row neighbour
    // At index 0 the frame pokes above and left of the square, over four squares. Links 1 to 3 go
    // to the diagonal, row and column neighbours, and all four squares are marked for redraw.
    Sprite* s = spritePoolSpawn(&pool, SPRITE_KIND_POCKLET, &grid, 1, 1, 1, &tiles.pipeDiag, DIR_UP_LEFT, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_LT(s->pixelX, 32);
    ASSERT_LT(s->pixelY, 32);
    // The diagonal square takes it on the layer entered from its down-right corner.
    EXPECT_EQ(s->links[1].square, at(0, 0));
    EXPECT_EQ(s->links[1].layer, 1);
    EXPECT_TRUE(inList(&at(0, 0)->spriteLists[1], &s->links[1]));
    EXPECT_EQ(s->links[2].square, at(0, 1));
    EXPECT_EQ(s->links[2].layer, SPRITE_LIST_CORNER);
    EXPECT_EQ(s->links[3].square, at(1, 0));
    EXPECT_EQ(s->links[3].layer, SPRITE_LIST_CORNER);
    for (Square* q : {at(0, 0), at(0, 1), at(1, 0), at(1, 1)}) EXPECT_EQ(q->redraw, -1);
    spritePoolRemove(&pool, s);
    // Removal must unlink from every list of all four squares.
    for (Square* q : {at(0, 0), at(0, 1), at(1, 0), at(1, 1)})
        for (xoList& l : q->spriteLists) EXPECT_TRUE(xoListIsEmpty(&l));
}

// A neighbour with no tile in either layer takes no link, and link 1's layer is set to
// SPRITE_NO_LAYER.
TEST_F(SpritePoolTest, NoAcceptingLayerLeavesTheLinkOut) {
    at(0, 1)->layers[0].tile = nullptr;
    at(0, 1)->layers[1].tile = nullptr;
    Sprite* s = spawnLR(1, 1, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->links[1].list.next, nullptr);
    EXPECT_EQ(s->links[1].layer, SPRITE_NO_LAYER);
}

TEST_F(SpritePoolTest, AnimationStepsAndKindChanges) {
    Sprite* s = spawnLR(1, 1, 64);
    // Delay 3: the frame moves on every third call, wrapping after 4 frames.
    int frames[13];
    // With delay 3, calls 0–2 show frame 0, 3–5 frame 1, 6–8 frame 2, 9–11 frame 3, and call 12
    // wraps to frame 0.
    for (int& f : frames) {
        f = s->frame;
        spriteAdvanceFrame(s, 4, 3);
    }
    EXPECT_EQ(frames[0], 0);
    EXPECT_EQ(frames[3], 1);
    EXPECT_EQ(frames[11], 3);
    EXPECT_EQ(frames[12], 0);
    s->frame = 3;
    // A kind change keeps the facing, takes the new frame size, and brings frame 3 inside the new
    // two-frame set.
    spriteSetKind(s, SPRITE_KIND_SUPER_POCKLET);
    EXPECT_EQ(spriteKindOf(s), SPRITE_KIND_SUPER_POCKLET);
    EXPECT_EQ(spriteDisplayedFacing(s), DIR_RIGHT);
    EXPECT_EQ(s->frameWidth, 14);
    EXPECT_LT(s->frame, 2);  // inside the two frames of the new set
    spriteSetKind(s, SPRITE_KIND_RADIOACTIVE_POCKLET);
    // After the change to the radioactive kind, its frame masks are the same as those of
    // spriteAnimSets[0] at the same frame.
    EXPECT_EQ(s->facingFrames->frames[s->frame].mask, spriteAnimSets[0].facings[DIR_RIGHT].frames[s->frame].mask);
}

TEST_F(SpritePoolTest, StartPathAtCentre) {
    Sprite* s = spawnLR(1, 1, 0);
    // Entering from the right uses the right-left path, exits left and faces left. The sprite is
    // placed at that path's centre marker, 63 steps left of 0x1fffff.
    spriteStartPathAtCentre(s, DIR_RIGHT, &tiles.pipeLR);
    EXPECT_EQ(s->exitSide, DIR_LEFT);
    EXPECT_EQ(s->path, tiles.rl.data());
    EXPECT_EQ(spriteDisplayedFacing(s), DIR_LEFT);
    spriteAddHotspot(s);
    EXPECT_EQ(s->x, (32 << 16) + 0x1fffff - 63 * STEP);
    EXPECT_EQ(s->y, (32 << 16) + 0xfffff);
}

TEST_F(SpritePoolTest, TouchingNeedsPixelsNotJustFrames) {
    // Both duck eggs have 12 × 10 frames with only the top-left and bottom-right pixels set, so
    // overlap depends on set pixels and not on frame bounds.
    Sprite* a = spawnLR(1, 1, 64, SPRITE_KIND_DUCK_EGG);
    Sprite* b = spawnLR(1, 1, 64, SPRITE_KIND_DUCK_EGG);
    ASSERT_TRUE(a && b);
    // Same place: the corner pixels meet.
    EXPECT_NE(spritesOverlap(a, b), 0);
    // Frames overlap by a few pixels, the corner pixels stay apart.
    b->pixelX = a->pixelX + 3;
    b->pixelY = a->pixelY + 3;
    EXPECT_EQ(spritesOverlap(a, b), 0);
    // a's bottom-right pixel on b's top-left one.
    b->pixelX = a->pixelX + 11;
    b->pixelY = a->pixelY + 9;
    EXPECT_NE(spritesOverlap(a, b), 0);
    b->pixelX += 1;
    EXPECT_EQ(spritesOverlap(a, b), 0);
}

TEST_F(SpritePoolTest, EffectsAlignToTheirOwnerOrTheSquare) {
    // Each case aligns the 6 × 4 effect inside the 12 × 10 owner frame. Centred gives (12 - 6) / 2
    // = 3 and (10 - 4) / 2 = 3. Right or down alignment gives 6, the full difference.
    Sprite* owner = spawnLR(1, 1, 64);  // frame 12 x 10; the effect's is 6 x 4
    struct Case {
        DirectionMask alignment;
        int32_t dx, dy;
    };
    const Case cases[] = {
        {0, 3, 3},
        {DIRMASK_UP_LEFT, 0, 0},
        {DIRMASK_DOWN_RIGHT, 6, 6},
        {DIRMASK_LEFT, 0, 3},
        {DIRMASK_DOWN, 3, 6},
        {DIRMASK_UP_RIGHT, 6, 0},
    };
    for (const Case& c : cases) {
        EffectSprite* e =
            effectSpritePoolSpawn(&effects, EFFECT_EXTRA_TIME_POCKLET, &grid, 1, 1, owner, -1, nullptr, 0, c.alignment);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->x, owner->x + c.dx * 65536) << c.alignment;
        EXPECT_EQ(e->y, owner->y + c.dy * 65536) << c.alignment;
        effectSpritePoolRemove(&effects, e);
    }
    // Offset in 16.16: one pixel right, two pixels up.
    xoVec offset = {0x10000, -0x20000};
    EffectSprite* e = effectSpritePoolSpawn(&effects, EFFECT_EXTRA_TIME_POCKLET, &grid, 2, 1, owner, 0, &offset, 3, 0);
    ASSERT_NE(e, nullptr);
    // Square (2, 1) starts at pixel 64, 32. The 13 and 14 equal (32 - 6) / 2 and (32 - 4) / 2, a 6
    // × 4 frame centred in a 32-pixel square, plus half a pixel, plus the offset.
    EXPECT_EQ(e->x, ((64 + 13) << 16) + 0x8000 + 0x10000);
    EXPECT_EQ(e->y, ((32 + 14) << 16) + 0x8000 - 0x20000);
    EXPECT_EQ(e->square, at(2, 1));
    EXPECT_EQ(e->state, 10);
    // 2 is the effect set's frame delay.
    EXPECT_EQ(e->frameCountdown, 2);
    EXPECT_EQ(e->owner, owner);
    EXPECT_EQ(effects.active, 1);
    // The pool holds two; a third does not fit, and an effect needs an owner.
    EXPECT_EQ(effectSpritePoolSpawn(&effects, EFFECT_EXTRA_TIME_POCKLET, &grid, 0, 0, nullptr, 0, nullptr, 0, 0),
              nullptr);
    EXPECT_NE(effectSpritePoolSpawn(&effects, EFFECT_EXTRA_TIME_POCKLET, &grid, 0, 0, owner, 0, nullptr, 0, 0),
              nullptr);
    EXPECT_EQ(effectSpritePoolSpawn(&effects, EFFECT_EXTRA_TIME_POCKLET, &grid, 0, 0, owner, 0, nullptr, 0, 0),
              nullptr);
    EXPECT_EQ(effects.active, 2);
}

TEST_F(SpritePoolTest, EffectStatesAnimationAndHoming) {
    // Pairs of effect type and expected start state. Types in a run share a state (2–3 give 7,
    // 13–19 give 3, 20–40 give 0), and the test checks both ends of each run.
    const int32_t states[][2] = {{0, 1},   {1, 0},   {2, 7},   {3, 7},   {4, 8},   {5, 8},   {6, 9},
                                 {12, 9},  {13, 3},  {19, 3},  {20, 0},  {40, 0},  {41, 10}, {42, 11},
                                 {43, 15}, {44, 16}, {45, 13}, {48, 13}, {49, 14}, {52, 14}, {53, 12}};
    for (const auto& s : states) EXPECT_EQ(effectTypeStartState(s[0]), s[1]) << s[0];

    Sprite* owner = spawnLR(1, 1, 64);
    EffectSprite* e = effectSpritePoolSpawn(&effects, EFFECT_EXTRA_TIME_POCKLET, &grid, 0, 0, owner, 0, nullptr, 0, 0);
    ASSERT_NE(e, nullptr);
    // Progress (2 x 0 + 2) x 1024 / (2 x 4) = 256: a quarter of the way.
    int32_t targetX = owner->x + owner->facingFrames->hotspotX - (6 << 16) / 2;
    int32_t startX = e->x;
    effectSpriteHomeOnOwner(e);
    EXPECT_EQ(e->x, startX + (targetX - startX) / 4);
    // Effect frames run on without wrapping.
    for (int i = 0; i < 20; ++i) effectSpriteAdvanceFrame(e, 2);
    EXPECT_EQ(e->frame, 10);
    effectSpriteSetType(e, EFFECT_EXTRA_TIME_POCKLET);
    EXPECT_EQ(effectTypeOf(e), EFFECT_EXTRA_TIME_POCKLET);
    // Marking under its corners.
    e->frame = 0;
    e->x = (30 << 16);
    e->y = (30 << 16);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) at(c, r)->redraw = 0;
    effectSpriteMarkDirty(e, &grid);
    EXPECT_EQ(at(0, 0)->redraw, -1);
    EXPECT_EQ(at(1, 1)->redraw, -1);
    EXPECT_EQ(at(2, 2)->redraw, 0);
}

TEST(SpritePoolCreate, ZeroAndDestroy) {
    SpritePool p{};
    // A capacity of zero is refused with XO_ERR_SANITY. A pool of three starts with every record
    // kindless and unlinked and nothing live. Destroying it resets capacity and records.
    EXPECT_EQ(spritePoolCreate(&p, 0), XO_ERR_SANITY);
    ASSERT_EQ(spritePoolCreate(&p, 3), XO_OK);
    for (uint32_t i = 0; i < p.capacity; ++i) {
        EXPECT_EQ(p.records[i].kind, nullptr);
        for (const SpriteLink& l : p.records[i].links) EXPECT_EQ(l.list.next, nullptr);
    }
    EXPECT_EQ(spritePoolNextLive(&p, 0), nullptr);
    spritePoolDestroy(&p);
    EXPECT_EQ(p.capacity, 0u);
    EXPECT_EQ(p.records, nullptr);
}
