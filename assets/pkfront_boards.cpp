// The title screen's pictures: background with the pole, the wooden boards
// and planks, the button strips, the logo, the caption and the pole cover.
#include <cmath>
#include <cstring>

#include "assets/art.h"
#include "assets/palette.h"
#include "assets/pkfront_art.h"

namespace {

// Shades of the wood ramp, 240 lightest to 246 darkest; EDGE is brown's darkest shade, 79.
constexpr int WOOD_HI = PAL_WOOD + 0;
constexpr int WOOD_LIGHT = PAL_WOOD + 1;
constexpr int WOOD_BODY = PAL_WOOD + 2;
constexpr int WOOD_GRAIN = PAL_WOOD + 4;
constexpr int WOOD_DARK = PAL_WOOD + 6;
constexpr int EDGE = PAL_BROWN + 7;

// Every value is drawn from rnd in a fixed order, so the same seed always gives the same grain,
// and any change in the number of calls shifts every later value.
void grain(BITMAP* b, int x0, int y0, int w, int h, ArtRandom& rnd) {
    const int lines = h / 4;
    for (int g = 0; g < lines; ++g) {
        // Lines are spaced evenly from 2 to h - 2 with 0 or 1 of jitter; for h 20 there are 5
        // lines, with bases 2, 5.2, 8.4, 11.6 and 14.8 before the jitter.
        const double base = 2.0 + g * (h - 4.0) / lines + rnd.below(2);
        const double amp = 0.5 + rnd.below(10) / 8.0;
        // One to three full waves across the width, or across half the width when w is over 60.
        const double freq = (1 + rnd.below(3)) * 2.0 * 3.14159265358979 / (w > 60 ? w / 2 : w);
        const double shift = rnd.below(100);
        const int shade = rnd.below(3) == 0 ? WOOD_GRAIN : WOOD_BODY + 1;
        for (int x = 0; x < w; ++x) {
            int y = y0 + static_cast<int>(base + amp * std::sin(freq * (x + shift)) + 0.5);
            // Pixels land only strictly between the board's top two and bottom two rows, and one
            // is dropped whenever rnd.below(7) returns 0, which breaks up the lines.
            if (y > y0 + 1 && y < y0 + h - 2 && rnd.below(7) != 0) putpixel(b, x0 + x, y, shade);
        }
    }
    for (int k = 0; k < w / 6; ++k) putpixel(b, x0 + rnd.below(w), y0 + 2 + rnd.below(h - 4), WOOD_LIGHT);
    for (int k = 0; k < w / 90 + 1; ++k) {
        if (rnd.below(2)) continue;
        // On boards 12 pixels tall or less, the knot's vertical range collapses to a fixed offset
        // of 5.
        int kx = x0 + 10 + rnd.below(w - 20), ky = y0 + 5 + rnd.below(h > 12 ? h - 10 : 1);
        ellipsefill(b, kx, ky, 3, 2, WOOD_GRAIN);
        ellipse(b, kx, ky, 4, 2, WOOD_BODY + 1);
        putpixel(b, kx, ky, WOOD_DARK);
    }
}

void bolt(BITMAP* b, int x, int y) {
    // A rim in pipe shade 5, a face in shade 2, a highlight at the top left and a dark slot across
    // the middle.
    circlefill(b, x, y, 3, PAL_PIPE + 5);
    circlefill(b, x, y, 2, PAL_PIPE + 2);
    putpixel(b, x - 1, y - 1, PAL_PIPE + 0);
    hline(b, x - 1, y, x + 1, PAL_PIPE + 6);
}

// A wooden board with cut corners, a light top edge, a dark foot and a
// dark rim, bolted to the pole at the middle.
BITMAP* woodPanel(int w, int h, uint32_t seed, int planks) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    clear_to_color(b, 0);
    // The seed fixes every random choice in grain, so a board looks the same on every build.
    ArtRandom rnd(seed);
    rectfill(b, 0, 0, w - 1, h - 1, WOOD_BODY);
    // The last plank takes whatever is left; for h 68 and 3 planks, ph is 22, the tops are 1, 23
    // and 45, and the last plank is 68 - 1 - 45 = 22 rows.
    int ph = (h - 2) / planks;
    for (int p = 0; p < planks; ++p) {
        int top = 1 + p * ph;
        int hh = p == planks - 1 ? h - 1 - top : ph;
        grain(b, 1, top, w - 2, hh, rnd);
        // Between planks, a dark line above the seam and a highlight on the new plank's first row
        // make a groove.
        if (p) {
            hline(b, 1, top - 1, w - 2, WOOD_DARK);
            hline(b, 1, top, w - 2, WOOD_HI);
        }
    }
    // The rim lines are drawn after the grain so no grain pixel shows on the edges.
    hline(b, 1, 1, w - 2, WOOD_HI);
    hline(b, 1, 2, w - 2, WOOD_LIGHT);
    vline(b, 1, 1, h - 2, WOOD_LIGHT);
    hline(b, 1, h - 2, w - 2, WOOD_DARK);
    hline(b, 1, h - 3, w - 2, PAL_WOOD + 5);
    vline(b, w - 2, 1, h - 2, WOOD_DARK);
    rect(b, 0, 0, w - 1, h - 1, EDGE);
    // Cut corners.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3 - i; ++j) {
            putpixel(b, i, j, 0);
            putpixel(b, w - 1 - i, j, 0);
            putpixel(b, i, h - 1 - j, 0);
            putpixel(b, w - 1 - i, h - 1 - j, 0);
        }
    }
    putpixel(b, 3, 1, EDGE), putpixel(b, 1, 3, EDGE), putpixel(b, 2, 2, EDGE);
    putpixel(b, w - 4, 1, EDGE), putpixel(b, w - 2, 3, EDGE), putpixel(b, w - 3, 2, EDGE);
    putpixel(b, 3, h - 2, EDGE), putpixel(b, 1, h - 4, EDGE), putpixel(b, 2, h - 3, EDGE);
    putpixel(b, w - 4, h - 2, EDGE), putpixel(b, w - 2, h - 4, EDGE), putpixel(b, w - 3, h - 3, EDGE);
    return b;
}

void boltPair(BITMAP* b) {
    // Pixel columns 6 and w - 1 - 6 are the same distance from each edge, so the bolts sit
    // symmetrically.
    bolt(b, 6, b->h / 2);
    bolt(b, b->w - 7, b->h / 2);
}

// draw_sprite skips index 0, so only the source's drawn pixels reach dst; odd size differences
// round the position up and left by half a pixel.
void centreOn(BITMAP* dst, BITMAP* src, int cx, int cy) { draw_sprite(dst, src, cx - src->w / 2, cy - src->h / 2); }

}  // namespace

BITMAP* frontDrawPlank(int n) {
    // n must be 1 to 4 because it indexes these tables as n - 1, and each plank's seed differs by
    // 977 times n.
    static const int W[4] = {193, 217, 194, 208};
    static const int H[4] = {40, 40, 44, 42};
    BITMAP* b = woodPanel(W[n - 1], H[n - 1], 0x91A4C0DEu + n * 977u, 2);
    boltPair(b);
    return b;
}

BITMAP* frontDrawTitleBoard() {
    BITMAP* b = woodPanel(306, 68, 0x7171E5u, 3);
    // 5 and 300 are symmetric across the 306-pixel width, and 6 and 61 across the 68-pixel height.
    bolt(b, 5, 6), bolt(b, 300, 6), bolt(b, 5, 61), bolt(b, 300, 61);
    return b;
}

BITMAP* frontDrawMakerBoard() {
    BITMAP* b = woodPanel(234, 34, 0x3A4E4u, 1);
    BITMAP* t = frontText("ZINDO SOFTWARE", 2, 2, PAL_LIGHT + 2, PAL_BROWN + 6, 0);
    // The text is placed one pixel below centre and freed once drawn; the bolts go on last.
    centreOn(b, t, b->w / 2, b->h / 2 + 1);
    destroy_bitmap(t);
    boltPair(b);
    return b;
}

BITMAP* frontDrawBackBoard() {
    BITMAP* b = woodPanel(122, 36, 0xBAC4u, 1);
    boltPair(b);
    return b;
}

BITMAP* frontDrawLogo() {
    // One colour per row of the 8-pixel font, yellow fading into amber; at scale 4 each colour
    // covers four pixel rows.
    static const int rows[8] = {PAL_YELLOW + 0, PAL_YELLOW + 1, PAL_YELLOW + 2, PAL_YELLOW + 3,
                                PAL_AMBER + 2,  PAL_AMBER + 3,  PAL_AMBER + 3,  PAL_AMBER + 4};
    BITMAP* letters = frontTextRows("POCKLETS", 4, rows, PAL_BROWN + 7);
    artOutline(letters, PAL_BROWN + 5);
    BITMAP* b = create_bitmap_ex(8, 284, 60);
    clear_to_color(b, 0);
    // A soft drop shadow, then the letters.
    for (int y = 0; y < letters->h; ++y)
        for (int x = 0; x < letters->w; ++x)
            if (getpixel(letters, x, y))
                putpixel(b, (284 - letters->w) / 2 + x + 3, (60 - letters->h) / 2 + y + 3, PAL_WOOD + 6);
    // Every nonzero letter pixel is first copied 3 pixels right and down in wood shade 6, then the
    // letters are drawn over it, so only the shadow's offset edge shows.
    draw_sprite(b, letters, (284 - letters->w) / 2, (60 - letters->h) / 2);
    destroy_bitmap(letters);
    return b;
}

BITMAP* frontDrawCaption() {
    static const int rows[8] = {PAL_LIGHT + 0, PAL_LIGHT + 0, PAL_LIGHT + 1, PAL_LIGHT + 1,
                                PAL_LIGHT + 2, PAL_LIGHT + 3, PAL_LIGHT + 3, PAL_LIGHT + 4};
    BITMAP* letters = frontTextRows("LEVEL GROUPS", 3, rows, PAL_BROWN + 7);
    BITMAP* b = create_bitmap_ex(8, 258, 50);
    clear_to_color(b, 0);
    draw_sprite(b, letters, (258 - letters->w) / 2, (50 - letters->h) / 2);
    destroy_bitmap(letters);
    return b;
}

BITMAP* frontDrawStrip(const char* label, int w, int h, int scale) {
    // The three looks, normal, over and pressed, are stacked at y 0, h and 2h.
    BITMAP* b = create_bitmap_ex(8, w, h * 3);
    clear_to_color(b, 0);
    struct Look {
        int plate, light, dark, rim, text, outline, shift;
    };
    const Look looks[3] = {
        {PAL_BROWN + 5, PAL_BROWN + 3, PAL_BROWN + 7, PAL_BROWN + 7, PAL_LIGHT + 1, PAL_BROWN + 7, 0},
        {PAL_BROWN + 4, PAL_YELLOW + 1, PAL_BROWN + 6, PAL_YELLOW + 2, PAL_YELLOW + 0, PAL_AMBER + 6, 0},
        {PAL_BROWN + 6, PAL_BROWN + 7, PAL_BROWN + 4, PAL_AMBER + 4, PAL_AMBER + 1, PAL_BROWN + 7, 1},
    };
    for (int i = 0; i < 3; ++i) {
        const Look& k = looks[i];
        int top = i * h;
        // Each look is built on its own plate and then blitted whole, and blit copies the index-0
        // corners too, so the strip's corners stay transparent.
        BITMAP* plate = create_bitmap_ex(8, w, h);
        clear_to_color(plate, 0);
        rectfill(plate, 2, 2, w - 3, h - 3, k.plate);
        artBevel(plate, 1, 1, w - 2, h - 2, k.light, k.dark, 1);
        rect(plate, 0, 0, w - 1, h - 1, k.rim);
        putpixel(plate, 0, 0, 0), putpixel(plate, w - 1, 0, 0), putpixel(plate, 0, h - 1, 0),
            putpixel(plate, w - 1, h - 1, 0);
        BITMAP* t = frontText(label, scale, scale, k.text, k.outline, 0);
        // The pressed look's shift of 1 moves the label one pixel right and down.
        draw_sprite(plate, t, (w - t->w) / 2 + k.shift, (h - t->h) / 2 + k.shift);
        destroy_bitmap(t);
        blit(plate, b, 0, 0, 0, top, w, h);
        destroy_bitmap(plate);
    }
    return b;
}

BITMAP* frontDrawCover() {
    BITMAP* b = create_bitmap_ex(8, 308, 59);
    clear_to_color(b, 0);
    // A hedge of round bushes along a stone kerb.
    ArtRandom rnd(0xB05Eu);
    // The dark base band starts at y 24, and the bushes are drawn over it in two staggered rows.
    rectfill(b, 0, 24, 307, 58, PAL_FOREST + 5);
    for (int x = 8; x < 308; x += 22) {
        int r = 14 + rnd.below(5);
        artBall(b, x, 24 + rnd.below(4), r, r - 2, PAL_FOREST);
    }
    for (int x = 18; x < 300; x += 26) artBall(b, x, 36 + rnd.below(4), 15, 12, PAL_FOREST);
    for (int k = 0; k < 120; ++k) {
        int x = rnd.below(308), y = 12 + rnd.below(40);
        // Only nonzero pixels are recoloured, so no speckle lands on the transparent area above
        // the hedge.
        if (getpixel(b, x, y)) putpixel(b, x, y, PAL_FOREST + 1 + rnd.below(2));
    }
    for (int k = 0; k < 10; ++k) {
        int x = 10 + rnd.below(288), y = 16 + rnd.below(30);
        circlefill(b, x, y, 2, PAL_RED + 2);
        putpixel(b, x - 1, y - 1, PAL_RED);
    }
    // Eleven 28-pixel stones from x 0 to 280; the last ends exactly at column 307.
    for (int x = 0; x < 308; x += 28) {
        artShadedRect(b, x, 48, 28, 11, PAL_GREY + 4);
    }
    return b;
}

BITMAP* frontDrawBackground() {
    // The scene is painted back to front with no clear, since the sky (rows 0 to 371) and the
    // meadow gradient (372 to 479) together cover every pixel.
    BITMAP* b = create_bitmap_ex(8, 640, 480);
    ArtRandom rnd(0x5CE7Eu);
    // Sky, deep at the top and pale at the horizon.
    artGradientV(b, 0, 0, 640, 372, PAL_SKY, 5, 0);
    // Sun and clouds.
    circlefill(b, 92, 78, 34, PAL_LIGHT + 1);
    circlefill(b, 92, 78, 28, PAL_LIGHT + 0);
    // Six lower puffs in PAL_GLOW + 2, then five smaller ones in PAL_GLOW + 0 two pixels higher;
    // every cloud draws from the shared rnd, so the clouds' order changes the later meadow flecks
    // and pole marks.
    auto cloud = [&](int cx, int cy, int s) {
        for (int k = 0; k < 6; ++k) {
            int dx = (k - 3) * s * 2 / 3 + rnd.below(s / 2 + 1), dy = rnd.below(s / 2 + 1) - s / 4;
            ellipsefill(b, cx + dx, cy + dy + 2, s, s * 2 / 3, PAL_GLOW + 2);
        }
        for (int k = 0; k < 5; ++k) {
            int dx = (k - 2) * s * 2 / 3 + rnd.below(s / 2 + 1), dy = rnd.below(s / 3 + 1) - s / 4;
            ellipsefill(b, cx + dx, cy + dy - 2, s * 4 / 5, s / 2, PAL_GLOW + 0);
        }
    };
    cloud(520, 70, 22);
    cloud(180, 150, 16);
    cloud(600, 200, 14);
    cloud(40, 240, 12);
    // Far hills, near hills, meadow.
    for (int x = 0; x < 640; ++x) {
        // Far hills run between 256 and 344 and fill down to 340; near hills run between 312 and
        // 364 and fill to the bottom with a two-row lighter crest, and the meadow gradient then
        // overwrites everything below 372.
        int far = 300 - static_cast<int>(28 * std::sin(x / 70.0) + 16 * std::sin(x / 23.0 + 1.0));
        vline(b, x, far, 340, PAL_FOREST + 3);
        int near = 338 - static_cast<int>(20 * std::sin(x / 110.0 + 2.0) + 6 * std::sin(x / 31.0));
        vline(b, x, near, 480, PAL_GREEN + 4);
        vline(b, x, near, near + 1, PAL_GREEN + 2);
    }
    artGradientV(b, 0, 372, 640, 108, PAL_GREEN, 3, 5);
    for (int k = 0; k < 900; ++k) {
        int x = rnd.below(640), y = 345 + rnd.below(135);
        // Only pixels already in the green ramp (96 to 103) are touched, so the forest-ramp far
        // hills and the sky never get flecks; each hit makes a two-pixel blade.
        if (getpixel(b, x, y) >= PAL_GREEN && getpixel(b, x, y) < PAL_GREEN + 8) {
            putpixel(b, x, y, PAL_GREEN + 1 + rnd.below(2));
            putpixel(b, x, y - 1, PAL_GREEN + 2);
        }
    }
    // A pipe across the meadow with its joints.
    for (int x = 0; x < 640; ++x) {
        // The pipe is a 14-pixel vertical gradient drawn one column at a time; the joints, every
        // 96 pixels from 30, stand 3 pixels above and below it.
        artGradientV(b, x, 446, 1, 14, PAL_PIPE, 1, 6);
    }
    for (int x = 30; x < 640; x += 96) {
        artShadedRect(b, x, 443, 10, 20, PAL_PIPE);
    }
    // The pole the boards hang on: a post with a round cap.
    int cx = 337;
    for (int y = 10; y < 440; ++y) {
        for (int i = -7; i <= 7; ++i) {
            // The column offset picks the shade, lightest on the left: -7 to -5 get shade 1, -4 to
            // -1 shade 2, 0 to 3 shade 3, 4 and 5 shade 5, 6 and 7 shade 6.
            int shade = i < -4 ? 1 : i < 0 ? 2 : i < 4 ? 3 : i < 6 ? 5 : 6;
            putpixel(b, cx + i, y, PAL_BROWN + shade);
        }
        // On about one row in five, a darker fleck lands within two pixels of the pole's centre;
        // the pole is drawn after the pipe so it covers the pipe where they cross.
        if (rnd.below(5) == 0) putpixel(b, cx - 2 + rnd.below(5), y, PAL_BROWN + 4);
    }
    artBall(b, cx, 9, 10, 8, PAL_GOLD);
    return b;
}
