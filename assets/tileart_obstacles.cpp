// Corner overlays, arrows, pickups, keys, egg colours, ducks and the
// incubator faces.
#include <cmath>

#include "assets/art.h"
#include "assets/palette.h"
#include "assets/tileart.h"

static const int INK = PAL_BLACK;

void tileArtCornerOverlay(BITMAP* bmp, int corners) {
    // Where two diagonals cross at a corner, the one joining the two side
    // neighbours lies on top: the part of it inside this square.
    static const ArtPoint ends[4][2] = {
        {{-16.0f, 16.0f}, {16.0f, -16.0f}},
        {{16.0f, -16.0f}, {48.0f, 16.0f}},
        {{-16.0f, 16.0f}, {16.0f, 48.0f}},
        {{16.0f, 48.0f}, {48.0f, 16.0f}},
    };
    // Bit c of corners draws the pair ends[c]: each pair is a diagonal whose midpoint is one
    // corner, (0, 0), (32, 0), (0, 32) and (32, 32) in turn, with both ends outside the square so
    // that only the stretch near that corner shows.
    for (int c = 0; c < 4; ++c)
        if (corners & (1 << c)) tileArtTube(bmp, ends[c], 2, TUBE_PIPE);
}

// A unit arrow pointing along +x, tip at (1, 0), head wings at (0.1, ±0.9) and shaft ±0.4 wide;
// tileArtArrow scales it by 6.3 about (8, 8), so it runs from about x = 2.3 to x = 14.3 before d
// is applied.
static const ArtPoint ARROW[7] = {{1.0f, 0.0f},  {0.1f, -0.9f}, {0.1f, -0.4f}, {-0.9f, -0.4f},
                                  {-0.9f, 0.4f}, {0.1f, 0.4f},  {0.1f, 0.9f}};

void tileArtArrow(BITMAP* bmp, Direction d) {
    tileArtPolygon(bmp, ARROW, 7, 8.0f, 8.0f, 6.3f, d, PAL_YELLOW_PURE);
    artOutline(bmp, INK);
}

// A grey ball, a brown fuse rising to the top right, a yellow and an orange spark pixel at the
// fuse's end, and a white glint on the ball.
static void bomb(BITMAP* bmp) {
    artBall(bmp, 6, 7, 4, 4, PAL_GREY + 8);
    line(bmp, 8, 3, 10, 1, PAL_BROWN + SHADE_MID);
    putpixel(bmp, 11, 0, PAL_YELLOW_PURE);
    putpixel(bmp, 10, 0, PAL_ORANGE);
    putpixel(bmp, 4, 5, PAL_WHITE);
}

static void radioactiveFeed(BITMAP* bmp) {
    tileArtDisc(bmp, 6.0f, 6.0f, 5.8f, PAL_YELLOW + SHADE_BRIGHT);
    for (int blade = 0; blade < 3; ++blade)
        for (float r = 1.8f; r < 5.0f; r += 0.3f)
            for (float a = -0.5f; a <= 0.5f; a += 0.1f) {
                // 2.094 and 1.571 are 2π/3 and π/2. The three blades sit 120° apart, and the first
                // is centred at -π/2, which is straight up because y grows downwards. Each blade
                // is a wedge ±0.5 rad wide, running from radius 1.8 to just under 5.
                float t = blade * 2.094f - 1.571f + a;
                putpixel(bmp, static_cast<int>(6.0f + std::cos(t) * r), static_cast<int>(6.0f + std::sin(t) * r), INK);
            }
    tileArtDisc(bmp, 6.0f, 6.0f, 1.2f, INK);
}

static void superfowl(BITMAP* bmp) {
    // Ten points alternate between radius 1 and about 0.38, which makes a five-pointed star with a
    // tip at (1, 0).
    static const ArtPoint star[10] = {{1.0f, 0.0f},    {0.31f, 0.22f}, {0.31f, 0.95f},   {-0.12f, 0.36f},
                                      {-0.81f, 0.59f}, {-0.38f, 0.0f}, {-0.81f, -0.59f}, {-0.12f, -0.36f},
                                      {0.31f, -0.95f}, {0.31f, -0.22f}};
    tileArtPolygon(bmp, star, 10, 6.0f, 6.5f, 5.8f, DIR_UP, PAL_CORAL + SHADE_BRIGHT);
    putpixel(bmp, 5, 5, PAL_WHITE);
    artOutline(bmp, PAL_CORAL + SHADE_DARKEST);
}

static void extraTime(BITMAP* bmp) {
    tileArtDisc(bmp, 6.0f, 6.0f, 5.8f, PAL_WHITE);
    tileArtRing(bmp, 6.0f, 6.0f, 4.8f, 5.8f, PAL_AQUA + SHADE_DARK);
    // Clock hands from the centre (6, 6), one up to (6, 2) and one to (8, 7), inside a white face
    // with a dark aqua rim.
    line(bmp, 6, 6, 6, 2, INK);
    line(bmp, 6, 6, 8, 7, INK);
    putpixel(bmp, 10, 1, PAL_GREEN + SHADE_MID);
    putpixel(bmp, 9, 1, PAL_GREEN + SHADE_MID);
}

void tileArtObstacle(BITMAP* bmp, int obstacle) {
    // Numbers 17 to 20 have their own pictures, and any other number gets the chevrons.
    switch (obstacle) {
        case 17: bomb(bmp); break;
        case 18: radioactiveFeed(bmp); break;
        case 19: superfowl(bmp); break;
        case 20: extraTime(bmp); break;
        default: tileArtChevrons(bmp); break;
    }
}

void tileArtKey(BITMAP* bmp) {
    tileArtRing(bmp, 3.5f, 6.0f, 1.2f, 3.3f, PAL_GREEN + SHADE_BRIGHT);
    rectfill(bmp, 6, 5, 11, 6, PAL_GREEN + SHADE_BRIGHT);
    rectfill(bmp, 9, 7, 9, 8, PAL_GREEN + SHADE_MID);
    rectfill(bmp, 11, 7, 11, 9, PAL_GREEN + SHADE_MID);
    putpixel(bmp, 2, 4, PAL_GREEN + SHADE_HIGHLIGHT);
    artOutline(bmp, PAL_GREEN + SHADE_DARKEST);
}

void tileArtEggColour(BITMAP* bmp) {
    artBall(bmp, 4, 4, 2, 3, PAL_GREEN);
    artOutline(bmp, PAL_GREEN + SHADE_DARKEST);
}

void tileArtDuck(BITMAP* bmp, Direction facing) {
    ArtPoint u = tileArtUnit(facing);
    // The body sits 1 pixel behind the centre, the head 2.6 ahead along the facing unit and the
    // beak 2 beyond that. For a unit of (1, 0): body (5, 6), head (8.6, 6), beak (10.6, 6).
    tileArtDisc(bmp, 6.0f - u.x * 1.0f, 6.0f - u.y * 1.0f, 3.8f, PAL_EGGSHELL + SHADE_HIGHLIGHT);
    float hx = 6.0f + u.x * 2.6f, hy = 6.0f + u.y * 2.6f;
    tileArtDisc(bmp, hx, hy, 2.3f, PAL_FOREST + SHADE_BRIGHT);
    static const ArtPoint beak[3] = {{1.0f, 0.0f}, {0.0f, -0.8f}, {0.0f, 0.8f}};
    tileArtPolygon(bmp, beak, 3, hx + u.x * 2.0f, hy + u.y * 2.0f, 2.2f, facing, PAL_ORANGE);
    artOutline(bmp, INK);
}

void tileArtFace(BITMAP* bmp, bool sad, bool lit, int frame) {
    // Inside the incubator's dome, centred at (15, 16). Hatching: the face
    // wakes up over the twelve frames; lit: it fades away.
    const float cx = 15.0f, cy = 16.0f;
    // Hatching grows from 3.5 at frame 0 to 6.47 at frame 11. Lit shrinks from 6.5 by 0.45 a
    // frame, reaching 1.1 at frame 12, and the floor of 1 keeps any later frame from going
    // smaller.
    float size = lit ? 6.5f - frame * 0.45f : 3.5f + frame * 0.27f;
    if (size < 1.0f) size = 1.0f;
    int skin = lit ? PAL_GREEN + (frame < 6 ? SHADE_HIGHLIGHT : SHADE_MID) : PAL_GREEN + SHADE_LIGHT;
    tileArtDisc(bmp, cx, cy, size, skin);
    // Lit frames from 9 on (6.5 - 9 × 0.45 = 2.45) are a bare disc; hatching sizes never fall
    // below 3.5, so hatching always has features.
    if (size < 2.5f) return;
    int eye = INK;
    float ex = size * 0.4f, ey = size * 0.3f;
    // While hatching, frames 0 to 3 show closed eyes as two-pixel dashes, and later frames show
    // dots.
    bool open = lit || frame >= 4;
    if (open) {
        putpixel(bmp, static_cast<int>(cx - ex), static_cast<int>(cy - ey), eye);
        putpixel(bmp, static_cast<int>(cx + ex), static_cast<int>(cy - ey), eye);
    } else {
        hline(bmp, static_cast<int>(cx - ex) - 1, static_cast<int>(cy - ey), static_cast<int>(cx - ex), eye);
        hline(bmp, static_cast<int>(cx + ex), static_cast<int>(cy - ey), static_cast<int>(cx + ex) + 1, eye);
    }
    float my = cy + size * 0.45f;
    int mw = static_cast<int>(size * 0.5f);
    for (int dx = -mw; dx <= mw; ++dx) {
        // bend rises from 0 at the centre to mw²/(mw² + 1) at the ends. At size 4: mw 2, my 17.8,
        // end bend 0.8. The smile gives y 18 in the middle and 17 at the ends; the sad mouth gives
        // 17 and 18.
        float bend = (dx * dx) / static_cast<float>(mw * mw + 1);
        int y = static_cast<int>(std::lround(sad ? my - 1.0f + bend * 1.5f : my - bend * 1.5f));
        putpixel(bmp, static_cast<int>(cx) + dx, y, INK);
    }
    // A tear, only on a sad lit face, two pixels below the right eye.
    if (sad && lit) putpixel(bmp, static_cast<int>(cx + ex), static_cast<int>(cy - ey) + 2, PAL_SKY + SHADE_BRIGHT);
}
