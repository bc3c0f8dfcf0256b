// Movement paths built on the generated tile table.
#include "level/path.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

class PathTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        ASSERT_EQ(chdir(pkTestGameDir().c_str()), 0);
        ASSERT_EQ(tilesInit(), XO_OK);
    }
    void TearDown() override { tilesShutdown(); }
};

int length(const PathPoint* p) {
    int n = 0;
    while (p[n].x != PATH_END) ++n;
    return n;
}

// Absolute position after the first n + 1 points.
xoVec positionAt(const PathPoint* p, int n) {
    xoVec at = p[0];
    for (int i = 1; i <= n; ++i)
        if (p[i].x != PATH_CENTRE) at = {at.x + p[i].x, at.y + p[i].y};
    return at;
}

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

TEST_F(PathTest, CentrePathsMarkTheMiddle) {
    for (Direction s = 0; s < 8; ++s) {
        const PathPoint* c = tileCentrePath(s);
        ASSERT_NE(c, nullptr);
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
    EXPECT_EQ(tileCentrePath(DIR_NONE), nullptr);
}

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
                d = (d / 20) * 19;
                EXPECT_EQ(b[k].x, d);
            }
            EXPECT_GT(positionAt(b, 32).x, 3 * 65536);
            EXPECT_LT(positionAt(b, 32).x, 4 * 65536);
        }
    }
}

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
            EXPECT_LT(std::abs(last.x - end.x), 0x8000) << "kind " << k << " side " << s;
            EXPECT_LT(std::abs(last.y - end.y), 0x8000) << "kind " << k << " side " << s;
        }
    }
    for (TileKind k : {0, 29})
        for (Direction s = 0; s < 8; ++s) EXPECT_EQ(tileDefs[k].paths[s], nullptr);
}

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
    EXPECT_EQ(tileDefs[TILE_POCKLET_TAP].paths[DIR_LEFT], tilePathBuffer(0));
}

TEST_F(PathTest, SpecialSquaresGoThroughTheCentre) {
    for (TileKind k = 112; k <= 158; ++k)
        for (Direction s = 0; s < 8; ++s)
            EXPECT_EQ(tileDefs[k].paths[s], tileDefs[k].exitSide[s] == DIR_NONE ? nullptr : tileCentrePath(s));
}

// The curve of a pipe, in Allegro's own 16.16 arithmetic.
void expectCurve(const PathPoint* p, Direction s, Direction e, fixed n) {
    xoVec S = directionBorderPoint(s), O = directionBorderPoint(directionOpposite(s));
    xoVec E = directionBorderPoint(e), F = directionBorderPoint(directionOpposite(e));
    fixed ax = fixdiv(O.x - S.x, n), ay = fixdiv(O.y - S.y, n);
    fixed bx = fixdiv(E.x - F.x, n), by = fixdiv(E.y - F.y, n);
    fixed Ax = S.x, Ay = S.y;
    fixed Bx = fixmul(bx, n - itofix(1)) + F.x, By = fixmul(by, n - itofix(1)) + F.y;
    xoVec prev = {0, 0};
    for (int i = 0; i < 128; ++i) {
        fixed t = i * 512;
        xoVec q = {fixmul(Bx, t) + fixmul(Ax, itofix(1) - t), fixmul(By, t) + fixmul(Ay, itofix(1) - t)};
        xoVec want = i == 0 ? q : xoVec{q.x - prev.x, q.y - prev.y};
        ASSERT_EQ(p[i].x, want.x) << i;
        ASSERT_EQ(p[i].y, want.y) << i;
        prev = q;
        Ax += ax / 128;
        Ay += ay / 128;
        Bx += bx / 128;
        By += by / 128;
    }
    EXPECT_EQ(p[128].x, PATH_END);
}

TEST_F(PathTest, CurvesFollowAllegroArithmetic) {
    // left-up (both orthogonal), up-left/up-right (both diagonal),
    // left/up-right (wide turn) and left/up-left (sharp turn).
    struct Case {
        Direction a, b;
        fixed divisor;
    };
    const Case cases[] = {{DIR_LEFT, DIR_UP, curveinterplinelenghdivisor_orthgonalhalf},
                          {DIR_UP_LEFT, DIR_UP_RIGHT, curveinterplinelenghdivisor_diagonalhalf},
                          {DIR_LEFT, DIR_UP_RIGHT, curveinterplinelenghdivisor_quater},
                          {DIR_UP_LEFT, DIR_LEFT, curveinterplinelenghdivisor_threequaters}};
    for (const Case& c : cases) {
        TileKind k = tileFindPipeByExits((1u << c.a) | (1u << c.b));
        ASSERT_NE(k, TILE_KIND_NONE);
        expectCurve(tileDefs[k].paths[c.a], c.a, c.b, c.divisor);
        expectCurve(tileDefs[k].paths[c.b], c.b, c.a, c.divisor);
    }
}

TEST_F(PathTest, DivisorsBelowOneAreReadAsOne) {
    // Below 1.0 the tangents overflow the fixed-point sums.
    int32_t saved = curveinterplinelenghdivisor_orthgonalhalf;
    TileKind k = tileFindPipeByExits((1u << DIR_LEFT) | (1u << DIR_UP));
    for (int32_t n : {0, 1, -0x10000, 0x8000, static_cast<int32_t>(0x80000000)}) {
        SCOPED_TRACE(n);
        curveinterplinelenghdivisor_orthgonalhalf = n;
        tileBuildPaths();
        expectCurve(tileDefs[k].paths[DIR_LEFT], DIR_LEFT, DIR_UP, itofix(1));
        expectCurve(tileDefs[k].paths[DIR_UP], DIR_UP, DIR_LEFT, itofix(1));
    }
    curveinterplinelenghdivisor_orthgonalhalf = saved;
    tileBuildPaths();
}

}  // namespace
