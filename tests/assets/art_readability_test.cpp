// The built pictures say what they should at 1x: arrows point their way,
// rolling eggs never hold a frame, the cycling nest's sign stays seen and
// shows its way in every recolour, counters show their pipe and colour.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "assets/palette.h"
#include "level/direction.h"
#include "level/tilekind.h"
#include "shell/colourmap.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

class BuiltArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        tiles = load_datafile("datfiles/pktiles.dat");
        sprites = load_datafile("datfiles/pksprite.dat");
    }
    static void TearDownTestSuite() {
        if (tiles) unload_datafile(tiles);
        if (sprites) unload_datafile(sprites);
        tiles = sprites = nullptr;
    }
    static BITMAP* tile(int i) { return static_cast<BITMAP*>(tiles[i].dat); }
    static DATAFILE* tiles;
    static DATAFILE* sprites;
};

DATAFILE* BuiltArt::tiles = nullptr;
DATAFILE* BuiltArt::sprites = nullptr;

bool inRamp(int c, int ramp) { return c >= ramp && c < ramp + 8; }

// Centre of the pixels from first to last (and of colour also), relative to the centre of the
// w x h area at (ox, oy).
void centroid(BITMAP* b, int first, int last, int ox, int oy, int w, int h, double* x, double* y, int also = -1) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int c = getpixel(b, ox + i, oy + j);
            if ((c >= first && c <= last) || c == also) sx += i, sy += j, ++n;
        }
    *x = n ? sx / n - (w - 1) / 2.0 : 0;
    *y = n ? sy / n - (h - 1) / 2.0 : 0;
}

void expectPointing(double x, double y, Direction d, int object) {
    int32_t dx, dy;
    directionToDelta(d, &dx, &dy);
    // The head outweighs the tail, and nothing lies off to one side.
    EXPECT_GT(x * dx + y * dy, 0.2) << "object " << object;
    EXPECT_LT(std::abs(x * dy - y * dx), 0.35) << "object " << object;
}

TEST_F(BuiltArt, ArrowsPointTheWayOfTheirDirection) {
    ASSERT_NE(tiles, nullptr);
    double x, y;
    // Splitter arrows 197-204, by direction.
    for (Direction d = 0; d < DIRECTION_COUNT; ++d) {
        centroid(tile(197 + d), PAL_YELLOW, PAL_YELLOW + 7, 0, 0, 8, 8, &x, &y);
        expectPointing(x, y, d, 197 + d);
    }
    // Separators 136-151: the intake arrow (yellow, white-rimmed) points away
    // from side kind % 8.
    for (TileFamilyId id : {TILE_FAMILY_SEPARATOR2, TILE_FAMILY_SEPARATOR5})
        for (TileKind kind = tileFamilies[id].first; kind <= tileFamilies[id].last; ++kind) {
            centroid(tile(kind), PAL_YELLOW_PURE, PAL_YELLOW_PURE, 12, 12, 8, 8, &x, &y, PAL_WHITE);
            expectPointing(x, y, directionOpposite(tileKindIndex(kind)), kind);
        }
}

TEST_F(BuiltArt, RollingEggsNeverRepeatAFrame) {
    ASSERT_NE(sprites, nullptr);
    const int frames = static_cast<int>(apdpockleteggroll.count);
    for (int object = 32; object <= 47; ++object) {
        BITMAP* b = static_cast<BITMAP*>(sprites[object].dat);
        ASSERT_EQ(b->h % frames, 0) << object;
        const int h = b->h / frames;
        std::set<std::vector<int>> seen;
        for (int f = 0; f < frames; ++f) {
            std::vector<int> pixels;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < b->w; ++x) pixels.push_back(getpixel(b, x, f * h + y));
            EXPECT_TRUE(seen.insert(pixels).second) << "object " << object << " frame " << f;
        }
    }
}

// The cycling nest's lamps, upper right (forward, clockwise) and lower left
// (backward): each holds an arrow head in the 4x4 box from (x, y), drawn in
// the random ramp over the lamp colour, which shows at the box's top left.
int lampArrowPixels(BITMAP* b, int mode, int lx, int ly) {
    int lamp = colourMapTargetIndex(mode, getpixel(b, lx, ly));
    int n = 0;
    for (int y = ly; y < ly + 4; ++y)
        for (int x = lx; x < lx + 4; ++x)
            if (colourMapTargetIndex(mode, getpixel(b, x, y)) != lamp) ++n;
    return n;
}

TEST_F(BuiltArt, CyclingNestsShowTheirWayInEveryRecolour) {
    ASSERT_NE(tiles, nullptr);
    const int forward[2] = {19, 12}, backward[2] = {10, 18};
    const struct {
        int mode;
        bool forward, backward;
    } modes[3] = {{26, true, true}, {27, true, false}, {28, false, true}};
    for (TileKind kind = tileFamilies[TILE_FAMILY_CYCLING_NEST].first;
         kind <= tileFamilies[TILE_FAMILY_CYCLING_NEST].last; ++kind)
        for (const auto& m : modes) {
            BITMAP* b = tile(kind);
            EXPECT_EQ(lampArrowPixels(b, m.mode, forward[0], forward[1]) > 0, m.forward) << kind << " mode " << m.mode;
            EXPECT_EQ(lampArrowPixels(b, m.mode, backward[0], backward[1]) > 0, m.backward)
                << kind << " mode " << m.mode;
            // The sign's ring never takes the straw's colours.
            std::set<int> straw;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    int dx = 2 * x + 1 - 32, dy = 2 * y + 1 - 32;
                    if (dx * dx + dy * dy > 4 * 8 * 8 && dx * dx + dy * dy < 4 * 10 * 10)
                        straw.insert(colourMapTargetIndex(m.mode, getpixel(b, x, y)));
                }
            int ring = colourMapTargetIndex(m.mode, getpixel(b, 16, 10));
            EXPECT_EQ(straw.count(ring), 0u) << kind << " mode " << m.mode;
        }
}

TEST_F(BuiltArt, CountersShowTheirPipeAtBothEndsAndTheirColourAllRound) {
    ASSERT_NE(tiles, nullptr);
    // Where each counter's line meets the square's edge, both ends.
    const int ends[4][4] = {{0, 16, 31, 16}, {16, 0, 16, 31}, {1, 1, 30, 30}, {30, 1, 1, 30}};
    for (int k = 0; k < 4; ++k) {
        BITMAP* b = tile(152 + k);
        EXPECT_TRUE(inRamp(getpixel(b, ends[k][0], ends[k][1]), PAL_PIPE)) << 152 + k;
        EXPECT_TRUE(inRamp(getpixel(b, ends[k][2], ends[k][3]), PAL_PIPE)) << 152 + k;
        // The frame on every side is in the recoloured ramp, so the four
        // counter kinds differ in colour along every edge.
        int framed = 0, edge = 0;
        for (int i = 0; i < 32; ++i)
            for (int p : {getpixel(b, i, 1), getpixel(b, i, 30), getpixel(b, 1, i), getpixel(b, 30, i)}) {
                ++edge;
                framed += inRamp(p, range_incubator_colour_1);
            }
        EXPECT_GT(framed * 3, edge * 2) << 152 + k;
    }
}

}  // namespace
