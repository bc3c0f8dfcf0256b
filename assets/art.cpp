// Shared drawing helpers of the content generators.
#include "assets/art.h"

#include <cmath>

// Fills the box with ramp shade 3 and frames it with a one-pixel bevel: shade 1 above and to the
// left, shade 6 below and to the right. Lower shades are the lighter ones.
void artShadedRect(BITMAP* bmp, int x, int y, int w, int h, int ramp) {
    if (w <= 0 || h <= 0) return;
    rectfill(bmp, x, y, x + w - 1, y + h - 1, ramp + 3);
    artBevel(bmp, x, y, w, h, ramp + 1, ramp + 6, 1);
}

// Each pass draws one ring, then moves in by a pixel on every side, so w and h drop by 2. The dark
// lines start one pixel in, which leaves both far corners to the light colour. The loop stops
// early once the box is used up.
void artBevel(BITMAP* bmp, int x, int y, int w, int h, int light, int dark, int thickness) {
    for (int i = 0; i < thickness && w > 0 && h > 0; ++i) {
        hline(bmp, x, y, x + w - 1, light);
        vline(bmp, x, y, y + h - 1, light);
        hline(bmp, x + 1, y + h - 1, x + w - 1, dark);
        vline(bmp, x + w - 1, y + 1, y + h - 1, dark);
        ++x;
        ++y;
        w -= 2;
        h -= 2;
    }
}

void artOutline(BITMAP* bmp, int colour) {
    // Neighbours are read from a copy, so outline pixels drawn in this pass are not taken as
    // picture and do not grow the ring further.
    BITMAP* copy = create_bitmap_ex(8, bmp->w, bmp->h);
    if (!copy) return;
    blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) {
            if (getpixel(copy, x, y) != 0) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                    if ((dx || dy) && !(dx && dy)) {
                        int v = getpixel(copy, x + dx, y + dy);
                        edge = v > 0;
                    }
            if (edge) putpixel(bmp, x, y, colour);
        }
    destroy_bitmap(copy);
}

static const int BAYER4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

void artGradientV(BITMAP* bmp, int x, int y, int w, int h, int ramp, int fromShade, int toShade) {
    if (w <= 0 || h <= 0) return;
    int span = toShade - fromShade;
    for (int j = 0; j < h; ++j) {
        // Position along the ramp in sixteenths of a shade.
        int pos = h > 1 ? (span * 16 * j) / (h - 1) : 0;
        for (int i = 0; i < w; ++i) {
            int p = pos < 0 ? -pos : pos;
            int whole = p / 16, frac = p % 16;
            // The fraction sets how many of the 16 cells of the 4x4 pattern take the next shade. A
            // row with frac 8 steps up in the eight cells whose threshold is below 8, which is
            // half the row.
            int step = whole + (frac > BAYER4[j & 3][i & 3] ? 1 : 0);
            // Works on the magnitude and then restores the sign, so a falling ramp (toShade below
            // fromShade) dithers the same way as a rising one.
            int shade = fromShade + (span < 0 ? -step : step);
            putpixel(bmp, x + i, y + j, ramp + shade);
        }
    }
}

void artBall(BITMAP* bmp, int cx, int cy, int rx, int ry, int ramp) {
    if (rx <= 0 || ry <= 0) return;
    double lx = -0.45, ly = -0.55;
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i) {
            // Dividing by the radius plus a half keeps the outermost row and column of pixels
            // inside the unit disc.
            double u = (i + 0.0) / (rx + 0.5), v = (j + 0.0) / (ry + 0.5);
            double d2 = u * u + v * v;
            if (d2 > 1.0) continue;
            double z = std::sqrt(1.0 - d2);
            // Light comes from the surface normal (u, v, z) against a light vector that points up
            // and left, plus a weight toward the viewer. At the centre the light is 0.7, which
            // gives shade 6 - round(5.0) = 1.
            double light = u * lx + v * ly + z * 0.7;
            int shade = 6 - static_cast<int>(std::lround((light + 0.3) * 5.0));
            if (shade < 0) shade = 0;
            if (shade > 7) shade = 7;
            putpixel(bmp, cx + i, cy + j, ramp + shade);
        }
}

// These are xorshift32 steps. A non-zero state never turns zero, and the constructor makes sure it
// starts non-zero by turning seed 0 into 1.
uint32_t ArtRandom::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
