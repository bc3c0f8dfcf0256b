// The exits and transform counts of every tile kind, written into the tiles
// datafile as properties and followed by the pictures.
#pragma once
#include <cstdint>

#include "level/direction.h"
#include "level/tilekind.h"

struct TileLayout {
    DirectionMask mask;     // open sides
    Direction exitSide[8];  // by entry side; DIR_NONE for none
    int32_t flhc, flvc, rotc;
};

// Kinds 0-158.
TileLayout tileLayoutOf(TileKind kind);

// The two exits of plain pipe 1-28 (lower first).
void tileLayoutPipeExits(TileKind kind, Direction* a, Direction* b);

// Interchange kinds 30-77: the shared side, the open side, the closed side.
struct InterchangeLayout {
    Direction common, open, closed;
};
InterchangeLayout tileLayoutInterchange(TileKind kind);
