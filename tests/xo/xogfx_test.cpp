// Wrapped text and bevels.
#include "xo/xogfx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/allegro_env.h"

namespace {

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override { pkTestStartAllegro(); }
    BITMAP* make(int w, int h) {
        BITMAP* b = create_bitmap_ex(8, w, h);
        clear_to_color(b, 0);
        bitmaps_.push_back(b);
        return b;
    }
    void TearDown() override {
        for (BITMAP* b : bitmaps_) destroy_bitmap(b);
    }
    // Each row a string; '.' is index 0, other characters map through legend.
    static std::string picture(BITMAP* b) {
        std::string s;
        for (int y = 0; y < b->h; ++y) {
            for (int x = 0; x < b->w; ++x) {
                int v = getpixel(b, x, y);
                s += v == 0 ? '.' : static_cast<char>('0' + v);
            }
            s += '\n';
        }
        return s;
    }
    std::vector<BITMAP*> bitmaps_;
};

struct WrapCase {
    const char* text;
    int width;
    int lines;
    int widest;
};

TEST_F(GfxTest, CountsWrappedLines) {
    // The built-in font: every glyph 8 wide, 8 high.
    const WrapCase cases[] = {
        {"abc", 4, 3, 8},              // narrower than a glyph: one glyph a line
        {"ab cd", 32, 2, 16},          // "ab c" fits, the whole does not
        {"ab\n\ncd", 100, 3, 16},      // empty middle line
        {"ab\n", 100, 1, 16},          // no extra line after a final newline
        {"ab\r\ncd", 100, 2, 16},      // CR LF is one line end
        {"ab\r\n\r\ncd", 100, 3, 16},  // two of them leave one empty line
        {"ab\r\n", 100, 1, 16},
        {"ab\rcd", 100, 2, 16},  // a lone CR still ends a line
        {"abcd", 32, 1, 32},     // exactly the width stays on one line
        {"abcd", 31, 2, 24},     // one pixel less breaks inside the word
        {"", 100, 0, 0},
    };
    for (const WrapCase& c : cases) {
        int32_t widest = 0;
        EXPECT_EQ(c.lines, xoCountWrappedLines(c.text, font, c.width, &widest)) << c.text << " / " << c.width;
        EXPECT_EQ(c.widest, widest) << c.text << " / " << c.width;
    }
}

TEST_F(GfxTest, WidestIsOnlyRaised) {
    int32_t widest = 100;
    xoCountWrappedLines("ab cd", font, 32, &widest);
    EXPECT_EQ(100, widest);
    EXPECT_EQ(2, xoCountWrappedLines("ab cd", font, 32, nullptr));
}

TEST_F(GfxTest, FindsLineEnds) {
    const char* t = "ab cd";
    int32_t w = -1;
    EXPECT_EQ(t + 5, xoFindLineEnd(t, font, 100, &w));
    EXPECT_EQ(40, w);
    EXPECT_EQ(t + 2, xoFindLineEnd(t, font, 32, &w));
    EXPECT_EQ(16, w);
    const char* n = "ab\ncd";
    EXPECT_EQ(n + 2, xoFindLineEnd(n, font, 100, &w));
    EXPECT_EQ(16, w);
}

TEST_F(GfxTest, DrawsWrappedLinesOneFontHeightApart) {
    BITMAP* got = make(64, 32);
    BITMAP* want = make(64, 32);
    xoDrawWrappedText(got, "ab cd\n\nef", font, 0, 0, 1, -1, 32, nullptr);
    textout_ex(want, font, "ab", 0, 0, 1, -1);
    textout_ex(want, font, "cd", 0, 8, 1, -1);
    textout_ex(want, font, "ef", 0, 24, 1, -1);
    EXPECT_EQ(picture(want), picture(got));
}

TEST_F(GfxTest, JustifiesLinesBrokenByWrapping) {
    // "a b c d" at width 48: "a b c" is broken at the space before d and
    // stretched to the full width; "d" is drawn plain.
    BITMAP* got = make(64, 16);
    BITMAP* want = make(64, 16);
    xoDrawWrappedText(got, "a b c d", font, 0, 0, 1, -1, 48, nullptr);
    textout_justify_ex(want, font, "a b c", 0, 48, 0, 24, 1, -1);
    textout_ex(want, font, "d", 0, 8, 1, -1);
    EXPECT_EQ(picture(want), picture(got));
    EXPECT_NE(0, getpixel(got, 40 + 1, 3) | getpixel(got, 40 + 2, 3) | getpixel(got, 40 + 3, 3));
}

TEST_F(GfxTest, BevelRings) {
    BITMAP* b = make(10, 10);
    xoDrawBevelFrame(b, {0, 0, 10, 10}, 0, 1, 2, 3, 4);
    EXPECT_EQ(std::string(10, '.'), picture(b).substr(0, 10));
    xoDrawBevelFrame(b, {0, 0, 10, 10}, 2, 1, 2, 3, 4);
    const char* want =
        "1111111111\n"
        "3111111114\n"
        "33......44\n"
        "33......44\n"
        "33......44\n"
        "33......44\n"
        "33......44\n"
        "33......44\n"
        "3322222244\n"
        "3222222224\n";
    EXPECT_EQ(want, picture(b));
}

TEST_F(GfxTest, IrisFillsOutsideTheMidpointCircle) {
    BITMAP* b = make(11, 11);
    xoDrawIris(b, 5, 5, 3, 0, 0, 10, 10, 1);
    const char* want =
        "11111111111\n"
        "11111111111\n"
        "1111...1111\n"
        "111.....111\n"
        "11.......11\n"
        "11.......11\n"
        "11.......11\n"
        "111.....111\n"
        "1111...1111\n"
        "11111111111\n"
        "11111111111\n";
    EXPECT_EQ(want, picture(b));
}

TEST_F(GfxTest, IrisStopsAtTheBottomLimitAndRadiusZero) {
    BITMAP* b = make(11, 11);
    xoDrawIris(b, 5, 5, 3, 0, 0, 10, 6, 1);
    for (int y = 7; y < 11; ++y)
        for (int x = 0; x < 11; ++x) EXPECT_EQ(0, getpixel(b, x, y)) << x << "," << y;
    EXPECT_EQ(1, getpixel(b, 0, 6));
    EXPECT_EQ(0, getpixel(b, 5, 6));

    BITMAP* c = make(7, 5);
    xoDrawIris(c, 3, 2, 0, 0, 0, 6, 4, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ((x == 3 && y == 2) ? 0 : 1, getpixel(c, x, y)) << x << "," << y;
}

TEST_F(GfxTest, StippleIsClippedFirstAndKeepsTheCorner) {
    BITMAP* b = make(5, 4);
    xoDrawStipple(b, {-1, -1, 4, 4}, 1);
    // The clipped rectangle is 0,0 to 2,2; its corner pixel stays.
    EXPECT_EQ(
        ".1...\n"
        "1.1..\n"
        ".1...\n"
        ".....\n",
        picture(b));
    BITMAP* c = make(4, 2);
    xoDrawStipple(c, {0, 0, 4, 2}, 2);
    EXPECT_EQ(".2.2\n2.2.\n", picture(c));
}

// Rows asked of the bitmap for writing, as a window's screen sends each one.
std::vector<int> rowsWritten;
uintptr_t (*realWriteBank)(BITMAP*, int) = nullptr;
uintptr_t countingWriteBank(BITMAP* b, int line) {
    rowsWritten.push_back(line);
    return realWriteBank(b, line);
}

TEST_F(GfxTest, StippleWritesOnlyTheRowsItChanges) {
    BITMAP* b = make(6, 4);
    void* kept = b->write_bank;
    realWriteBank = reinterpret_cast<uintptr_t (*)(BITMAP*, int)>(kept);
    b->write_bank = reinterpret_cast<void*>(countingWriteBank);
    xoDrawStipple(b, {0, 0, 6, 4}, 3);
    EXPECT_EQ(rowsWritten, (std::vector<int>{0, 1, 2, 3}));
    // Stippled again: nothing changes, nothing is written.
    rowsWritten.clear();
    xoDrawStipple(b, {0, 0, 6, 4}, 3);
    EXPECT_TRUE(rowsWritten.empty());
    // One dot lost on row 2 and a gap left alone on row 1: only row 2 again.
    putpixel(b, 3, 2, 0);
    putpixel(b, 1, 1, 5);
    rowsWritten.clear();
    xoDrawStipple(b, {0, 0, 6, 4}, 3);
    EXPECT_EQ(rowsWritten, (std::vector<int>{2}));
    EXPECT_EQ(".3.3.3\n353.3.\n.3.3.3\n3.3.3.\n", picture(b));
    // Another colour: every row.
    rowsWritten.clear();
    xoDrawStipple(b, {0, 0, 6, 4}, 4);
    EXPECT_EQ(rowsWritten.size(), 4u);
    b->write_bank = kept;
}

TEST_F(GfxTest, OutlinedTextDrawsOutlineThenText) {
    BITMAP* got = make(16, 12);
    xoDrawOutlinedText(got, "I", font, 0, 0, 1, 2, -1);
    BITMAP* glyph = make(8, 8);
    textout_ex(glyph, font, "I", 0, 0, 1, -1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            if (getpixel(glyph, x, y)) {
                EXPECT_EQ(1, getpixel(got, x + 1, y + 1));
                EXPECT_NE(0, getpixel(got, x, y));
                EXPECT_NE(0, getpixel(got, x + 2, y + 2));
            }
        }
}

TEST_F(GfxTest, ScaledTextStretchesEachGlyph) {
    xoSetColourDepth(8);
    ASSERT_EQ(XO_OK, xoInitScaledTextCache(font));
    EXPECT_EQ(font, xoGetScaledTextFont());
    BITMAP* got = make(40, 20);
    BITMAP* glyph = make(8, 8);
    BITMAP* want = make(40, 20);
    xoDrawScaledText(got, "A A", 0, 0, 2 << 16, 2 << 16, 1, -1);
    textout_ex(glyph, font, "A", 0, 0, 1, -1);
    stretch_blit(glyph, want, 0, 0, 8, 8, 0, 0, 16, 16);
    // The space only moves the pen: the second A starts at 32.
    stretch_blit(glyph, want, 0, 0, 8, 8, 32, 0, 16, 16);
    rectfill(want, 0, 16, 39, 19, 0);
    EXPECT_EQ(picture(want).substr(0, 41 * 16), picture(got).substr(0, 41 * 16));
    EXPECT_EQ(24, xoDrawScaledGlyph(got, 'A', 0, 0, 3 << 16, 1 << 16, 1, -1));
    EXPECT_EQ(16, xoDrawScaledOutlinedGlyph(got, 'A', 0, 0, 2 << 16, 1 << 16, 1, 2));
    xoFreeScaledTextCache();
}

TEST_F(GfxTest, ScaledTextWithBackgroundIsOpaque) {
    xoSetColourDepth(8);
    ASSERT_EQ(XO_OK, xoInitScaledTextCache(font));
    BITMAP* got = make(40, 20);
    clear_to_color(got, 9);
    // A space fills its scaled cell; a glyph is copied with its background.
    xoDrawScaledText(got, " .", 0, 0, 1 << 16, 1 << 16, 1, 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_NE(9, getpixel(got, x, y)) << x << "," << y;
    EXPECT_EQ(3, getpixel(got, 0, 0));
    EXPECT_EQ(9, getpixel(got, 16, 0));
    EXPECT_EQ(9, getpixel(got, 0, 8));
    // Half size: the pen moves by half a glyph.
    EXPECT_EQ(4, xoDrawScaledGlyph(got, 'x', 0, 0, 1 << 15, 1 << 15, 1, -1));
    xoFreeScaledTextCache();
}

TEST_F(GfxTest, ScreenStoreAndColours) {
    xoSetScreenSize(320, 200);
    EXPECT_EQ(320, xoGetScreenWidth());
    EXPECT_EQ(200, xoGetScreenHeight());
    xoSetScreenSize(640, 480);
    xoSetColourDepth(8);
    EXPECT_EQ(8, xoGetColourDepth());
    PALETTE pal;
    for (int i = 0; i < 256; ++i) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i / 4);
    set_color_depth(8);
    EXPECT_EQ(77, xoColourFromPaletteIndex(77, pal));
    EXPECT_EQ(100, xoColourFromRGB(100, 100, 100, pal));
}

TEST_F(GfxTest, DriverIdWithoutAScreenIsAuto) {
    char id[5];
    EXPECT_STREQ("auto", xoGetGfxDriverIdString(id));
}

TEST_F(GfxTest, RegistersTheGraphicsCodes) {
    xoInitErrors();
    ASSERT_EQ(XO_OK, xoGfxRegisterErrors());
    EXPECT_STREQ("Graphics subsystem failure.", xoGetErrorString(XO_ERR_GFX_FAILURE));
    EXPECT_STREQ("A different graphics mode was used.", xoGetErrorString(XO_GFX_DIFFERENT_MODE));
    xoShutdownErrors();
}

void onIn() {}
void onOut() {}

TEST_F(GfxTest, SwitchCallbacksAreInstalledOnce) {
    // Without a system driver that switches, Allegro refuses the callbacks.
    xoError first = xoInstallDisplaySwitchCallbacks(onIn, onOut);
    if (first < 0) {
        EXPECT_EQ(XO_ERR_GENERIC, first);
        return;
    }
    // Allegro keeps eight callbacks: repeated installs must not pile up.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(XO_OK, xoInstallDisplaySwitchCallbacks(onIn, onOut)) << i;
    xoRemoveDisplaySwitchCallbacks(onIn, onOut);
    EXPECT_EQ(XO_OK, xoInstallDisplaySwitchCallbacks(onIn, onOut));
    xoRemoveDisplaySwitchCallbacks(onIn, onOut);
}

}  // namespace
