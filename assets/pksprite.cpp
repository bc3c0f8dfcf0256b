// pksprite.dat: the creatures and their effects, as strips of frames
// stacked from top to bottom, one strip per facing where they have facings.
#include <cmath>
#include <functional>

#include "assets/art.h"
#include "assets/asset_writer.h"
#include "assets/palette.h"
#include "assets/spriteart.h"
#include "assets/tileart.h"
#include "shell/settings.h"

namespace {

// Called once per frame with a freshly cleared bitmap of the frame's size and the frame's index,
// counting from 0.
typedef std::function<void(BITMAP* frame, int index)> FramePainter;

const int FACINGS = 8;
// Direction steps per facing: indices 0-3 are the diagonals (0 is up-left, 3 is down-right), 4-5
// left and right, 6-7 up and down. Diagonals have length √2, so flung normalises them before use.
const int DIR_DX[8] = {-1, 1, -1, 1, -1, 1, 0, 0};
const int DIR_DY[8] = {-1, -1, 1, 1, 0, 0, -1, 1};

// Fire and smoke.
const int FIRE_CORE = PAL_LIGHT;
const int FIRE_HOT = PAL_YELLOW;
const int FIRE_EDGE = PAL_ORANGE;
const int SMOKE = PAL_GREY;
// SOOT sits eight shades into the grey ramp, and the crumbling code adds up to 4 more (SOOT + (x &
// 3), SOOT + 4).
const int SOOT = PAL_GREY + 8;  // the darker half of the greys

// Frame counts come from the animation settings, so each strip has exactly as many frames as its
// animation plays.
int frames(const SettingAnimPair& p) { return static_cast<int>(p.count); }

// A strip of n frames of w x h, each painted on its own cleared bitmap.
BITMAP* strip(int w, int h, int n, const FramePainter& paint) {
    // Frame i lands at y = i * h in one tall 8-bit bitmap: with w=16, h=12 and n=4 the strip is
    // 16x48 and frame 2 starts at row 24.
    BITMAP* s = create_bitmap_ex(8, w, h * n);
    clear_bitmap(s);
    // One scratch bitmap is reused and cleared before each frame, so nothing from the previous
    // frame carries over. Because it is only w x h, any drawing that strays past the frame is
    // clipped rather than bleeding into the next frame.
    BITMAP* f = create_bitmap_ex(8, w, h);
    for (int i = 0; i < n; ++i) {
        clear_bitmap(f);
        paint(f, i);
        blit(f, s, 0, 0, 0, i * h, w, h);
    }
    destroy_bitmap(f);
    return s;
}

// Takes ownership of b: the bitmap is written out and then destroyed, so callers must not touch it
// afterwards.
void add(AssetWriter& out, const PALETTE pal, BITMAP* b, const std::string& name) {
    out.addBitmap(b, pal, name);
    destroy_bitmap(b);
}

void addFowlStrips(AssetWriter& out, const PALETTE pal, const FowlLook& look, int n, bool running, const char* name) {
    // Writes eight strips, named with the facing appended ("pocklet0" to "pocklet7"). Each
    // facing's frame size comes from fowlFrameSize, so strips can differ in size.
    for (int f = 0; f < FACINGS; ++f) {
        int w, h;
        fowlFrameSize(f, &w, &h);
        // The lambda captures f and n by reference; this is fine only because strip calls it
        // before the loop moves on.
        add(out, pal, strip(w, h, n, [&](BITMAP* b, int i) { drawFowlFrame(b, f, i, n, look, running); }),
            std::string(name) + std::to_string(f));
    }
}

void addEggStrips(AssetWriter& out, const PALETTE pal, int ramp, int spots, int n, const char* name) {
    for (int f = 0; f < FACINGS; ++f)
        add(out, pal, strip(EGG_W, EGG_H, n, [&](BITMAP* b, int i) { drawEggFrame(b, f, i, n, ramp, spots); }),
            std::string(name) + std::to_string(f));
}

// The dead end's poof: the creature is gone in a puff.
BITMAP* vanishPicture() {
    // 14x10, the same frame size fowlBlast uses for the fowls.
    BITMAP* b = create_bitmap_ex(8, 14, 10);
    clear_bitmap(b);
    drawPuff(b, 4, 5, 3, PAL_GREY);
    drawPuff(b, 9, 4, 3, PAL_GREY);
    drawPuff(b, 7, 6, 3, PAL_GREY);
    drawSparkle(b, 11, 2, 1, PAL_WHITE, PAL_LIGHT);
    return b;
}

// Dust whirling round two brawling birds, stars flying.
void fightCloudFrame(BITMAP* b, int i, int n) {
    // One full turn spread over n frames, so the last frame leads straight back into the first.
    // The five puffs sit 72° apart on a 4 x 2.5 ellipse around (8,6), with odd k drawn at radius 3
    // and even k at radius 2.
    double turn = 2.0 * M_PI * i / n;
    for (int k = 0; k < 5; ++k) {
        double a = turn + k * 2.0 * M_PI / 5;
        int x = 8 + static_cast<int>(std::lround(std::cos(a) * 4.0));
        int y = 6 + static_cast<int>(std::lround(std::sin(a) * 2.5));
        drawPuff(b, x, y, 2 + (k & 1), SMOKE);
    }
    drawPuff(b, 8, 6, 2, SMOKE);
    // The outline is drawn before the sparkle and tufts, so those pixels stay unoutlined.
    artOutline(b, PAL_GREY + 11);
    // The star circles the other way at 1.5 times the dust's speed.
    double s = -turn * 1.5;
    int sx = 8 + static_cast<int>(std::lround(std::cos(s) * 6.0));
    int sy = 5 + static_cast<int>(std::lround(std::sin(s) * 4.0));
    drawSparkle(b, sx, sy, 1, PAL_YELLOW + SHADE_BRIGHT, PAL_WHITE);
    // Even and odd frames swap between two pairs of tufts, which makes them flicker.
    if (i & 1) {
        putpixel(b, 3, 2, PAL_RED_BRIGHT);  // a flying feather-tuft
        putpixel(b, 12, 9, PAL_YELLOW + SHADE_MID);
    } else {
        putpixel(b, 13, 3, PAL_YELLOW + SHADE_MID);
        putpixel(b, 2, 8, PAL_WHITE);
    }
}

// The bomb sitting in the square's middle with its fuse burning down.
void bombWickFrame(BITMAP* b, int i, int n) {
    artBall(b, 16, 18, 6, 6, PAL_GREY + 7);
    putpixel(b, 14, 15, PAL_WHITE);
    rectfill(b, 15, 11, 17, 12, PAL_GREY + 4);
    // With n=4 the fuse shows 6, 4, 3 and 1 pixels, since (n - i) * 6 / n truncates.
    int left = (n - i) * 6 / n;  // fuse pixels still unburnt
    int fx = 17, fy = 10;
    // The fuse climbs as a staircase from (17,10): even k steps up one pixel, odd k steps right
    // one, so k=0 gives (17,9) and k=1 gives (18,9). The loop ends at the unburnt tip, which is
    // where the spark goes.
    for (int k = 0; k < left; ++k) {
        fx += (k & 1);
        fy -= 1 - (k & 1);
        putpixel(b, fx, fy, PAL_BROWN + SHADE_MID);
    }
    // A three-frame cycle for the spark: a size-2 hot spark, then an edge-coloured one, then a
    // size-1 hot one.
    int spark = (i % 3);
    drawSparkle(b, fx + 1, fy - 1, 1 + (spark == 0), spark == 1 ? FIRE_EDGE : FIRE_HOT + SHADE_BRIGHT, PAL_WHITE);
}

// A fireball blooming and turning to smoke.
void bombExplosionFrame(BITMAP* b, int i, int n) {
    // t runs from 1/n up to exactly 1 on the last frame. With n=8 the radius grows from 5 (i=0) to
    // 15 (i=7). Frames with t below 0.75 show fire; the rest show a ring of smoke around a small
    // ember.
    double t = (i + 1.0) / n;
    int r = static_cast<int>(4 + t * 11);
    if (t < 0.75) {
        circlefill(b, 16, 16, r, FIRE_EDGE);
        circlefill(b, 16, 16, r * 3 / 4, FIRE_HOT + SHADE_BRIGHT);
        circlefill(b, 16, 16, r / 3, FIRE_CORE);
        // Seeded per frame, so the stray sparks come out the same every time the file is built.
        ArtRandom rnd(77 + i);
        for (int k = 0; k < 10; ++k) {
            // below(628) / 100 gives an angle from 0 to 6.27 radians.
            double a = rnd.below(628) / 100.0;
            int d = r + 1 + rnd.below(3);
            putpixel(b, 16 + static_cast<int>(std::cos(a) * d), 16 + static_cast<int>(std::sin(a) * d),
                     FIRE_HOT + SHADE_MID);
        }
    } else {
        for (int k = 0; k < 6; ++k) {
            double a = k * M_PI / 3 + t;
            drawPuff(b, 16 + static_cast<int>(std::cos(a) * r * 0.6), 16 + static_cast<int>(std::sin(a) * r * 0.6), 4,
                     SMOKE + 2);
        }
        circlefill(b, 16, 16, 3, FIRE_EDGE);
    }
}

// Four phases of a blown-up fowl: flash, smoke cover, charred, crumbling.
BITMAP* fowlBlast(const FowlLook& look, const int phase[4]) {
    // The frame count is the sum of the four phase lengths, and each branch below tests i against
    // running totals of those lengths.
    int n = phase[0] + phase[1] + phase[2] + phase[3];
    const int w = 14, h = 10;
    return strip(w, h, n, [&](BITMAP* b, int i) {
        if (i < phase[0]) {
            drawFowlSilhouette(b, 5, look, PAL_LIGHT, FIRE_HOT + SHADE_BRIGHT, false);
        } else if (i < phase[0] + phase[1]) {
            // The first smoke puff swells by one pixel each frame of the covering phase.
            int k = i - phase[0];
            drawPuff(b, 5, 5, 3 + k, SMOKE + 1);
            drawPuff(b, 9, 4, 3, SMOKE);
            drawSparkle(b, 11, 7, 1, FIRE_EDGE, FIRE_HOT);
        } else if (i < phase[0] + phase[1] + phase[2]) {
            drawFowlSilhouette(b, 5, look, SOOT, PAL_BLACK, true);
        } else {
            // Crumbles from the top down into a heap of ash.
            int k = i - phase[0] - phase[1] - phase[2];
            drawFowlSilhouette(b, 5, look, SOOT, PAL_BLACK, k < phase[3] / 3);
            // The erased band grows from the top: with phase[3]=5, k=0 clears 2 rows and k=4
            // clears all 10. On top of that, random pixels vanish more often as k rises. These
            // divisions are only reached when phase[3] is at least 1.
            int gone = (k + 1) * h / phase[3];
            ArtRandom rnd(900 + k);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (!getpixel(b, x, y)) continue;
                    if (y < gone || rnd.below(phase[3]) < k / 2) putpixel(b, x, y, 0);
                }
            // The ash heap grows from 1 row to 1 + (phase[3]-1)*3/phase[3] rows. Its dither
            // pattern shifts with k, so the heap shimmers.
            int heap = 1 + k * 3 / phase[3];
            for (int x = 4; x < 11; ++x)
                for (int y = h - heap; y < h; ++y)
                    if ((x + y + k) % 3) putpixel(b, x, y, SOOT + (x & 3));
        }
    });
}

// The same for an egg, in its own ramp so colour copies follow.
BITMAP* eggBlast(int ramp, int spots, const int phase[4]) {
    int n = phase[0] + phase[1] + phase[2] + phase[3];
    return strip(EGG_W, EGG_H, n, [&](BITMAP* b, int i) {
        // The flash reuses the egg's own outline, then repaints every opaque pixel in a
        // checkerboard of the ramp's first two shades.
        if (i < phase[0]) {
            drawEggFrame(b, 5, 0, 1, ramp, spots);
            for (int y = 0; y < EGG_H; ++y)
                for (int x = 0; x < EGG_W; ++x)
                    if (getpixel(b, x, y)) putpixel(b, x, y, ramp + ((x + y) & 1));
        } else if (i < phase[0] + phase[1]) {
            drawPuff(b, 3, 3, 2, SMOKE);
            drawPuff(b, 5, 2, 2, SMOKE + 1);
        } else {
            drawEggFrame(b, 5, 0, 1, ramp, spots);
            // Cracked and scorched.
            putpixel(b, 3, 1, SOOT + 4);
            putpixel(b, 4, 2, SOOT + 4);
            putpixel(b, 3, 3, SOOT + 4);
            putpixel(b, 4, 4, SOOT + 4);
            int k = i - phase[0] - phase[1] - phase[2];
            // k is 0 in the charred phase, so the shell is left whole there. From k=1 the top k
            // rows go, plus random pixels with chance rising with k, while the bottom row becomes
            // ash.
            if (k > 0) {
                ArtRandom rnd(500 + k);
                for (int y = 0; y < EGG_H; ++y)
                    for (int x = 0; x < EGG_W; ++x)
                        if (getpixel(b, x, y) && (y < k || rnd.below(phase[3] + 1) < k)) putpixel(b, x, y, 0);
                for (int x = 2; x < 6; ++x) putpixel(b, x, EGG_H - 1, ramp + SHADE_DEEP);
            }
        }
    });
}

// Pickups rise from the square and fade.
const int PICK = 20;

void riseAndSparkle(BITMAP* b, BITMAP* icon, int i, int n) {
    // The icon starts 3 px below the centre of the 20x20 square and climbs i*6/n px, so with n=6
    // it rises 0 to 5 px.
    int rise = i * 6 / n;
    int ix = (PICK - icon->w) / 2, iy = (PICK - icon->h) / 2 + 3 - rise;
    // Every frame but the last shows the icon solid. The last keeps only pixels where x+y is odd.
    if (i < n - 1) {
        draw_sprite(b, icon, ix, iy);
    } else {
        // The last frame fades the icon out through a checkerboard.
        for (int y = 0; y < icon->h; ++y)
            for (int x = 0; x < icon->w; ++x) {
                int c = getpixel(icon, x, y);
                if (c && ((x + y) & 1)) putpixel(b, ix + x, iy + y, c);
            }
    }
    // Two sparkles move round the centre (10,10) on opposite sides, 0.9 radians further each
    // frame. The first alternates between sizes 1 and 2.
    double a = i * 0.9;
    drawSparkle(b, 10 + static_cast<int>(std::cos(a) * 8), 10 + static_cast<int>(std::sin(a) * 8), 1 + (i & 1),
                PAL_YELLOW + SHADE_LIGHT, PAL_WHITE);
    drawSparkle(b, 10 - static_cast<int>(std::cos(a) * 7), 10 - static_cast<int>(std::sin(a) * 6), 1, PAL_LIGHT + 2,
                PAL_WHITE);
}

BITMAP* clockIcon(int rimRamp, bool broken) {
    // An 11x11 dial: dark rim, off-white face, hands pointing up and right, and one light pixel on
    // the rim. The broken version adds a grey crack from top-left to bottom-right.
    BITMAP* c = create_bitmap_ex(8, 11, 11);
    clear_bitmap(c);
    circlefill(c, 5, 5, 5, rimRamp + SHADE_DARK);
    circlefill(c, 5, 5, 4, PAL_OFFWHITE);
    line(c, 5, 5, 5, 2, PAL_BLACK);
    line(c, 5, 5, 7, 5, PAL_BLACK);
    putpixel(c, 4, 0, rimRamp + SHADE_LIGHT);
    if (broken) {
        line(c, 2, 2, 5, 6, PAL_GREY + 10);
        line(c, 5, 6, 8, 9, PAL_GREY + 10);
    }
    return c;
}

BITMAP* keyIcon(int ramp) {
    // A 12x7 key: a round bow with colour 0 punched in its centre so the hole is transparent, a
    // two-row shaft, and two teeth hanging below it.
    BITMAP* k = create_bitmap_ex(8, 12, 7);
    clear_bitmap(k);
    circlefill(k, 3, 3, 3, ramp + SHADE_MID);
    circlefill(k, 3, 3, 1, 0);
    putpixel(k, 2, 1, ramp + SHADE_HIGHLIGHT);
    rectfill(k, 6, 2, 11, 3, ramp + SHADE_BRIGHT);
    rectfill(k, 9, 4, 9, 5, ramp + SHADE_MIDDARK);
    rectfill(k, 11, 4, 11, 6, ramp + SHADE_MIDDARK);
    return k;
}

// The pickup shows the same picture as its obstacle square.
BITMAP* obstacleIcon(int obstacle) {
    // The bitmap is 12x12 and is painted by tileArtObstacle.
    BITMAP* s = create_bitmap_ex(8, 12, 12);
    clear_bitmap(s);
    tileArtObstacle(s, obstacle);
    return s;
}

BITMAP* speedIcon() { return obstacleIcon(21); }

BITMAP* radiationIcon(int i) {
    // A 13x13 disc whose shade alternates with frame parity. Its three black wedges, 120° apart
    // and each spanning 1 radian, turn 0.15 radians per frame.
    BITMAP* r = create_bitmap_ex(8, 13, 13);
    clear_bitmap(r);
    circlefill(r, 6, 6, 6, PAL_YELLOW + (i & 1 ? SHADE_LIGHT : SHADE_BRIGHT));
    for (int k = 0; k < 3; ++k) {
        double a = k * 2.0 * M_PI / 3 - M_PI / 2 + i * 0.15;
        int x1 = 6 + static_cast<int>(std::lround(std::cos(a - 0.5) * 5));
        int y1 = 6 + static_cast<int>(std::lround(std::sin(a - 0.5) * 5));
        int x2 = 6 + static_cast<int>(std::lround(std::cos(a + 0.5) * 5));
        int y2 = 6 + static_cast<int>(std::lround(std::sin(a + 0.5) * 5));
        triangle(r, 6, 6, x1, y1, x2, y2, PAL_BLACK);
    }
    circlefill(r, 6, 6, 1, PAL_YELLOW + SHADE_LIGHT);
    putpixel(r, 6, 6, PAL_BLACK);
    return r;
}

BITMAP* superIcon() { return obstacleIcon(19); }

// Asks for a fresh icon every frame and destroys it once drawn, so the callback must return a new
// bitmap each time; every caller here does.
BITMAP* pickup(int n, const std::function<BITMAP*(int)>& icon) {
    return strip(PICK, PICK, n, [&](BITMAP* b, int i) {
        BITMAP* ic = icon(i);
        riseAndSparkle(b, ic, i, n);
        destroy_bitmap(ic);
    });
}

// A duck's pickup of a key: the key tumbles away and breaks up.
BITMAP* keyLost(int ramp, int n) {
    // The key drops one pixel per frame and is flipped on odd frames, so it seems to tumble. A
    // grey sparkle at the right drifts down half a pixel per frame.
    return strip(PICK, PICK, n, [&](BITMAP* b, int i) {
        BITMAP* k = keyIcon(ramp);
        if (i & 1) draw_sprite_v_flip(b, k, 4, 6 + i);
        else draw_sprite(b, k, 4, 6 + i);
        destroy_bitmap(k);
        drawSparkle(b, 15, 4 + i / 2, 1, PAL_GREY + 4, PAL_GREY + 2);
    });
}

// Feathers burst from a beaten fowl, then drift down, swaying and turning.
BITMAP* feathersDrift(int ramp, int n) {
    const int S = 24;
    // Four fixed paths give each feather a burst direction, a spin per frame and a sway phase.
    static const struct {
        double dx, dy, spin, phase;
    } flight[4] = {{-1.0, -0.4, 0.35, 0.0}, {1.0, -0.7, -0.3, 1.2}, {-0.2, -1.0, 0.25, 2.1}, {0.7, 0.5, -0.4, 3.3}};
    return strip(S, S, n, [&](BITMAP* b, int i) {
        double t = (i + 1.0) / n;
        // k climbs from 0.25 and caps at 1 once t reaches 0.3; burst = 1 - (1-k)² eases the
        // spread. At t=0.1, k=0.5 and burst=0.75. After that the feathers only sway, with a swing
        // that widens with t, and fall by t² * 8.
        double k = std::fmin(1.0, 0.25 + t * 2.5), burst = 1.0 - (1.0 - k) * (1.0 - k);
        for (const auto& f : flight) {
            double x = 12 + f.dx * 7 * burst + std::sin(i * 0.45 + f.phase) * 1.5 * t;
            double y = 10 + f.dy * 6 * burst + t * t * 8;
            drawFeather(b, x, y, f.phase + f.spin * i + std::sin(i * 0.45 + f.phase) * 0.6, ramp);
        }
    });
}

// Pieces flung the way of one direction, spreading and spinning as they go.
BITMAP* flung(int size, int d, int n, int count, const std::function<void(BITMAP*, double, double, double)>& piece) {
    // Up to four pieces; count must not exceed the four paths.
    static const struct {
        double spread, speed, spin, start;
    } paths[4] = {{0.0, 1.0, 0.7, 0.3}, {-1.6, 0.85, -0.9, 1.9}, {1.6, 0.9, 0.8, 3.4}, {0.5, 0.45, -0.6, 5.0}};
    return strip(size, size, n, [&](BITMAP* b, int i) {
        double t = (i + 1.0) / n;
        // go eases out from just above 0.3 on the first frame to 1 on the last.
        double go = 0.3 + 0.7 * (1.0 - (1.0 - t) * (1.0 - t));
        // The facing's step becomes a unit vector, so d=0 (-1,-1) becomes about (-0.707, -0.707).
        double ux = DIR_DX[d], uy = DIR_DY[d], len = std::sqrt(ux * ux + uy * uy);
        ux /= len;
        uy /= len;
        for (int k = 0; k < count; ++k) {
            const auto& p = paths[k];
            // Each piece leans sideways from the main direction by spread along the perpendicular
            // (-uy, ux), and the result is made unit length again.
            double fx = ux - uy * p.spread, fy = uy + ux * p.spread, fl = std::sqrt(fx * fx + fy * fy);
            fx /= fl;
            fy /= fl;
            // reach keeps a piece at speed 1 about 2.5 px inside the frame edge. The t² * 1.5 term
            // makes the pieces sag as they fly.
            double reach = size / 2.0 - 2.5;
            double x = size / 2.0 + fx * reach * go * p.speed;
            double y = size / 2.0 + fy * reach * go * p.speed + t * t * 1.5;
            piece(b, x, y, p.start + p.spin * i);
        }
    });
}

// The beaten fowl flies off on its back.
BITMAP* flyingBody(const FowlLook& look) {
    // The silhouette is drawn upright on a scratch bitmap and copied flipped onto b, so the fowl
    // lies on its back. The eyes and beak pixels are placed afterwards, in the flipped positions.
    BITMAP* up = create_bitmap_ex(8, 14, 10);
    clear_bitmap(up);
    drawFowlSilhouette(up, 5, look, look.bodyRamp, look.outline, false);
    BITMAP* b = create_bitmap_ex(8, 14, 10);
    clear_bitmap(b);
    draw_sprite_v_flip(b, up, 0, 0);
    destroy_bitmap(up);
    // Dazed eyes.
    putpixel(b, 10, 6, PAL_BLACK);
    putpixel(b, 12, 6, PAL_BLACK);
    putpixel(b, 11, 7, PAL_BLACK);
    putpixel(b, 5, 1, look.beak);
    putpixel(b, 7, 1, look.beak);
    return b;
}

void makeSprites(AssetWriter& out) {
    // All bitmaps share the game palette built here.
    PALETTE pal;
    palMakeGame(pal);

    addFowlStrips(out, pal, lookPocklet, frames(apdpockletwalk), false, "pocklet");
    addFowlStrips(out, pal, lookSuperPocklet, frames(apdsuperpockletrun), true, "superpocklet");
    addFowlStrips(out, pal, lookDuck, frames(apdduckwalk), false, "duck");
    addFowlStrips(out, pal, lookSuperDuck, frames(apdsuperduckrun), true, "superduck");
    // Green eggs stay inside the green ramp: the recolour modes make the others.
    addEggStrips(out, pal, PAL_GREEN, PAL_GREEN, frames(apdpockleteggroll), "pockletegg");
    addEggStrips(out, pal, PAL_EGGSHELL, PAL_BROWN, frames(apdduckeggroll), "duckegg");

    add(out, pal, vanishPicture(), "vanish");
    int clouds = frames(apdfightcloud);
    add(out, pal, strip(16, 12, clouds, [&](BITMAP* b, int i) { fightCloudFrame(b, i, clouds); }), "fightcloud");

    // The wick frames and the explosion frames go into one strip: wick first, then the explosion
    // with its own frame index starting again at 0.
    int wick = frames(apdbombexplosionwick), blast = frames(apdbombexplosion);
    add(out, pal,
        strip(32, 32, wick + blast,
              [&](BITMAP* b, int i) {
                  if (i < wick) bombWickFrame(b, i, wick);
                  else bombExplosionFrame(b, i - wick, blast);
              }),
        "bomb");

    // Each blast's phase lengths come from its four animation settings, in the order fowlBlast and
    // eggBlast test them.
    const int pockletPhase[4] = {frames(apdpockletexplodedbeingblownup), frames(apdpockletexplodedcovering),
                                 frames(apdpockletexplodedwaitingtodisintegrate),
                                 frames(apdpockletexplodeddisintegrating)};
    const int duckPhase[4] = {frames(apdduckexplodedbeingblownup), frames(apdduckexplodedcovering),
                              frames(apdduckexplodedwaitingtodisintegrate), frames(apdduckexplodeddisintegrating)};
    const int eggPhase[4] = {frames(apdpockleteggexplodedbeingblownup), frames(apdpockleteggexplodedcovering),
                             frames(apdpockleteggexplodedwaitingtodisintegrate),
                             frames(apdpockleteggexplodeddisintegrating)};
    const int duckEggPhase[4] = {frames(apdduckeggexplodedbeingblownup), frames(apdduckeggexplodedcovering),
                                 frames(apdduckeggexplodedwaitingtodisintegrate),
                                 frames(apdduckeggexplodeddisintegrating)};
    add(out, pal, fowlBlast(lookPocklet, pockletPhase), "blastpocklet");
    add(out, pal, fowlBlast(lookDuck, duckPhase), "blastduck");
    add(out, pal, eggBlast(PAL_GREEN, PAL_GREEN, eggPhase), "blastpockletegg");
    add(out, pal, eggBlast(PAL_EGGSHELL, PAL_BROWN, duckEggPhase), "blastduckegg");

    add(out, pal, pickup(frames(apdextratimepickuppocklet), [](int) { return clockIcon(PAL_AQUA, false); }),
        "timepocklet");
    add(out, pal, pickup(frames(apdextratimepickupduck), [](int) { return clockIcon(PAL_RED, true); }), "timeduck");
    add(out, pal, pickup(frames(apdincreaseminimumselectablespeedpickup), [](int) { return speedIcon(); }), "minspeed");
    add(out, pal, pickup(frames(apdkeypickuppocklet), [](int) { return keyIcon(PAL_GREEN); }), "keypocklet");
    add(out, pal, keyLost(PAL_GREEN, frames(apdkeypickupduck)), "keyduck");
    add(out, pal, pickup(frames(apdradioactivepickup), [](int i) { return radiationIcon(i); }), "radioactive");
    add(out, pal, pickup(frames(apdsuperpickup), [](int) { return superIcon(); }), "super");

    add(out, pal, feathersDrift(lookPocklet.bodyRamp, frames(apdpockletfeathersdefeatedbysuperfowl)),
        "featherspocklet");
    add(out, pal, feathersDrift(lookDuck.bodyRamp, frames(apdduckfeathersdefeatedbysuperfowl)), "feathersduck");
    add(out, pal, flyingBody(lookPocklet), "flyingpocklet");
    add(out, pal, flyingBody(lookDuck), "flyingduck");

    const struct {
        const char* name;
        int ramp;
        int n;
    } featherSets[2] = {{"burstpocklet", lookPocklet.bodyRamp, frames(apdpockletfeathersexplosion)},
                        {"burstduck", lookDuck.bodyRamp, frames(apdduckfeathersexplosion)}};
    // Each set writes eight 24-pixel strips of four feathers, named with the facing appended, for
    // example "burstduck3".
    for (const auto& set : featherSets)
        for (int d = 0; d < FACINGS; ++d)
            add(out, pal,
                flung(24, d, set.n, 4,
                      [&](BITMAP* b, double x, double y, double a) { drawFeather(b, x, y, a, set.ramp); }),
                std::string(set.name) + std::to_string(d));
    const struct {
        const char* name;
        int ramp;
        int n;
    } shellSets[2] = {{"shellpocklet", PAL_GREEN, frames(apdpockleteggeggshellexplosion)},
                      {"shellduck", PAL_EGGSHELL, frames(apdduckeggeggshellexplosion)}};
    // Shells use smaller 16-pixel frames and three pieces.
    for (const auto& set : shellSets)
        for (int d = 0; d < FACINGS; ++d)
            add(out, pal,
                flung(16, d, set.n, 3,
                      [&](BITMAP* b, double x, double y, double a) { drawShellPiece(b, x, y, a, set.ramp); }),
                std::string(set.name) + std::to_string(d));
}

// A namespace-scope object that pairs the name "pksprite" with makeSprites.
AssetRegistration reg("pksprite", makeSprites);

}  // namespace
