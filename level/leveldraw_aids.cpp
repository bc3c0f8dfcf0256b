// The construction set's drawing aids: exit marks, exit circles, paths and
// the corner marks that show which way each crossing lies.
#include "level/leveldraw.h"
#include "level/path.h"
#include "shell/settings.h"

// The point 4 pixels inside the square on each side or corner.
static const int32_t sidePoints[8][2] = {{4, 4}, {28, 4}, {4, 28}, {28, 28}, {4, 16}, {28, 16}, {16, 4}, {16, 28}};

void squareDrawExitMarks(BITMAP* bitmap, DirectionMask a, DirectionMask b, int32_t x, int32_t y) {
    // A direction set in either mask gets one mark: a yellow dot of radius 3 ringed in blue, at
    // that direction's point in sidePoints.
    DirectionMask mask = a | b;
    for (int32_t d = 0; d < DIRECTION_COUNT; ++d) {
        if (!(mask & (1u << d))) continue;
        int32_t px = x + sidePoints[d][0], py = y + sidePoints[d][1];
        circlefill(bitmap, px, py, 3, yellow);
        circle(bitmap, px, py, 3, blue);
    }
}

void tileDrawExitCircles(DirectionMask mask, BITMAP* bitmap, int32_t x, int32_t y, int32_t phase) {
    // The radius pulses with phase: 0, 1, 2, 3 for phases 0-3, then 2, 1, 0 for phases 4-6; phases
    // past 6 would go negative and are held at 0.
    int32_t radius = phase <= 3 ? phase : 6 - phase;
    if (radius < 0) radius = 0;
    for (int32_t d = 0; d < DIRECTION_COUNT; ++d)
        if (mask & (1u << d)) circlefill(bitmap, x + sidePoints[d][0], y + sidePoints[d][1], radius, white);
}

void tileDrawPaths(const PathPoint* const paths[8], BITMAP* bitmap, int32_t x, int32_t y) {
    const int32_t colours[8] = {red, orange, yellow, green, cyan, blue, purple, magenta};
    for (int32_t side = 0; side < DIRECTION_COUNT; ++side) {
        const PathPoint* p = paths[side];
        if (!p) continue;
        // Paths are followed in 16.16 fixed point from pixel (x, y) plus half a pixel, so the
        // integer part rounds each point to the nearest pixel. Steps add up, PATH_CENTRE entries
        // are skipped and PATH_END ends the path.
        int32_t px = (x << 16) + 0x8000, py = (y << 16) + 0x8000;
        for (int32_t i = 0; p[i].x != PATH_END; ++i) {
            if (p[i].x == PATH_CENTRE) continue;
            px += p[i].x;
            py += p[i].y;
            putpixel(bitmap, px >> 16, py >> 16, colours[side]);
        }
    }
}

void squareDrawCornerEdges(Square** rows, int32_t column, int32_t row, BITMAP* cell, int32_t width, int32_t height) {
    // c holds the corners the square marks, d those where diagonals cross. Marks without a
    // crossing are copied opaque, marks on a crossing are recoloured as over, and crossings
    // without a mark are recoloured as under.
    int32_t c = rows[row][column].flags & SQUARE_CORNER_BITS;
    int32_t d = gridCornerCrossings(rows, column, row, width, height) & SQUARE_CORNER_BITS;
    BITMAP* plain = squareCornerOverlay(c & ~d);
    if (plain) blit(plain, cell, 0, 0, 0, 0, 32, 32);
    if (c & d) tileDrawRecoloured(squareCornerOverlay(c & d), cell, LEVELDRAW_MODE_CORNER_OVER, 0, 0, -1);
    if (d & ~c) tileDrawRecoloured(squareCornerOverlay(d & ~c), cell, LEVELDRAW_MODE_CORNER_UNDER, 0, 0, -1);
}
