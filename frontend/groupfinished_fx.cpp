// The group-finished screen's effects: the wavy picture, the bars and the
// bouncing line.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontend/fxmath.h"
#include "frontend/groupfinished.h"
#include "xo/xogfx.h"

namespace {

// A bar's centre swings up to 160 pixels either side of the raster centre: fxSin of ±1.0 times 160
// gives ±160 whole pixels.
constexpr int32_t BAR_RANGE = 160;
// The bounce lifts the line by up to 80 pixels.
constexpr int32_t BOUNCE_RANGE = 80;
// Rows copied from the line bitmap, which is made 32 rows high.
constexpr int32_t LINE_ROWS = 32;
// Half the line's height: the bars in front of the line then leave it
// readable most of the time. A bar runs its bank's sixteen shades up to the
// brightest and back, every other shade a row.
constexpr int32_t BAR_ROWS = 16;

// Counts characters rather than bytes, in the text encoding in use; 0 when there is no group or no
// message.
int32_t messageChars(const GroupFinishedScroller* s) {
    if (!s->group || !s->group->finishedMessage) return 0;
    return ustrlen(s->group->finishedMessage);
}

// One letter to a cell of the character width, centred in it: the line
// moves by whole cells as the message scrolls, whatever each glyph's width.
void drawLineInCells(BITMAP* bmp, const char* line, int32_t x, int32_t charWidth, int32_t scale) {
    // With no scaled-text font the glyph width counts as 0, so the letter starts at the middle of
    // its cell.
    FONT* f = xoGetScaledTextFont();
    char one[8];
    const char* p = line;
    for (int c = ugetxc(&p); c != 0; c = ugetxc(&p), x += charWidth) {
        // usetc returns the bytes it wrote, so the second call terminates the one-letter string
        // right after the letter.
        usetc(one + usetc(one, c), 0);
        // text_length times the 16.16 scale, then shifted down 16: an 8-pixel glyph at itofix(4)
        // is 32 pixels wide.
        int32_t glyph = f ? static_cast<int32_t>((static_cast<int64_t>(text_length(f, one)) * scale) >> 16) : 0;
        xoDrawScaledGlyph(bmp, c, x + (charWidth - glyph) / 2, 0, scale, scale, GROUPFINISHED_SPECIAL_COLOUR, 0);
    }
}

}  // namespace

// Zeroes all four phases, so every effect starts from angle 0 and amplitude 0.
void fxResetPhases(FxPhases* phases) { *phases = FxPhases{}; }

// With 256.0 per turn (0x1000000), the rows take about 192 ticks per turn, the columns about 384,
// and the colour offset 1024, so its band steps once every 4 ticks. The amplitude phase runs 64
// per tick over 131072, one rise and fall every 2048 ticks.
void fxAdvancePhases(FxPhases* phases, int32_t n) {
    phases->rowAngle = fxTurn(phases->rowAngle, 87381, n);
    phases->columnAngle = fxTurn(phases->columnAngle, 43690, n);
    phases->colourOffset = fxTurn(phases->colourOffset, 16384, n);
    phases->amplitudePhase = fxPhase(phases->amplitudePhase, 64, n);
}

// Does nothing when the target or the picture is missing.
void fxDrawWavyPicture(const FxPhases* phases, BITMAP* target, BITMAP* picture, int32_t special) {
    if (!target || !picture) return;
    int32_t w = picture->w, h = picture->h;
    // t runs 0 .. 1.0 .. 0, so the sway grows to 20 pixels across and 10 pixels down, then dies
    // away again.
    int32_t t = fxTriangle(phases->amplitudePhase);
    int32_t sizeA = fxMul(t, itofix(20));
    int32_t sizeB = fxMul(t, itofix(10));
    int32_t band = (phases->colourOffset >> 16) & 0xFF;
    // acquire_bitmap and release_bitmap bracket the whole pixel loop, not each putpixel.
    acquire_bitmap(target);
    // Ten extra rows above and below cover the vertical sway of up to 10 pixels.
    for (int32_t y = -10; y <= h + 9; y++) {
        // Each row is 4.0 further round the sine (64 rows per turn) plus the moving row angle,
        // giving that row's horizontal shift dx.
        int32_t dx = fxPixels(fxMul(fxSin((y * 262144 + phases->rowAngle) & 0xFFFFFF), sizeA));
        // x runs so that sx = x + dx covers exactly the picture's columns 0 .. w-1.
        for (int32_t x = -dx; x < w - dx; x++) {
            int32_t sx = x + dx;
            int32_t dy = fxPixels(fxMul(fxSin((x * 262144 + phases->columnAngle) & 0xFFFFFF), sizeB));
            int32_t sy = y + dy;
            // A column's vertical shift can reach outside the picture; those pixels are skipped.
            if (sy < 0 || sy >= h) continue;
            int32_t p = getpixel(picture, sx, sy);
            // The special colour is swapped for a palette entry that moves with the row and the
            // colour band; colour 0 is left out, so the picture's background shows through.
            if (p == special) p = (sy + band) & 0xFF;
            else if (p == 0) continue;
            putpixel(target, x + GROUPFINISHED_PICTURE_X, y + GROUPFINISHED_PICTURE_Y, p);
        }
    }
    release_bitmap(target);
}

// The result is at least 1, which keeps the divisions in groupFinishedFillLine and
// groupFinishedDrawLine away from zero; a font 8 high gives 32.
int32_t groupFinishedCharWidth() {
    FONT* f = xoGetScaledTextFont();
    int32_t height = f ? text_height(f) : 8;
    return std::max(1, 4 * height);
}

void groupFinishedAdvance(GroupFinishedScroller* s, int32_t n, int32_t charWidth) {
    // At 32768 per tick the bars take 512 ticks per turn.
    s->rasterAngle = fxTurn(s->rasterAngle, 32768, n);
    int64_t width = static_cast<int64_t>(messageChars(s)) * charWidth;
    // The message moves 2 pixels a tick. The sum is kept in 64 bits so a large n cannot overflow
    // before the comparison.
    int64_t next = static_cast<int64_t>(s->position) + 2 * static_cast<int64_t>(n);
    // For example, 10 letters of width 32 make 320 pixels: from 318 one tick gives 320, which is
    // not below 320, so the position returns to GROUPFINISHED_START.
    s->position = next < width ? static_cast<int32_t>(next) : GROUPFINISHED_START;
}

// The line holds up to 21 letters; at up to 4 bytes a letter plus the terminator, that needs the
// 85 bytes of GROUPFINISHED_LINE_SIZE.
void groupFinishedFillLine(GroupFinishedScroller* s, int32_t charWidth) {
    const char* message = (s->group && s->group->finishedMessage) ? s->group->finishedMessage : "";
    // Integer division truncates toward zero: position -640 with width 32 gives q = -20, twenty
    // leading spaces and then the first letter.
    int32_t q = s->position / charWidth;
    char* line = s->line;
    if (q >= 0) {
        // Past the end, the copy starts at the terminator and the line comes out empty.
        if (q > ustrlen(message)) q = ustrlen(message);
        ustrzncpy(line, GROUPFINISHED_LINE_SIZE, message + uoffset(message, q), GROUPFINISHED_LINE_CHARS);
        return;
    }
    // A narrow font would need more spaces than the line holds letters.
    int32_t spaces = std::min(-q, GROUPFINISHED_LINE_CHARS);
    std::memset(line, ' ', static_cast<size_t>(spaces));
    // The message fills whatever letters the spaces leave; with 21 spaces that count is 0.
    ustrzncpy(line + spaces, GROUPFINISHED_LINE_SIZE - spaces, message, GROUPFINISHED_LINE_CHARS - spaces);
}

void groupFinishedDrawBarPair(BITMAP* target, int32_t centreY, int32_t angleA, int32_t angleB, int32_t bankA,
                              int32_t bankB) {
    const int32_t angles[2] = {angleA, angleB};
    const int32_t banks[2] = {bankA, bankB};
    for (int32_t k = 0; k < 2; k++) {
        // The bar's offset from centre in pixels, raised by half its 16 rows so the bar sits
        // centred on that point.
        int32_t top = centreY + fxPixels(fxSin(angles[k]) * BAR_RANGE) - BAR_ROWS / 2;
        // Each bank is 16 consecutive palette entries.
        int32_t base = 16 * banks[k];
        for (int32_t r = 0; r < BAR_ROWS; r++) {
            // Rows 0-7 take shades 0, 2, ..., 14 and rows 8-15 take 15, 13, ..., 1.
            int32_t shade = r < BAR_ROWS / 2 ? 2 * r : 2 * (BAR_ROWS - r) - 1;
            // Each bar row spans the full screen width.
            hline(target, 0, top + r, xoGetScreenWidth() - 1, base + shade);
        }
    }
}

// Negative positions work too: -640 keeps its low byte 128, which is half a turn, so sin is 0 and
// there is no bounce; position 64 is a quarter turn and gives 80.
int32_t groupFinishedBounce(int32_t position) {
    // The position read as an angle: 256 pixels of scroll make one bounce.
    int32_t angle = static_cast<int32_t>((static_cast<uint32_t>(position) & 0xFFu) << 16);
    return fxPixels(fxSin(angle) * BOUNCE_RANGE);
}

void groupFinishedDrawLine(GroupFinishedScroller* s, BITMAP* target, int32_t centreY, int32_t charWidth,
                           int32_t scale) {
    // Nothing is drawn until groupFinishedInit has made the line bitmap.
    BITMAP* bmp = groupFinishedLineBitmap;
    if (!bmp) return;
    int32_t w = groupFinishedBounce(s->position);
    // The line sits 40 pixels below a cell's height centred on centreY, and the bounce only ever
    // raises it.
    int32_t y0 = centreY - charWidth / 2 - std::abs(w) + 40;
    clear_to_color(bmp, 0);
    // The remainder gives the scroll inside one cell. It takes the sign of the position, so at
    // -630 with width 32 the letters start 22 pixels to the right.
    drawLineInCells(bmp, s->line, -(s->position % charWidth), charWidth, scale);
    // Each row takes the next bank at the same shade index: 12, 28, 44, and so on.
    int32_t colour = 12;
    // Copying stops at the narrower of the two bitmaps.
    int32_t width = std::min(static_cast<int32_t>(bmp->w), static_cast<int32_t>(target->w));
    for (int32_t r = 0; r < LINE_ROWS && r < bmp->h; r++) {
        int32_t ty = y0 + r;
        // Rows that fall outside the target are skipped; only set pixels of the line are copied,
        // recoloured.
        if (ty >= 0 && ty < target->h)
            for (int32_t x = 0; x < width; x++)
                if (getpixel(bmp, x, r) != 0) putpixel(target, x, ty, colour);
        colour = (colour + 16) & 0xFF;
        // Bank 0 is skipped on wrap: 252 + 16 wraps to 12, which then becomes 28.
        if (colour < 16) colour += 16;
    }
}

void groupFinishedDrawRaster(GroupFinishedScroller* s, BITMAP* target, int32_t pictureHeight) {
    // The centre lies below the middle of the screen by half of the picture's height plus 50.
    int32_t cy = xoGetScreenHeight() / 2 + (pictureHeight + 50) / 2;
    int32_t cw = groupFinishedCharWidth();
    // f is the angle within one sixteenth of a turn (0x100000 is 16.0), and b is which sixteenth,
    // 0-15. As the angle passes each sixteenth, every bar takes the next bank.
    int32_t f = s->rasterAngle & 0xFFFFF;
    int32_t b = (s->rasterAngle & 0xF00000) >> 20;
    auto pair = [&](int32_t k) {
        // Pair k puts one bar k sixteenths ahead of f and the other k+1 sixteenths behind it, so
        // the pairs spread both ways round the circle with their banks walking in opposite
        // directions.
        groupFinishedDrawBarPair(target, cy, f + k * 1048576, (f - (k + 1) * 1048576) & 0xFFFFFF, (b - k - 1) & 15,
                                 (b + k) & 15);
    };
    // Draw order gives depth: these four pairs lie behind the line and the last four in front of
    // it.
    for (int32_t k = 0; k < 4; k++) pair(k);
    // The line must be filled before groupFinishedDrawLine, which draws s->line.
    groupFinishedFillLine(s, cw);
    // Four times scale, matching the cell width of four times the font's height.
    groupFinishedDrawLine(s, target, cy, cw, itofix(4));
    for (int32_t k = 4; k < 8; k++) pair(k);
}
