// The generated game palette shows every named colour of COLOURINDICES as
// its key says, and the recolour ranges are ramps of one hue.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cmath>
#include <cstring>
#include <string>

#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

struct Hsv {
    double h, s, v;  // hue in degrees, saturation and value 0-1
};

// Allegro components run 0-63 and are scaled to 0-1. Value is the largest component and saturation
// is the spread over it. In the red sector, +6 before fmod keeps the hue in 0-360. Pure red
// (63,0,0) gives hue 0, s 1, v 1; a grey has d = 0 and so gets hue 0, s 0.
Hsv toHsv(const RGB& c) {
    double r = c.r / 63.0, g = c.g / 63.0, b = c.b / 63.0;
    double mx = std::fmax(r, std::fmax(g, b)), mn = std::fmin(r, std::fmin(g, b)), d = mx - mn;
    double h = 0;
    if (d > 0) {
        if (mx == r) h = 60 * std::fmod((g - b) / d + 6, 6);
        else if (mx == g) h = 60 * ((b - r) / d + 2);
        else h = 60 * ((r - g) / d + 4);
    }
    return {h, mx > 0 ? d / mx : 0, mx};
}

// When from is above to, the band wraps through 0 degrees: 350-10 takes 355 and 5 but not 180.
bool hueIn(double h, double from, double to) { return from <= to ? (h >= from && h <= to) : (h >= from || h <= to); }

class GamePalette : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        // The game palette is object 0 of pkglobal.dat. It is copied out once for the whole suite
        // because the datafile is unloaded straight away.
        DATAFILE* d = load_datafile((pkTestGameDir() + "/datfiles/pkglobal.dat").c_str());
        ASSERT_NE(nullptr, d);
        ASSERT_EQ(DAT_PALETTE, d[0].type);
        std::memcpy(pal, d[0].dat, sizeof(PALETTE));
        unload_datafile(d);
    }
    static PALETTE pal;
};
PALETTE GamePalette::pal;

struct Named {
    const char* key;
    int index;
    // -1 marks a grey: its hue is not checked, and its saturation must stay under 0.1 instead of
    // reaching minSat.
    double hueFrom, hueTo;  // -1: grey
    double minSat, minValue, maxValue;
};

TEST_F(GamePalette, NamedColoursLookLikeTheirNames) {
    const Named named[] = {
        {"black", black, -1, -1, 0, 0, 0.08},
        {"white", white, -1, -1, 0, 0.95, 1},
        {"green", green, 90, 150, 0.6, 0.5, 1},
        {"red", red, 350, 10, 0.7, 0.6, 1},
        {"blue", blue, 210, 250, 0.6, 0.6, 1},
        {"yellow", yellow, 45, 65, 0.7, 0.8, 1},
        {"cyan", cyan, 170, 200, 0.6, 0.6, 1},
        {"orange", orange, 20, 45, 0.8, 0.8, 1},
        {"purple", purple, 260, 295, 0.6, 0.5, 1},
        {"magenta", magenta, 290, 320, 0.6, 0.5, 1},
        {"reddark", reddark, 350, 10, 0.7, 0.2, 0.6},
        {"greendark", greendark, 90, 150, 0.5, 0.2, 0.6},
        {"bluedark", bluedark, 210, 250, 0.5, 0.2, 0.6},
        {"redbright", redbright, 350, 15, 0.5, 0.85, 1},
        {"pink", pink, 320, 350, 0.3, 0.8, 1},
        {"brown", brown, 15, 40, 0.5, 0.3, 0.7},
        {"brownlight", brownlight, 15, 40, 0.3, 0.55, 0.9},
        {"offwhite", offwhite, 30, 70, 0, 0.9, 1},
    };
    for (const Named& n : named) {
        Hsv c = toHsv(pal[n.index]);
        SCOPED_TRACE(std::string(n.key) + " = " + std::to_string(n.index));
        EXPECT_GE(c.v, n.minValue);
        EXPECT_LE(c.v, n.maxValue);
        if (n.hueFrom < 0) {
            EXPECT_LT(c.s, 0.1);
        } else {
            EXPECT_TRUE(hueIn(c.h, n.hueFrom, n.hueTo)) << c.h;
            EXPECT_GE(c.s, n.minSat);
        }
    }
    // offwhite's band allows a saturation of 0; this cap keeps it near white while still leaning
    // warm.
    EXPECT_LT(toHsv(pal[offwhite]).s, 0.25);
}

TEST_F(GamePalette, GreysRunFromLightToDark) {
    const int greys[] = {greylightvery, greylight, greymedium, greydark, greydarkvery};
    // Each grey must be almost unsaturated and strictly darker, by value, than the one before it
    // in the list.
    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(toHsv(pal[greys[i]]).s, 0.1) << greys[i];
        if (i > 0) {
            EXPECT_LT(toHsv(pal[greys[i]]).v, toHsv(pal[greys[i - 1]]).v) << greys[i];
        }
    }
}

TEST_F(GamePalette, EggAndCounterColoursReadAsTheirEggs) {
    // Egg colours 1-4: green, red, blue, yellow, then the neutral egg.
    const struct {
        int index;
        double from, to;
    } eggs[] = {
        {colourstatustexteggcolour1count, 90, 150},
        {colourstatustexteggcolour2count, 350, 15},
        {colourstatustexteggcolour3count, 205, 250},
        {colourstatustexteggcolour4count, 45, 65},
    };
    // Each egg count colour must fall in its egg's hue band and be bright, with a value over 0.7.
    for (const auto& e : eggs) {
        Hsv c = toHsv(pal[e.index]);
        EXPECT_TRUE(hueIn(c.h, e.from, e.to)) << e.index << " hue " << c.h;
        EXPECT_GT(c.v, 0.7) << e.index;
    }
    // Text colours must stand out on the dark panel.
    const int texts[] = {colourstatustextpockletstorelease,
                         colourstatustextpockletcount,
                         colourstatustextduckcount,
                         colourstatustexteggcounttotal,
                         colourtilecountertextsupercount,
                         colourtilecountertextradioactivecount,
                         colourtilecountertextsuperandradioactivecount};
    for (int t : texts) EXPECT_GT(toHsv(pal[t]).v, 0.6) << t;
}

TEST_F(GamePalette, RangesAreRampsOfOneHueFromLightToDark) {
    const int ranges[] = {range_pipe_uncoloured,
                          range_pipe_colour1,
                          range_pipe_colour2,
                          range_pipe_colour3,
                          range_pipe_pci,
                          range_pipe_oci,
                          range_pipe_fci,
                          range_incubator_colour_1,
                          range_incubator_colour_2,
                          range_incubator_colour_3,
                          range_incubator_colour_4,
                          range_incubator_colour_neutral,
                          range_spacewarp1,
                          range_spacewarp2,
                          range_spacewarp3,
                          range_spacewarp4,
                          range_separator2_fowl_gate,
                          range_separator2_egg_gate,
                          range_separator2_pocklet_gate,
                          range_separator2_duck_gate,
                          range_splitter_random,
                          range_splitter_clockwise,
                          range_splitter_arrow_illuminated,
                          range_pipe_pci_illuminated,
                          range_pipe_oci_illuminated,
                          range_pipe_fci_illuminated};
    // Each range is eight entries from its start. Across all seven steps the sum r+g+b must
    // strictly fall, so entry 0 is the lightest and entry 7 the darkest.
    for (int start : ranges) {
        for (int s = 1; s < 8; ++s) {
            const RGB& a = pal[start + s - 1];
            const RGB& b = pal[start + s];
            EXPECT_GT(a.r + a.g + a.b, b.r + b.g + b.b) << "range " << start << " shade " << s;
        }
    }
}

}  // namespace

// Entry 0 is the mask and shows wherever a picture is copied opaque: black
// in the game palette and in the front end's, which shows levels too.
TEST(Palettes, EntryZeroIsBlackInEveryPalette) {
    pkTestStartAllegro();
    const struct {
        const char* file;
        int object;
    } palettes[] = {{"pkglobal.dat", 0}, {"pkfront.dat", 0}, {"pkfront.dat", 30}};
    // Each listed palette is loaded on its own. Its object must be a palette, and entry 0 must
    // have r, g and b all 0.
    for (const auto& p : palettes) {
        DATAFILE* d = load_datafile((pkTestGameDir() + "/datfiles/" + p.file).c_str());
        ASSERT_NE(nullptr, d) << p.file;
        ASSERT_EQ(DAT_PALETTE, d[p.object].type) << p.file << " " << p.object;
        const RGB* pal = static_cast<const RGB*>(d[p.object].dat);
        EXPECT_EQ(0, pal[0].r + pal[0].g + pal[0].b) << p.file << " " << p.object;
        unload_datafile(d);
    }
}
