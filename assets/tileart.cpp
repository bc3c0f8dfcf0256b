// Drawing helpers for the tile pictures: routes, spokes, tubes, discs and rings.
#include "assets/tileart.h"

#include <cmath>
#include <vector>

#include "assets/palette.h"

// Pipes are wider than closed tubes (half-widths 5 and 3.5). Closed tubes also start their shading
// at shade 3, so they look darker; both share the darkest shade, 7.
const TubeStyle TUBE_PIPE = {PAL_PIPE, 5.0f, 0, 7};
const TubeStyle TUBE_CLOSED = {PAL_PIPE, 3.5f, 3, 7};

// 96 segments give 97 points along each curved route.
static const int CURVE_SAMPLES = 96;

// Dividing by 65536 converts the 16.16 fixed-point border point to float pixels.
ArtPoint tileArtBorder(Direction d) {
    xoVec p = directionBorderPoint(d);
    return {static_cast<float>(p.x + 1) / 65536.0f, static_cast<float>(p.y + 1) / 65536.0f};
}

// A zero delta gives (0, 0) rather than dividing by zero.
ArtPoint tileArtUnit(Direction d) {
    int32_t dx, dy;
    directionToDelta(d, &dx, &dy);
    float len = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    if (len == 0.0f) return {0.0f, 0.0f};
    return {dx / len, dy / len};
}

// Relies on every diagonal direction coming before DIR_LEFT in Direction.
static bool isDiagonal(Direction d) { return d < DIR_LEFT; }
static bool inRow(Direction d, Direction a, Direction b, Direction c) { return d == a || d == b || d == c; }

// The same turn classes and default divisors as the sprites' paths.
static float curveDivisor(Direction s, Direction e) {
    if (isDiagonal(s) && isDiagonal(e)) return 1.75f;
    if (!isDiagonal(s) && !isDiagonal(e)) return 2.5f;
    bool top[2] = {inRow(s, DIR_UP_LEFT, DIR_UP, DIR_UP_RIGHT), inRow(e, DIR_UP_LEFT, DIR_UP, DIR_UP_RIGHT)};
    bool bottom[2] = {inRow(s, DIR_DOWN_LEFT, DIR_DOWN, DIR_DOWN_RIGHT),
                      inRow(e, DIR_DOWN_LEFT, DIR_DOWN, DIR_DOWN_RIGHT)};
    bool left[2] = {inRow(s, DIR_UP_LEFT, DIR_LEFT, DIR_DOWN_LEFT), inRow(e, DIR_UP_LEFT, DIR_LEFT, DIR_DOWN_LEFT)};
    bool right[2] = {inRow(s, DIR_UP_RIGHT, DIR_RIGHT, DIR_DOWN_RIGHT),
                     inRow(e, DIR_UP_RIGHT, DIR_RIGHT, DIR_DOWN_RIGHT)};
    bool opposite = (top[0] && bottom[1]) || (bottom[0] && top[1]) || (left[0] && right[1]) || (right[0] && left[1]);
    return opposite ? 1.42578f : 2.125f;
}

void tileArtRoute(BITMAP* bmp, Direction s, Direction e, const TubeStyle& style) {
    ArtPoint S = tileArtBorder(s), E = tileArtBorder(e);
    if (e == directionOpposite(s)) {
        ArtPoint pts[2] = {S, E};
        tileArtTube(bmp, pts, 2, style);
        return;
    }
    ArtPoint O = tileArtBorder(directionOpposite(s)), F = tileArtBorder(directionOpposite(e));
    float n = curveDivisor(s, e);
    std::vector<ArtPoint> pts;
    for (int i = 0; i <= CURVE_SAMPLES; ++i) {
        float t = static_cast<float>(i) / CURVE_SAMPLES;
        float ax = S.x + t * (O.x - S.x) / n, ay = S.y + t * (O.y - S.y) / n;
        float bx = E.x - (1 - t) * (E.x - F.x) / n, by = E.y - (1 - t) * (E.y - F.y) / n;
        pts.push_back({(1 - t) * ax + t * bx, (1 - t) * ay + t * by});
    }
    tileArtTube(bmp, pts.data(), static_cast<int>(pts.size()), style);
}

// Draws a straight tube from the border of side s to any point.
void tileArtSpoke(BITMAP* bmp, Direction s, ArtPoint to, const TubeStyle& style) {
    ArtPoint pts[2] = {tileArtBorder(s), to};
    tileArtTube(bmp, pts, 2, style);
}

// Lit from the top left and in front, like every picture of the game.
static int tubeShade(float u, ArtPoint normal, const TubeStyle& style) {
    const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
    float nz = std::sqrt(std::fmax(0.0f, 1.0f - u * u));
    float b = u * normal.x * lx + u * normal.y * ly + nz * lz;
    int shade = static_cast<int>(std::lround((1.0f - b) * 6.0f));
    if (std::fabs(u) > 0.8f) shade = 7;
    if (shade < style.lightest) shade = style.lightest;
    if (shade > style.darkest) shade = style.darkest;
    return style.ramp + shade;
}

// Every pixel of the bitmap is tested against every segment, finding its nearest point on the
// polyline. Zero-length segments are skipped, and on equal distances the earlier segment wins.
// With fewer than two points nothing is drawn.
void tileArtTube(BITMAP* bmp, const ArtPoint* points, int count, const TubeStyle& style) {
    float hw = style.halfWidth;
    for (int py = 0; py < bmp->h; ++py) {
        for (int px = 0; px < bmp->w; ++px) {
            float x = px + 0.5f, y = py + 0.5f;
            float best = 1e9f, bestSigned = 0.0f;
            ArtPoint bestNormal = {0, 0};
            for (int i = 0; i + 1 < count; ++i) {
                ArtPoint a = points[i], b = points[i + 1];
                float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
                if (len2 <= 0.0f) continue;
                float t = ((x - a.x) * dx + (y - a.y) * dy) / len2;
                t = std::fmin(1.0f, std::fmax(0.0f, t));
                float qx = a.x + t * dx, qy = a.y + t * dy;
                float d = std::hypot(x - qx, y - qy);
                if (d < best) {
                    float len = std::sqrt(len2);
                    ArtPoint n = {-dy / len, dx / len};
                    best = d;
                    // The sign records which side of the segment's normal the pixel lies on, so
                    // the shading lights one flank and darkens the other.
                    bestSigned = (x - qx) * n.x + (y - qy) * n.y < 0 ? -d : d;
                    bestNormal = n;
                }
            }
            if (best <= hw) putpixel(bmp, px, py, tubeShade(bestSigned / hw, bestNormal, style));
        }
    }
}

// Shape points are given with x pointing along direction d. They are scaled, rotated by the unit
// vector and rounded to whole pixels. A zero unit vector collapses every point onto the centre.
void tileArtPolygon(BITMAP* bmp, const ArtPoint* shape, int count, float cx, float cy, float scale, Direction d,
                    int colour) {
    ArtPoint u = tileArtUnit(d);
    std::vector<int> pts;
    for (int i = 0; i < count; ++i) {
        float x = shape[i].x * scale, y = shape[i].y * scale;
        pts.push_back(static_cast<int>(std::lround(cx + x * u.x - y * u.y)));
        pts.push_back(static_cast<int>(std::lround(cy + x * u.y + y * u.x)));
    }
    polygon(bmp, count, pts.data(), colour);
}

// An inner radius of -1 makes the lower test pass for every pixel, the centre included.
void tileArtDisc(BITMAP* bmp, float cx, float cy, float r, int colour) { tileArtRing(bmp, cx, cy, -1.0f, r, colour); }

// Paints each pixel whose centre lies farther than r0 and no farther than r1 from (cx, cy).
void tileArtRing(BITMAP* bmp, float cx, float cy, float r0, float r1, int colour) {
    for (int py = 0; py < bmp->h; ++py)
        for (int px = 0; px < bmp->w; ++px) {
            float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy);
            if (d <= r1 && d > r0) putpixel(bmp, px, py, colour);
        }
}
