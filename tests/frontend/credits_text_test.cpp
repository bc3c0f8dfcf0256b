// The built credits text can be read as it scrolls: at the fullest sway no
// letter of one text row comes within a few pixels of a letter of another.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/credits.h"
#include "frontend/frontend.h"
#include "shell/globaldata.h"
#include "tests/support/screen_fixture.h"
#include "xo/xogfx.h"

namespace {

constexpr int32_t GLYPH = 16;
constexpr int32_t FAR_ROWS = 6;   // rows further apart are out of reach of the sway
constexpr int32_t CLEARANCE = 4;  // pixels between the letters of two rows
constexpr int32_t FAR_COLUMNS = 5;

struct Ink {
    int32_t left = GLYPH, top = GLYPH, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
};

struct Range {
    int32_t low = INT32_MAX, high = INT32_MIN;
    void add(int32_t v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

// [a0, a1] shifted by any of the offsets in r meets [b0, b1].
bool meets(int32_t a0, int32_t a1, int32_t b0, int32_t b1, Range r) { return a0 + r.low <= b1 && a1 + r.high >= b0; }

class CreditsTextTest : public AllegroScreenFixture {
protected:
    void SetUp() override {
        AllegroScreenFixture::SetUp();
        front = load_datafile("datfiles/pkfront.dat");
        global = load_datafile("datfiles/pkglobal.dat");
        ASSERT_NE(front, nullptr);
        ASSERT_NE(global, nullptr);
        ASSERT_GE(xoInitScaledTextCache(static_cast<FONT*>(global[GLOBALDATA_FONT_SCALED].dat)), 0);
        ASSERT_GE(fxCreateGlyphBitmap(), 0);
    }
    void TearDown() override {
        fxDestroyGlyphBitmap();
        xoFreeScaledTextCache();
        if (front) unload_datafile(front);
        if (global) unload_datafile(global);
        AllegroScreenFixture::TearDown();
    }

    // The credits text as the start-up leaves it.
    std::string text() {
        const DATAFILE& object = front[FRONTDATA_CREDITS_TEXT];
        std::vector<char> bytes(static_cast<const char*>(object.dat),
                                static_cast<const char*>(object.dat) + object.size);
        bytes.push_back(0);
        EXPECT_EQ(creditsPatchText(bytes.data(), static_cast<int32_t>(object.size)), XO_OK);
        return std::string(bytes.data());
    }

    // The pixels a letter lights in its 16 by 16 cell.
    Ink ink(unsigned char c) {
        BITMAP* glyph = create_bitmap_ex(8, GLYPH, GLYPH);
        clear_to_color(glyph, 0);
        xoDrawScaledGlyph(glyph, c, 0, 0, itofix(2), itofix(2), CREDITS_LETTER_COLOUR, 0);
        Ink in;
        for (int32_t y = 0; y < GLYPH; y++)
            for (int32_t x = 0; x < GLYPH; x++)
                if (getpixel(glyph, x, y)) {
                    in.left = std::min(in.left, x);
                    in.right = std::max(in.right, x);
                    in.top = std::min(in.top, y);
                    in.bottom = std::max(in.bottom, y);
                }
        destroy_bitmap(glyph);
        return in;
    }

    DATAFILE* front = nullptr;
    DATAFILE* global = nullptr;
};

TEST_F(CreditsTextTest, LettersOfTwoRowsStayApartAtTheFullestSway) {
    const std::string credits = text();
    const int32_t rows = fxScrollerRows(static_cast<int32_t>(credits.size()));
    ASSERT_GE(rows, 35) << "a shorter text shows on the screen twice";

    // Both sways at their fullest; the row and column waves turn on their
    // own, so every vertical offset between two columns can meet every
    // horizontal offset between two rows.
    FxScroller s;
    fxResetScroller(&s);
    s.rowAmplitudePhase = s.columnAmplitudePhase = 65536;
    std::vector<std::vector<Range>> columnOffset(CREDITS_ROW_CHARS, std::vector<Range>(CREDITS_ROW_CHARS));
    for (int32_t angle = 0; angle < (1 << 24); angle += 1 << 12) {
        s.columnAngle = angle;
        for (int32_t a = 0; a < CREDITS_ROW_CHARS; a++)
            for (int32_t b = 0; b < CREDITS_ROW_CHARS; b++)
                columnOffset[a][b].add(fxScrollerColumnSway(&s, b) - fxScrollerColumnSway(&s, a));
    }
    std::vector<Range> rowOffset(FAR_ROWS + 1);
    for (int32_t into = 0; into < 16; into++)
        for (int32_t angle = 0; angle < (1 << 24); angle += 1 << 14) {
            s.position = into << 16;
            s.rowAngle = angle;
            for (int32_t k = -2; k <= 32; k++)
                for (int32_t d = 1; d <= FAR_ROWS && k + d <= 32; d++) {
                    rowOffset[d].add(fxScrollerRowSway(&s, k + d) - fxScrollerRowSway(&s, k));
                    EXPECT_EQ(fxScrollerRowTop(&s, k + d) - fxScrollerRowTop(&s, k), 16 * d);
                }
        }

    std::vector<Ink> inks(256);
    for (int32_t c = 0; c < 256; c++) inks[static_cast<size_t>(c)] = ink(static_cast<unsigned char>(c));
    auto at = [&](int32_t row, int32_t column) {
        return static_cast<unsigned char>(credits[static_cast<size_t>(row * CREDITS_ROW_CHARS + column)]);
    };
    std::ostringstream clashes;
    int32_t count = 0;
    for (int32_t r = 0; r < rows; r++)
        for (int32_t d = 1; d <= FAR_ROWS; d++) {
            const int32_t r2 = (r + d) % rows;  // the last row is followed by the first
            for (int32_t a = 0; a < CREDITS_ROW_CHARS; a++)
                for (int32_t b = std::max(0, a - FAR_COLUMNS); b < std::min(CREDITS_ROW_CHARS, a + FAR_COLUMNS + 1);
                     b++) {
                    const unsigned char ca = at(r, a), cb = at(r2, b);
                    const Ink& ia = inks[ca];
                    const Ink& ib = inks[cb];
                    if (ca == ' ' || cb == ' ' || !ia.any() || !ib.any()) continue;
                    Range dy = columnOffset[a][b];
                    dy.low += 16 * d;
                    dy.high += 16 * d;
                    Range dx = rowOffset[static_cast<size_t>(d)];
                    dx.low += 16 * (b - a);
                    dx.high += 16 * (b - a);
                    if (meets(ib.top, ib.bottom, ia.top - CLEARANCE, ia.bottom + CLEARANCE, dy) &&
                        meets(ib.left, ib.right, ia.left - CLEARANCE, ia.right + CLEARANCE, dx)) {
                        if (count++ < 10)
                            clashes << "row " << r << " '" << ca << "' (column " << a << ") and row " << r2 << " '"
                                    << cb << "' (column " << b << ")\n";
                    }
                }
        }
    EXPECT_EQ(count, 0) << clashes.str();
}

}  // namespace
