// The recolour map built on the generated game palette, the shadow entries,
// the carried object and the marching ants.
#include "shell/colourmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

// Fixture for the recolour map: the game palette is loaded once for the suite, and each test
// starts from a fresh copy of it with the shadow settings reset and the map rebuilt.
class RecolourMap : public ::testing::Test {
protected:
    // If the datafile fails to load, the ASSERT returns from this function before the null
    // datafile is read or unloaded.
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        DATAFILE* d = load_datafile((pkTestGameDir() + "/datfiles/pkglobal.dat").c_str());
        ASSERT_NE(nullptr, d);
        // The first object of the datafile is taken as the palette and copied byte for byte, so
        // the datafile can be unloaded straight away.
        std::memcpy(gamePalette, d[0].dat, sizeof(PALETTE));
        unload_datafile(d);
    }
    void SetUp() override {
        translucentshadowtranslucency = 128;
        levelbackgroundshadowdraw = -1;
        levelbackgroundshadowsolid = 0;
        // Tests such as the shadow strength test write into pal, so each one gets its own copy and
        // gamePalette stays as loaded.
        std::memcpy(pal, gamePalette, sizeof(PALETTE));
        displayRebuildRecolourMap(pal);
    }
    static PALETTE gamePalette;
    PALETTE pal;
};
PALETTE RecolourMap::gamePalette;

// Index 0 is the mask and black like index 4; the search never picks it, so
// the other 255 colours must all differ for the moves to land exactly.
TEST_F(RecolourMap, GeneratedPaletteColoursAllDiffer) {
    // Every unordered pair from 1 to 255 is checked, 255 * 254 / 2 = 32385 comparisons, and the
    // failing pair is printed.
    for (int i = 1; i < 256; ++i)
        for (int j = i + 1; j < 256; ++j)
            EXPECT_FALSE(pal[i].r == pal[j].r && pal[i].g == pal[j].g && pal[i].b == pal[j].b) << i << " " << j;
}

TEST_F(RecolourMap, MaskIndexIsBlackAndStaysFixedInEveryMap) {
    EXPECT_EQ(0, pal[0].r + pal[0].g + pal[0].b);
    // Every mode keeps the mask and no other cell falls onto it, the dark
    // colours and the shadow modes included.
    for (int mode = 0; mode < 256; ++mode) {
        // All 256 modes are checked, including modes no row defines, so a stray mapping onto the
        // mask in any row fails here.
        ASSERT_EQ(0, colourMapRecolourIndex(0, mode)) << mode;
        for (int i = 1; i < 256; ++i) ASSERT_NE(0, colourMapRecolourIndex(i, mode)) << mode << " " << i;
    }
    EXPECT_EQ(4, colourMapRecolourIndex(4, 255));  // black darkened stays black, index 4
    solidshadowcolour = 0;
    displayRebuildRecolourMap(pal);
    EXPECT_EQ(0, colourMapRecolourIndex(0, RECOLOUR_SOLID_SHADOW));
    EXPECT_EQ(4, colourMapRecolourIndex(1, RECOLOUR_SOLID_SHADOW));
    solidshadowcolour = 77;
    // The translucency table: a mask pixel leaves what lies below; a blend
    // over black is a real colour, never the mask.
    displayBuildTransTable(pal, 128);
    // Row 0 of the table is the identity, so a mask pixel drawn through it leaves each of the 256
    // pixels below unchanged.
    for (int below = 0; below < 256; ++below) ASSERT_EQ(below, displayTransTable.data[0][below]) << below;
    for (int x = 1; x < 256; ++x)
        for (int below = 0; below < 256; ++below) ASSERT_NE(0, displayTransTable.data[x][below]) << x << " " << below;
    // Black index 4 blended over the mask gives index 4, a real black.
    EXPECT_EQ(4, displayTransTable.data[4][0]);
}

// One expected lookup: mode picks the map row, index is the pixel fed in, expected is what the row
// gives back.
struct Cell {
    int mode, index, expected;
};

TEST_F(RecolourMap, CellsOfTheDefaultModes) {
    const Cell cells[] = {
        {1, 88, 176},   {1, 95, 183},  {1, 96, 96},   {1, 87, 87},  // pipes onto tile-type colour 1
        {2, 90, 186},   {3, 91, 195},  {5, 88, 96},   {7, 95, 23},    {19, 72, 152},
        {19, 152, 72},  {19, 79, 159},  // separator gates swap
        {20, 72, 80},   {20, 152, 32}, {21, 72, 32},  {21, 152, 80},  {23, 96, 56},
        {23, 56, 96},   {23, 16, 48},  {23, 48, 16},                  // egg-colour gates
        {24, 96, 72},   {24, 56, 56},  {24, 16, 80},  {24, 48, 168},  // C4 onto R (56) wins
        {25, 96, 56},   {25, 56, 72},  {25, 16, 168}, {25, 48, 80},   {27, 33, 65},
        {28, 33, 57},   {30, 60, 164}, {48, 17, 25},  {50, 88, 136},  {51, 88, 128},
        {64, 2, 172},   {64, 60, 100}, {64, 17, 169}, {65, 17, 170},  // colour cycling
        {64, 4, 143},   {66, 40, 26},  {251, 1, 77},  {251, 200, 77}, {252, 1, 255},
        {252, 77, 255}, {3, 200, 200}, {200, 33, 33},  // unlisted modes keep every index
    };
    // Each cell is tried on its own, and a failure prints its mode and index.
    for (const Cell& c : cells)
        EXPECT_EQ(c.expected, colourMapRecolourIndex(c.index, c.mode)) << "mode " << c.mode << " index " << c.index;
}

// Modes 9, 10 and 11 move the eight shades from 96 onto the runs starting at 16, 48 and 56,
// keeping the shade offset; for example mode 10 maps 99 to 51. Mode 12 moves the same shades onto
// the run at 152.
TEST_F(RecolourMap, EggColoursRecolourOntoRedBlueYellow) {
    const int targets[3] = {16, 48, 56};
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < 8; ++s) EXPECT_EQ(targets[k] + s, colourMapRecolourIndex(96 + s, 9 + k)) << k << " " << s;
    for (int s = 0; s < 8; ++s) EXPECT_EQ(152 + s, colourMapRecolourIndex(96 + s, 12));
}

TEST_F(RecolourMap, IdentityRowsKeepEveryIndex) {
    const int identity[] = {0, 4, 8, 14, 18, 22, 26, 47};
    for (int mode : identity) {
        EXPECT_TRUE(colourMapIsIdentityMode(mode));
        for (int i = 0; i < 256; ++i) EXPECT_EQ(i, colourMapRecolourIndex(i, mode)) << mode << " " << i;
    }
    int count = 0;
    for (int mode = 0; mode < 256; ++mode) count += colourMapIsIdentityMode(mode);
    EXPECT_EQ(8, count);
}

TEST_F(RecolourMap, TranslucentShadowHalvesAndHitsTheShadowEntries) {
    // Entries 248 to 254 are 240 to 246 scaled by the strength of 128 over 256, so a red of 40
    // becomes 20. Mode 255 then sends each source entry onto its shadow entry.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(pal[240 + i].r * 128 >> 8, pal[248 + i].r);
        EXPECT_EQ(248 + i, colourMapRecolourIndex(240 + i, 255));
    }
    RGB half;
    // At strength 128 the blender halves each channel with integer division, so 63 becomes 31;
    // index 0 is skipped.
    for (int i = 1; i < 256; ++i) {
        colourMapBlender(pal, 255, i, &half);
        EXPECT_EQ(pal[i].r / 2, half.r);
        EXPECT_EQ(pal[i].g / 2, half.g);
        EXPECT_EQ(pal[i].b / 2, half.b);
    }
}

// A strength of 100000 behaves like 255, and channels stay within 0 to 63. For example, a red of
// 63 gives 63 * 255 >> 8 = 62.
TEST_F(RecolourMap, ShadowStrengthAbove255StaysWithinAllegrosRange) {
    translucentshadowtranslucency = 100000;
    colourMapApplyShadowEntries(pal);
    for (int i = 248; i <= 254; ++i) {
        EXPECT_LE(pal[i].r, 63);
        EXPECT_LE(pal[i].g, 63);
        EXPECT_LE(pal[i].b, 63);
        EXPECT_EQ(pal[i - 8].r * 255 >> 8, pal[i].r);
    }
    RGB c;
    colourMapBlender(pal, 255, 1, &c);
    EXPECT_LE(c.r, 63);
    // A solid shadow or no shadow leaves the entries alone.
    PALETTE before;
    std::memcpy(before, pal, sizeof before);
    // With no translucent strength and the solid setting at -1, applying the shadow entries leaves
    // the palette byte for byte as it was.
    translucentshadowtranslucency = 0;
    levelbackgroundshadowsolid = -1;
    colourMapApplyShadowEntries(pal);
    EXPECT_EQ(0, std::memcmp(before, pal, sizeof before));
}

TEST_F(RecolourMap, DrawRecolouredDirectIsMaskedScratchIsOpaque) {
    BITMAP* sprite = create_bitmap_ex(8, 2, 1);
    putpixel(sprite, 0, 0, 0);
    putpixel(sprite, 1, 0, 88);
    BITMAP* dest = create_bitmap_ex(8, 4, 1);
    BITMAP* scratch = create_bitmap_ex(8, 2, 1);
    clear_to_color(dest, 5);
    // With a last argument of -1, the mask pixel leaves the 5 already in dest, and 88 is
    // recoloured by mode 1 to 176.
    displayDrawRecoloured(sprite, dest, 1, 0, 0, 2, 1, scratch, -1);
    EXPECT_EQ(5, getpixel(dest, 0, 0));
    EXPECT_EQ(176, getpixel(dest, 1, 0));
    clear_to_color(dest, 5);
    // With a last argument of 0, the mask pixel is copied as 0, so the draw is opaque.
    displayDrawRecoloured(sprite, dest, 1, 2, 0, 2, 1, scratch, 0);
    EXPECT_EQ(0, getpixel(dest, 2, 0));
    EXPECT_EQ(176, getpixel(dest, 3, 0));
    destroy_bitmap(sprite);
    destroy_bitmap(dest);
    destroy_bitmap(scratch);
}

// With a last argument of 0, only cells where (i ^ j) is odd take the sprite's pixel, and the
// others keep dest's 1.
TEST_F(RecolourMap, CarriedObjectCheckerboardAndBlend) {
    BITMAP* sprite = create_bitmap_ex(8, 4, 4);
    clear_to_color(sprite, 7);
    putpixel(sprite, 1, 0, 0);
    BITMAP* dest = create_bitmap_ex(8, 4, 4);
    clear_to_color(dest, 1);
    displayDrawCarriedObject(dest, sprite, 0, 0, 0);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            int want = ((i ^ j) & 1) ? 7 : 1;
            // (1, 0) is an odd cell, but the sprite holds the mask there, so dest keeps its 1.
            if (i == 1 && j == 0) want = 1;  // index 0 stays out
            EXPECT_EQ(want, getpixel(dest, i, j)) << i << "," << j;
        }
    displayBuildTransTable(pal, 128);
    displayDrawCarriedObject(dest, sprite, 0, 0, -1);
    // After a blended drawing, color_map is left pointing at the recolour map.
    EXPECT_EQ(&displayRecolourMap, color_map);
    // Dest (0, 0) held 1 from the checkerboard, so the blend is the table's entry for 7 over 1.
    const int blended = displayTransTable.data[7][1];
    EXPECT_EQ(blended, getpixel(dest, 0, 0));
    // A table only asked for is built by the first blended drawing.
    std::memset(&displayTransTable, 0, sizeof displayTransTable);
    displayRequestTransTable(pal, 128);
    clear_to_color(dest, 1);
    displayDrawCarriedObject(dest, sprite, 0, 0, -1);
    EXPECT_EQ(blended, getpixel(dest, 0, 0));
    EXPECT_EQ(blended, displayTransTable.data[7][1]);
    destroy_bitmap(sprite);
    destroy_bitmap(dest);
}

// Marching ants.
class MarchingAnts : public ::testing::Test {
protected:
    // The bitmap is cleared to 0, so any nonzero pixel is a dot, and the phase starts at 0.
    void SetUp() override {
        pkTestStartAllegro();
        marchingAntsPhase = 0;
        b = create_bitmap_ex(8, 40, 40);
        clear_to_color(b, 0);
    }
    void TearDown() override { destroy_bitmap(b); }
    // Counts nonzero pixels on the border of a rectangle. Side columns skip the corner rows, and
    // the checks on h > 1 and w > 1 keep a one-pixel-high or one-pixel-wide rectangle from being
    // counted twice.
    int ringCount(int x, int y, int w, int h) {
        int n = 0;
        for (int i = 0; i < w; ++i) n += (getpixel(b, x + i, y) != 0) + (h > 1 && getpixel(b, x + i, y + h - 1) != 0);
        for (int j = 1; j < h - 1; ++j)
            n += (getpixel(b, x, y + j) != 0) + (w > 1 && getpixel(b, x + w - 1, y + j) != 0);
        return n;
    }
    BITMAP* b;
};

// Four ticks make one step and eight steps make a turn, so 32 ticks return to the same phase.
// Going 8 ticks back from step 1 gives step 7, since 1 - 2 wraps modulo 8.
TEST_F(MarchingAnts, PhaseTurnsOnceIn32Ticks) {
    marchingAntsAdvance(5);
    int32_t before = marchingAntsPhase;
    marchingAntsAdvance(32);
    EXPECT_EQ(before, marchingAntsPhase);
    marchingAntsPhase = 0;
    marchingAntsAdvance(4);
    EXPECT_EQ(1 << 16, marchingAntsPhase);
    marchingAntsAdvance(-8);
    EXPECT_EQ(7 << 16, marchingAntsPhase);
    // Steps wrap modulo 8: 7 goes to 0, 5 + 5 gives 2, and a phase of 9 steps plus 0 gives 1.
    EXPECT_EQ(1, marchingAntsStep(0));
    EXPECT_EQ(0, marchingAntsStep(7));
    EXPECT_EQ(2, marchingAntsStepBy(5, 5));
    EXPECT_EQ(1 << 16, marchingAntsAddPhase(9 << 16, 0));
}

TEST_F(MarchingAnts, FullyVisibleOutlineCounts) {
    // The 32 by 32 border holds 124 pixels, and every second one is a dot, giving 62. The next
    // ring in has 116 pixels and 58 dots, and nothing is drawn further in.
    marchingAntsDrawOutline(b, 4, 4, 32, 32, 0, 32, 0, 32, 0);
    EXPECT_EQ(62, ringCount(4, 4, 32, 32));
    EXPECT_EQ(58, ringCount(5, 5, 30, 30));
    EXPECT_EQ(0, ringCount(6, 6, 28, 28));
    // The walk starts at the top-left pixel with the phase's colour, and the
    // colours run on unbroken.
    EXPECT_EQ(marchingAntsColourRows[0][0], getpixel(b, 4, 4));
    // Dots fall on every second pixel, and the colour index advances by one per dot.
    EXPECT_EQ(0, getpixel(b, 5, 4));
    EXPECT_EQ(marchingAntsColourRows[0][1], getpixel(b, 6, 4));
    // 62 dots in the outer ring, so the inner one starts at (62 + 4) mod 8.
    EXPECT_EQ(marchingAntsColourRows[0][2], getpixel(b, 5, 5));
}

TEST_F(MarchingAnts, PhaseShiftsTheColours) {
    marchingAntsPhase = 3 << 16;
    // Phase 3 with colour row 1 starts the walk at colour 3, and the next dot takes colour 4.
    marchingAntsDrawOutline(b, 0, 0, 10, 10, 0, 10, 0, 10, 1);
    EXPECT_EQ(marchingAntsColourRows[1][3], getpixel(b, 0, 0));
    EXPECT_EQ(marchingAntsColourRows[1][4], getpixel(b, 2, 0));
}

// A visible window in coordinates relative to the outline's origin, half-open on the right and
// bottom. A drawn value of 0 expects no dots, and any other value expects some.
struct WindowCase {
    int left, right, top, bottom;
    int drawn;
};

TEST_F(MarchingAnts, VisibleWindowClipsTheDots) {
    const WindowCase cases[] = {
        {-20, 0, 0, 32, 0},  // entirely to the left
        {32, 40, 0, 32, 0},  // entirely to the right
        {0, 32, -5, 0, 0},   // entirely above
        {5, 5, 0, 32, 0},    // empty
        {0, 16, 0, 32, -1},  // left half only
    };
    for (const WindowCase& c : cases) {
        clear_to_color(b, 0);
        marchingAntsDrawOutline(b, 4, 4, 32, 32, c.left, c.right, c.top, c.bottom, 0);
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                if (!getpixel(b, x, y)) continue;
                ++n;
                // Every dot, shifted back by the origin (4, 4), must lie inside the window.
                EXPECT_TRUE(x - 4 >= c.left && x - 4 < c.right && y - 4 >= c.top && y - 4 < c.bottom) << x << "," << y;
            }
        if (c.drawn == 0) {
            EXPECT_EQ(0, n) << c.left << " " << c.right;
        } else {
            EXPECT_GT(n, 0);
        }
    }
    clear_to_color(b, 0);
    // A width of 0 draws no dots.
    marchingAntsDrawOutline(b, 4, 4, 0, 32, 0, 32, 0, 32, 0);
    EXPECT_EQ(0, ringCount(4, 4, 32, 32));
}

TEST_F(MarchingAnts, OneDotAdvancesTheCounter) {
    int32_t counter = 7;
    // Counter 7 draws colour 7 of row 1, then wraps to 0.
    marchingAntsDot(&counter, b, 1, 1, 1);
    EXPECT_EQ(marchingAntsColourRows[1][7], getpixel(b, 1, 1));
    EXPECT_EQ(0, counter);
}

}  // namespace
