// Mirroring and rotating one square.
#pragma once
#include "level/direction.h"
#include "level/square.h"
#include "level/tiles.h"

// Kinds through the kind map (tile-types flipped for the two mirrors),
// turning obstacles and the corner bits through the direction map.
void squareApplyTransform(Square* square, TileKindMap kindMap, DirectionMap directionMap);
