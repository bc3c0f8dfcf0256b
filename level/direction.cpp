// The direction maps, masks and border points.
#include "level/direction.h"

// One row per direction, indexed by its value 0-7: the step to the neighbouring square and the
// point on the square's border where that side or corner lies.
struct DirectionInfo {
    int32_t dx, dy;
    xoVec border;
};

// Rows must follow the DIR_ values: row 0 is up-left, so x and y both step -1 and its border point
// is near, near; left and right rows take the middle y, up and down the middle x.
static const DirectionInfo directionInfo[DIRECTION_COUNT] = {
    {-1, -1, {BORDER_NEAR, BORDER_NEAR}},  {1, -1, {BORDER_FAR, BORDER_NEAR}},    {-1, 1, {BORDER_NEAR, BORDER_FAR}},
    {1, 1, {BORDER_FAR, BORDER_FAR}},      {-1, 0, {BORDER_NEAR, BORDER_MIDDLE}}, {1, 0, {BORDER_FAR, BORDER_MIDDLE}},
    {0, -1, {BORDER_MIDDLE, BORDER_NEAR}}, {0, 1, {BORDER_MIDDLE, BORDER_FAR}},
};

// Columns: opposite, mirror left-right, mirror up-down, 45 cw, 45 acw, 90 cw, 90 acw.
enum { MAP_OPPOSITE, MAP_MIRROR_LR, MAP_MIRROR_UD, MAP_ROT45_CW, MAP_ROT45_ACW, MAP_ROT90_CW, MAP_ROT90_ACW };
// Row d holds d's image under each map, in the enum's column order. Up-left (row 0) gives opposite
// 3 (down-right), mirrored left-right 1 (up-right), 45 cw 6 (up) and 90 cw 1 (up-right).
static const Direction directionMaps[DIRECTION_COUNT][7] = {
    {3, 1, 2, 6, 4, 1, 2}, {2, 0, 3, 5, 6, 3, 0}, {1, 3, 0, 4, 7, 0, 3}, {0, 2, 1, 7, 5, 2, 1},
    {5, 5, 4, 0, 2, 6, 7}, {4, 4, 5, 3, 1, 7, 6}, {7, 6, 7, 1, 0, 5, 4}, {6, 7, 6, 2, 3, 4, 5},
};

static bool directionValid(Direction d) { return d >= 0 && d < DIRECTION_COUNT; }

// Anything outside 0-7, DIR_NONE included, maps to DIR_NONE, so a chain of maps carries an invalid
// direction through unchanged.
static Direction directionMapped(Direction d, int column) {
    return directionValid(d) ? directionMaps[d][column] : DIR_NONE;
}

void directionToDelta(Direction d, int32_t* dx, int32_t* dy) {
    *dx = directionValid(d) ? directionInfo[d].dx : 0;
    *dy = directionValid(d) ? directionInfo[d].dy : 0;
}

xoVec directionBorderPoint(Direction d) {
    if (directionValid(d)) return directionInfo[d].border;
    return {BORDER_MIDDLE, BORDER_MIDDLE};
}

Direction directionVertical(Direction d) {
    if (d == DIR_UP_LEFT || d == DIR_UP_RIGHT || d == DIR_UP) return DIR_UP;
    if (d == DIR_DOWN_LEFT || d == DIR_DOWN_RIGHT || d == DIR_DOWN) return DIR_DOWN;
    return DIR_NONE;
}

Direction directionHorizontal(Direction d) {
    if (d == DIR_UP_LEFT || d == DIR_DOWN_LEFT || d == DIR_LEFT) return DIR_LEFT;
    if (d == DIR_UP_RIGHT || d == DIR_DOWN_RIGHT || d == DIR_RIGHT) return DIR_RIGHT;
    return DIR_NONE;
}

Direction directionOpposite(Direction d) { return directionMapped(d, MAP_OPPOSITE); }
Direction directionMirrorLeftRight(Direction d) { return directionMapped(d, MAP_MIRROR_LR); }
Direction directionMirrorUpDown(Direction d) { return directionMapped(d, MAP_MIRROR_UD); }
Direction directionRotate45Cw(Direction d) { return directionMapped(d, MAP_ROT45_CW); }
Direction directionRotate45Acw(Direction d) { return directionMapped(d, MAP_ROT45_ACW); }
Direction directionRotate90Cw(Direction d) { return directionMapped(d, MAP_ROT90_CW); }
Direction directionRotate90Acw(Direction d) { return directionMapped(d, MAP_ROT90_ACW); }

// Maps each of the eight low bits on its own and ORs the results; bits above 7 and bits whose
// image is invalid are dropped. Up-left plus up (0x41) under directionRotate90Cw gives up-right
// plus right, 0x22.
DirectionMask directionMaskMap(DirectionMask mask, DirectionMap map) {
    DirectionMask out = 0;
    for (Direction d = 0; d < DIRECTION_COUNT; ++d) {
        if (!(mask & (1u << d))) continue;
        Direction m = map(d);
        if (directionValid(m)) out |= 1u << m;
    }
    return out;
}

Direction directionFromMaskBit(DirectionMask mask) {
    for (Direction d = 0; d < 32; ++d)
        if (mask & (1u << d)) return d;
    return DIR_NONE;
}

// Both coordinates must match exactly; the eight border points all differ, so at most one
// direction matches.
Direction directionFromBorderPoint(xoVec point) {
    for (Direction d = 0; d < DIRECTION_COUNT; ++d)
        if (directionInfo[d].border.x == point.x && directionInfo[d].border.y == point.y) return d;
    return DIR_NONE;
}

// The low three bits of value - base are the direction, the rest the obstacle within the group.
// Value 12, base 1: v is 11, group part 8, direction 3 (down-right); directionOpposite gives 0, so
// the result is 9.
int32_t directionMapInGroup(int32_t value, int32_t base, DirectionMap map) {
    int32_t v = value - base;
    return base + ((v & ~7) | map(v & 7));
}
