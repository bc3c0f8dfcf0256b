// Blocks of squares: free-standing rectangles copied out of a level,
// turned and mirrored, and pasted back over or into a level.
#pragma once
#include <cstdint>

#include "level/level.h"
#include "level/square.h"
#include "level/tiles.h"
#include "xo/xoerror.h"

struct Blos {
    Square** rows;  // owned, one allocation
    uint32_t width, height;
};

typedef int32_t (*TileKindCount)(TileKind kind);

// The grid is not cleared. On failure *block is null.
xoError blosCreate(Blos** block, uint32_t width, uint32_t height);
// A copy of the level's rectangle: layers, corner bits, obstacles.
xoError blosCopyFromLevel(Blos** block, const Level* level, int32_t column, int32_t row, uint32_t width,
                          uint32_t height);
void blosFree(Blos* block);

// The block's top-left square lands on (column, row); the block must lie
// inside the level. -1 when the paste keeps the placement rules.
int32_t blosCanPasteOverwrite(const Blos* block, const Level* level, int32_t column, int32_t row);
int32_t blosCanPasteTransparent(const Blos* block, const Level* level, int32_t column, int32_t row);
// Both rely on the matching check having said yes.
void blosPasteOverwrite(Level* level, const Blos* block, int32_t column, int32_t row);
void blosPasteTransparent(const Blos* block, Level* level, int32_t column, int32_t row);

// -1 when every layer of every square, empty ones included, has at least
// the minimum count and, when a map is given, a kind to map to.
int32_t blosCanTransform(const Blos* block, TileKindCount count, int32_t minimum, TileKindMap map);
void blosFlipVertical(Blos* block);
void blosFlipHorizontal(Blos* block);
// Width and height swap; on failure the block stays as it was.
xoError blosRotateLeft(Blos* block);
xoError blosRotateRight(Blos* block);
