// The super-pocklet and the super-duck of the title screen and what they throw.
#include <cmath>

#include "assets/art.h"
#include "assets/palette.h"
#include "assets/pkfront_art.h"

namespace {

void eye(BITMAP* b, int x, int y, int r, int lookX) {
    circlefill(b, x, y, r + 1, PAL_BLACK);
    circlefill(b, x, y, r, PAL_WHITE);
    circlefill(b, x + lookX, y, r / 2 + 1, PAL_BLACK);
    putpixel(b, x + lookX - 1, y - 1, PAL_WHITE);
}

void triangle3(BITMAP* b, int x1, int y1, int x2, int y2, int x3, int y3, int c) {
    triangle(b, x1, y1, x2, y2, x3, y3, c);
}

void leg(BITMAP* b, int x, int top, int bottom, int toeDir) {
    rectfill(b, x - 1, top, x + 1, bottom, PAL_ORANGE);
    vline(b, x + 1, top, bottom, PAL_AMBER + 5);
    for (int t = -1; t <= 1; ++t) line(b, x, bottom, x + toeDir * 7 + t * 4, bottom + 2, PAL_ORANGE);
    hline(b, x - 6, bottom + 3, x + 6, PAL_AMBER + 6);
}

// Ring of outline colour round everything drawn.
void finish(BITMAP* b, int outline) { artOutline(b, outline); }

}  // namespace

BITMAP* frontDrawSuperPocklet() {
    BITMAP* b = create_bitmap_ex(8, 132, 124);
    clear_to_color(b, 0);
    // The cape behind the body, blown back to the right.
    triangle3(b, 98, 40, 130, 70, 126, 112, PAL_RED + 4);
    triangle3(b, 98, 40, 118, 108, 126, 112, PAL_RED + 3);
    triangle3(b, 100, 44, 128, 76, 122, 100, PAL_RED + 2);
    // Legs.
    leg(b, 100, 100, 117, -1);
    leg(b, 114, 100, 117, -1);
    // Body and wing.
    artBall(b, 108, 82, 21, 24, PAL_YELLOW);
    artBall(b, 112, 84, 10, 13, PAL_YELLOW + 1);
    // Chest badge: a red shield with a yellow P.
    circlefill(b, 98, 82, 8, PAL_RED + 3);
    circle(b, 98, 82, 8, PAL_RED + 6);
    textout_ex(b, font, "P", 95, 78, PAL_YELLOW, -1);
    // Head with beak and a mask.
    artBall(b, 100, 48, 15, 15, PAL_YELLOW);
    for (int i = 0; i < 4; ++i) putpixel(b, 99 + i, 33 - (i & 1), PAL_YELLOW + 4);
    rectfill(b, 86, 42, 112, 48, PAL_RED + 5);
    eye(b, 94, 45, 3, -1);
    eye(b, 106, 45, 3, -1);
    triangle3(b, 84, 50, 72, 54, 86, 57, PAL_ORANGE);
    triangle3(b, 84, 55, 74, 55, 86, 58, PAL_AMBER + 5);
    // A raised wing ready to throw.
    ellipsefill(b, 90, 30, 6, 10, PAL_YELLOW + 2);
    ellipsefill(b, 90, 28, 4, 7, PAL_YELLOW + 1);
    finish(b, PAL_BROWN + 6);
    return b;
}

BITMAP* frontDrawSuperDuck() {
    BITMAP* b = create_bitmap_ex(8, 43, 95);
    clear_to_color(b, 0);
    // Cape.
    triangle3(b, 14, 30, 2, 88, 20, 80, PAL_BLUE + 4);
    triangle3(b, 14, 32, 6, 82, 18, 76, PAL_BLUE + 2);
    leg(b, 18, 78, 90, 1);
    leg(b, 28, 78, 90, 1);
    // Body, head and the bill pointing right.
    artBall(b, 22, 62, 16, 20, PAL_EGGSHELL);
    ellipsefill(b, 18, 60, 8, 11, PAL_EGGSHELL + 2);
    artBall(b, 24, 30, 11, 11, PAL_EGGSHELL);
    rectfill(b, 16, 26, 34, 30, PAL_BLUE + 5);
    eye(b, 22, 28, 2, 1);
    eye(b, 30, 28, 2, 1);
    ellipsefill(b, 37, 35, 5, 3, PAL_ORANGE);
    hline(b, 33, 36, 41, PAL_AMBER + 5);
    // Crest of the hero.
    triangle3(b, 20, 20, 26, 12, 28, 21, PAL_BLUE + 3);
    finish(b, PAL_GREY + 12);
    return b;
}

BITMAP* frontDrawThrownEgg(bool duck) {
    BITMAP* b = create_bitmap_ex(8, 16, 20);
    clear_to_color(b, 0);
    artBall(b, 8, 10, 6, 8, duck ? PAL_GREY + 1 : PAL_EGGSHELL);
    ArtRandom rnd(duck ? 0xD0C5u : 0xE66u);
    for (int k = 0; k < 5; ++k) {
        int x = 5 + rnd.below(7), y = 6 + rnd.below(9);
        if (getpixel(b, x, y)) putpixel(b, x, y, duck ? PAL_GREEN + 3 : PAL_AMBER + 3);
    }
    artOutline(b, duck ? PAL_GREY + 12 : PAL_BROWN + 6);
    return b;
}
