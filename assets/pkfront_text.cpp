// Enlarged outlined text for the front-end pictures, and the credits text.
#include <cstring>
#include <stdexcept>

#include "assets/art.h"
#include "assets/pkfront_art.h"

namespace {

// Glyphs of the 8x8 font leave their last column empty: advance by seven.
constexpr int ADVANCE = 7;

// Each character is drawn on its own at i*advance in colour 1, so spacing does not depend on the
// font. The 8-pixel strip is then stretched by sx and sy. For "WELL DONE!" at scale 5: advance 8,
// strip 81x8, result 405x40. The caller owns the bitmap.
BITMAP* rawText(const char* text, int sx, int sy) {
    int n = static_cast<int>(std::strlen(text));
    // Big letters get a column more, or their outlines run together.
    const int advance = sx >= 4 ? ADVANCE + 1 : ADVANCE;
    BITMAP* small = create_bitmap_ex(8, n * advance + 1, 8);
    clear_to_color(small, 0);
    // One-character string for textout_ex, rewritten for each letter.
    char one[2] = {0, 0};
    for (int i = 0; i < n; ++i) {
        one[0] = text[i];
        textout_ex(small, font, one, i * advance, 0, 1, -1);
    }
    // No clear is needed, since stretch_blit covers the whole target.
    BITMAP* big = create_bitmap_ex(8, small->w * sx, 8 * sy);
    stretch_blit(small, big, 0, 0, small->w, 8, 0, 0, big->w, big->h);
    destroy_bitmap(small);
    return big;
}

// Returns a blank canvas sized for raw plus a one-pixel outline ring, widened by two more with a
// shadow: raw+4 without, raw+6 with. The shadow colour doubles as the flag, where 0 means none.
// Each ink pixel is copied at offsets +3 and +4, a two-deep diagonal drop that still fits, since
// x+4 reaches at most raw->w+3. The letters themselves are left to the caller.
BITMAP* framed(BITMAP* raw, int shadow) {
    int pad = 2 + (shadow ? 2 : 0);
    BITMAP* b = create_bitmap_ex(8, raw->w + pad + 2, raw->h + pad + 2);
    clear_to_color(b, 0);
    if (shadow) {
        for (int y = 0; y < raw->h; ++y)
            for (int x = 0; x < raw->w; ++x)
                if (getpixel(raw, x, y)) {
                    putpixel(b, x + 3, y + 3, shadow);
                    putpixel(b, x + 4, y + 4, shadow);
                }
    }
    return b;
}

}  // namespace

// Uses scale on both axes. rowColours is indexed by font row (y/scale gives 0..7), so it must hold
// at least eight entries. Ink goes one pixel in from the edge to leave room for the outline. An
// outline of 0 skips it.
BITMAP* frontTextRows(const char* text, int scale, const int* rowColours, int outline) {
    BITMAP* raw = rawText(text, scale, scale);
    BITMAP* b = create_bitmap_ex(8, raw->w + 2, raw->h + 2);
    clear_to_color(b, 0);
    for (int y = 0; y < raw->h; ++y)
        for (int x = 0; x < raw->w; ++x)
            if (getpixel(raw, x, y)) putpixel(b, x + 1, y + 1, rowColours[y / scale]);
    destroy_bitmap(raw);
    if (outline) artOutline(b, outline);
    return b;
}

// The letters get their own bitmap and outline before draw_sprite lays them over the canvas. That
// way the outline traces only the letters, not the shadow. Colour 0 is transparent to draw_sprite,
// so the shadow shows wherever the letters bitmap is empty. Both temporaries are freed, and the
// caller owns the result.
BITMAP* frontText(const char* text, int scaleX, int scaleY, int colour, int outline, int shadow) {
    BITMAP* raw = rawText(text, scaleX, scaleY);
    BITMAP* b = framed(raw, shadow);
    // The letters over their shadow, one pixel in from the edge for the outline.
    BITMAP* letters = create_bitmap_ex(8, b->w, b->h);
    clear_to_color(letters, 0);
    for (int y = 0; y < raw->h; ++y)
        for (int x = 0; x < raw->w; ++x)
            if (getpixel(raw, x, y)) putpixel(letters, x + 1, y + 1, colour);
    if (outline) artOutline(letters, outline);
    draw_sprite(b, letters, 0, 0);
    destroy_bitmap(letters);
    destroy_bitmap(raw);
    return b;
}

// Returns every row packed end to end with no separators, then one zero byte. The size is the row
// count times CREDITS_ROW, plus 1.
std::vector<unsigned char> frontCreditsText() {
    // Rows 15 and 18 get the version and the platform at start-up. Two
    // blank rows between two lines of text keep them apart however the rows
    // and columns sway.
    static const char* const rows[] = {
        "                                  ", "                                  ",
        "                                  ", "             POCKLETS             ",
        "                                  ", "                                  ",
        "    A PIPE PUZZLE FULL OF FOWL    ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "   THIS IS BUILD 0.0.0.0          ",
        "                                  ", "                                  ",
        "        ANY-OS  version           ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "          GAME DESIGN BY          ", "                                  ",
        "                                  ", "          POCKLETS TEAM           ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "           PROGRAMMING            ",
        "                                  ", "                                  ",
        "          POCKLETS TEAM           ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "        GRAPHICS AND SOUND        ", "                                  ",
        "                                  ", "          POCKLETS TEAM           ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "           LEVEL DESIGN           ",
        "                                  ", "                                  ",
        "          POCKLETS TEAM           ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "      THANKS TO EVERY PLAYER      ", "                                  ",
        "                                  ", "    WHO KEPT THE POCKLETS SAFE    ",
        "                                  ", "                                  ",
        "         FROM THE DUCKS!          ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "     MADE WITH ALLEGRO 4 AND      ", "                                  ",
        "                                  ", "        A LOT OF PIPE-WORK        ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "   USE THE MOUSE WHEEL TO SPEED   ",
        "                                  ", "                                  ",
        "  UP OR REVERSE, HOLD THE THIRD   ", "                                  ",
        "                                  ", "    BUTTON TO CALM THE WAVES.     ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "                                  ", "   PRESS SPACE OR ESC TO RETURN   ",
        "                                  ", "                                  ",
        "                                  ", "                                  ",
        "                                  ",
    };
    std::vector<unsigned char> out;
    for (const char* row : rows) {
        // A row of the wrong length stops the build with the row in the message, rather than
        // shifting every later row.
        if (std::strlen(row) != CREDITS_ROW) throw std::runtime_error(std::string("credits row not 34 wide: ") + row);
        out.insert(out.end(), row, row + CREDITS_ROW);
    }
    // Terminating zero after the last row.
    out.push_back(0);
    return out;
}
