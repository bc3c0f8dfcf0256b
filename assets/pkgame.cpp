// pkgame.dat: the status panel under the level, the counter icons and the
// release-eggs picture.
#include <string>

#include "assets/art.h"
#include "assets/asset_writer.h"
#include "assets/palette.h"
#include "assets/spriteart.h"
#include "assets/tileart.h"

namespace {

const int PANEL_W = 640, PANEL_H = 64;
const int BASE = PAL_NIGHT;      // the panel's metal
const int WELL = PAL_GREY + 11;  // recessed displays
const int RIM_LIGHT = PAL_GREY + 4;
const int RIM_DARK = PAL_GREY + 15;

// A tiny 3x5 capital font for the button labels.
struct Glyph {
    char c;
    const char* rows[5];
};
const Glyph GLYPHS[] = {
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'N', {"#.#", "###", "###", "###", "#.#"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'O', {"###", "#.#", "#.#", "#.#", "###"}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'S', {"###", "#..", "###", "..#", "###"}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
};

void tinyText(BITMAP* b, int x, int y, const char* text, int colour) {
    for (; *text; ++text, x += 4)
        for (const Glyph& g : GLYPHS)
            if (g.c == *text)
                for (int j = 0; j < 5; ++j)
                    for (int i = 0; i < 3; ++i)
                        if (g.rows[j][i] == '#') putpixel(b, x + i, y + j, colour);
}

void well(BITMAP* b, int x, int y, int w, int h) {
    rectfill(b, x, y, x + w - 1, y + h - 1, WELL);
    artBevel(b, x - 1, y - 1, w + 2, h + 2, RIM_DARK, RIM_LIGHT, 1);
}

// A raised button face of the panel.
void button(BITMAP* b, int x, int y, int w, int h, int ramp) {
    rectfill(b, x, y, x + w - 1, y + h - 1, ramp + 3);
    artBevel(b, x, y, w, h, ramp + 1, ramp + 6, 1);
}

// Speed symbols: bars and triangles pointing left or right.
void triangle(BITMAP* b, int cx, int cy, int dir, int colour) {
    for (int i = 0; i < 3; ++i) vline(b, cx + dir * (i - 1), cy - (2 - i), cy + (2 - i), colour);
}

void drawPanel(BITMAP* p) {
    artGradientV(p, 0, 0, PANEL_W, PANEL_H, BASE, 2, 5);
    hline(p, 0, 0, PANEL_W - 1, RIM_LIGHT);
    hline(p, 0, 1, PANEL_W - 1, BASE + 1);
    hline(p, 0, PANEL_H - 1, PANEL_W - 1, RIM_DARK);
    // The level name plate at the top left.
    rectfill(p, 0, 2, 340, 9, PAL_GREY + 6);
    hline(p, 0, 9, 340, PAL_GREY + 10);
    // Rivets.
    for (int x : {4, 336, 352, 506, 636})
        for (int y : {4, 58}) {
            putpixel(p, x, y, RIM_LIGHT);
            putpixel(p, x + 1, y + 1, RIM_DARK);
        }
    // Counter wells: side 0 on the upper row, side 1 below where it counts.
    const int xs[13] = {8, 34, 66, 98, 124, 146, 168, 190, 222, 248, 270, 292, 314};
    for (int i = 0; i < 13; ++i) well(p, xs[i], 11, 20, 24);
    for (int i : {2, 3, 8, 9, 10, 11, 12}) well(p, xs[i], 39, 20, 24);
    // Grooves between the groups.
    for (int x : {59, 91, 217}) {
        vline(p, x, 12, 60, RIM_DARK);
        vline(p, x + 1, 12, 60, BASE + 1);
    }
    // The middle plate with the game's name.
    button(p, 350, 14, 158, 40, PAL_GREY + 8);
    textout_centre_ex(p, font, "POCKLETS", 429 + 1, 25 + 1, PAL_BLACK, -1);
    textout_centre_ex(p, font, "POCKLETS", 429, 25, PAL_YELLOW + 1, -1);
    hline(p, 372, 37, 486, PAL_GREY + 12);
    for (int i = 0; i < 5; ++i) artBall(p, 389 + i * 20, 45, 4, 3, i == 2 ? PAL_EGGSHELL : PAL_YELLOW);

    // Right: the clock, the controls and the speed.
    well(p, 520, 11, 114, 18);
    button(p, 542, 34, 20, 11, PAL_PIPE);
    tinyText(p, 545, 37, "INFO", PAL_WHITE);
    well(p, 566, 36, 23, 10);
    button(p, 599, 34, 28, 11, PAL_PIPE);
    tinyText(p, 604, 37, "PAUSE", PAL_WHITE);
    button(p, 628, 34, 11, 11, PAL_RED + 1);
    for (int i = 0; i < 5; ++i) {
        putpixel(p, 631 + i, 37 + i, PAL_WHITE);
        putpixel(p, 635 - i, 37 + i, PAL_WHITE);
    }
    // Speed row: to minimum, slower, the bar, faster, to maximum.
    button(p, 525, 46, 11, 11, PAL_PIPE);
    vline(p, 528, 49, 53, PAL_WHITE);
    triangle(p, 531, 51, -1, PAL_WHITE);
    button(p, 537, 46, 11, 11, PAL_PIPE);
    triangle(p, 542, 51, -1, PAL_WHITE);
    well(p, 549, 46, 66, 11);
    button(p, 616, 46, 11, 11, PAL_PIPE);
    triangle(p, 621, 51, 1, PAL_WHITE);
    button(p, 628, 46, 11, 11, PAL_PIPE);
    triangle(p, 632, 51, 1, PAL_WHITE);
    vline(p, 635, 49, 53, PAL_WHITE);
}

// Moves every pixel of one ramp onto another.
void recolour(BITMAP* b, int from, int to) {
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x) {
            int c = getpixel(b, x, y);
            if (c >= from && c < from + 8) putpixel(b, x, y, to + (c - from));
        }
}

BITMAP* icon() {
    BITMAP* b = create_bitmap_ex(8, 20, 24);
    clear_bitmap(b);
    return b;
}

// A creature of the sprite art, centred in the icon's upper part.
void putFowl(BITMAP* b, const FowlLook& look, int cx, int cy) {
    int w, h;
    fowlFrameSize(5, &w, &h);
    BITMAP* f = create_bitmap_ex(8, w, h);
    clear_bitmap(f);
    drawFowlFrame(f, 5, 0, 12, look, false);
    draw_sprite(b, f, cx - w / 2, cy - h / 2);
    destroy_bitmap(f);
}

void putEgg(BITMAP* b, int ramp, int spots, int cx, int cy, int scale) {
    BITMAP* f = create_bitmap_ex(8, EGG_W, EGG_H);
    clear_bitmap(f);
    drawEggFrame(f, 5, 0, 12, ramp, spots);
    stretch_sprite(b, f, cx - EGG_W * scale / 2, cy - EGG_H * scale / 2, EGG_W * scale, EGG_H * scale);
    destroy_bitmap(f);
}

// The incubator tile, shrunk, in the colour of a ramp.
void putIncubator(BITMAP* b, int ramp) {
    BITMAP* t = create_bitmap_ex(8, 32, 32);
    clear_bitmap(t);
    tileArtKind(t, 120);
    if (ramp != PAL_GREEN) recolour(t, PAL_GREEN, ramp);
    BITMAP* s = create_bitmap_ex(8, 16, 16);
    clear_bitmap(s);
    stretch_blit(t, s, 0, 0, 32, 32, 0, 0, 16, 16);
    draw_sprite(b, s, 2, 0);
    destroy_bitmap(s);
    destroy_bitmap(t);
}

// An arrow of two pixels' width.
void arrowRight(BITMAP* b, int x, int y, int len, int colour) {
    hline(b, x, y, x + len - 1, colour);
    hline(b, x, y + 1, x + len - 1, colour);
    for (int i = 0; i < 3; ++i) vline(b, x + len + i - 1, y - 2 + i, y + 3 - i, colour);
}

const int EGG_RAMPS[4] = {PAL_GREEN, PAL_RED, PAL_BLUE, PAL_YELLOW};

void makeGame(AssetWriter& out) {
    PALETTE pal;
    palMakeGame(pal);
    auto add = [&](BITMAP* b, const std::string& name) {
        out.addBitmap(b, pal, name);
        destroy_bitmap(b);
    };

    BITMAP* panel = create_bitmap_ex(8, PANEL_W, PANEL_H);
    drawPanel(panel);
    add(panel, "panel");

    // Side 0, counters 0-12.
    BITMAP* b = icon();  // left to release: a pocklet leaving its tap
    rectfill(b, 0, 3, 4, 12, PAL_PIPE + 2);
    artBevel(b, 0, 3, 5, 10, PAL_PIPE + 1, PAL_PIPE + 6, 1);
    putFowl(b, lookPocklet, 12, 8);
    add(b, "torelease");
    b = icon();  // still needed: a pocklet heading for the flag
    putFowl(b, lookPocklet, 7, 9);
    vline(b, 16, 1, 14, PAL_GREY + 2);
    rectfill(b, 17, 1, 19, 5, PAL_RED_BRIGHT);
    add(b, "needed");
    b = icon();
    putFowl(b, lookPocklet, 10, 8);
    add(b, "pocklets");
    b = icon();  // eggs of every colour
    putEgg(b, PAL_GREEN, PAL_GREEN, 5, 5, 1);
    putEgg(b, PAL_RED, PAL_RED, 14, 5, 1);
    putEgg(b, PAL_BLUE, PAL_BLUE, 5, 12, 1);
    putEgg(b, PAL_YELLOW, PAL_YELLOW, 14, 12, 1);
    add(b, "eggs");
    for (int c = 0; c < 4; ++c) {
        b = icon();
        putEgg(b, EGG_RAMPS[c], EGG_RAMPS[c], 10, 8, 2);
        add(b, "egg" + std::to_string(c));
    }
    b = icon();  // in every incubator
    putIncubator(b, PAL_GREY);
    putEgg(b, PAL_GREEN, PAL_GREEN, 6, 12, 1);
    putEgg(b, PAL_YELLOW, PAL_YELLOW, 14, 12, 1);
    add(b, "incubated");
    for (int c = 0; c < 4; ++c) {
        b = icon();
        putIncubator(b, EGG_RAMPS[c]);
        putEgg(b, EGG_RAMPS[c], EGG_RAMPS[c], 10, 12, 1);
        add(b, "incubated" + std::to_string(c));
    }
    // Side 1.
    b = icon();
    putFowl(b, lookDuck, 10, 8);
    add(b, "ducks");
    b = icon();
    putEgg(b, PAL_EGGSHELL, PAL_BROWN, 10, 8, 2);
    add(b, "duckeggs");
    b = icon();
    putIncubator(b, PAL_GREY);
    putEgg(b, PAL_EGGSHELL, PAL_BROWN, 10, 12, 1);
    add(b, "duckincubated");

    // Release eggs: an egg pushed out by an arrow, on a button face.
    b = create_bitmap_ex(8, 16, 16);
    clear_bitmap(b);
    button(b, 0, 0, 16, 16, PAL_PIPE);
    putEgg(b, PAL_GREEN, PAL_GREEN, 5, 8, 1);
    arrowRight(b, 9, 7, 3, PAL_WHITE);
    add(b, "releaseeggs");
}

AssetRegistration reg("pkgame", makeGame);

}  // namespace
