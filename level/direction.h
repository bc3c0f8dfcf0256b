// Directions of movement, sides and corners of a square, and their maps.
#pragma once
#include <cstdint>

#include "xo/xogeom.h"

typedef int32_t Direction;
// Bit 1 << d for every direction d of the set.
typedef uint32_t DirectionMask;

constexpr Direction DIR_UP_LEFT = 0;
constexpr Direction DIR_UP_RIGHT = 1;
constexpr Direction DIR_DOWN_LEFT = 2;
constexpr Direction DIR_DOWN_RIGHT = 3;
constexpr Direction DIR_LEFT = 4;
constexpr Direction DIR_RIGHT = 5;
constexpr Direction DIR_UP = 6;
constexpr Direction DIR_DOWN = 7;
constexpr Direction DIR_NONE = 127;
constexpr int32_t DIRECTION_COUNT = 8;

constexpr DirectionMask DIRMASK_UP_LEFT = 1;
constexpr DirectionMask DIRMASK_UP_RIGHT = 2;
constexpr DirectionMask DIRMASK_DOWN_LEFT = 4;
constexpr DirectionMask DIRMASK_DOWN_RIGHT = 8;
constexpr DirectionMask DIRMASK_LEFT = 16;
constexpr DirectionMask DIRMASK_RIGHT = 32;
constexpr DirectionMask DIRMASK_UP = 64;
constexpr DirectionMask DIRMASK_DOWN = 128;
constexpr DirectionMask DIRMASK_DIAGONALS = 0x0f;

// Border point coordinates, 16.16 pixels from the square's top-left corner.
constexpr int32_t BORDER_NEAR = 0;
constexpr int32_t BORDER_MIDDLE = 0xfffff;
constexpr int32_t BORDER_FAR = 0x1fffff;

// A direction map: one of the direction functions below.
typedef Direction (*DirectionMap)(Direction d);

// dx, dy of a direction; 0, 0 for anything outside 0-7.
void directionToDelta(Direction d, int32_t* dx, int32_t* dy);
// Where a path through that side or corner starts or ends; none is the centre.
xoVec directionBorderPoint(Direction d);

Direction directionVertical(Direction d);
Direction directionHorizontal(Direction d);

// Maps of 0-7; anything else gives DIR_NONE.
Direction directionOpposite(Direction d);
Direction directionMirrorLeftRight(Direction d);
Direction directionMirrorUpDown(Direction d);
Direction directionRotate45Cw(Direction d);
Direction directionRotate45Acw(Direction d);
Direction directionRotate90Cw(Direction d);
Direction directionRotate90Acw(Direction d);

DirectionMask directionMaskMap(DirectionMask mask, DirectionMap map);
// Turns the direction in the low three bits of an obstacle code, keeping
// its group of eight (base 1 for obstacles 1-16, 30 for 30-37).
int32_t directionMapInGroup(int32_t value, int32_t base, DirectionMap map);
// Lowest set bit of a non-empty mask; DIR_NONE for an empty one.
Direction directionFromMaskBit(DirectionMask mask);
// The direction whose border point is exactly the point, else DIR_NONE.
Direction directionFromBorderPoint(xoVec point);
