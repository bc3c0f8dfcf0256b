// The credits scroller: its motion and its drawing.
#include <algorithm>
#include <cstdint>

#include "frontend/credits.h"
#include "frontend/fxmath.h"
#include "xo/xogfx.h"

// A 16x16 scratch bitmap that each letter is rendered into before being copied pixel by pixel.
BITMAP* fxGlyphBitmap = nullptr;

namespace {

constexpr int32_t GLYPH_SIZE = 16;
constexpr int32_t ROWS_DRAWN_FROM = -2;
constexpr int32_t ROWS_DRAWN_TO = 32;
constexpr int32_t LEFT = 48;
constexpr int32_t BOTTOM = 480;
// Keeps the text's height in 16.16 pixels within 32 bits.
constexpr int32_t MAX_ROWS = 2047;

}  // namespace

xoError fxCreateGlyphBitmap() {
    // Created at the current colour depth, so the pixels read back from it can be compared with
    // the letter's colour value.
    fxGlyphBitmap = create_bitmap_ex(xoGetColourDepth(), GLYPH_SIZE, GLYPH_SIZE);
    return fxGlyphBitmap ? XO_OK : XO_ERR_GENERIC;
}

void fxDestroyGlyphBitmap() {
    if (fxGlyphBitmap) destroy_bitmap(fxGlyphBitmap);
    fxGlyphBitmap = nullptr;
}

void fxResetScroller(FxScroller* s) {
    *s = FxScroller{};
    s->waveScale = CREDITS_WAVE_SCALE_MAX;
}

// Counts whole rows only; a partial last row is never shown. For example, a length of 700 gives 20
// rows, so the last 20 characters are dropped, and any length under 34 gives 0.
int32_t fxScrollerRows(int32_t length) { return std::min(std::max(length, 0) / CREDITS_ROW_CHARS, MAX_ROWS); }

void fxAdvanceScroller(FxScroller* s, int32_t length, int32_t n, int32_t speed) {
    s->rowAngle = fxTurn(s->rowAngle, 109226, n);
    s->columnAngle = fxTurn(s->columnAngle, 43690, n);
    s->colourPhase = fxTurn(s->colourPhase, 16384, n);
    s->rowAmplitudePhase = fxPhase(s->rowAmplitudePhase, 64, n);
    s->columnAmplitudePhase = fxPhase(s->columnAmplitudePhase, 48, n);
    int32_t rows = fxScrollerRows(length);
    // With no rows the angles still turn, but the position is left as it was.
    if (rows == 0) return;
    // A long stall or a fast wheel may move it by many heights at once.
    int64_t height = static_cast<int64_t>(rows) * CREDITS_ROW_HEIGHT;
    // Each tick moves the position by (speed + 1) * 16384, a quarter pixel per tick at speed 0 in
    // 16.16 units. A wheel of -1 gives a speed of -8, so the step is -7 * 16384 and the text
    // scrolls back. The sum is done in 64 bits so it cannot overflow.
    int64_t position = s->position + (static_cast<int64_t>(speed) + 1) * n * 16384;
    position %= height;
    // C++ % keeps the sign, so a negative result is moved back into range. For example, -65536
    // with 20 rows becomes 20 * 2^20 - 65536.
    if (position < 0) position += height;
    s->position = static_cast<int32_t>(position);
}

void fxEraseScroller(const FxScroller*, BITMAP* target, BITMAP* picture) {
    // Restores x 16..623 and y -32..511 from the picture, the band the rows are drawn in;
    // Allegro's blit clips the part above the bitmap.
    if (target && picture) blit(picture, target, 16, -32, 16, -32, 608, 544);
}

namespace {

int32_t rowSwaySize(const FxScroller* s) {
    // The sway size is the triangle of the amplitude phase times 32 pixels, scaled by waveScale;
    // 8192 gives an eighth of the size at 65536.
    return fxMul(fxMul(fxTriangle(s->rowAmplitudePhase), itofix(32)), s->waveScale);
}

int32_t columnSwaySize(const FxScroller* s) {
    return fxMul(fxMul(fxTriangle(s->columnAmplitudePhase), itofix(32)), s->waveScale);
}

// The pixel offset into the current row, 0..15. For example, a position of 0x358000 leaves
// 0x58000, which is 5 pixels.
int32_t pixelsIntoRow(const FxScroller* s) { return (s->position % CREDITS_ROW_HEIGHT) >> 16; }

int32_t rowSway(const FxScroller* s, int32_t k, int32_t size) {
    // 45875 * 16 = 734000, so scrolling one whole row shifts the phase by exactly one row's step.
    // The sway therefore stays with the text row rather than with the screen row.
    int32_t rowAngle = k * 734000 - pixelsIntoRow(s) * 45875;
    // The angle is masked to 24 bits before fxSin.
    return fxPixels(fxMul(fxSin((rowAngle + s->rowAngle + 367000) & 0xFFFFFF), size));
}

int32_t columnSway(const FxScroller* s, int32_t j, int32_t size) {
    return fxPixels(fxMul(fxSin((j * 748976 + s->columnAngle + 374488) & 0xFFFFFF), size));
}

}  // namespace

// Row k starts 16k pixels down, less the offset into the row; k = -2 starts at -32 - offset.
int32_t fxScrollerRowTop(const FxScroller* s, int32_t k) { return 16 * k - pixelsIntoRow(s); }
int32_t fxScrollerRowSway(const FxScroller* s, int32_t k) { return rowSway(s, k, rowSwaySize(s)); }
int32_t fxScrollerColumnSway(const FxScroller* s, int32_t j) { return columnSway(s, j, columnSwaySize(s)); }

void fxDrawWavyScroller(const FxScroller* s, BITMAP* target, const char* text, int32_t length, int32_t colour) {
    int32_t rows = fxScrollerRows(length);
    if (!target || !text || rows == 0 || !fxGlyphBitmap) return;
    int32_t sizeX = rowSwaySize(s);
    int32_t sizeY = columnSwaySize(s);
    // Gives the text row at the top of the screen; one row is 2^20 in 16.16 units.
    int32_t top = s->position >> 20;
    // Starts two rows above the top, wrapped into 0..rows-1; the second modulo handles negative
    // values. With top 0 and 20 rows, (-2 % 20 + 20) % 20 = 18.
    int32_t row = ((top + ROWS_DRAWN_FROM) % rows + rows) % rows;
    // The colour phase's whole part, taken to 8 bits, shifts the shading so the colour bands move
    // down the screen over time.
    int32_t band = (s->colourPhase >> 16) & 0xFF;
    int32_t bottom = std::min(BOTTOM, static_cast<int32_t>(target->h));
    BITMAP* glyph = fxGlyphBitmap;
    // The bitmap is acquired once around the thousands of putpixel calls and released after the
    // last row.
    acquire_bitmap(target);
    for (int32_t k = ROWS_DRAWN_FROM; k <= ROWS_DRAWN_TO; k++) {
        int32_t rowTop = fxScrollerRowTop(s, k);
        int32_t dx = rowSway(s, k, sizeX);
        const char* line = text + row * CREDITS_ROW_CHARS;
        for (int32_t j = 0; j < CREDITS_ROW_CHARS; j++) {
            unsigned char c = static_cast<unsigned char>(line[j]);
            if (c == ' ') continue;
            // The glyph is cleared to 0 for every letter because 0 is skipped as transparent when
            // copying.
            clear_to_color(glyph, 0);
            // The letter is drawn at twice its size on both axes into the 16x16 bitmap.
            xoDrawScaledGlyph(glyph, c, 0, 0, itofix(2), itofix(2), colour, 0);
            int32_t y0 = rowTop + columnSway(s, j, sizeY);
            int32_t x0 = LEFT + dx + 16 * j;
            // The copy starts at -y0 for a letter partly above the top and stops at the bottom
            // limit of 480 or the target's height.
            for (int32_t i = std::max(0, -y0); i < GLYPH_SIZE && y0 + i < bottom; i++) {
                int32_t ty = y0 + i;
                // Pixels in the letter's colour are replaced with a value that varies by screen
                // row, such as ty 100 with band 30 giving 130; other nonzero pixels keep their
                // value.
                int32_t shade = (ty + band) & 0xFF;
                for (int32_t x = 0; x < GLYPH_SIZE; x++) {
                    int32_t tx = x0 + x;
                    if (tx < 0 || tx >= target->w) continue;
                    int32_t p = getpixel(glyph, x, i);
                    if (p == 0) continue;
                    putpixel(target, tx, ty, p == colour ? shade : p);
                }
            }
        }
        // The rows wrap, so the text loops endlessly.
        row = (row + 1) % rows;
    }
    release_bitmap(target);
}
