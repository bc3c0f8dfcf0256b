// Squares drawn in play from their kept board and shadow pictures look the
// same, pixel for pixel, as squares whose shadows are cast afresh.
#include "game/square_background_cache.h"

#include "level/leveldraw.h"
#include "level/levelbitmap.h"
#include "tests/game/play_fixture.h"

namespace {

class BackgroundCacheTest : public PlayTest {
protected:
    BITMAP* fresh = nullptr;

    void TearDown() override {
        if (fresh) destroy_bitmap(fresh);
        levelBitmapDestroy();
        PlayTest::TearDown();
    }

    // Every square drawn the way play draws it, into the level bitmap: one by
    // one, or in runs of 1 to longest squares along each row.
    void drawKept(int32_t longest) {
        const int32_t width = static_cast<int32_t>(gameLevel->width);
        for (int32_t r = 0; r < static_cast<int32_t>(gameLevel->height); ++r) {
            if (longest == 0) {
                for (int32_t c = 0; c < width; ++c) gameDrawSquare(live(c, r), c, r);
                continue;
            }
            for (int32_t c = 0, n = 1 + r % longest; c < width; c += n, n = n % longest + 1)
                gameDrawSquareRun(c, c + n < width ? c + n : width, r);
        }
    }

    // Every square with its shadows cast anew, into fresh.
    void drawFresh() {
        const SquareGrid grid = levelGrid(gameLevel);
        for (uint32_t r = 0; r < gameLevel->height; ++r)
            for (uint32_t c = 0; c < gameLevel->width; ++c) {
                const int32_t x = static_cast<int32_t>(c), y = static_cast<int32_t>(r);
                squareDrawBackground(fresh, x, y, levelbackgroundshadowdraw ? -1 : 0, &grid);
                Square* s = live(x, y);
                if (s->draw) s->draw(s, fresh, x * 32, y * 32);
            }
    }

    // The first pixel where the two pictures differ, or -1.
    int32_t firstDifference() {
        for (int y = 0; y < levelBitmap->h; ++y)
            for (int x = 0; x < levelBitmap->w; ++x)
                if (getpixel(levelBitmap, x, y) != getpixel(fresh, x, y)) return y * levelBitmap->w + x;
        return -1;
    }

    void expectSame(const char* when) {
        drawFresh();
        for (int32_t longest : {0, 3, 8}) {
            clear_to_color(levelBitmap, 1);
            drawKept(longest);
            EXPECT_EQ(firstDifference(), -1) << when << ", runs of up to " << longest;
        }
    }
};

// Pipes crossing at several layers, corners and a tap at the edge cast
// shadows over each other; pocklets walk over the square borders, a pipe is
// swapped for another in play and the shadow settings change.
TEST_F(BackgroundCacheTest, KeptBackgroundsMatchFreshOnes) {
    makeLevel(8, 6);
    level->spritePoolSize = 512;
    for (int32_t r = 1; r < 5; ++r) pipes(r, 0, 7);
    for (int32_t c = 1; c < 7; c += 2) put(c, 2, TILE_PIPE_UP_DOWN, 0, 1);
    put(0, 0, TILE_POCKLET_TAP);
    put(3, 0, TILE_DUCK_EGG_TAP);
    at(5, 3)->flags |= SQUARE_CORNER_BITS;
    begin();
    ASSERT_EQ(levelBitmapCreate(gameLevel), XO_OK);
    fresh = create_bitmap_ex(bitmap_color_depth(levelBitmap), levelBitmap->w, levelBitmap->h);
    ASSERT_NE(fresh, nullptr);
    for (int i = 0; i < 40; ++i)
        ASSERT_NE(spawn(SPRITE_KIND_POCKLET, i % 8, 1 + i % 4, i % 2 ? DIR_LEFT : DIR_RIGHT, i * 7), nullptr);
    expectSame("entered");
    for (int step = 0; step < 30; ++step) gamePlayStep();
    expectSame("after steps");

    squareLayerSetKind(&live(2, 2)->layers[0], TILE_PIPE_UP_DOWN);
    squareLayerSetKind(&live(3, 1)->layers[1], 0);
    live(4, 4)->flags &= ~SQUARE_CORNER_BITS;
    expectSame("tiles changed");

    const struct {
        int32_t shadows, solid, x, y;
    } settings[] = {{-1, -1, 50, 20}, {-1, 0, 7, 40}, {0, 0, 7, 40}, {-1, 0, -12, -3}, {-1, 0, 50, 20}};
    for (const auto& s : settings) {
        levelbackgroundshadowdraw = s.shadows;
        levelbackgroundshadowsolid = s.solid;
        shadowoffset.x = s.x;
        shadowoffset.y = s.y;
        expectSame("settings changed");
    }
}

}  // namespace
