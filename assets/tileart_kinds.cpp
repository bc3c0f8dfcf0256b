// The pictures of the tile kinds: pipes, interchanges and special squares.
#include <algorithm>
#include <cmath>

#include "assets/art.h"
#include "assets/palette.h"
#include "assets/tileart.h"
#include "assets/tileart_layout.h"
#include "level/tiles.h"

static const ArtPoint CENTRE = {16.0f, 16.0f};

// Ramps that the recolour modes move (see assets/palette.h).
static const int RAMP_COLOUR0 = PAL_GREEN;    // egg, key and nest colour 0
static const int RAMP_WARP = PAL_VIOLET;      // spacewarp set 0
static const int RAMP_FOWL_GATE = PAL_BROWN;  // two-way separator gates
static const int RAMP_EGG_GATE = PAL_EGGSHELL;
static const int RAMP_GATE_C1 = PAL_GREEN;  // five-way separator gates
static const int RAMP_GATE_C2 = PAL_RED;
static const int RAMP_GATE_C3 = PAL_BLUE;
static const int RAMP_GATE_C4 = PAL_YELLOW;
static const int RAMP_SPLITTER = PAL_PINK;  // splitter and cycling nest mode
// Fixed colours that no tile mode moves.
static const int HOUSING = PAL_GREY;
static const int INK = PAL_BLACK;
static const int PANEL = PAL_NIGHT + SHADE_DARKEST;
static const int STRAW = PAL_AMBER;
static const int TWIGS = PAL_COPPER;

static ArtPoint along(Direction d, float dist) {
    ArtPoint u = tileArtUnit(d);
    return {CENTRE.x + u.x * dist, CENTRE.y + u.y * dist};
}

// A coloured band across a spoke, from near to far pixels out of the centre.
static void gateBand(BITMAP* bmp, Direction d, float near, float far, int ramp) {
    ArtPoint pts[2] = {along(d, near), along(d, far)};
    TubeStyle style = {ramp, 5.5f, 0, 7};
    tileArtTube(bmp, pts, 2, style);
}

static void routesOf(BITMAP* bmp, int kind) {
    TileLayout t = tileLayoutOf(kind);
    for (Direction s = 0; s < DIRECTION_COUNT; ++s)
        if ((t.mask & (1u << s)) && s < t.exitSide[s]) tileArtRoute(bmp, s, t.exitSide[s], TUBE_PIPE);
}

static Direction lineOf(int kind) {
    static const Direction sides[4] = {DIR_LEFT, DIR_UP, DIR_UP_LEFT, DIR_UP_RIGHT};
    return sides[tileKindIndex(kind) % 4];
}

static void throughPipe(BITMAP* bmp, int kind) {
    Direction s = lineOf(kind);
    tileArtRoute(bmp, s, directionOpposite(s), TUBE_PIPE);
}

// Copied opaque where the board is not drawn: all mask, so it shows the
// same black as the mask around every pipe drawn there.
static void emptySquare(BITMAP* bmp) { clear_to_color(bmp, PAL_TRANSPARENT); }

// Open route bright; the closed branch thin with a bar across its mouth.
static void interchange(BITMAP* bmp, int kind) {
    InterchangeLayout l = tileLayoutInterchange(kind);
    tileArtRoute(bmp, l.closed, l.common, TUBE_CLOSED);
    ArtPoint a = along(l.closed, 9.0f);
    ArtPoint u = tileArtUnit(l.closed);
    ArtPoint pts[2] = {{a.x - u.y * 5.0f, a.y + u.x * 5.0f}, {a.x + u.y * 5.0f, a.y - u.x * 5.0f}};
    TubeStyle bar = {PAL_GREY, 1.3f, 6, 7};
    tileArtTube(bmp, pts, 2, bar);
    tileArtRoute(bmp, l.common, l.open, TUBE_PIPE);
    // An arrow head on the open branch shows where the points lead.
    static const ArtPoint head[3] = {{1.0f, 0.0f}, {-0.6f, -0.9f}, {-0.6f, 0.9f}};
    ArtPoint p = along(l.open, 8.5f);
    tileArtPolygon(bmp, head, 3, p.x, p.y, 2.6f, l.open, PAL_WHITE);
}

static void controlInterchange(BITMAP* bmp, int kind) {
    // The stage builds these from the control pipe and the overlay; the
    // datafile holds the same composition for previews.
    BITMAP* base = create_bitmap_ex(8, 32, 32);
    clear_to_color(base, 0);
    tileArtKind(base, tileInterchangeBasePipe(kind));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int c = getpixel(base, x, y);
            if (c >= PAL_PIPE && c < PAL_PIPE + 8) putpixel(bmp, x, y, PAL_RED + (c - PAL_PIPE));
        }
    destroy_bitmap(base);
    BITMAP* over = create_bitmap_ex(8, 32, 32);
    clear_to_color(over, 0);
    interchange(over, tileInterchangeOverlayKind(kind));
    masked_blit(over, bmp, 0, 0, 0, 0, 32, 32);
    destroy_bitmap(over);
}

static void tapNozzle(BITMAP* bmp, Direction out, bool front) {
    // A brass spout on the edge opposite the outlet.
    Direction back = directionOpposite(out);
    ArtPoint u = tileArtUnit(out);
    ArtPoint b = tileArtBorder(back);
    if (!front) {
        tileArtRoute(bmp, back, out, TUBE_PIPE);
        ArtPoint pts[2] = {b, {b.x + u.x * 9.0f, b.y + u.y * 9.0f}};
        TubeStyle body = {PAL_GOLD, 9.0f, 0, 7};
        tileArtTube(bmp, pts, 2, body);
        ArtPoint mouth[2] = {{b.x + u.x * 9.0f, b.y + u.y * 9.0f}, {b.x + u.x * 12.0f, b.y + u.y * 12.0f}};
        TubeStyle dark = {PAL_GOLD, 6.0f, 6, 7};
        tileArtTube(bmp, mouth, 2, dark);
    } else {
        // The lip over the mouth, so fowl come out from under it.
        ArtPoint lip[2] = {{b.x + u.x * 11.0f, b.y + u.y * 11.0f}, {b.x + u.x * 14.0f, b.y + u.y * 14.0f}};
        TubeStyle ring = {PAL_GOLD, 7.5f, 1, 7};
        tileArtTube(bmp, lip, 2, ring);
        ArtPoint hole[2] = {lip[1], {b.x + u.x * 14.5f, b.y + u.y * 14.5f}};
        TubeStyle inner = {PAL_GOLD, 4.5f, 7, 7};
        tileArtTube(bmp, hole, 2, inner);
    }
}

static void tapOverhang(BITMAP* bmp, bool duck) {
    // The main the tap hangs from, outside the level.
    TubeStyle main = {PAL_GOLD, 7.0f, 0, 7};
    if (!duck) {
        ArtPoint pts[2] = {{20.0f, 0.0f}, {20.0f, 32.0f}};
        tileArtTube(bmp, pts, 2, main);
        ArtPoint feed[2] = {{20.0f, 16.0f}, {32.0f, 16.0f}};
        tileArtTube(bmp, feed, 2, main);
        tileArtRing(bmp, 10.0f, 16.0f, 3.0f, 6.0f, PAL_RED + SHADE_MID);
        tileArtDisc(bmp, 10.0f, 16.0f, 1.5f, PAL_RED + SHADE_DARK);
    } else {
        ArtPoint pts[2] = {{0.0f, 20.0f}, {32.0f, 20.0f}};
        tileArtTube(bmp, pts, 2, main);
        ArtPoint feed[2] = {{16.0f, 20.0f}, {16.0f, 32.0f}};
        tileArtTube(bmp, feed, 2, main);
        tileArtRing(bmp, 16.0f, 9.0f, 3.0f, 6.0f, PAL_BLUE + SHADE_MID);
        tileArtDisc(bmp, 16.0f, 9.0f, 1.5f, PAL_BLUE + SHADE_DARK);
    }
}

static void eggShape(BITMAP* bmp, float cx, float cy, float rx, float ry, int ramp) {
    artBall(bmp, static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(rx), static_cast<int>(ry), ramp);
}

static void strawRing(BITMAP* bmp, int ramp, int twig) {
    tileArtRing(bmp, 16.0f, 16.0f, 6.5f, 10.5f, ramp + SHADE_MID);
    for (int i = 0; i < 12; ++i) {
        float a = i * 0.5236f;
        ArtPoint p = {16.0f + std::cos(a) * 8.5f, 16.0f + std::sin(a) * 8.5f};
        ArtPoint q = {16.0f + std::cos(a + 0.7f) * 9.5f, 16.0f + std::sin(a + 0.7f) * 9.5f};
        line(bmp, static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(q.x), static_cast<int>(q.y),
             i & 1 ? twig : ramp + SHADE_DARK);
    }
}

// The cycling nest's sign: a ring with two lamps on it, at two and at
// eight o'clock, each with an arrow along the ring (down-right in both
// places): the upper one turns clockwise (forward), the lower one
// anticlockwise (backward). The sign is drawn in the random ramp, the lamps
// in the colours that ramp becomes when cycling forward or backward, so
// each cycling mode puts out the other way's arrow and shows its own.
static void cyclingSign(BITMAP* bmp) {
    const int sign = RAMP_SPLITTER + SHADE_MID;
    tileArtRing(bmp, 16.0f, 16.0f, 4.6f, 6.4f, RAMP_SPLITTER + SHADE_LIGHT);
    tileArtRing(bmp, 16.0f, 16.0f, 4.0f, 4.6f, INK);
    static const struct {
        float x, y;
        int lamp;
    } lamps[2] = {
        {20.8f, 13.0f, PAL_YELLOW + SHADE_MID},  // forward: the backward colour
        {11.2f, 19.0f, PAL_AMBER + SHADE_MID},   // backward: the forward colour
    };
    for (const auto& l : lamps) {
        tileArtDisc(bmp, l.x, l.y, 3.9f, INK);
        tileArtDisc(bmp, l.x, l.y, 3.0f, l.lamp);
        // A head pointing down-right, its long edge across the ring.
        int cx = static_cast<int>(l.x) - 1, cy = static_cast<int>(l.y) - 1;
        for (int j = 0; j < 4; ++j) hline(bmp, cx + 3 - j, cy + j, cx + 3, sign);
    }
}

static void nest(BITMAP* bmp, int kind, bool cycling) {
    throughPipe(bmp, kind);
    if (!cycling) {
        strawRing(bmp, STRAW, TWIGS + SHADE_DARK);
        tileArtDisc(bmp, 16.0f, 16.0f, 6.5f, STRAW + SHADE_DEEP);
        eggShape(bmp, 16.0f, 16.0f, 4.0f, 5.0f, RAMP_COLOUR0);
    } else {
        // Straw in colours that no cycling mode takes, so the sign stays seen.
        strawRing(bmp, PAL_GOLD, PAL_BROWN + SHADE_DEEP);
        tileArtDisc(bmp, 16.0f, 16.0f, 6.5f, PAL_BROWN + SHADE_DEEP);
        cyclingSign(bmp);
    }
}

// The incubator's window: a dark chamber with a straw bed the egg lies on.
static void incubator(BITMAP* bmp, int kind) {
    throughPipe(bmp, kind);
    artShadedRect(bmp, 4, 5, 22, 22, HOUSING + 4);
    artBevel(bmp, 4, 5, 22, 22, HOUSING + 2, HOUSING + 11, 1);
    tileArtDisc(bmp, 15.0f, 16.0f, 8.5f, RAMP_COLOUR0 + SHADE_DARKEST);
    // The back wall catches the light low down, under the rim's shadow.
    for (int y = 17; y <= 24; ++y)
        for (int x = 7; x <= 23; ++x) {
            float d = std::hypot(x + 0.5f - 15.0f, y + 0.5f - 16.0f);
            if (d < 7.0f && d > 4.5f) putpixel(bmp, x, y, RAMP_COLOUR0 + SHADE_DEEP);
        }
    // The straw bed.
    for (int x = 9; x <= 21; ++x) {
        int h = x < 11 || x > 19 ? 1 : 2;
        for (int j = 0; j < h; ++j) putpixel(bmp, x, 22 - j, ((x + j) & 1) ? STRAW + SHADE_MID : STRAW + SHADE_DARK);
    }
    hline(bmp, 10, 23, 20, STRAW + SHADE_DEEP);
    tileArtRing(bmp, 15.0f, 16.0f, 7.0f, 8.5f, RAMP_COLOUR0 + SHADE_DARK);
    // The fullness bar's slot at x 27, y 8-24.
    rectfill(bmp, 26, 7, 28, 25, PANEL);
}

static void incubatorMode(BITMAP* bmp, bool duck) {
    eggShape(bmp, 15.0f, 19.0f, 3.0f, 4.0f, RAMP_COLOUR0);
    if (duck) {
        putpixel(bmp, 14, 18, RAMP_COLOUR0 + SHADE_DEEP);
        putpixel(bmp, 16, 20, RAMP_COLOUR0 + SHADE_DEEP);
        putpixel(bmp, 15, 21, RAMP_COLOUR0 + SHADE_DEEP);
    } else {
        putpixel(bmp, 14, 17, RAMP_COLOUR0 + SHADE_HIGHLIGHT);
    }
}

static void incubatorFront(BITMAP* bmp) {
    tileArtRing(bmp, 15.0f, 16.0f, 7.0f, 8.5f, RAMP_COLOUR0 + SHADE_MID);
    arc(bmp, 15, 16, itofix(40), itofix(90), 8, RAMP_COLOUR0 + SHADE_HIGHLIGHT);
    // Glints on the glass.
    putpixel(bmp, 11, 12, PAL_WHITE);
    putpixel(bmp, 12, 11, PAL_GREY + 2);
    putpixel(bmp, 10, 14, PAL_GREY + 4);
}

// A round pocket beside the pipe, open towards it, where an egg is held.
static void delaySquare(BITMAP* bmp, int kind) {
    static const int slide[4][2] = {{0, 8}, {8, 0}, {-8, 8}, {8, 8}};
    const int* v = slide[tileKindIndex(kind) % 4];
    const ArtPoint P = {CENTRE.x + v[0], CENTRE.y + v[1]};
    throughPipe(bmp, kind);
    BITMAP* pipe = create_bitmap_ex(8, 32, 32);
    blit(bmp, pipe, 0, 0, 0, 0, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float dx = x + 0.5f - P.x, dy = y + 0.5f - P.y;
            float d = std::hypot(dx, dy);
            float lit = -(dx * 0.6f + dy * 0.8f) / (d + 0.01f);  // towards the top left
            if (d <= 4.6f) {
                // The hollow: its far wall (bottom right) catches the light.
                int c = lit < -0.5f && d > 2.5f ? PAL_PIPE + SHADE_DARK : PAL_NIGHT + SHADE_DARKEST;
                putpixel(bmp, x, y, c);
            } else if (d <= 6.2f && getpixel(pipe, x, y) == 0) {
                int c = lit > 0.35f ? PAL_ORANGE_LIGHT : lit < -0.35f ? PAL_ORANGE_DARK : PAL_ORANGE;
                if (d > 5.6f) c = lit > 0.35f ? PAL_ORANGE : PAL_BROWN + SHADE_DEEP;
                putpixel(bmp, x, y, c);
            }
        }
    destroy_bitmap(pipe);
}

static void spacewarp(BITMAP* bmp, int kind) {
    Direction x = tileKindIndex(kind);
    tileArtSpoke(bmp, x, CENTRE, TUBE_PIPE);
    tileArtDisc(bmp, 16.0f, 16.0f, 9.5f, RAMP_WARP + SHADE_DARKEST);
    for (int arm = 0; arm < 3; ++arm)
        for (float r = 1.0f; r < 9.0f; r += 0.25f) {
            float a = arm * 2.094f + r * 0.55f;
            int shade = static_cast<int>(r) * 6 / 9;
            putpixel(bmp, static_cast<int>(16.0f + std::cos(a) * r), static_cast<int>(16.0f + std::sin(a) * r),
                     RAMP_WARP + shade);
        }
    tileArtRing(bmp, 16.0f, 16.0f, 9.5f, 10.5f, RAMP_WARP + SHADE_MID);
}

static void separator(BITMAP* bmp, int kind, bool five) {
    TileLayout t = tileLayoutOf(kind);
    for (Direction s = 0; s < DIRECTION_COUNT; ++s)
        if (t.mask & (1u << s)) tileArtSpoke(bmp, s, CENTRE, TUBE_PIPE);
    Direction m = kind % 8, e = directionOpposite(m);
    if (!five) {
        gateBand(bmp, directionRotate45Cw(e), 8.0f, 12.0f, RAMP_EGG_GATE);
        gateBand(bmp, directionRotate45Acw(e), 8.0f, 12.0f, RAMP_FOWL_GATE);
    } else {
        gateBand(bmp, directionRotate90Acw(e), 8.0f, 12.0f, RAMP_GATE_C1);
        gateBand(bmp, directionRotate45Acw(e), 8.0f, 12.0f, RAMP_GATE_C2);
        gateBand(bmp, directionRotate45Cw(e), 8.0f, 12.0f, RAMP_GATE_C3);
        gateBand(bmp, directionRotate90Cw(e), 8.0f, 12.0f, RAMP_GATE_C4);
    }
    artShadedRect(bmp, 10, 10, 12, 12, HOUSING + 4);
    artBevel(bmp, 10, 10, 12, 12, HOUSING + 1, HOUSING + 12, 1);
    // The intake: an arrow pointing into the box from side m.
    tileArtArrowMark(bmp, 12, 12, e, PAL_YELLOW_PURE, PAL_WHITE, INK);
}

static bool inRange(int c, int ramp) { return c >= ramp && c < ramp + 8; }

// A display case the pipe runs through: glass tinted in the counter's
// colour shows the pipe behind the numbers, a bold frame in that colour
// with the pipe crossing it at both ends.
static void counter(BITMAP* bmp, int kind) {
    throughPipe(bmp, kind);
    const int r = RAMP_COLOUR0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int p = getpixel(bmp, x, y);
            bool pipe = p >= PAL_PIPE && p < PAL_PIPE + 8;
            int ring = std::min(std::min(x, y), std::min(31 - x, 31 - y));
            if (ring >= 3) {
                putpixel(bmp, x, y, pipe ? r + SHADE_DARK + (p - PAL_PIPE) / 4 : r + SHADE_DARKEST);
                continue;
            }
            // The frame, lit from the top left; the pipe passes over it.
            if (pipe) continue;
            bool upper = x + y < 31;
            int shade = ring == 0   ? (upper ? SHADE_LIGHT : SHADE_DEEP)
                        : ring == 2 ? (upper ? SHADE_DARK : SHADE_LIGHT)
                                    : SHADE_BRIGHT;
            putpixel(bmp, x, y, r + shade);
        }
    // Bolts in the corners.
    static const int bolts[4][2] = {{1, 1}, {29, 1}, {1, 29}, {29, 29}};
    for (const auto& b : bolts) {
        if (inRange(getpixel(bmp, b[0], b[1]), r)) putpixel(bmp, b[0], b[1], r + SHADE_HIGHLIGHT);
        if (inRange(getpixel(bmp, b[0] + 1, b[1] + 1), r)) putpixel(bmp, b[0] + 1, b[1] + 1, r + SHADE_DEEP);
    }
}

static void splitter(BITMAP* bmp) {
    for (Direction s = 0; s < DIRECTION_COUNT; ++s) tileArtSpoke(bmp, s, CENTRE, TUBE_PIPE);
    tileArtDisc(bmp, 16.0f, 16.0f, 8.5f, RAMP_SPLITTER + SHADE_DARKEST);
}

static void splitterOverlay(BITMAP* bmp) {
    tileArtRing(bmp, 16.0f, 16.0f, 6.5f, 8.5f, RAMP_SPLITTER + SHADE_MID);
    for (Direction s = 0; s < DIRECTION_COUNT; ++s) {
        ArtPoint p = along(s, 7.5f);
        putpixel(bmp, static_cast<int>(p.x), static_cast<int>(p.y), RAMP_SPLITTER + SHADE_HIGHLIGHT);
    }
}

static void deadEnd(BITMAP* bmp) {
    for (Direction s = 0; s < DIRECTION_COUNT; ++s) tileArtSpoke(bmp, s, CENTRE, TUBE_PIPE);
    tileArtDisc(bmp, 16.0f, 16.0f, 9.0f, PAL_PIPE + SHADE_DARKEST);
    tileArtRing(bmp, 16.0f, 16.0f, 8.0f, 9.5f, PAL_PIPE + SHADE_DARK);
}

static void deadEndOverlay(BITMAP* bmp) {
    // A grinder's teeth around a black hole.
    static const ArtPoint tooth[3] = {{1.0f, 0.0f}, {-0.2f, -0.7f}, {-0.2f, 0.7f}};
    for (Direction s = 0; s < DIRECTION_COUNT; ++s) {
        ArtPoint p = along(s, 6.0f);
        tileArtPolygon(bmp, tooth, 3, p.x, p.y, 3.0f, directionOpposite(s), PAL_GREY + 3);
    }
    tileArtDisc(bmp, 16.0f, 16.0f, 3.0f, INK);
    putpixel(bmp, 16, 16, PAL_RED_BRIGHT);
    putpixel(bmp, 15, 15, PAL_RED_BRIGHT);
}

static void exitSquare(BITMAP* bmp) {
    tileArtRoute(bmp, DIR_LEFT, DIR_RIGHT, TUBE_PIPE);
    // A doorway in the colour of its key.
    rectfill(bmp, 9, 2, 31, 29, RAMP_COLOUR0 + SHADE_MID);
    artBevel(bmp, 9, 2, 23, 28, RAMP_COLOUR0 + SHADE_LIGHT, RAMP_COLOUR0 + SHADE_DEEP, 2);
    rectfill(bmp, 12, 5, 28, 26, PANEL);
    TubeStyle into = {PAL_PIPE, 5.0f, 4, 7};
    ArtPoint pts[2] = {{0.0f, 16.0f}, {13.0f, 16.0f}};
    tileArtTube(bmp, pts, 2, into);
}

static void exitLock(BITMAP* bmp) {
    tileArtRing(bmp, 22.0f, 21.0f, 2.0f, 3.5f, PAL_GREY + 4);
    rectfill(bmp, 18, 21, 26, 28, RAMP_COLOUR0 + SHADE_MID);
    rect(bmp, 18, 21, 26, 28, RAMP_COLOUR0 + SHADE_DEEP);
    putpixel(bmp, 22, 24, INK);
    putpixel(bmp, 22, 25, INK);
}

void tileArtKind(BITMAP* bmp, int kind) {
    switch (tileKindFamily(kind)) {
        case TILE_FAMILY_EMPTY: emptySquare(bmp); return;
        case TILE_FAMILY_PIPE: routesOf(bmp, kind); return;
        case TILE_FAMILY_UNUSED: return;
        case TILE_FAMILY_INTERCHANGE: interchange(bmp, kind); return;
        case TILE_FAMILY_CONTROL_INTERCHANGE: controlInterchange(bmp, kind); return;
        case TILE_FAMILY_POCKLET_TAP: tapNozzle(bmp, DIR_RIGHT, false); return;
        case TILE_FAMILY_DUCK_EGG_TAP: tapNozzle(bmp, DIR_DOWN, false); return;
        case TILE_FAMILY_NEST: nest(bmp, kind, false); return;
        case TILE_FAMILY_CYCLING_NEST: nest(bmp, kind, true); return;
        case TILE_FAMILY_INCUBATOR: incubator(bmp, kind); return;
        case TILE_FAMILY_DELAY: delaySquare(bmp, kind); return;
        case TILE_FAMILY_SPACEWARP: spacewarp(bmp, kind); return;
        case TILE_FAMILY_SEPARATOR2: separator(bmp, kind, false); return;
        case TILE_FAMILY_SEPARATOR5: separator(bmp, kind, true); return;
        case TILE_FAMILY_COUNTER: counter(bmp, kind); return;
        case TILE_FAMILY_SPLITTER: splitter(bmp); return;
        case TILE_FAMILY_DEAD_END: deadEnd(bmp); return;
        case TILE_FAMILY_EXIT: exitSquare(bmp); return;
        default: break;
    }
    if (kind == 159 || kind == 160) {
        tapNozzle(bmp, kind == 159 ? DIR_RIGHT : DIR_DOWN, true);
    } else if (kind == 165 || kind == 166) {
        incubatorMode(bmp, kind == 166);
    } else if (kind == 167) {
        incubatorFront(bmp);
    } else if (kind == 168) {
        splitterOverlay(bmp);
    } else if (kind == 169) {
        deadEndOverlay(bmp);
    } else if (kind == 170) {
        exitLock(bmp);
    } else if (kind == TILE_POCKLET_TAP_OVERHANG || kind == TILE_DUCK_EGG_TAP_OVERHANG) {
        tapOverhang(bmp, kind == TILE_DUCK_EGG_TAP_OVERHANG);
    }
}
