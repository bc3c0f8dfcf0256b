// The credits scroller's steps, phases and rows.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/credits.h"
#include "frontend/frontend.h"
#include "frontend/frontend_version.h"
#include "tests/support/screen_fixture.h"
#include "xo/xogfx.h"
#include "xo/xoinput.h"

namespace {

// Scroller positions are 16.16 fixed point, so one pixel is 1 << 16.
constexpr int32_t PIXEL = 65536;

class CreditsTest : public AllegroScreenFixture {
protected:
    void SetUp() override {
        AllegroScreenFixture::SetUp();
        ASSERT_GE(xoInitScaledTextCache(font), 0);
        ASSERT_GE(fxCreateGlyphBitmap(), 0);
    }
    void TearDown() override {
        fxDestroyGlyphBitmap();
        xoFreeScaledTextCache();
        AllegroScreenFixture::TearDown();
    }
    // Each case starts from the state fxResetScroller sets, so no case depends on the position or
    // phases left by another.
    static FxScroller fresh() {
        FxScroller s;
        fxResetScroller(&s);
        return s;
    }
};

TEST_F(CreditsTest, ScrollStepsInFixedPoint) {
    // Twenty rows of text. The first case moves PIXEL / 4 per tick at speed 0, and the next two
    // show that one row height is 64 such steps. A speed of s moves (s + 1) quarter pixels per
    // step: speed 8 gives 9 * PIXEL / 4, and speed -8 gives -7 * PIXEL / 4, which wraps below zero
    // to the end of the text.
    const int32_t length = 20 * CREDITS_ROW_CHARS;
    struct Case {
        const char* what;
        int32_t ticks, n, speed, position;
    } cases[] = {
        {"a quarter pixel a tick at rest", 1, 1, 0, PIXEL / 4},
        {"one row in 64 ticks", 64, 1, 0, CREDITS_ROW_HEIGHT},
        {"one row in one update of 64", 1, 64, 0, CREDITS_ROW_HEIGHT},
        {"a wheel notch towards the player", 1, 1, 8, 9 * PIXEL / 4},
        {"a wheel notch away wraps below zero", 1, 1, -8, 20 * CREDITS_ROW_HEIGHT - 7 * PIXEL / 4},
    };
    for (const Case& c : cases) {
        FxScroller s = fresh();
        // n counts steps inside one call. One call with n = 64 must give the same result as 64
        // calls with n = 1.
        for (int32_t k = 0; k < c.ticks; k++) fxAdvanceScroller(&s, length, c.n, c.speed);
        EXPECT_EQ(s.position, c.position) << c.what;
    }
}

TEST_F(CreditsTest, AnglesAndPhasesWrap) {
    FxScroller s = fresh();
    fxAdvanceScroller(&s, 20 * CREDITS_ROW_CHARS, 1000, 0);
    // After n = 1000, each angle and the colour phase have grown by a fixed amount per step, kept
    // to 24 bits. The two amplitude phases are kept to 17 bits, and waveScale stays at 65536.
    EXPECT_EQ(s.rowAngle, (109226 * 1000) & 0xFFFFFF);
    EXPECT_EQ(s.columnAngle, (43690 * 1000) & 0xFFFFFF);
    EXPECT_EQ(s.colourPhase, (16384 * 1000) & 0xFFFFFF);
    EXPECT_EQ(s.rowAmplitudePhase, (64 * 1000) & 0x1FFFF);
    EXPECT_EQ(s.columnAmplitudePhase, (48 * 1000) & 0x1FFFF);
    EXPECT_EQ(s.waveScale, 65536);
}

TEST_F(CreditsTest, PositionStaysInsideTheTextWhateverTheStep) {
    const int32_t rows = 19;
    const int32_t height = rows * CREDITS_ROW_HEIGHT;
    struct Case {
        int32_t start, n, speed;
    } cases[] = {
        {height - PIXEL / 4, 1, 0},    // the last quarter pixel wraps to the first row
        {0, 3000, 8 * 120},            // a stall and a fast wheel: many heights at once
        {0, 3000, -8 * 120},           // the same backwards
        {height - 1, 60, 8 * 100000},  // a step that does not fit 32 bits
        {5, 1, -1},                    // speed -1 stands still
    };
    for (const Case& c : cases) {
        FxScroller s = fresh();
        s.position = c.start;
        fxAdvanceScroller(&s, rows * CREDITS_ROW_CHARS, c.n, c.speed);
        // The expected step is (speed + 1) * n quarter pixels, computed in 64 bits. In the fourth
        // case it is about 800001 * 60 * 16384, which does not fit in 32 bits. C++ % keeps the
        // sign of the dividend, so a negative result is moved up by one text height.
        int64_t expected = (c.start + (static_cast<int64_t>(c.speed) + 1) * c.n * 16384) % height;
        if (expected < 0) expected += height;
        EXPECT_EQ(s.position, expected) << c.start << " " << c.n << " " << c.speed;
    }
}

// A text of CREDITS_ROW_CHARS - 1 characters has no whole row. The position stays at 0, and
// drawing leaves every pixel of the cleared target at 0.
TEST_F(CreditsTest, TextShorterThanOneRowNeitherScrollsNorDraws) {
    FxScroller s = fresh();
    fxAdvanceScroller(&s, CREDITS_ROW_CHARS - 1, 10, 0);
    EXPECT_EQ(s.position, 0);
    BITMAP* target = create_bitmap_ex(8, 640, 480);
    clear_to_color(target, 0);
    std::string text(CREDITS_ROW_CHARS - 1, 'X');
    fxDrawWavyScroller(&s, target, text.c_str(), static_cast<int32_t>(text.size()), 15);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) ASSERT_EQ(getpixel(target, x, y), 0);
    destroy_bitmap(target);
}

// Rows of a text: row 0 holds one letter in its first column, every other row is blank.
std::string textWithMarkedFirstRow(int32_t rows) {
    // Room for exactly rows whole rows of spaces, with one 'X' at index 0 (row 0, column 0).
    std::string text(static_cast<size_t>(rows * CREDITS_ROW_CHARS), ' ');
    text[0] = 'X';
    return text;
}

// Which 16-pixel bands of column 48-63 hold letter pixels, and whether
// each letter pixel has the colour of its screen row plus the band offset.
std::vector<int> markedBands(BITMAP* target, int32_t colourShift, bool* coloursRight) {
    // Each band is 16 pixels high, and 30 bands cover the 480 rows of the target. Only x 48 to 63
    // is scanned.
    std::vector<int> bands;
    *coloursRight = true;
    for (int band = 0; band < 30; band++) {
        bool any = false;
        for (int y = band * 16; y < band * 16 + 16; y++)
            for (int x = 48; x < 64; x++) {
                int p = getpixel(target, x, y);
                if (!p) continue;
                any = true;
                // A lit pixel must have the colour of its screen row plus the colour shift,
                // wrapped to 8 bits: with shift 5, a pixel at y = 300 must be 49.
                if (p != ((y + colourShift) & 0xFF)) *coloursRight = false;
            }
        if (any) bands.push_back(band);
    }
    return bands;
}

TEST_F(CreditsTest, RowsFollowEachOtherAndRepeatWhenTheTextIsShort) {
    // Three rows: the marked row is every third one on screen, starting at
    // the top after the wrap (row R - 1 is followed by row 0).
    std::string text = textWithMarkedFirstRow(3);
    BITMAP* target = create_bitmap_ex(8, 640, 480);
    struct Case {
        int32_t position, colourPhase;
        std::vector<int> bands;
    } cases[] = {
        {0, 0, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27}},
        {CREDITS_ROW_HEIGHT, 0, {2, 5, 8, 11, 14, 17, 20, 23, 26, 29}},
        {2 * CREDITS_ROW_HEIGHT, 5 << 16, {1, 4, 7, 10, 13, 16, 19, 22, 25, 28}},
    };
    // Moving one row height on moves every row up one band: the mark at band 3 for position 0 is
    // at band 2 for position CREDITS_ROW_HEIGHT. A colourPhase of 5 << 16 shifts every letter
    // colour by 5.
    for (const Case& c : cases) {
        FxScroller s = fresh();  // amplitude phases 0: no sway
        s.position = c.position;
        s.colourPhase = c.colourPhase;
        clear_to_color(target, 0);
        fxDrawWavyScroller(&s, target, text.c_str(), static_cast<int32_t>(text.size()), 15);
        bool coloursRight = false;
        // colourPhase >> 16 drops the fraction, leaving the whole colour offset the letters must
        // show.
        EXPECT_EQ(markedBands(target, c.colourPhase >> 16, &coloursRight), c.bands) << c.position;
        EXPECT_TRUE(coloursRight) << c.position;
    }
    destroy_bitmap(target);
}

// size is the buffer length passed in, and length is the number of '.' before the first zero byte.
// Texts are accepted only when enough characters come before the terminator, and the buffer size
// alone is not enough: case four has room but a zero at 600. A null pointer is refused as well.
TEST_F(CreditsTest, PatchNeedsTheWholeNineteenthRow) {
    struct Case {
        int32_t size, length;
        xoError result;
    } cases[] = {
        {CREDITS_TEXT_MIN_SIZE, CREDITS_TEXT_MIN_SIZE - 1, XO_OK},
        {CREDITS_TEXT_MIN_SIZE + 100, CREDITS_TEXT_MIN_SIZE + 99, XO_OK},
        {CREDITS_TEXT_MIN_SIZE - 1, CREDITS_TEXT_MIN_SIZE - 2, CREDITS_ERR_TEXT},
        {CREDITS_TEXT_MIN_SIZE + 100, 600, CREDITS_ERR_TEXT},  // a terminator before row 18
        {0, 0, CREDITS_ERR_TEXT},
    };
    for (const Case& c : cases) {
        // size + 1 bytes, all zero, so text[size] is always a terminator; the first length bytes
        // become '.'.
        std::vector<char> text(static_cast<size_t>(c.size) + 1, '\0');
        std::memset(text.data(), '.', static_cast<size_t>(c.length));
        std::vector<char> before = text;
        EXPECT_EQ(creditsPatchText(text.data(), c.size), c.result) << c.size << " " << c.length;
        if (c.result != XO_OK) {
            EXPECT_EQ(text, before) << "a refused text stays as it was";
            continue;
        }
        // The patch writes 7 version characters and a platform field of CREDITS_PLATFORM_CHARS
        // that begins with the label. The '.' on each side stays as it was, and strlen is
        // unchanged, so no zero byte is written inside the text.
        EXPECT_EQ(std::string(&text[CREDITS_VERSION_OFFSET], 7), FRONTEND_VERSION);
        std::string label(&text[CREDITS_PLATFORM_OFFSET], CREDITS_PLATFORM_CHARS);
        EXPECT_EQ(label.find(FRONTEND_PLATFORM_LABEL), 0u);
        EXPECT_EQ(text[CREDITS_VERSION_OFFSET - 1], '.');
        EXPECT_EQ(text[CREDITS_VERSION_OFFSET + 7], '.');
        EXPECT_EQ(text[CREDITS_PLATFORM_OFFSET + CREDITS_PLATFORM_CHARS], '.');
        EXPECT_EQ(static_cast<int32_t>(strlen(text.data())), c.length);
    }
    EXPECT_EQ(creditsPatchText(nullptr, 1000), CREDITS_ERR_TEXT);
}

}  // namespace
