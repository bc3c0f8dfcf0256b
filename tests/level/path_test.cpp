// Movement paths built on the generated tile table.
#include "level/path.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

// Each test gets a tile table built by tilesInit and released by tilesShutdown. Paths rebuilt
// inside one test therefore do not reach the next test through the table.
class PathTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        // The working directory must become the game directory before tilesInit runs. A failed
        // chdir stops SetUp at the ASSERT.
        ASSERT_EQ(chdir(pkTestGameDir().c_str()), 0);
        ASSERT_EQ(tilesInit(), XO_OK);
    }
    void TearDown() override { tilesShutdown(); }
};

// Counts the points before the PATH_END marker and leaves the marker out, so a start point plus
// 127 steps returns 128. The array must hold a PATH_END, or the loop runs past its end.
int length(const PathPoint* p) {
    int n = 0;
    while (p[n].x != PATH_END) ++n;
    return n;
}

// Absolute position after the first n + 1 points.
xoVec positionAt(const PathPoint* p, int n) {
    // Point 0 is absolute and each later point is a step added to it, except a PATH_CENTRE marker,
    // which adds nothing. For the straight pipe below, 127 steps of 0x4000 in y give 127 * 0x4000
    // = 0x1fc000.
    xoVec at = p[0];
    for (int i = 1; i <= n; ++i)
        if (p[i].x != PATH_CENTRE) at = {at.x + p[i].x, at.y + p[i].y};
    return at;
}

// Values are 16.16 fixed point, so 0x4000 is a quarter of 0x10000, a quarter pixel. Entered from
// up, the path starts at (0xfffff, 0), takes 127 equal steps down and has PATH_END at index 128.
TEST_F(PathTest, StraightPipeQuarterPixelSteps) {
    const PathPoint* down = tileDefs[TILE_PIPE_UP_DOWN].paths[DIR_UP];
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down[0].x, 0xfffff);
    EXPECT_EQ(down[0].y, 0);
    for (int i = 1; i < 128; ++i) {
        EXPECT_EQ(down[i].x, 0) << i;
        EXPECT_EQ(down[i].y, 0x4000) << i;
    }
    EXPECT_EQ(down[128].x, PATH_END);
    EXPECT_EQ(positionAt(down, 127).y, 127 * 0x4000);

    // Entered from the right, the same pipe starts at x 0x1fffff and steps by -0x4000. The
    // diagonal entered from down-left starts at (0, 0x1fffff) and moves +x and -y on each step.
    const PathPoint* right = tileDefs[TILE_PIPE_LEFT_RIGHT].paths[DIR_LEFT];
    EXPECT_EQ(right[0].x, 0);
    EXPECT_EQ(right[0].y, 0xfffff);
    EXPECT_EQ(right[1].x, 0x4000);
    const PathPoint* left = tileDefs[TILE_PIPE_LEFT_RIGHT].paths[DIR_RIGHT];
    EXPECT_EQ(left[0].x, 0x1fffff);
    EXPECT_EQ(left[1].x, -0x4000);
    EXPECT_EQ(left[1].y, 0);
    const PathPoint* diagonal = tileDefs[TILE_PIPE_UPRIGHT_DOWNLEFT].paths[DIR_DOWN_LEFT];
    EXPECT_EQ(diagonal[0].x, 0);
    EXPECT_EQ(diagonal[0].y, 0x1fffff);
    EXPECT_EQ(diagonal[1].x, 0x4000);
    EXPECT_EQ(diagonal[1].y, -0x4000);
}

// A centre path holds 128 ordinary points plus a PATH_CENTRE at index 64, so PATH_END sits at 129
// and length counts 129.
TEST_F(PathTest, CentrePathsMarkTheMiddle) {
    for (Direction s = 0; s < 8; ++s) {
        const PathPoint* c = tileCentrePath(s);
        ASSERT_NE(c, nullptr);
        // Plain pipes take buffers 0 to 55, since kind 28's second buffer is 2 * 27 + 1 = 55, so
        // side s's centre path is buffer 56 + s.
        EXPECT_EQ(c, tilePathBuffer(56 + s));
        EXPECT_EQ(c[64].x, PATH_CENTRE) << s;
        EXPECT_EQ(c[129].x, PATH_END) << s;
        EXPECT_EQ(length(c), 129);
        xoVec start = directionBorderPoint(s);
        EXPECT_EQ(c[0].x, start.x);
        EXPECT_EQ(c[0].y, start.y);
        // The point after the marker is one ordinary step.
        EXPECT_EQ(c[65].x, c[1].x);
        EXPECT_EQ(c[65].y, c[1].y);
        // At the marker the sprite stands on point 63; the marker costs no step.
        xoVec mid = positionAt(c, 64);
        EXPECT_EQ(mid.x, start.x + 63 * c[1].x);
        EXPECT_EQ(mid.y, start.y + 63 * c[1].y);
        EXPECT_EQ(positionAt(c, 65).x, start.x + 64 * c[1].x);
    }
    // DIR_NONE has no centre path.
    EXPECT_EQ(tileCentrePath(DIR_NONE), nullptr);
}

// Bounce paths end at index 65, and index 33 is a zero step where the path turns. The loop pairs
// the position after k with the position after 65 - k (1 with 64, 32 with 33), so the way out
// retraces the way in.
TEST_F(PathTest, BouncePathsGoInAndComeBack) {
    for (Direction s = 0; s < 8; ++s) {
        const PathPoint* b = tileBouncePath(s);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b[65].x, PATH_END);
        EXPECT_EQ(b[33].x, 0);
        EXPECT_EQ(b[33].y, 0);
        for (int k = 1; k <= 32; ++k) {
            xoVec in = positionAt(b, k), out = positionAt(b, 65 - k);
            EXPECT_EQ(in.x, out.x) << s << " " << k;
            EXPECT_EQ(in.y, out.y) << s << " " << k;
        }
        // Each step is the previous one cut to 19/20, truncating.
        int32_t d = tileDefs[1].paths[DIR_LEFT][1].x;
        if (s == DIR_LEFT) {
            for (int k = 1; k <= 32; ++k) {
                // The division comes before the multiplication, so each step loses its remainder:
                // a step of 16384 (0x4000) becomes 16384 / 20 = 819, times 19 = 15561.
                d = (d / 20) * 19;
                EXPECT_EQ(b[k].x, d);
            }
            // After 32 shrinking steps the absolute x lies between 3 * 65536 and 4 * 65536, that
            // is between pixel 3 and pixel 4.
            EXPECT_GT(positionAt(b, 32).x, 3 * 65536);
            EXPECT_LT(positionAt(b, 32).x, 4 * 65536);
        }
    }
}

// Kinds 1 to 28 each own two buffers: the path from exit a is in 2 * (k - 1) and the path from the
// other exit b is in the next one. Kind 1 uses buffers 0 and 1, kind 28 uses 54 and 55, and every
// other side is nullptr.
TEST_F(PathTest, PlainPipesFillTheirTwoBuffers) {
    for (TileKind k = 1; k <= 28; ++k) {
        Direction a = directionFromMaskBit(tileDefs[k].exitMask);
        Direction b = tileDefs[k].exitSide[a];
        EXPECT_EQ(tileDefs[k].paths[a], tilePathBuffer(2 * (k - 1))) << k;
        EXPECT_EQ(tileDefs[k].paths[b], tilePathBuffer(2 * (k - 1) + 1)) << k;
        for (Direction s = 0; s < 8; ++s)
            if (s != a && s != b) {
                EXPECT_EQ(tileDefs[k].paths[s], nullptr);
            }
        // Every route ends one step short of its exit's border point.
        for (Direction s : {a, b}) {
            const PathPoint* p = tileDefs[k].paths[s];
            ASSERT_EQ(length(p), 128);
            xoVec last = positionAt(p, 127), end = directionBorderPoint(tileDefs[k].exitSide[s]);
            // 0x8000 is half a pixel in 16.16, so the last point lies within half a pixel of the
            // exit on each axis.
            EXPECT_LT(std::abs(last.x - end.x), 0x8000) << "kind " << k << " side " << s;
            EXPECT_LT(std::abs(last.y - end.y), 0x8000) << "kind " << k << " side " << s;
        }
    }
    // Kinds 0 and 29 have no path on any side.
    for (TileKind k : {0, 29})
        for (Direction s = 0; s < 8; ++s) EXPECT_EQ(tileDefs[k].paths[s], nullptr);
}

// Kinds 30 to 111 add no paths of their own. Each open side s leading to exitSide e points at the
// very array of the plain pipe whose exits are s and e, which is found by the two-bit mask.
TEST_F(PathTest, InterchangesAndTapsShareThePipeBuffers) {
    for (TileKind k = 30; k <= 111; ++k) {
        for (Direction s = 0; s < 8; ++s) {
            Direction e = tileDefs[k].exitSide[s];
            if (e == DIR_NONE) {
                EXPECT_EQ(tileDefs[k].paths[s], nullptr);
                continue;
            }
            TileKind pipe = tileFindPipeByExits((1u << s) | (1u << e));
            ASSERT_NE(pipe, TILE_KIND_NONE);
            EXPECT_EQ(tileDefs[k].paths[s], tileDefs[pipe].paths[s]) << "kind " << k << " side " << s;
        }
    }
    // TILE_POCKLET_TAP's path from the left is buffer 0, kind 1's first buffer.
    EXPECT_EQ(tileDefs[TILE_POCKLET_TAP].paths[DIR_LEFT], tilePathBuffer(0));
}

// Kinds 112 to 158 send each open side through the shared centre path of that side, whatever its
// exit, and leave closed sides nullptr.
TEST_F(PathTest, SpecialSquaresGoThroughTheCentre) {
    for (TileKind k = 112; k <= 158; ++k)
        for (Direction s = 0; s < 8; ++s)
            EXPECT_EQ(tileDefs[k].paths[s], tileDefs[k].exitSide[s] == DIR_NONE ? nullptr : tileCentrePath(s));
}

// The curves of the test: left-up (both orthogonal), up-left/up-right (both
// diagonal), left/up-right (wide turn) and left/up-left (sharp turn).
struct CurveCase {
    // The two sides of a curve; each case is checked entered from either side.
    Direction a, b;
};
const CurveCase CURVES[] = {
    {DIR_LEFT, DIR_UP}, {DIR_UP_LEFT, DIR_UP_RIGHT}, {DIR_LEFT, DIR_UP_RIGHT}, {DIR_UP_LEFT, DIR_LEFT}};

// Finds the pipe whose exits are s and e and returns its path entered from s. It returns nullptr
// when no pipe has that pair, and expectCurveShape then fails on the first ASSERT.
const PathPoint* curve(Direction s, Direction e) {
    TileKind k = tileFindPipeByExits((1u << s) | (1u << e));
    return k == TILE_KIND_NONE ? nullptr : tileDefs[k].paths[s];
}

// A curve starts on its entry's border point, takes 127 steps of between a
// quarter and twice a straight step (a quarter pixel), and ends on its
// exit's border point.
void expectCurveShape(const PathPoint* p, Direction s, Direction e) {
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(length(p), 128);
    const xoVec start = directionBorderPoint(s), end = directionBorderPoint(e);
    EXPECT_EQ(p[0].x, start.x);
    EXPECT_EQ(p[0].y, start.y);
    // The straight step is 0x4000 by the straight pipe test; it is the unit for the step bounds
    // and the end tolerance.
    const int32_t straight = tileDefs[TILE_PIPE_LEFT_RIGHT].paths[DIR_LEFT][1].x;
    // sum collects the 127 steps. The end check lets them miss the exit border point by up to two
    // straight steps on each axis.
    xoVec sum = {0, 0};
    for (int i = 1; i < 128; ++i) {
        // A step's length is its Euclidean length, so diagonal steps are bounded the same way as
        // orthogonal ones.
        const double step = std::hypot(double(p[i].x), double(p[i].y));
        EXPECT_GT(step, straight / 4.0) << i;
        EXPECT_LT(step, straight * 2.0) << i;
        sum = {sum.x + p[i].x, sum.y + p[i].y};
    }
    // The steps add up to the way from the entry to the exit.
    EXPECT_LE(std::abs(start.x + sum.x - end.x), 2 * straight);
    EXPECT_LE(std::abs(start.y + sum.y - end.y), 2 * straight);
}

TEST_F(PathTest, CurvesGoFromTheirEntryToTheirExit) {
    for (const CurveCase& c : CURVES) {
        SCOPED_TRACE(::testing::Message() << c.a << "/" << c.b);
        expectCurveShape(curve(c.a, c.b), c.a, c.b);
        // curve(c.b, c.a) is the path of the same pipe entered from its other side.
        expectCurveShape(curve(c.b, c.a), c.b, c.a);
    }
}

// Points of the curves as the settings file's divisors give them, in 16.16
// fixed point: positions after points 32, 64, 96 and 127.
TEST_F(PathTest, CurvesPassTheirPinnedPoints) {
    // Each row pins a curve by its entry s, its exit e and four absolute positions. The LEFT/UP
    // and UP/LEFT rows hold the same numbers with x and y swapped.
    struct Pinned {
        Direction s, e;
        xoVec at[4];
    };
    // clang-format off
    const Pinned pinned[] = {
        {DIR_LEFT, DIR_UP, {{0x66657, 0xe666a}, {0xb331f, 0xb3345}, {0xe6657, 0x66690}, {0xff964, 0x39b1}}},
        {DIR_UP, DIR_LEFT, {{0xe666a, 0x66657}, {0xb3345, 0xb331f}, {0x66690, 0xe6657}, {0x39b1, 0xff964}}},
        {DIR_UP_LEFT, DIR_UP_RIGHT, {{0x7fff6, 0x6db69}, {0xfffed, 0x92492}, {0x17ffe4, 0x6db7b}, {0x1fbfda, 0x48b4}}},
        {DIR_UP_RIGHT, DIR_UP_LEFT, {{0x180008, 0x6db69}, {0x100011, 0x92492}, {0x8001a, 0x6db7b}, {0x4023, 0x48b4}}},
        {DIR_LEFT, DIR_UP_RIGHT, {{0x7fff8, 0x10354e}, {0xffff0, 0xd9c6e}, {0x17ffe8, 0x8355d}, {0x1fbfe0, 0x4ca5}}},
        {DIR_UP_RIGHT, DIR_LEFT, {{0x180006, 0x83547}, {0x10000e, 0xd9c5f}, {0x80015, 0x103547}, {0x401c, 0x100c88}}},
        {DIR_UP_LEFT, DIR_LEFT, {{0x5a5a3, 0x6d2cf}, {0x78787, 0xbc3bf}, {0x5a5aa, 0xed2cf}, {0x3bd0, 0xffde0}}},
        {DIR_LEFT, DIR_UP_LEFT, {{0x5a5a3, 0xed2d2}, {0x78787, 0xbc3c6}, {0x5a5aa, 0x6d2d9}, {0x3bd0, 0x3dee}}},
    };
    // clang-format on
    for (const Pinned& c : pinned) {
        const PathPoint* p = curve(c.s, c.e);
        ASSERT_NE(p, nullptr);
        // 127 is the last step, one before PATH_END at 128.
        const int index[4] = {32, 64, 96, 127};
        for (int i = 0; i < 4; ++i) {
            const xoVec at = positionAt(p, index[i]);
            EXPECT_EQ(at.x, c.at[i].x) << c.s << "/" << c.e << " point " << index[i];
            EXPECT_EQ(at.y, c.at[i].y) << c.s << "/" << c.e << " point " << index[i];
        }
    }
}

TEST_F(PathTest, DivisorsBelowOneAreReadAsOne) {
    // Below 1.0 the tangents overflow the fixed-point sums.
    int32_t saved = curveinterplinelenghdivisor_orthgonalhalf;
    // The reference is built with the divisor at exactly itofix(1), 1.0 in 16.16. Each direction
    // is copied as 129 entries: 128 points plus PATH_END.
    curveinterplinelenghdivisor_orthgonalhalf = itofix(1);
    tileBuildPaths();
    std::vector<PathPoint> one[2];
    for (int d = 0; d < 2; ++d) {
        const PathPoint* p = curve(d ? DIR_UP : DIR_LEFT, d ? DIR_LEFT : DIR_UP);
        ASSERT_NE(p, nullptr);
        one[d].assign(p, p + 129);
    }
    // The cases are zero, 1 (1/65536), -1.0, 0.5 and the most negative int32. Each must build a
    // well-shaped curve equal point by point to the reference.
    for (int32_t n : {0, 1, -0x10000, 0x8000, static_cast<int32_t>(0x80000000)}) {
        SCOPED_TRACE(n);
        curveinterplinelenghdivisor_orthgonalhalf = n;
        tileBuildPaths();
        for (int d = 0; d < 2; ++d) {
            const PathPoint* p = curve(d ? DIR_UP : DIR_LEFT, d ? DIR_LEFT : DIR_UP);
            expectCurveShape(p, d ? DIR_UP : DIR_LEFT, d ? DIR_LEFT : DIR_UP);
            for (int i = 0; i < 129; ++i) {
                EXPECT_EQ(p[i].x, one[d][i].x) << i;
                EXPECT_EQ(p[i].y, one[d][i].y) << i;
            }
        }
    }
    // The saved divisor is put back and the paths rebuilt, so the global and the table leave this
    // test as they entered it.
    curveinterplinelenghdivisor_orthgonalhalf = saved;
    tileBuildPaths();
}

}  // namespace
