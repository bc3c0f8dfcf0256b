// Pixel masks and their overlap.
#include "platform/pmask.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/allegro_env.h"

namespace {

class PmaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        pmaskInit();
    }
};

// Each pixel is set, with a chance of fillPercent in 100, to a colour from 1 to 200; colour 0 is
// empty.
BITMAP* randomShape(std::mt19937& rng, int w, int h, int fillPercent) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    clear_bitmap(b);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (static_cast<int>(rng() % 100) < fillPercent) putpixel(b, x, y, 1 + rng() % 200);
    return b;
}

// Each set pixel of a is mapped into b's coordinates; with ax 5, x 0 and bx 0 it lands at u 5, and
// any set pixel of b there counts as overlap.
int bruteOverlap(BITMAP* a, int ax, int ay, BITMAP* b, int bx, int by) {
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            if (getpixel(a, x, y) == 0) continue;
            int u = ax + x - bx, v = ay + y - by;
            if (u < 0 || v < 0 || u >= b->w || v >= b->h) continue;
            if (getpixel(b, u, v) != 0) return 1;
        }
    return 0;
}

}  // namespace

TEST_F(PmaskTest, PointsFollowTheMaskColour) {
    // A width of 70 puts pixels at columns 64 and 69, past the first 64 columns.
    BITMAP* b = create_bitmap_ex(8, 70, 3);
    clear_bitmap(b);
    putpixel(b, 0, 0, 5);
    putpixel(b, 69, 2, 1);
    // Colour 255 counts as set too, so any nonzero colour marks a mask point.
    putpixel(b, 64, 1, 255);
    PixelMask* m = pmaskCreate(b);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->width, 70);
    EXPECT_EQ(m->height, 3);
    int set = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 70; ++x) set += pmaskGetPixel(m, x, y);
    EXPECT_EQ(set, 3);
    EXPECT_EQ(pmaskGetPixel(m, 0, 0), 1);
    EXPECT_EQ(pmaskGetPixel(m, 69, 2), 1);
    EXPECT_EQ(pmaskGetPixel(m, 64, 1), 1);
    // Reads outside the mask, to the right or at a negative x, give 0.
    EXPECT_EQ(pmaskGetPixel(m, 70, 2), 0);
    EXPECT_EQ(pmaskGetPixel(m, -1, 0), 0);
    pmaskDestroy(m);
    destroy_bitmap(b);
    // A null bitmap gives no mask, and destroying a null mask is accepted.
    EXPECT_EQ(pmaskCreate(nullptr), nullptr);
    pmaskDestroy(nullptr);
}

TEST_F(PmaskTest, OverlapMatchesPixelComparisonOnRandomShapes) {
    std::mt19937 rng(1234);
    int hits = 0, misses = 0;
    // 300 rounds of 8 placements each make 2400 comparisons, with offsets from -60 to 59 across
    // and -15 to 14 down.
    for (int round = 0; round < 300; ++round) {
        int aw = 1 + rng() % 90, ah = 1 + rng() % 20;
        int bw = 1 + rng() % 90, bh = 1 + rng() % 20;
        int fill = 2 + rng() % 30;
        BITMAP* a = randomShape(rng, aw, ah, fill);
        BITMAP* b = randomShape(rng, bw, bh, fill);
        PixelMask* ma = pmaskCreate(a);
        PixelMask* mb = pmaskCreate(b);
        ASSERT_TRUE(ma && mb);
        for (int place = 0; place < 8; ++place) {
            int ax = static_cast<int>(rng() % 120) - 60, ay = static_cast<int>(rng() % 30) - 15;
            int bx = static_cast<int>(rng() % 120) - 60, by = static_cast<int>(rng() % 30) - 15;
            int expected = bruteOverlap(a, ax, ay, b, bx, by);
            ASSERT_EQ(pmaskOverlap(ma, ax, ay, mb, bx, by), expected)
                << "round " << round << " a " << aw << "x" << ah << "@" << ax << "," << ay << " b " << bw << "x" << bh
                << "@" << bx << "," << by;
            // Swapping the two masks and their places must give the same answer.
            ASSERT_EQ(pmaskOverlap(mb, bx, by, ma, ax, ay), expected);
            (expected ? hits : misses)++;
        }
        pmaskDestroy(ma);
        pmaskDestroy(mb);
        destroy_bitmap(a);
        destroy_bitmap(b);
    }
    // Both outcomes must have been exercised.
    EXPECT_GT(hits, 100);
    // The fill percentages and offset ranges are chosen so that the 2400 comparisons include more
    // than 100 of each outcome.
    EXPECT_GT(misses, 100);
}

TEST_F(PmaskTest, TouchingRectanglesWithoutTouchingPixels) {
    BITMAP* a = create_bitmap_ex(8, 10, 10);
    BITMAP* b = create_bitmap_ex(8, 10, 10);
    clear_bitmap(a);
    clear_bitmap(b);
    putpixel(a, 0, 0, 3);  // a's top-left corner only
    putpixel(b, 9, 9, 3);  // b's bottom-right corner only
    PixelMask* ma = pmaskCreate(a);
    PixelMask* mb = pmaskCreate(b);
    // Placed at (5,5), a's pixel lands at (5,5), while b's stays at (9,9).
    EXPECT_EQ(pmaskOverlap(ma, 5, 5, mb, 0, 0), 0);  // frames overlap, pixels apart
    EXPECT_EQ(pmaskOverlap(ma, 9, 9, mb, 0, 0), 1);  // the two pixels meet
    // At (10,10) a's pixel falls just outside b's 10 by 10 frame.
    EXPECT_EQ(pmaskOverlap(ma, 10, 10, mb, 0, 0), 0);
    // A null second mask counts as no overlap.
    EXPECT_EQ(pmaskOverlap(ma, 0, 0, nullptr, 0, 0), 0);
    pmaskDestroy(ma);
    pmaskDestroy(mb);
    destroy_bitmap(a);
    destroy_bitmap(b);
}
