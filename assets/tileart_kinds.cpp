// The pictures of the tile kinds: pipes, interchanges and special squares.
#include <cmath>

#include "assets/art.h"
#include "assets/palette.h"
#include "assets/tileart.h"
#include "assets/tileart_layout.h"
#include "level/tiles.h"

static const ArtPoint CENTRE = {16.0f, 16.0f};

// Ramps that the recolour modes move (see assets/palette.h).
static const int RAMP_COLOUR0 = PAL_GREEN;      // egg, key and nest colour 0
static const int RAMP_WARP = PAL_VIOLET;        // spacewarp set 0
static const int RAMP_FOWL_GATE = PAL_BROWN;    // two-way separator gates
static const int RAMP_EGG_GATE = PAL_EGGSHELL;
static const int RAMP_GATE_C1 = PAL_GREEN;      // five-way separator gates
static const int RAMP_GATE_C2 = PAL_RED;
static const int RAMP_GATE_C3 = PAL_BLUE;
static const int RAMP_GATE_C4 = PAL_YELLOW;
static const int RAMP_SPLITTER = PAL_PINK;      // splitter and cycling nest mode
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
    return sides[(kind - TILE_NEST_FIRST) % 4];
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
    interchange(over, kind - 32);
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

static void nest(BITMAP* bmp, int kind, bool cycling) {
    throughPipe(bmp, kind);
    tileArtRing(bmp, 16.0f, 16.0f, 6.5f, 10.5f, STRAW + SHADE_MID);
    for (int i = 0; i < 12; ++i) {
        float a = i * 0.5236f;
        ArtPoint p = {16.0f + std::cos(a) * 8.5f, 16.0f + std::sin(a) * 8.5f};
        ArtPoint q = {16.0f + std::cos(a + 0.7f) * 9.5f, 16.0f + std::sin(a + 0.7f) * 9.5f};
        line(bmp, static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(q.x), static_cast<int>(q.y),
             i & 1 ? TWIGS + SHADE_DARK : STRAW + SHADE_DARK);
    }
    tileArtDisc(bmp, 16.0f, 16.0f, 6.5f, STRAW + SHADE_DEEP);
    if (!cycling) {
        eggShape(bmp, 16.0f, 16.0f, 4.0f, 5.0f, RAMP_COLOUR0);
    } else {
        // Two chasing arrows: the nest changes colour as it lays.
        tileArtRing(bmp, 16.0f, 16.0f, 3.0f, 5.5f, RAMP_SPLITTER + SHADE_MID);
        static const ArtPoint head[3] = {{1.0f, 0.0f}, {-0.7f, -1.0f}, {-0.7f, 1.0f}};
        tileArtPolygon(bmp, head, 3, 20.5f, 16.0f, 2.2f, DIR_DOWN, RAMP_SPLITTER + SHADE_DARK);
        tileArtPolygon(bmp, head, 3, 11.5f, 16.0f, 2.2f, DIR_UP, RAMP_SPLITTER + SHADE_DARK);
    }
}

static void incubator(BITMAP* bmp, int kind) {
    throughPipe(bmp, kind);
    artShadedRect(bmp, 4, 5, 22, 22, HOUSING + 4);
    artBevel(bmp, 4, 5, 22, 22, HOUSING + 2, HOUSING + 11, 1);
    tileArtDisc(bmp, 15.0f, 16.0f, 8.5f, RAMP_COLOUR0 + SHADE_DARKEST);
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
    arc(bmp, 15, 16, itofix(40), itofix(90), 6, RAMP_COLOUR0 + SHADE_HIGHLIGHT);
}

static void delaySquare(BITMAP* bmp, int kind) {
    // A pocket beside the pipe that holds one egg aside.
    static const int slide[4][2] = {{0, 8}, {8, 0}, {-8, 8}, {8, 8}};
    const int* v = slide[(kind - TILE_DELAY_FIRST) % 4];
    float len = std::hypot(static_cast<float>(v[0]), static_cast<float>(v[1]));
    ArtPoint u = {v[0] / len, v[1] / len};
    ArtPoint bay[2] = {CENTRE, {CENTRE.x + u.x * 10.0f, CENTRE.y + u.y * 10.0f}};
    TubeStyle rim = {PAL_ORANGE_DARK, 7.5f, 0, 0};
    tileArtTube(bmp, bay, 2, rim);
    TubeStyle pocket = {PAL_PIPE, 6.5f, 3, 7};
    tileArtTube(bmp, bay, 2, pocket);
    throughPipe(bmp, kind);
    ArtPoint end = {CENTRE.x + u.x * 11.5f, CENTRE.y + u.y * 11.5f};
    tileArtDisc(bmp, end.x, end.y, 2.5f, PAL_ORANGE);
    tileArtDisc(bmp, end.x, end.y, 1.0f, PAL_ORANGE_DARK);
}

static void spacewarp(BITMAP* bmp, int kind) {
    Direction x = kind - TILE_SPACEWARP_FIRST;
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
    static const ArtPoint arrow[7] = {{1.0f, 0.0f},   {0.0f, -0.95f}, {0.0f, -0.4f}, {-1.0f, -0.4f},
                                      {-1.0f, 0.4f},  {0.0f, 0.4f},   {0.0f, 0.95f}};
    tileArtPolygon(bmp, arrow, 7, 16.0f, 16.0f, 4.6f, e, INK);
}

static void counter(BITMAP* bmp, int kind) {
    // A display for the counts; the pipe shows at its ends.
    throughPipe(bmp, kind);
    rectfill(bmp, 3, 3, 28, 28, PANEL);
    rect(bmp, 3, 3, 28, 28, RAMP_COLOUR0 + SHADE_MID);
    rect(bmp, 4, 4, 27, 27, RAMP_COLOUR0 + SHADE_DEEP);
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
    if (kind == TILE_EMPTY) {
        emptySquare(bmp);
    } else if (kind <= TILE_PIPE_LAST) {
        routesOf(bmp, kind);
    } else if (kind == TILE_UNUSED) {
        return;
    } else if (kind >= TILE_INTERCHANGE_FIRST && kind <= TILE_INTERCHANGE_LAST) {
        interchange(bmp, kind);
    } else if (kind >= TILE_CONTROL_INTERCHANGE_FIRST && kind <= TILE_CONTROL_INTERCHANGE_LAST) {
        controlInterchange(bmp, kind);
    } else if (kind == TILE_POCKLET_TAP || kind == TILE_DUCK_EGG_TAP) {
        tapNozzle(bmp, kind == TILE_POCKLET_TAP ? DIR_RIGHT : DIR_DOWN, false);
    } else if (kind < TILE_CYCLING_NEST_FIRST) {
        nest(bmp, kind, false);
    } else if (kind < TILE_INCUBATOR_FIRST) {
        nest(bmp, kind, true);
    } else if (kind < TILE_DELAY_FIRST) {
        incubator(bmp, kind);
    } else if (kind < TILE_SPACEWARP_FIRST) {
        delaySquare(bmp, kind);
    } else if (kind < TILE_SEPARATOR2_FIRST) {
        spacewarp(bmp, kind);
    } else if (kind < TILE_COUNTER_FIRST) {
        separator(bmp, kind, kind >= TILE_SEPARATOR5_FIRST);
    } else if (kind < TILE_SPLITTER) {
        counter(bmp, kind);
    } else if (kind == TILE_SPLITTER) {
        splitter(bmp);
    } else if (kind == TILE_DEAD_END) {
        deadEnd(bmp);
    } else if (kind == TILE_EXIT) {
        exitSquare(bmp);
    } else if (kind == 159 || kind == 160) {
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
