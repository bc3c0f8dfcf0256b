// The group-finished screen's effects.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontend/groupfinished.h"
#include "shell/globaldata.h"
#include "tests/support/allegro_env.h"
#include "tests/support/screen_fixture.h"
#include "xo/xogfx.h"
#include "xo/xoutil.h"

namespace {

// The fixture sets up the scaled text cache from the default font, the group-finished module and a
// group. The scroller writes into this fixture's line buffer and starts at GROUPFINISHED_START.
// TearDown frees these in reverse order.
class GroupFinishedTest : public AllegroScreenFixture {
protected:
    void SetUp() override {
        AllegroScreenFixture::SetUp();
        ASSERT_GE(xoInitScaledTextCache(font), 0);
        ASSERT_GE(groupFinishedInit(), 0);
        ASSERT_GE(groupCreate(&group), 0);
        scroller.group = group;
        scroller.line = line;
        scroller.position = GROUPFINISHED_START;
    }
    void TearDown() override {
        groupFree(group);
        groupFinishedShutdown();
        xoFreeScaledTextCache();
        AllegroScreenFixture::TearDown();
    }
    void setMessage(const char* text) { xoStrReplace(&group->finishedMessage, text); }
    LevelGroup* group = nullptr;
    char line[GROUPFINISHED_LINE_SIZE];
    GroupFinishedScroller scroller{};
};

// Each case fills at most 21 characters. A position of -p leaves floor(p / charWidth) blank cells
// first: -630 / 32 gives 19 and -100 / 8 gives 12. A positive position skips whole characters: 64
// / 32 = 2 starts the line at 'C', and 960 / 32 = 30 leaves only the last six.
TEST_F(GroupFinishedTest, LineHoldsWhatCoversTheScreen) {
    setMessage("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    struct Case {
        int32_t position, charWidth;
        std::string line;
    } cases[] = {
        {-640, 32, std::string(20, ' ') + "A"},  // begins exactly at the right edge
        {-630, 32, std::string(19, ' ') + "AB"},
        {-1, 32, "ABCDEFGHIJKLMNOPQRSTU"},
        {0, 32, "ABCDEFGHIJKLMNOPQRSTU"},
        {64, 32, "CDEFGHIJKLMNOPQRSTUVW"},
        {32 * 30, 32, "456789"},
        {-640, 24, std::string(21, ' ')},  // a narrow font: the spaces are cut to the line
        {-640, 8, std::string(21, ' ')},
        {-100, 8, std::string(12, ' ') + "ABCDEFGHI"},
    };
    for (const Case& c : cases) {
        scroller.position = c.position;
        groupFinishedFillLine(&scroller, c.charWidth);
        EXPECT_EQ(std::string(line), c.line) << c.position << " / " << c.charWidth;
    }
}

// Each tick moves 2 pixels. The message is 10 * 32 = 320 pixels wide, so a step reaching 320
// restarts at GROUPFINISHED_START; an empty message restarts on reaching 0. From -640, 479 ticks
// reach -640 + 958 = 318.
TEST_F(GroupFinishedTest, MessageStartsAgainOnceItHasPassed) {
    struct Case {
        const char* message;
        int32_t from, n, to;
    } cases[] = {
        {"0123456789", 316, 1, 318},
        {"0123456789", 318, 1, GROUPFINISHED_START},  // would reach the width 320
        {"0123456789", 300, 10, GROUPFINISHED_START},
        {"", -4, 1, -2},
        {"", -2, 1, GROUPFINISHED_START},
        {"0123456789", -640, 479, 318},
    };
    for (const Case& c : cases) {
        setMessage(c.message);
        scroller.position = c.from;
        groupFinishedAdvance(&scroller, c.n, 32);
        EXPECT_EQ(scroller.position, c.to) << c.message << " from " << c.from;
    }
}

// The angle gains 32768 per tick in 24 bits: 511 ticks give 16744448, and the 512th gives 1 << 24,
// which wraps to 0.
TEST_F(GroupFinishedTest, BarsTurnOnceIn512Ticks) {
    setMessage("x");
    scroller.rasterAngle = 0;
    for (int k = 0; k < 511; k++) groupFinishedAdvance(&scroller, 1, 32);
    EXPECT_EQ(scroller.rasterAngle, 0xFFFFFF - 32767);
    groupFinishedAdvance(&scroller, 1, 32);
    EXPECT_EQ(scroller.rasterAngle, 0);
}

// The bounce repeats every 256 pixels. Even 256 * 8000000 + 255 still fits in int32_t. -640 + 3 *
// 256 = 128, so -640 bounces like 128.
TEST_F(GroupFinishedTest, BounceRepeatsEvery256PixelsForAnyPosition) {
    EXPECT_EQ(groupFinishedBounce(0), 0);
    EXPECT_EQ(groupFinishedBounce(64), 80);
    EXPECT_EQ(groupFinishedBounce(192), -80);
    for (int32_t p : {1, 37, 64, 200, 255})
        for (int32_t turns : {1, 100, 5000, 8000000})
            EXPECT_EQ(groupFinishedBounce(p + 256 * turns), groupFinishedBounce(p)) << p << " " << turns;
    EXPECT_EQ(groupFinishedBounce(-640), groupFinishedBounce(128));
}

TEST_F(GroupFinishedTest, LetterRowsTakeEverySixteenthColourSkippingTheFirstBank) {
    setMessage("HHHHHHHHHHHHHHHHHHHHHHHHH");
    scroller.position = 0;
    groupFinishedFillLine(&scroller, 32);
    BITMAP* target = create_bitmap_ex(8, 640, 480);
    clear_to_color(target, 0);
    const int32_t cy = 240;
    groupFinishedDrawLine(&scroller, target, cy, 32, itofix(4));
    // The line's top is half a 32-pixel cell above cy, moved down by 40; the bounce at position 0
    // is 0.
    int32_t y0 = cy - 16 - 0 + 40;  // no bounce at position 0
    // Row colours start at 12 and step by 16 in 8 bits, skipping 0 to 15: 252 is followed by 268 &
    // 0xFF = 12, which is raised to 28.
    int expected = 12;
    int rowsSeen = 0;
    for (int r = 0; r < 32; r++) {
        bool any = false;
        for (int x = 0; x < 640; x++) {
            int p = getpixel(target, x, y0 + r);
            if (!p) continue;
            any = true;
            ASSERT_EQ(p, expected) << "row " << r;
        }
        rowsSeen += any;
        expected = (expected + 16) & 0xFF;
        if (expected < 16) expected += 16;
    }
    EXPECT_GE(rowsSeen, 20);
    // The rows just above and just below the 32-row line stay clear.
    for (int x = 0; x < 640; x++) {
        EXPECT_EQ(getpixel(target, x, y0 - 1), 0);
        EXPECT_EQ(getpixel(target, x, y0 + 32), 0);
    }
    destroy_bitmap(target);
}

// The game's scaled font is proportional: its glyphs are narrower than a
// cell. One character further on, the line is the same picture a cell to
// the left, so the scroll never jumps at a character's edge.
TEST_F(GroupFinishedTest, LineMovesByWholeCellsWithTheGamesFont) {
    // The game's own font replaces the default one in the scaled text cache for this test only.
    DATAFILE* global = load_datafile((pkTestGameDir() + "/datfiles/pkglobal.dat").c_str());
    ASSERT_NE(global, nullptr);
    ASSERT_GE(xoInitScaledTextCache(static_cast<FONT*>(global[GLOBALDATA_FONT_SCALED].dat)), 0);
    setMessage("I did it! All levels of the group, one by one.");
    const int32_t cw = 32;
    BITMAP* target = create_bitmap_ex(8, 640, 480);
    BITMAP* lines[2];
    for (int32_t k = 0; k < 2; k++) {
        // The two positions, 6 and 38, are one cell apart, and each line bitmap is copied before
        // the next fill overwrites it.
        scroller.position = 6 + k * cw;
        groupFinishedFillLine(&scroller, cw);
        groupFinishedDrawLine(&scroller, target, 240, cw, itofix(4));
        lines[k] = create_bitmap_ex(8, 640, 32);
        blit(groupFinishedLineBitmap, lines[k], 0, 0, 0, 0, 640, 32);
    }
    int32_t differ = 0, ink = 0;
    for (int32_t y = 0; y < 32; y++)
        for (int32_t x = 0; x + cw < 640; x++) {
            ink += getpixel(lines[0], x + cw, y) != 0;
            differ += (getpixel(lines[0], x + cw, y) != 0) != (getpixel(lines[1], x, y) != 0);
        }
    EXPECT_GT(ink, 1000);
    EXPECT_EQ(differ, 0);
    for (BITMAP* b : lines) destroy_bitmap(b);
    destroy_bitmap(target);
    xoFreeScaledTextCache();
    unload_datafile(global);
}

// Over one pass of a long message the bars in front of the line leave at
// least three quarters of its letter rows whole in most frames.
TEST_F(GroupFinishedTest, MessageCanBeReadForMostOfItsPass) {
    setMessage("HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH");
    const int32_t cw = 32, pictureHeight = 100;
    // (100 + 50) / 2 = 75, so the line is centred at y = 315 for a 100-pixel picture.
    const int32_t cy = 240 + (pictureHeight + 50) / 2;
    BITMAP* target = create_bitmap_ex(8, 640, 480);
    int32_t frames = 0, readable = 0;
    while (true) {
        clear_to_color(target, 0);
        groupFinishedDrawRaster(&scroller, target, pictureHeight);
        // Each frame expects the line at the same place groupFinishedDrawLine uses: half a cell
        // above cy, raised by the absolute bounce, then moved down 40.
        int32_t y0 = cy - cw / 2 - std::abs(groupFinishedBounce(scroller.position)) + 40;
        int32_t colour = 12, inked = 0, whole = 0;
        for (int32_t r = 0; r < 32; r++) {
            bool ink = false, kept = true;
            for (int32_t x = 0; x < 640; x++)
                if (getpixel(groupFinishedLineBitmap, x, r)) {
                    ink = true;
                    kept = kept && getpixel(target, x, y0 + r) == colour;
                }
            inked += ink;
            whole += ink && kept;
            colour = (colour + 16) & 0xFF;
            if (colour < 16) colour += 16;
        }
        frames++;
        // A frame counts as readable when some rows have letter pixels and at least three quarters
        // of those rows keep every letter pixel in its row colour.
        readable += inked > 0 && whole * 4 >= inked * 3;
        int32_t before = scroller.position;
        groupFinishedAdvance(&scroller, 1, cw);
        // The loop stops on the first step where the position falls, which is when the message
        // restarts from GROUPFINISHED_START.
        if (scroller.position < before) break;
    }
    EXPECT_GT(frames, 600);
    EXPECT_GE(readable * 2, frames) << readable << " of " << frames << " frames readable";
    destroy_bitmap(target);
}

// The picture is drawn at offset (88, 40). Index 15 is replaced by the picture row (row 0 becomes
// 0 and row 29 becomes 29), index 0 leaves the target's 1, and other indices are kept. Column 40
// lies outside the 40-pixel-wide picture and is untouched.
TEST_F(GroupFinishedTest, WavyPictureAtRestColoursTheSpecialColourByRow) {
    BITMAP* picture = create_bitmap_ex(8, 40, 30);
    clear_to_color(picture, 15);
    putpixel(picture, 5, 5, 0);    // transparent
    putpixel(picture, 6, 6, 100);  // kept
    BITMAP* target = create_bitmap_ex(8, 640, 480);
    clear_to_color(target, 1);
    FxPhases phases;
    fxResetPhases(&phases);
    fxDrawWavyPicture(&phases, target, picture, 15);
    EXPECT_EQ(getpixel(target, 88 + 5, 40 + 5), 1);
    EXPECT_EQ(getpixel(target, 88 + 6, 40 + 6), 100);
    EXPECT_EQ(getpixel(target, 88 + 0, 40 + 0), 0);
    EXPECT_EQ(getpixel(target, 88 + 39, 40 + 29), 29);
    EXPECT_EQ(getpixel(target, 88 + 40, 40 + 10), 1);
    // Four ticks later the same pixels take the next index; the sway is
    // still below half a pixel.
    fxAdvancePhases(&phases, 4);
    // After 4 ticks the replaced colour is the row plus 1: row 0 becomes 1 and row 17 becomes 18.
    fxDrawWavyPicture(&phases, target, picture, 15);
    EXPECT_EQ(getpixel(target, 88 + 0, 40 + 0), 1);
    EXPECT_EQ(getpixel(target, 88 + 20, 40 + 17), 18);
    destroy_bitmap(target);
    destroy_bitmap(picture);
}

}  // namespace
