// pkglobal.dat: the game palette, the three fonts and the board texture
// that lies behind every level.
#include "assets/art.h"
#include "assets/asset_writer.h"
#include "assets/palette.h"

// Glyph grids, in pkglobal_fonts.cpp.
BITMAP* fontGridGui();
BITMAP* fontGridScaled();
BITMAP* fontGridSmall();

namespace {

constexpr int BOARD_W = 64;
constexpr int BOARD_H = 512;
constexpr int PLANK_H = 16;  // two planks to a square

// Wood shades of the board, 240 lightest to 246 darkest.
constexpr int WOOD_HIGHLIGHT = PAL_WOOD + 0;
constexpr int WOOD_LIGHT = PAL_WOOD + 1;
constexpr int WOOD_BODY = PAL_WOOD + 2;
constexpr int WOOD_GRAIN = PAL_WOOD + 4;
constexpr int WOOD_KNOT = PAL_WOOD + 5;
constexpr int WOOD_SEAM = PAL_WOOD + 6;

// Horizontal planks across both columns, with grain, knots, butt joints
// and a nail at each plank end.
BITMAP* drawBoard() {
    BITMAP* b = create_bitmap_ex(8, BOARD_W, BOARD_H);
    ArtRandom rnd(0x600DB0A4u);
    for (int top = 0; top < BOARD_H; top += PLANK_H) {
        // Body with a slowly wandering grain.
        int phase = rnd.below(64);
        int tone = rnd.below(2);
        for (int y = top; y < top + PLANK_H; ++y) {
            int band = rnd.below(5);
            for (int x = 0; x < BOARD_W; ++x) {
                int wave = (x * 3 + phase + (y - top) * 7 + band) % 23;
                int c = WOOD_BODY + tone;
                if (wave == 0 || wave == 11) c = WOOD_GRAIN;
                else if (wave == 1 || wave == 12) c = WOOD_BODY + 1 + tone;
                putpixel(b, x, y, c);
            }
        }
        // A knot now and then.
        if (rnd.below(3) == 0) {
            int kx = 4 + rnd.below(BOARD_W - 8), ky = top + 5 + rnd.below(6);
            ellipsefill(b, kx, ky, 2, 1, WOOD_KNOT);
            putpixel(b, kx, ky, WOOD_SEAM);
            hline(b, kx - 4, ky - 2, kx + 4, WOOD_GRAIN);
            hline(b, kx - 4, ky + 2, kx + 4, WOOD_GRAIN);
        }
        // Edges: light top, dark seam at the bottom.
        hline(b, 0, top, BOARD_W - 1, WOOD_HIGHLIGHT);
        hline(b, 0, top + 1, BOARD_W - 1, WOOD_LIGHT);
        hline(b, 0, top + PLANK_H - 1, BOARD_W - 1, WOOD_SEAM);
        // A butt joint where two planks meet end to end, nailed on both sides.
        int joint = 8 + rnd.below(BOARD_W - 16);
        vline(b, joint, top + 1, top + PLANK_H - 2, WOOD_SEAM);
        vline(b, joint + 1, top + 1, top + PLANK_H - 2, WOOD_HIGHLIGHT);
        putpixel(b, joint - 3, top + PLANK_H / 2, WOOD_SEAM);
        putpixel(b, joint + 4, top + PLANK_H / 2, WOOD_SEAM);
        putpixel(b, joint - 3, top + PLANK_H / 2 - 1, WOOD_LIGHT);
        putpixel(b, joint + 4, top + PLANK_H / 2 - 1, WOOD_LIGHT);
    }
    return b;
}

void makePkglobal(AssetWriter& out) {
    PALETTE pal;
    palMakeGame(pal);
    out.addPalette(pal, "palette");

    BITMAP* scaled = fontGridScaled();
    out.addFont(scaled, pal, "font_scaled");
    destroy_bitmap(scaled);

    BITMAP* gui = fontGridGui();
    out.addFont(gui, pal, "font_gui");
    destroy_bitmap(gui);

    BITMAP* small = fontGridSmall();
    out.addFont(small, pal, "font_small");
    destroy_bitmap(small);

    BITMAP* board = drawBoard();
    out.addBitmap(board, pal, "board");
    destroy_bitmap(board);
}

AssetRegistration reg("pkglobal", makePkglobal);

}  // namespace
