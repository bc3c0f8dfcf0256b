// Small pixel marks drawn from masks: the arrows of splitters and
// separators and the chevrons of the minimum-speed obstacle.
#include <cstring>

#include "assets/palette.h"
#include "assets/tileart.h"

// The fill of an 8x8 arrow pointing right and one pointing up-right; the
// other directions are turns and mirrors of these. The outline is added
// around the fill.
static const char* const ARROW_RIGHT[8] = {
    "........",  //
    "....#...",  //
    "....##..",  //
    ".######.",  //
    ".######.",  //
    "....##..",  //
    "....#...",  //
    "........",
};
static const char* const ARROW_UP_RIGHT[8] = {
    "........",  //
    "...####.",  //
    "....###.",  //
    "....###.",  //
    "...##.#.",  //
    "..##....",  //
    ".##.....",  //
    "........",
};

// Source pixel of the base arrow for pixel (x, y) of an arrow facing d.
static void arrowSource(Direction d, int x, int y, const char* const** base, int* sx, int* sy) {
    const int m = 7;
    *base = ARROW_RIGHT;
    switch (d) {
        case DIR_RIGHT: *sx = x, *sy = y; break;
        case DIR_LEFT: *sx = m - x, *sy = y; break;
        case DIR_UP: *sx = m - y, *sy = x; break;
        case DIR_DOWN: *sx = y, *sy = m - x; break;
        default:
            *base = ARROW_UP_RIGHT;
            *sx = d == DIR_UP_LEFT || d == DIR_DOWN_LEFT ? m - x : x;
            *sy = d == DIR_DOWN_LEFT || d == DIR_DOWN_RIGHT ? m - y : y;
            break;
    }
}

static bool arrowFill(Direction d, int x, int y) {
    if (x < 0 || y < 0 || x > 7 || y > 7) return false;
    const char* const* base;
    int sx, sy;
    arrowSource(d, x, y, &base, &sx, &sy);
    return base[sy][sx] == '#';
}

// Fill where the mask is set, the edge colour on the ring around it
// (the eight neighbours), a lighter top-left rim inside the fill.
template <typename Mask>
static void drawMask(BITMAP* bmp, int ox, int oy, int w, int h, Mask inside, int fill, int light, int edge) {
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x) {
            if (inside(x, y)) {
                bool rim = !inside(x - 1, y) || !inside(x, y - 1);
                putpixel(bmp, ox + x, oy + y, rim && light ? light : fill);
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = inside(x + dx, y + dy);
            if (near && edge) putpixel(bmp, ox + x, oy + y, edge);
        }
}

void tileArtArrowMark(BITMAP* bmp, int x, int y, Direction d, int fill, int light, int edge) {
    drawMask(
        bmp, x, y, 8, 8, [d](int i, int j) { return arrowFill(d, i, j); }, fill, light, edge);
}

void tileArtSplitterArrow(BITMAP* bmp, Direction d) {
    tileArtArrowMark(bmp, 0, 0, d, PAL_YELLOW + SHADE_BRIGHT, PAL_YELLOW + SHADE_HIGHLIGHT, PAL_BLACK);
}

// Two chevrons pointing up: the slowest speed is raised.
static const char* const CHEVRONS[12] = {
    "............",  //
    ".....##.....",  //
    "....####....",  //
    "...##..##...",  //
    "..##....##..",  //
    "............",  //
    ".....##.....",  //
    "....####....",  //
    "...##..##...",  //
    "..##....##..",  //
    "............",  //
    "............",
};

void tileArtChevrons(BITMAP* bmp) {
    auto inside = [](int x, int y) { return x >= 0 && y >= 0 && x < 12 && y < 12 && CHEVRONS[y][x] == '#'; };
    drawMask(bmp, 0, 0, 12, 12, inside, PAL_RED + SHADE_MID, PAL_RED + SHADE_LIGHT, PAL_RED + SHADE_DARKEST);
}
