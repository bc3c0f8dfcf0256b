// pkglobal.dat: the game palette, the three fonts and the board texture
// that lies behind every level.
#include <cmath>

#include "assets/art.h"
#include "assets/asset_writer.h"
#include "assets/palette.h"
#include "assets/pkglobal_fonts.h"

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

// Horizontal planks across both columns: even body, long wavy grain,
// a light top edge and a dark seam, now and then a butt joint or a knot.
BITMAP* drawBoard() {
    BITMAP* b = create_bitmap_ex(8, BOARD_W, BOARD_H);
    ArtRandom rnd(0x600DB0A4u);
    for (int top = 0; top < BOARD_H; top += PLANK_H) {
        rectfill(b, 0, top, BOARD_W - 1, top + PLANK_H - 1, WOOD_BODY);
        // Grain: a few lines that wander gently along the plank.
        const int lines = 3 + rnd.below(2);
        for (int g = 0; g < lines; ++g) {
            const double base = 3.0 + g * (PLANK_H - 6.0) / lines + rnd.below(3);
            const double amp = 0.6 + rnd.below(10) / 10.0;
            const double freq = (1 + rnd.below(3)) * 2.0 * 3.14159265358979 / BOARD_W;
            const double shift = rnd.below(64);
            const int shade = rnd.below(3) == 0 ? WOOD_GRAIN : WOOD_BODY + 1;
            for (int x = 0; x < BOARD_W; ++x) {
                int y = top + static_cast<int>(base + amp * std::sin(freq * (x + shift)) + 0.5);
                if (y > top + 1 && y < top + PLANK_H - 2 && rnd.below(8) != 0) putpixel(b, x, y, shade);
            }
        }
        // Light flecks.
        for (int k = 0; k < 10; ++k) putpixel(b, rnd.below(BOARD_W), top + 3 + rnd.below(PLANK_H - 6), WOOD_LIGHT);
        if (rnd.below(4) == 0) {
            int kx = 6 + rnd.below(BOARD_W - 12), ky = top + 6 + rnd.below(4);
            ellipsefill(b, kx, ky, 2, 1, WOOD_GRAIN);
            putpixel(b, kx, ky, WOOD_KNOT);
        }
        hline(b, 0, top, BOARD_W - 1, WOOD_HIGHLIGHT);
        hline(b, 0, top + PLANK_H - 1, BOARD_W - 1, WOOD_SEAM);
        hline(b, 0, top + PLANK_H - 2, BOARD_W - 1, WOOD_KNOT - 1);
        if (rnd.below(3) == 0) {
            int joint = 8 + rnd.below(BOARD_W - 16);
            vline(b, joint, top + 1, top + PLANK_H - 2, WOOD_SEAM);
            vline(b, joint + 1, top + 1, top + PLANK_H - 2, WOOD_LIGHT);
            putpixel(b, joint - 3, top + PLANK_H / 2, WOOD_SEAM);
            putpixel(b, joint + 4, top + PLANK_H / 2, WOOD_SEAM);
        }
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
