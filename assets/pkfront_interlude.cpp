// Pictures of the interlude screens, in the interlude palette.
#include <cmath>

#include "assets/art.h"
#include "assets/pkfront_art.h"

namespace {

// Bank numbers handed to interBank: the gold of the trophies and the blue of the credits sky.
constexpr int BANK_GOLD = 3;
constexpr int BANK_BLUE = 11;

// The centre pixel takes s itself. Only when s is above 12 does the star also get four side
// pixels, in interBank(0, s - 5), as a dimmer halo round the bright ones.
void star(BITMAP* b, int x, int y, int s) {
    putpixel(b, x, y, s);
    if (s > 12) {
        putpixel(b, x - 1, y, interBank(0, s - 5));
        putpixel(b, x + 1, y, interBank(0, s - 5));
        putpixel(b, x, y - 1, interBank(0, s - 5));
        putpixel(b, x, y + 1, interBank(0, s - 5));
    }
}

void cup(BITMAP* b, int cx, int top) {
    // Body of the cup, 34 rows that narrow from a half-width of 18 at the top (37 pixels) to 18 -
    // 33/3 = 7 at the bottom (15 pixels). The shade falls from 13 at the left edge to 4 at the
    // right: for half 18 the right end gives 13 - 360/37 = 4.
    for (int y = 0; y < 34; ++y) {
        int half = 18 - y / 3;
        for (int x = -half; x <= half; ++x) {
            int shade = 13 - (x + half) * 10 / (2 * half + 1);
            putpixel(b, cx + x, top + y, interBank(BANK_GOLD, shade < 2 ? 2 : shade));
        }
    }
    // Handles 20 pixels either side, three rings of radius 7, 6 and 5. The left one uses shades
    // 9-11 and the right one 7-9, so the two sides differ in light.
    for (int r = 0; r < 3; ++r) {
        circle(b, cx - 20, top + 10, 7 - r, interBank(BANK_GOLD, 9 + r));
        circle(b, cx + 20, top + 10, 7 - r, interBank(BANK_GOLD, 7 + r));
    }
    // Stem from top+34 to top+46, then the foot plate to top+52, with a shade-12 line along its
    // upper edge.
    rectfill(b, cx - 3, top + 34, cx + 3, top + 46, interBank(BANK_GOLD, 8));
    rectfill(b, cx - 14, top + 46, cx + 14, top + 52, interBank(BANK_GOLD, 6));
    hline(b, cx - 14, top + 46, cx + 14, interBank(BANK_GOLD, 12));
}

}  // namespace

BITMAP* frontDrawGroupFinished() {
    BITMAP* b = create_bitmap_ex(8, 464, 110);
    clear_to_color(b, 0);
    // Letters in colour 15, which the screen turns into moving colour bands.
    static const int rows[8] = {INTER_WHITE, INTER_WHITE, INTER_WHITE, INTER_WHITE,
                                INTER_WHITE, INTER_WHITE, INTER_WHITE, INTER_WHITE};
    // Scale 5, one colour for each of the eight font rows. Here every row is the same.
    BITMAP* t = frontTextRows("WELL DONE!", 5, rows, interBank(0, 2));
    artOutline(t, interBank(0, 5));
    // Centred across the 464-pixel width.
    draw_sprite(b, t, (464 - t->w) / 2, 8);
    destroy_bitmap(t);
    // Subtitle at 2x2 with no shadow, since the last argument is 0.
    BITMAP* s = frontText("GROUP COMPLETED", 2, 2, interBank(BANK_GOLD, 13), interBank(0, 3), 0);
    draw_sprite(b, s, (464 - s->w) / 2, 70);
    destroy_bitmap(s);
    // One cup at each side, 30 from either edge (464 - 30 = 434). Its 52 rows from y 56 fit inside
    // the 110-pixel height.
    cup(b, 30, 56);
    cup(b, 434, 56);
    return b;
}

BITMAP* frontDrawCreditsPicture() {
    BITMAP* b = create_bitmap_ex(8, 640, 480);
    artGradientV(b, 0, 0, 640, 480, interBank(BANK_BLUE, 0), 1, 4);
    ArtRandom rnd(0xC4ED175u);
    // 260 stars at random spots, in shades 6-15 of bank 0. The fixed seed gives the same sky on
    // every run.
    for (int k = 0; k < 260; ++k) star(b, rnd.below(640), rnd.below(480), interBank(0, 6 + rnd.below(10)));
    // A frame round the text area.
    for (int i = 0; i < 4; ++i) rect(b, 8 + i, 8 + i, 631 - i, 471 - i, interBank(BANK_BLUE, 6 + i * 2));
    return b;
}
