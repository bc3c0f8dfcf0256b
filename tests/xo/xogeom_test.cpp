// Point and rectangle arithmetic.
#include <gtest/gtest.h>

#include <allegro.h>

#include "tests/support/allegro_env.h"
#include "xo/xogeom.h"

// Checks each field separately, so a failure names which of x, y, w or h is off.
static void expectRect(const xoRect& r, int32_t x, int32_t y, int32_t w, int32_t h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
}

TEST(XoVecTest, Arithmetic) {
    xoVec a = {7, -9}, b = {2, 3}, c;
    xoVecCopy(&c, &a);
    EXPECT_EQ(xoVecAdd(&c, &b), &c);
    EXPECT_EQ(c.x, 9);
    EXPECT_EQ(c.y, -6);
    xoVecSub(&c, &b);
    EXPECT_EQ(c.x, 7);
    EXPECT_EQ(c.y, -9);
    xoVecScale(&c, -2);
    EXPECT_EQ(c.x, -14);
    EXPECT_EQ(c.y, 18);
    // Each rounding check restarts from a = (7, -9): dividing by 2 gives 3 and -4 (-4.5
    // truncated), while halving gives 3 and -5.
    xoVecCopy(&c, &a);
    xoVecDivide(&c, 2);  // toward zero
    EXPECT_EQ(c.x, 3);
    EXPECT_EQ(c.y, -4);
    xoVecCopy(&c, &a);
    xoVecHalve(&c);  // toward minus infinity
    EXPECT_EQ(c.x, 3);
    EXPECT_EQ(c.y, -5);
}

TEST(XoVecTest, FixedPointSaturates) {
    pkTestStartAllegro();  // the library's error number lives in errno
    // In 16.16 fixed point, 3 × 1.5 = 4.5 and -5 × 1.5 = -7.5; dividing those by 3 gives 1.5 and
    // -2.5.
    xoVec v = {itofix(3), -itofix(5)};
    xoVecScaleFixed(&v, ftofix(1.5));
    EXPECT_EQ(v.x, ftofix(4.5));
    EXPECT_EQ(v.y, ftofix(-7.5));
    xoVecDivideFixed(&v, itofix(3));
    EXPECT_EQ(v.x, ftofix(1.5));
    EXPECT_EQ(v.y, ftofix(-2.5));

    xoVec big = {itofix(20000), -itofix(20000)};
    // Cleared first so that ERANGE can only come from this call: 20000 × 20000 is far past the
    // 16.16 range.
    errno = 0;
    xoVecScaleFixed(&big, itofix(20000));
    EXPECT_EQ(big.x, 0x7FFFFFFF);
    EXPECT_LE(big.y, -0x7FFFFFFF);  // the library saturates at the bottom of the range
    EXPECT_EQ(errno, ERANGE);
}

TEST(XoRectTest, SetInflateContains) {
    xoRect r;
    xoRectSet(&r, 10, 20, 5, 4);
    EXPECT_EQ(xoRectWidth(&r), 5);
    // Containment is half-open: x runs over 10 to 14 and y over 20 to 23.
    EXPECT_EQ(xoRectContainsPoint(&r, 10, 20), 1);
    EXPECT_EQ(xoRectContainsPoint(&r, 14, 23), 1);
    EXPECT_EQ(xoRectContainsPoint(&r, 15, 20), 0);  // right edge excluded
    EXPECT_EQ(xoRectContainsPoint(&r, 10, 24), 0);
    EXPECT_EQ(xoRectContainsPoint(&r, 9, 21), 0);
    // Inflating moves every side outward: x goes from 10 to 8 and w from 5 to 9 (5 + 2 × 2); the
    // later -3 gives 11 and 3.
    xoRectInflate(&r, 2);
    expectRect(r, 8, 18, 9, 8);
    xoRectInflate(&r, -3);
    expectRect(r, 11, 21, 3, 2);
    xoRect c;
    xoRectCopy(&c, &r);
    expectRect(c, 11, 21, 3, 2);
    xoRectClear(&c);
    expectRect(c, 0, 0, 0, 0);
}

TEST(XoRectTest, Overlaps) {
    xoRect a = {0, 0, 10, 10};
    struct {
        xoRect b;
        int32_t want;
    } cases[] = {
        {{9, 9, 5, 5}, 1},    {{10, 0, 5, 5}, 0},  {{0, 10, 5, 5}, 0},
        {{-5, -5, 5, 20}, 0}, {{-5, -5, 6, 6}, 1}, {{2, 2, 1, 1}, 1},
    };
    // Each case is checked both ways round, so overlap must not depend on argument order.
    for (const auto& c : cases) {
        EXPECT_EQ(xoRectOverlaps(&a, &c.b), c.want) << c.b.x << "," << c.b.y;
        EXPECT_EQ(xoRectOverlaps(&c.b, &a), c.want);
    }
    // Spans are a start and a length: 0 to 5 meets 4 to 5, but 5 to 6 only touches it.
    EXPECT_EQ(xoSpanOverlaps(0, 5, 4, 1), 1);
    EXPECT_EQ(xoSpanOverlaps(0, 5, 5, 1), 0);
}

TEST(XoRectTest, UnionAndAccumulate) {
    xoRect r;
    xoRectClear(&r);
    // The cleared rectangle adds no area, so the first area is taken whole; adding 0,0,1,1 then
    // stretches to the old right and bottom edges, 5 + 7 = 12 and 6 + 8 = 14.
    xoRectAccumulate(&r, 5, 6, 7, 8);
    expectRect(r, 5, 6, 7, 8);
    xoRectAccumulate(&r, 0, 0, 1, 1);
    expectRect(r, 0, 0, 12, 14);

    xoRect other = {20, -3, 2, 2};
    xoRectAccumulateRect(&r, &other);
    expectRect(r, 0, -3, 22, 17);

    // A plain union does not skip empty rectangles.
    xoRect u = {0, 0, 0, 0}, far = {10, 10, 2, 2};
    xoRectUnion(&u, &far);
    expectRect(u, 0, 0, 12, 12);
    // Only x grows, to the range -4 to 12; y 3 to 4 already lies within 0 to 12.
    xoRectUnionArea(&u, -4, 3, 1, 1);
    expectRect(u, -4, 0, 16, 12);

    int32_t s = 10, l = 5;
    // Span 10 to 15 joined with 2 to 5 covers 2 to 15, a length of 13.
    xoSpanUnion(&s, &l, 2, 3);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(l, 13);
}

TEST(XoRectTest, Intersection) {
    struct {
        int32_t s, l, a, n, wantS, wantL;
    } spans[] = {
        {0, 10, 20, 5, 0, 0},                        // apart, start kept
        {20, 5, 0, 10, 20, 0}, {0, 10, 3, 4, 3, 4},  // other inside
        {0, 10, 5, 10, 5, 5},                        // other sticks out right
        {5, 10, 0, 8, 5, 3},                         // other sticks out left
        {2, 3, 0, 10, 2, 3},                         // inside the other: unchanged
    };
    for (const auto& c : spans) {
        int32_t s = c.s, l = c.l;
        xoSpanIntersect(&s, &l, c.a, c.n);
        EXPECT_EQ(s, c.wantS) << c.s << "+" << c.l << " with " << c.a << "+" << c.n;
        EXPECT_EQ(l, c.wantL) << c.s << "+" << c.l << " with " << c.a << "+" << c.n;
    }

    xoRect r = {0, 0, 10, 10};
    // The x ranges 0 to 10 and 20 to 25 are apart, so w becomes 0 with x kept; y keeps 0 to 5.
    xoRectIntersectArea(&r, 20, 0, 5, 5);
    expectRect(r, 0, 0, 0, 5);  // empty on x only

    xoRect q = {0, 0, 10, 10}, o = {4, -2, 10, 5};
    // x 0 to 10 meets 4 to 14 in 4 to 10; y 0 to 10 meets -2 to 3 in 0 to 3.
    xoRectIntersect(&q, &o);
    expectRect(q, 4, 0, 6, 3);
}
