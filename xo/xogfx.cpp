// Graphics helpers on top of Allegro. Every pixel goes through Allegro's own
// drawing or line-access calls, so the X11 screen bitmap sees the writes.
#include "xo/xogfx.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "xo/xosysinfo.h"

namespace {

// These defaults hold until xoSetScreenSize and xoSetColourDepth replace them.
int32_t gfxScreenWidth = 640;
int32_t gfxScreenHeight = 480;
int32_t gfxColourDepth = 8;

// This one bitmap is shared by every scaled-glyph call; each glyph is rendered into its top-left
// corner before being stretched.
BITMAP* gfxGlyphCache = nullptr;
FONT* gfxScaledFont = nullptr;

// These flags are -1 while the matching callback is registered with Allegro and 0 otherwise.
int32_t gfxSwitchInInstalled = 0;
int32_t gfxSwitchOutInstalled = 0;
xoSwitchCallback gfxSwitchIn = nullptr;
xoSwitchCallback gfxSwitchOut = nullptr;

const xoErrorText GFX_ERRORS[] = {
    {XO_ERR_GFX_FAILURE, "Graphics subsystem failure."},
    {XO_GFX_DIFFERENT_MODE, "A different graphics mode was used."},
};

// Horizontal and vertical spans that draw nothing when empty.
void spanH(BITMAP* bmp, int x1, int y, int x2, int colour) {
    if (x1 <= x2) hline(bmp, x1, y, x2, colour);
}
void spanV(BITMAP* bmp, int x, int y1, int y2, int colour) {
    if (y1 <= y2) vline(bmp, x, y1, y2, colour);
}

// One character as text, for Allegro's string calls.
struct OneChar {
    char text[8];
    // usetc returns the number of bytes it wrote in the current text encoding, and the terminator
    // goes right after them.
    explicit OneChar(int c) { text[usetc(text, c)] = 0; }
};

int charWidth(const FONT* f, int c) { return text_length(f, OneChar(c).text); }

void renderChar(const FONT* f, int c, int colour, int background, BITMAP* bmp) {
    textout_ex(bmp, f, OneChar(c).text, 0, 0, colour, background);
}

// ugetxc returns the character and moves the pointer past it, whatever its encoded length.
int readChar(const char** s) { return ugetxc(s); }

bool isLineBreak(int c) { return c == '\n' || c == '\r'; }

}  // namespace

xoError xoGfxRegisterErrors() {
    return xoRegisterErrorTable(GFX_ERRORS, static_cast<int32_t>(sizeof GFX_ERRORS / sizeof GFX_ERRORS[0]));
}

void xoSetWindowTitlef(const char* format, ...) {
    char title[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(title, sizeof title, format, args);
    va_end(args);
    set_window_title(title);
}

char* xoGetGfxDriverIdString(char* buffer) {
    // Before a graphics mode is set, gfx_driver is null and the id shown is 0.
    return xoIdToString(buffer, gfx_driver ? static_cast<uint32_t>(gfx_driver->id) : 0u);
}

int32_t xoColourFromPaletteIndex(int32_t index, const RGB* palette) {
    // In 8-bit depth the palette index is the colour itself. Otherwise the entry's 0..63 channels
    // are scaled to 0..252, so 63 becomes 252.
    if (get_color_depth() == 8) return index;
    const RGB& e = palette[index & 255];
    return makecol(e.r * 4, e.g * 4, e.b * 4);
}

int32_t xoColourFromRGB(int32_t red, int32_t green, int32_t blue, const RGB* palette) {
    // bestfit_color compares against 0..63 palette channels, hence the shift from 0..255.
    if (get_color_depth() == 8) return bestfit_color(palette, red >> 2, green >> 2, blue >> 2);
    return makecol(red, green, blue);
}

void xoDrawRect(BITMAP* bmp, xoRect r, int32_t colour) {
    // Allegro's rect takes inclusive corners. A zero or negative size draws nothing, rather than a
    // one-pixel frame.
    if (r.w > 0 && r.h > 0) rect(bmp, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, colour);
}

void xoDrawBevelFrame(BITMAP* bmp, xoRect r, int32_t thickness, int32_t top, int32_t bottom, int32_t left,
                      int32_t right) {
    acquire_bitmap(bmp);
    // Each pass draws one ring and then shrinks by one pixel per side. The top row takes both
    // upper corners, and the side columns take the lower ones, so no pixel of a ring is drawn
    // twice.
    for (int32_t i = 0; i < thickness; ++i) {
        spanH(bmp, r.x, r.y, r.x + r.w - 1, top);
        spanH(bmp, r.x + 1, r.y + r.h - 1, r.x + r.w - 2, bottom);
        spanV(bmp, r.x, r.y + 1, r.y + r.h - 1, left);
        spanV(bmp, r.x + r.w - 1, r.y + 1, r.y + r.h - 1, right);
        ++r.x;
        ++r.y;
        r.w -= 2;
        r.h -= 2;
    }
    release_bitmap(bmp);
}

void xoDrawIris(BITMAP* bmp, int32_t cx, int32_t cy, int32_t radius, int32_t, int32_t, int32_t, int32_t y2,
                int32_t colour) {
    // L is the lowest row filled: the bitmap's last row or y2, whichever is higher up. The unnamed
    // parameters are not read.
    const int32_t W = bmp->w;
    const int32_t L = (bmp->h - 1 < y2) ? bmp->h - 1 : y2;
    acquire_bitmap(bmp);
    // Rows fully above and below the circle are filled whole. The loop then fills only the parts
    // of rows beside the circle.
    if (cy - radius > 0) rectfill(bmp, 0, 0, W - 1, cy - radius - 1, colour);
    if (cy + radius < L) rectfill(bmp, 0, cy + radius + 1, W - 1, L, colour);
    // This is a midpoint circle walk: a grows from 0 and b shrinks from radius. e and s are the
    // steps added to d when only a moves (2a+3) and when b also moves (2(a-b)+5).
    int32_t a = 0, b = radius, d = 1 - radius, e = 3, s = 5 - 2 * radius;
    do {
        spanH(bmp, 0, cy - a, cx - b - 1, colour);
        spanH(bmp, cx + b + 1, cy - a, W - 1, colour);
        // a == 0 is row cy itself, already drawn just above, so it is skipped here.
        if (a != 0 && cy + a <= L) {
            spanH(bmp, 0, cy + a, cx - b - 1, colour);
            spanH(bmp, cx + b + 1, cy + a, W - 1, colour);
        }
        if (d < 0) {
            d += e;
            e += 2;
            s += 2;
        } else {
            // Rows cy ± b are drawn only as b is about to shrink, so each gets the widest a for
            // that b. When a == b the row was already drawn as cy ± a.
            if (a != b) {
                spanH(bmp, 0, cy - b, cx - a - 1, colour);
                spanH(bmp, cx + a + 1, cy - b, W - 1, colour);
                if (b != 0 && cy + b <= L) {
                    spanH(bmp, 0, cy + b, cx - a - 1, colour);
                    spanH(bmp, cx + a + 1, cy + b, W - 1, colour);
                }
            }
            d += s;
            e += 2;
            s += 4;
            --b;
        }
        ++a;
    } while (a <= b);
    release_bitmap(bmp);
}

void xoDrawStipple(BITMAP* bmp, xoRect r, int32_t colour) {
    // Clip to the bitmap area.
    int32_t x1 = r.x < 0 ? 0 : r.x, y1 = r.y < 0 ? 0 : r.y;
    int32_t x2 = r.x + r.w > bmp->w ? bmp->w : r.x + r.w;
    int32_t y2 = r.y + r.h > bmp->h ? bmp->h : r.y + r.h;
    if (x2 <= x1 || y2 <= y1) return;
    acquire_bitmap(bmp);
    if (bitmap_color_depth(bmp) != 8) {
        // In depths other than 8, the checkerboard is drawn pixel by pixel: even rows from column
        // 1, odd rows from column 0.
        for (int32_t row = 0; row < y2 - y1; ++row)
            for (int32_t col = (row & 1) ? 0 : 1; col < x2 - x1; col += 2) putpixel(bmp, x1 + col, y1 + row, colour);
        release_bitmap(bmp);
        return;
    }
    // A row stippled already is left alone: on a window's screen every row
    // written is sent again whole.
    for (int32_t row = 0; row < y2 - y1; ++row) {
        const int32_t first = (row & 1) ? 0 : 1;
        bool done = true;
        uintptr_t addr = bmp_read_line(bmp, y1 + row);
        // The check stops at the first pixel that differs, so a partly stippled row is rewritten
        // whole.
        for (int32_t col = first; col < x2 - x1 && done; col += 2)
            done = bmp_read8(addr + static_cast<uintptr_t>(x1 + col)) == static_cast<uint8_t>(colour);
        bmp_unwrite_line(bmp);
        if (done) continue;
        addr = bmp_write_line(bmp, y1 + row);
        for (int32_t col = first; col < x2 - x1; col += 2) bmp_write8(addr + static_cast<uintptr_t>(x1 + col), colour);
        bmp_unwrite_line(bmp);
    }
    release_bitmap(bmp);
}

const char* xoFindLineEnd(const char* text, const FONT* f, int32_t width, int32_t* lineWidth) {
    // committed is the width up to the last space seen, and pending is the width of the word since
    // then. A break falls back to the last space, with committed as its width.
    int32_t committed = 0, pending = 0;
    const char* lastBreak = text;
    const char* pos = text;
    for (;;) {
        const char* at = pos;
        int c = readChar(&pos);
        if (c == 0) {
            if (lineWidth) *lineWidth = committed + pending;
            return at;
        }
        if (uisspace(c)) {
            // The space's own width is added to pending after this, so committed excludes it. With
            // 5-pixel characters, "ab cd" and width 20, d overflows at 25, and the line ends at
            // the space with a width of 10.
            committed += pending;
            pending = 0;
            if (isLineBreak(c)) {
                if (lineWidth) *lineWidth = committed;
                return at;
            }
            lastBreak = at;
        }
        int w = charWidth(f, c);
        pending += w;
        if (committed + pending > width) {
            // Only when no space has been seen is the word cut mid-way, before the character that
            // overflowed. If even the first character does not fit, at equals text.
            if (lastBreak != text) {
                if (lineWidth) *lineWidth = committed;
                return lastBreak;
            }
            if (lineWidth) *lineWidth = pending - w;
            return at;
        }
    }
}

const char* xoNextWrappedLine(const char** position, const FONT* f, int32_t width, int32_t* widest) {
    const char* held = *position;
    const char* probe = held;
    // One leading whitespace character, or a CR LF pair, is consumed and *position moved past it.
    // The caller draws from *position up to the pointer returned.
    if (uisspace(ugetc(held))) {
        // CR LF ends one line, not two.
        if (readChar(&probe) == '\r' && ugetc(probe) == '\n') readChar(&probe);
        held = probe;
        *position = held;
    }
    // A second line break right after the first gives an empty line: the returned end equals
    // *position.
    if (isLineBreak(ugetc(held))) return held;
    int32_t lineWidth = 0;
    const char* end = xoFindLineEnd(held, f, width, &lineWidth);
    if (widest && static_cast<uint32_t>(lineWidth) > static_cast<uint32_t>(*widest)) *widest = lineWidth;
    if (ugetc(end) == 0) return end;
    // Not even one character fits the width, so that character is taken alone to make progress.
    // Its width may then exceed width and become the widest.
    if (end == held) {
        const char* next = held;
        int c = readChar(&next);
        int32_t w = charWidth(f, c);
        if (widest && static_cast<uint32_t>(w) > static_cast<uint32_t>(*widest)) *widest = w;
        return next;
    }
    return end;
}

int32_t xoCountWrappedLines(const char* text, const FONT* f, int32_t width, int32_t* widest) {
    int32_t lines = 0;
    const char* pos = text;
    // The loop stops once a line's start reaches the terminator, so trailing whitespace adds no
    // line.
    while (ugetc(pos) != 0) {
        const char* end = xoNextWrappedLine(&pos, f, width, widest);
        if (ugetc(pos) == 0) break;
        ++lines;
        pos = end;
    }
    return lines;
}

void xoDrawWrappedText(BITMAP* bmp, const char* text, const FONT* f, int32_t x, int32_t y, int32_t colour,
                       int32_t background, int32_t width, int32_t* widest) {
    char line[512];
    const char* pos = text;
    const int32_t lineHeight = text_height(f);
    while (ugetc(pos) != 0) {
        const char* end = xoNextWrappedLine(&pos, f, width, widest);
        if (ugetc(pos) == 0) break;
        size_t n = static_cast<size_t>(end - pos);
        // Lines longer than 511 bytes are cut, so a long unbroken line may be drawn shorter than
        // it was measured.
        if (n > sizeof line - 1) n = sizeof line - 1;
        std::memcpy(line, pos, n);
        line[n] = 0;
        int c = ugetc(end);
        // The last line of a paragraph is drawn unjustified. Other lines are spread across width
        // unless Allegro finds that the gaps would need more than width / 2 pixels, in which case
        // it draws them unjustified too.
        if (c == 0 || isLineBreak(c)) textout_ex(bmp, f, line, x, y, colour, background);
        else textout_justify_ex(bmp, f, line, x, x + width, y, width / 2, colour, background);
        y += lineHeight;
        pos = end;
    }
}

void xoDrawOutlinedText(BITMAP* bmp, const char* text, const FONT* f, int32_t x, int32_t y, int32_t colour,
                        int32_t outline, int32_t outlineBackground) {
    // These are the eight neighbours of (1, 1). The outline is drawn first, and the text goes on
    // top, one pixel right and one down from x, y.
    static const int OFFSETS[8][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {2, 0}, {0, 2}, {2, 2}};
    for (const auto& o : OFFSETS) textout_ex(bmp, f, text, x + o[0], y + o[1], outline, outlineBackground);
    textout_ex(bmp, f, text, x + 1, y + 1, colour, -1);
}

xoError xoInitScaledTextCache(FONT* f) {
    xoFreeScaledTextCache();
    gfxScaledFont = f;
    // The cache is made at gfxColourDepth, so xoSetColourDepth must come first. On failure the
    // font is still recorded, but the scaled-glyph calls draw nothing.
    int h = text_height(f);
    // Square, widened for a glyph wider than the font is high.
    int w = h;
    for (int c = 32; c < 256; ++c) {
        int cw = charWidth(f, c);
        if (cw > w) w = cw;
    }
    gfxGlyphCache = create_bitmap_ex(gfxColourDepth, w, h);
    return gfxGlyphCache ? XO_OK : XO_ERR_GENERIC;
}

FONT* xoGetScaledTextFont() { return gfxScaledFont; }

void xoFreeScaledTextCache() {
    if (gfxGlyphCache) destroy_bitmap(gfxGlyphCache);
    gfxGlyphCache = nullptr;
}

int32_t xoDrawScaledGlyph(BITMAP* bmp, int32_t c, int32_t x, int32_t y, int32_t xScale, int32_t yScale, int32_t colour,
                          int32_t background) {
    if (!gfxGlyphCache || !gfxScaledFont) return 0;
    int32_t w = charWidth(gfxScaledFont, c);
    // xScale and yScale are 16.16 factors: an 8-pixel glyph with xScale 0x18000 is 12 pixels wide.
    // The value returned is the advance for the next glyph.
    int32_t sw = static_cast<int32_t>((static_cast<int64_t>(w) * xScale) >> 16);
    int32_t sh = static_cast<int32_t>((static_cast<int64_t>(gfxGlyphCache->h) * yScale) >> 16);
    // Whitespace draws no glyph; it only fills its cell when a background is given.
    if (uisspace(c)) {
        if (background != -1 && sw > 0 && sh > 0) rectfill(bmp, x, y, x + sw - 1, y + sh - 1, background);
        return sw;
    }
    // With a transparent background, the render leaves the previous glyph's pixels behind, so the
    // cache is cleared first.
    if (background == -1) clear_bitmap(gfxGlyphCache);
    renderChar(gfxScaledFont, c, colour, background, gfxGlyphCache);
    if (w > 0 && sw > 0 && sh > 0) {
        if (background == -1) masked_stretch_blit(gfxGlyphCache, bmp, 0, 0, w, gfxGlyphCache->h, x, y, sw, sh);
        else stretch_blit(gfxGlyphCache, bmp, 0, 0, w, gfxGlyphCache->h, x, y, sw, sh);
    }
    return sw;
}

int32_t xoDrawScaledOutlinedGlyph(BITMAP* bmp, int32_t c, int32_t x, int32_t y, int32_t xScale, int32_t yScale,
                                  int32_t colour, int32_t outline) {
    static const int OFFSETS[8][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {2, 0}, {0, 2}, {2, 2}};
    if (!gfxGlyphCache || !gfxScaledFont) return 0;
    int32_t w = charWidth(gfxScaledFont, c);
    int32_t sw = static_cast<int32_t>((static_cast<int64_t>(w) * xScale) >> 16);
    int32_t sh = static_cast<int32_t>((static_cast<int64_t>(gfxGlyphCache->h) * yScale) >> 16);
    if (uisspace(c) || w <= 0 || sw <= 0 || sh <= 0) return sw;
    // After the outline-coloured render, the second render at 968 recolours the same pixels
    // without another clear.
    clear_bitmap(gfxGlyphCache);
    renderChar(gfxScaledFont, c, outline, -1, gfxGlyphCache);
    for (const auto& o : OFFSETS)
        masked_stretch_blit(gfxGlyphCache, bmp, 0, 0, w, gfxGlyphCache->h, x + o[0], y + o[1], sw, sh);
    renderChar(gfxScaledFont, c, colour, -1, gfxGlyphCache);
    masked_stretch_blit(gfxGlyphCache, bmp, 0, 0, w, gfxGlyphCache->h, x + 1, y + 1, sw, sh);
    return sw;
}

void xoDrawScaledText(BITMAP* bmp, const char* text, int32_t x, int32_t y, int32_t xScale, int32_t yScale,
                      int32_t colour, int32_t background) {
    const char* p = text;
    // Each character is placed at the previous one's scaled advance; the sum is not rounded as a
    // whole.
    for (int c = readChar(&p); c != 0; c = readChar(&p))
        x += xoDrawScaledGlyph(bmp, c, x, y, xScale, yScale, colour, background);
}

void xoDrawScaledOutlinedText(BITMAP* bmp, const char* text, int32_t x, int32_t y, int32_t xScale, int32_t yScale,
                              int32_t colour, int32_t outline) {
    const char* p = text;
    for (int c = readChar(&p); c != 0; c = readChar(&p))
        x += xoDrawScaledOutlinedGlyph(bmp, c, x, y, xScale, yScale, colour, outline);
}

void xoSetScreenSize(int32_t width, int32_t height) {
    gfxScreenWidth = width;
    gfxScreenHeight = height;
}
int32_t xoGetScreenWidth() { return gfxScreenWidth; }
int32_t xoGetScreenHeight() { return gfxScreenHeight; }
// Only the next xoInitScaledTextCache takes the new depth; an existing cache keeps its own.
void xoSetColourDepth(int32_t depth) { gfxColourDepth = depth; }
int32_t xoGetColourDepth() { return gfxColourDepth; }

// Installs each given callback once; a callback already installed in its slot
// is not installed again (Allegro keeps at most eight of them).
xoError xoInstallDisplaySwitchCallbacks(xoSwitchCallback switchIn, xoSwitchCallback switchOut) {
    if (switchIn) {
        // A different callback already in the slot is removed first, so each slot holds at most
        // one.
        if (gfxSwitchInInstalled && gfxSwitchIn != switchIn) {
            remove_display_switch_callback(gfxSwitchIn);
            gfxSwitchInInstalled = 0;
        }
        if (!gfxSwitchInInstalled) {
            // On failure the slot is left empty, and the switch-out callback is not tried.
            if (set_display_switch_callback(SWITCH_IN, switchIn) != 0) return XO_ERR_GENERIC;
            gfxSwitchIn = switchIn;
            gfxSwitchInInstalled = -1;
        }
    }
    if (switchOut) {
        if (gfxSwitchOutInstalled && gfxSwitchOut != switchOut) {
            remove_display_switch_callback(gfxSwitchOut);
            gfxSwitchOutInstalled = 0;
        }
        if (!gfxSwitchOutInstalled) {
            if (set_display_switch_callback(SWITCH_OUT, switchOut) != 0) return XO_ERR_GENERIC;
            gfxSwitchOut = switchOut;
            gfxSwitchOutInstalled = -1;
        }
    }
    return XO_OK;
}

void xoRemoveDisplaySwitchCallbacks(xoSwitchCallback switchIn, xoSwitchCallback switchOut) {
    // The slot is emptied after removing the callback passed in, not the one stored.
    if (switchIn && gfxSwitchInInstalled) {
        remove_display_switch_callback(switchIn);
        gfxSwitchInInstalled = 0;
        gfxSwitchIn = nullptr;
    }
    if (switchOut && gfxSwitchOutInstalled) {
        remove_display_switch_callback(switchOut);
        gfxSwitchOutInstalled = 0;
        gfxSwitchOut = nullptr;
    }
}
