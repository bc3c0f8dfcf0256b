// pkcset.dat: the construction set's panel below the level view, its group
// and blocks menus, the eraser and random-tile images and the four strips of
// the test-button light.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assets/art.h"
#include "assets/asset_writer.h"
#include "assets/palette.h"
#include "assets/pkglobal_fonts.h"

namespace {

// The panel is one 640 by 64 bitmap, and every coordinate in drawPanel is an absolute pixel in it,
// so changing these sizes does not move any bed, well or plate.
constexpr int PANEL_W = 640;
constexpr int PANEL_H = 64;
// The flat grey of the beds and the status strip; 134 lies near the middle of the sixteen greys
// (128 lightest, 143 darkest).
constexpr int BODY = PAL_GREY_MEDIUM;
// The eraser and random tile are FRAME_SIZE square, and each lamp frame is FRAME_SIZE tall, so a
// light strip is FRAME_SIZE wide and FRAME_SIZE times its frame count tall.
constexpr int FRAME_SIZE = 32;

// Both fonts are grabbed and destroyed in makePkCset; plate picks between them by label width.
struct Fonts {
    FONT* gui;
    FONT* small;
};

// Destroys the grid as soon as the font is built, so the caller must not use the grid again and
// owns only the returned font, which it must free with destroy_font.
FONT* grabFont(BITMAP* grid) {
    FONT* f = grab_font_from_bitmap(grid);
    destroy_bitmap(grid);
    return f;
}

// A background of -1 makes textout_ex leave the pixels around the glyphs untouched, so labels sit
// on whatever plate or gradient is below.
void text(BITMAP* bmp, FONT* f, const char* s, int x, int y, int colour) { textout_ex(bmp, f, s, x, y, colour, -1); }

void textCentre(BITMAP* bmp, FONT* f, const char* s, int cx, int y, int colour) {
    textout_centre_ex(bmp, f, s, cx, y, colour, -1);
}

// A raised plate with a label, as the panel's picture buttons are drawn.
void plate(BITMAP* bmp, const Fonts& fonts, int x, int y, int w, int h, int ramp, const char* line1,
           const char* line2 = nullptr, int ink = PAL_WHITE) {
    artShadedRect(bmp, x, y, w, h, ramp);
    // If either line is wider than w - 4 in the GUI font, both lines switch to the small font
    // together, so a two-line label never mixes fonts.
    FONT* f = (line1 && text_length(fonts.gui, line1) > w - 4) || (line2 && text_length(fonts.gui, line2) > w - 4)
                  ? fonts.small
                  : fonts.gui;
    int lh = text_height(f);
    int lines = line2 ? 2 : 1;
    // The text block is lines * lh plus one pixel of gap per extra line, centred by integer
    // halving; for h 28, lh 8 and two lines, (28 - 16 - 1) / 2 = 5, so line one starts at y + 5
    // and line two at y + 14.
    int ty = y + (h - lines * lh - (lines - 1)) / 2;
    if (line1) {
        // Each line is drawn twice: first one pixel right and down in the ramp's darkest shade as
        // a shadow, then in the ink colour on top.
        textCentre(bmp, f, line1, x + w / 2 + 1, ty + 1, palShade(ramp, SHADE_DARKEST));
        textCentre(bmp, f, line1, x + w / 2, ty, ink);
    }
    if (line2) {
        textCentre(bmp, f, line2, x + w / 2 + 1, ty + lh + 2, palShade(ramp, SHADE_DARKEST));
        textCentre(bmp, f, line2, x + w / 2, ty + lh + 1, ink);
    }
}

// A sunken well where a button shows its own face.
void well(BITMAP* bmp, int x, int y, int w, int h) {
    // The fill covers exactly w by h, and the bevel is laid one pixel outside it with the light
    // and dark greys in the opposite order to the beds, so the well keeps its full interior.
    rectfill(bmp, x, y, x + w - 1, y + h - 1, PAL_NIGHT + SHADE_DARK);
    artBevel(bmp, x - 1, y - 1, w + 2, h + 2, PAL_GREY_DARKVERY, PAL_GREY_LIGHTVERY, 1);
}

// The head's tip is at cx - 5 and the 5-pixel-tall shaft runs to cx + 5, so the arrow is 11 pixels
// wide around (cx, cy); arrowRight mirrors this.
void arrowLeft(BITMAP* bmp, int cx, int cy, int colour) {
    triangle(bmp, cx - 5, cy, cx + 1, cy - 5, cx + 1, cy + 5, colour);
    rectfill(bmp, cx + 1, cy - 2, cx + 5, cy + 2, colour);
}

void arrowRight(BITMAP* bmp, int cx, int cy, int colour) {
    triangle(bmp, cx + 5, cy, cx - 1, cy - 5, cx - 1, cy + 5, colour);
    rectfill(bmp, cx - 5, cy - 2, cx - 1, cy + 2, colour);
}

// A curved arrow for undo (left) and redo (right).
void curvedArrow(BITMAP* bmp, int x, int y, bool left, int colour) {
    // The centre (x + 9, y + 11) places the arc on a 19-pixel plate at (x, y); 31 dots at 6-degree
    // steps trace a radius-5 half circle above the centre, y falling as sin rises.
    int cx = x + 9, cy = y + 11;
    for (int a = 0; a <= 180; a += 6) {
        double r = a * M_PI / 180.0;
        int px = cx + static_cast<int>(std::lround(std::cos(r) * 5));
        int py = cy - static_cast<int>(std::lround(std::sin(r) * 5));
        rectfill(bmp, px, py, px + 1, py + 1, colour);
    }
    // The downward head sits under the arc's left end (cx - 5) or right end (cx + 5), depending on
    // the direction.
    if (left) triangle(bmp, cx - 8, cy - 1, cx - 2, cy - 1, cx - 5, cy + 4, colour);
    else triangle(bmp, cx + 8, cy - 1, cx + 2, cy - 1, cx + 5, cy + 4, colour);
}

BITMAP* drawPanel(const Fonts& fonts) {
    BITMAP* bmp = create_bitmap_ex(8, PANEL_W, PANEL_H);
    artGradientV(bmp, 0, 0, PANEL_W, PANEL_H, PAL_GREY, 3, 7);
    artBevel(bmp, 0, 0, PANEL_W, PANEL_H, PAL_GREY_LIGHTVERY, 142, 2);
    // Tool groups on slightly raised beds.
    auto bed = [&](int x, int y, int w, int h) {
        rectfill(bmp, x, y, x + w - 1, y + h - 1, BODY);
        artBevel(bmp, x, y, w, h, PAL_GREY_LIGHT, PAL_GREY_DARKVERY, 1);
    };
    // The beds are drawn before every well and plate so those lie on top of them; each bed's
    // comment names the group it carries.
    bed(1, 2, 172, 61);    // palettes, undo, item tools
    bed(174, 2, 236, 42);  // obstacle tabs, corners, layers
    bed(415, 2, 72, 61);   // eraser, random, flip, fill
    bed(524, 1, 114, 62);  // menu, info, test

    // Blocks palette (shown disabled for now).
    well(bmp, 4, 7, 34, 34);
    // Nine 7-pixel outlined squares at an 8-pixel pitch, spanning 9 to 31 across and 12 to 34
    // down, inside the well that covers 4 to 37 and 7 to 40.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) rect(bmp, 9 + i * 8, 12 + j * 8, 15 + i * 8, 18 + j * 8, PAL_GREY_DARK);
    // Pipe tabs and obstacle tabs.
    well(bmp, 44, 4, 40, 40);
    well(bmp, 88, 4, 40, 40);
    well(bmp, 132, 4, 40, 40);
    well(bmp, 177, 0 + 1, 20, 19);
    well(bmp, 177, 20, 20, 20);
    well(bmp, 175, 40, 24, 23);
    // Corners panel and the four layers, layer 4 leftmost.
    well(bmp, 214, 6, 36, 36);
    // x = 372 - 40n puts layer 1 at 372 and layer 4 at 252, so the numbers read right to left;
    // each well gets a 7 by 7 dark tag in its top-left corner with the digit on it.
    for (int n = 0; n < 4; ++n) {
        int x = 372 - 40 * n;
        well(bmp, x, 4, 40, 40);
        char label[12];
        std::snprintf(label, sizeof label, "%d", n + 1);
        rectfill(bmp, x + 1, 5, x + 7, 11, PAL_GREY_DARKVERY);
        text(bmp, fonts.small, label, x + 2, 5, PAL_YELLOW + SHADE_LIGHT);
    }
    // Undo and redo.
    plate(bmp, fonts, 2, 44, 19, 19, PAL_GREY, nullptr);
    curvedArrow(bmp, 2, 44, true, PAL_WHITE);
    plate(bmp, fonts, 21, 44, 19, 19, PAL_GREY, nullptr);
    curvedArrow(bmp, 21, 44, false, PAL_WHITE);
    // Rotate and flip the item, and the tile-types button.
    plate(bmp, fonts, 48, 47, 16, 16, PAL_NIGHT, nullptr);
    // Each arrow is centred on its 16-pixel plate: 48 + 8 = 56 across and 47 + 8 = 55 down, and
    // likewise 72 for the plate at 64.
    arrowLeft(bmp, 56, 55, PAL_YELLOW + SHADE_LIGHT);
    plate(bmp, fonts, 64, 47, 16, 16, PAL_NIGHT, nullptr);
    arrowRight(bmp, 72, 55, PAL_YELLOW + SHADE_LIGHT);
    plate(bmp, fonts, 90, 47, 36, 16, PAL_COBALT, "TYPES");
    plate(bmp, fonts, 136, 47, 16, 16, PAL_NIGHT, nullptr);
    // The plate at 136 gets triangles pointing up and down, and the one at 152 gets triangles
    // pointing out to the left and right.
    triangle(bmp, 144, 49, 139, 54, 149, 54, PAL_YELLOW + SHADE_LIGHT);
    triangle(bmp, 144, 61, 139, 56, 149, 56, PAL_YELLOW + SHADE_LIGHT);
    plate(bmp, fonts, 152, 47, 16, 16, PAL_NIGHT, nullptr);
    triangle(bmp, 154, 55, 159, 50, 159, 60, PAL_YELLOW + SHADE_LIGHT);
    triangle(bmp, 166, 55, 161, 50, 161, 60, PAL_YELLOW + SHADE_LIGHT);

    // Status strips: the level size in light text, pointer and selection dark.
    rectfill(bmp, 201, 45, 410, 63, BODY);
    artBevel(bmp, 200, 44, 212, 20, PAL_GREY_LIGHT, PAL_GREY_DARKVERY, 1);
    // Three 6-pixel-high bars stacked at 46, 52 and 58: a 36-wide night bar for the level size and
    // two off-white bars, 100 and 132 wide, for the pointer and selection text.
    rectfill(bmp, 212, 46, 212 + 36 - 1, 46 + 6 - 1, PAL_NIGHT + SHADE_DARK);
    rectfill(bmp, 212, 52, 212 + 100 - 1, 52 + 6 - 1, PAL_OFFWHITE);
    rectfill(bmp, 212, 58, 212 + 132 - 1, 58 + 6 - 1, PAL_OFFWHITE);
    // Blocks menu.
    plate(bmp, fonts, 345, 47, 69, 17, PAL_FOREST, "BLOCKS");

    // Eraser, random tile, random position, flip-or-switch and flood fill.
    plate(bmp, fonts, 425, 6, 30, 30, PAL_GREY, nullptr);
    // The rubber: a rose block whose lower five rows are overdrawn in blue, then outlined in
    // black.
    rectfill(bmp, 431, 16, 449, 26, PAL_ROSE);
    rectfill(bmp, 431, 22, 449, 26, PAL_BLUE + SHADE_MID);
    rect(bmp, 431, 16, 449, 26, PAL_BLACK);
    plate(bmp, fonts, 458, 6, 26, 26, PAL_GREY, "?");
    plate(bmp, fonts, 458, 32, 26, 26, PAL_GREY, nullptr);
    // Five yellow dots at x 463 to 479 with y = 37 + (i * 7) % 16, giving 37, 44, 51, 42 and 49,
    // scatter around a white square.
    for (int i = 0; i < 5; ++i) putpixel(bmp, 463 + i * 4, 37 + (i * 7) % 16, PAL_YELLOW_PURE);
    rect(bmp, 466, 40, 475, 49, PAL_WHITE);
    plate(bmp, fonts, 418, 39, 18, 22, PAL_AMBER, "S");
    plate(bmp, fonts, 437, 39, 18, 22, PAL_AQUA, "F");

    // Group menu, information, test light and the change indicator's bed.
    plate(bmp, fonts, 528, 3, 60, 28, PAL_NIGHT, "GROUP", "MENU");
    plate(bmp, fonts, 560, 33, 28, 28, PAL_BLUE, "i");
    well(bmp, 594, 14, 36, 36);
    // x 612 is the well's centre, 594 + 36 / 2.
    textCentre(bmp, fonts.small, "TEST", 612, 6, PAL_GREY_DARKVERY);
    rectfill(bmp, 606, 53, 625, 62, PAL_GREY_DARKVERY);
    return bmp;
}

// One plate in a menu picture, at its own coordinates; line1 and line2 may be null, and with both
// null only the face is drawn so a picture can be added afterwards.
struct MenuEntry {
    int x, y, w, h;
    int ramp;
    const char* line1;
    const char* line2;
};

// Entries are drawn in array order, so where two overlap the later one covers the earlier; the
// caller owns the returned bitmap.
BITMAP* drawMenu(const Fonts& fonts, int w, int h, const MenuEntry* entries, int n) {
    BITMAP* bmp = create_bitmap_ex(8, w, h);
    artGradientV(bmp, 0, 0, w, h, PAL_GREY, 2, 6);
    artBevel(bmp, 0, 0, w, h, PAL_GREY_LIGHTVERY, 142, 2);
    for (int i = 0; i < n; ++i) {
        const MenuEntry& e = entries[i];
        plate(bmp, fonts, e.x, e.y, e.w, e.h, e.ramp, e.line1, e.line2);
    }
    return bmp;
}

BITMAP* drawGroupMenu(const Fonts& fonts) {
    // Two columns of six 45 by 28 plates at x 32 and 79, stepping 30 pixels down from y 3; the
    // last row ends at 181 inside the 184-pixel height, with Exit to its left.
    static const MenuEntry entries[] = {
        {32, 3, 45, 28, PAL_NIGHT, "New", "Group"},      {32, 33, 45, 28, PAL_NIGHT, "Load", "Group"},
        {32, 63, 45, 28, PAL_NIGHT, "Merge", "Group"},   {32, 93, 45, 28, PAL_NIGHT, "Save", "Group"},
        {32, 123, 45, 28, PAL_NIGHT, "Save", "As..."},   {32, 153, 45, 28, PAL_NIGHT, "Split", "Group"},
        {79, 3, 45, 28, PAL_FOREST, "New", "Level"},     {79, 33, 45, 28, PAL_FOREST, "Delete", "Level"},
        {79, 63, 45, 28, PAL_FOREST, "Clear", "Level"},  {79, 93, 45, 28, PAL_FOREST, "Select", "Level"},
        {79, 123, 45, 28, PAL_FOREST, "Add", "Borders"}, {79, 153, 45, 28, PAL_FOREST, "Crop", "Level"},
        {3, 153, 27, 28, PAL_RED, "Exit", nullptr},
    };
    // The count comes from the array's size, so adding an entry needs no other change.
    return drawMenu(fonts, 127, 184, entries, static_cast<int>(sizeof entries / sizeof entries[0]));
}

BITMAP* drawBlocksMenu(const Fonts& fonts) {
    // The four blank amber plates in the top-left 2 by 2 grid get their pictures after drawMenu
    // returns: undo and redo on the top pair, the two flips on the bottom pair.
    static const MenuEntry entries[] = {
        {51, 59, 26, 26, PAL_RED, "Del", nullptr},           {3, 59, 46, 26, PAL_FOREST, "Cut", nullptr},
        {3, 87, 60, 26, PAL_FOREST, "Copy", nullptr},        {3, 115, 74, 26, PAL_NIGHT, "Paste", "overwrite"},
        {3, 143, 74, 26, PAL_NIGHT, "Paste", "transparent"}, {3, 3, 26, 26, PAL_AMBER, nullptr, nullptr},
        {31, 3, 26, 26, PAL_AMBER, nullptr, nullptr},        {3, 31, 26, 26, PAL_AMBER, nullptr, nullptr},
        {31, 31, 26, 26, PAL_AMBER, nullptr, nullptr},
    };
    BITMAP* bmp = drawMenu(fonts, 80, 172, entries, static_cast<int>(sizeof entries / sizeof entries[0]));
    int ink = PAL_WHITE;
    // Offsets of (7, 5) and (35, 5) put the arc centres at (16, 16) and (44, 16), the centres of
    // the top two 26-pixel plates.
    curvedArrow(bmp, 7, 5, true, ink);
    curvedArrow(bmp, 35, 5, false, ink);
    // Flip vertically: two arrows up and down; horizontally: left and right.
    triangle(bmp, 16, 34, 11, 41, 21, 41, ink);
    triangle(bmp, 16, 54, 11, 47, 21, 47, ink);
    triangle(bmp, 34, 44, 41, 39, 41, 49, ink);
    triangle(bmp, 54, 44, 47, 39, 47, 49, ink);
    return bmp;
}

BITMAP* drawEraser() {
    BITMAP* bmp = create_bitmap_ex(8, FRAME_SIZE, FRAME_SIZE);
    // Clearing to index 0 leaves every undrawn pixel as the mask colour, so the picture shows only
    // its shape when drawn masked; drawRandomTile relies on the same.
    clear_to_color(bmp, 0);
    // A tilted rubber: pink body, blue sleeve.
    int pts[8] = {4, 20, 18, 6, 28, 16, 14, 30};
    polygon(bmp, 4, pts, PAL_ROSE);
    int sleeve[8] = {11, 13, 18, 6, 28, 16, 21, 23};
    polygon(bmp, 4, sleeve, PAL_BLUE + SHADE_MID);
    line(bmp, 11, 13, 21, 23, PAL_NAVY);
    artOutline(bmp, PAL_BLACK);
    return bmp;
}

BITMAP* drawRandomTile() {
    BITMAP* bmp = create_bitmap_ex(8, FRAME_SIZE, FRAME_SIZE);
    clear_to_color(bmp, 0);
    artShadedRect(bmp, 3, 3, 26, 26, PAL_AMBER);
    static const int pips[5][2] = {{9, 9}, {22, 9}, {16, 16}, {9, 22}, {22, 22}};
    for (const auto& p : pips) circlefill(bmp, p[0], p[1], 2, PAL_BLACK);
    artOutline(bmp, PAL_BLACK);
    return bmp;
}

// The test light: a lamp in a bezel, lit to a glow level 0-7 in one ramp.
void lamp(BITMAP* bmp, int y0, int ramp, int glow) {
    rectfill(bmp, 0, y0, FRAME_SIZE - 1, y0 + FRAME_SIZE - 1, PAL_GREY_DARKVERY);
    circlefill(bmp, 16, y0 + 16, 14, PAL_GREY_DARK);
    circle(bmp, 16, y0 + 16, 14, PAL_GREY_LIGHT);
    // glow 7 gives shade 2 (brightest) and glow 0 gives 7; glow 4 gives 2 + 15 / 7 = 4, and its
    // inner disc is two shades lighter, shade 2.
    int shade = 2 + (7 - glow) * 5 / 7;  // 2 brightest, 7 darkest
    circlefill(bmp, 16, y0 + 16, 11, palShade(ramp, shade));
    circlefill(bmp, 16, y0 + 16, 7, palShade(ramp, shade > 3 ? shade - 2 : 1));
    // A highlight spot appears only above glow 3, white above glow 5 and otherwise the ramp's
    // lightest shade.
    if (glow > 3) circlefill(bmp, 13, y0 + 12, 3, glow > 5 ? PAL_WHITE : palShade(ramp, 0));
}

BITMAP* drawLightStrip(const int* rampPerFrame, const int* glowPerFrame, int frames) {
    // Frame f sits at y = 32f; both arrays need at least frames entries, and the caller owns the
    // bitmap.
    BITMAP* bmp = create_bitmap_ex(8, FRAME_SIZE, FRAME_SIZE * frames);
    for (int f = 0; f < frames; ++f) lamp(bmp, f * FRAME_SIZE, rampPerFrame[f], glowPerFrame[f]);
    return bmp;
}

void makePkCset(AssetWriter& out) {
    PALETTE pal;
    palMakeGame(pal);
    // The same palette is passed with every bitmap, so all of them are written in the game
    // palette.
    select_palette(pal);
    Fonts fonts{grabFont(fontGridGui()), grabFont(fontGridSmall())};

    // b is reused for each picture: added under its name, then destroyed before the next is drawn.
    BITMAP* b = drawPanel(fonts);
    out.addBitmap(b, pal, "panel");
    destroy_bitmap(b);
    b = drawGroupMenu(fonts);
    out.addBitmap(b, pal, "groupmenu");
    destroy_bitmap(b);
    b = drawBlocksMenu(fonts);
    out.addBitmap(b, pal, "blocksmenu");
    destroy_bitmap(b);
    b = drawEraser();
    out.addBitmap(b, pal, "eraser");
    destroy_bitmap(b);
    b = drawRandomTile();
    out.addBitmap(b, pal, "randomtile");
    destroy_bitmap(b);

    // Ready: a green lamp breathing; unready: a red lamp blinking; the
    // changes pass through amber.
    const int g = PAL_GREEN, r = PAL_RED, a = PAL_AMBER;
    // Ready swells between glow 5 and 7, unready dips from 7 down to 1 and back, and each
    // transition runs its ramps from the old colour through amber to the new.
    const int readyRamp[4] = {g, g, g, g}, readyGlow[4] = {7, 6, 5, 6};
    const int unreadyRamp[8] = {r, r, r, r, r, r, r, r}, unreadyGlow[8] = {7, 7, 6, 4, 2, 1, 2, 5};
    const int toReadyRamp[4] = {r, a, a, g}, toReadyGlow[4] = {5, 6, 7, 7};
    const int toUnreadyRamp[8] = {g, g, a, a, a, r, r, r}, toUnreadyGlow[8] = {7, 4, 6, 7, 5, 3, 6, 7};
    b = drawLightStrip(readyRamp, readyGlow, 4);
    out.addBitmap(b, pal, "lightready");
    destroy_bitmap(b);
    b = drawLightStrip(unreadyRamp, unreadyGlow, 8);
    out.addBitmap(b, pal, "lightunready");
    destroy_bitmap(b);
    b = drawLightStrip(toReadyRamp, toReadyGlow, 4);
    out.addBitmap(b, pal, "lighttoready");
    destroy_bitmap(b);
    b = drawLightStrip(toUnreadyRamp, toUnreadyGlow, 8);
    out.addBitmap(b, pal, "lighttounready");
    destroy_bitmap(b);
    // The fonts are freed only after every picture that uses them, the panel and both menus, has
    // been drawn.
    destroy_font(fonts.gui);
    destroy_font(fonts.small);
}

// A namespace-scope object, so its constructor runs during static initialisation and receives the
// name "pkcset" with makePkCset.
AssetRegistration reg("pkcset", makePkCset);

}  // namespace
