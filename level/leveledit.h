// Editing a level's squares under the placement rules, keeping the corner
// bits of crossing diagonals right. Every change marks its squares.
#pragma once
#include <cstdint>

#include "level/level.h"
#include "level/square.h"
#include "level/squaregrid.h"

// Editor objects: 0-158 tile kinds, 158 + n obstacle n.
constexpr int32_t LEVEL_OBJECT_OBSTACLE_BASE = 158;
constexpr int32_t LEVEL_OBJECT_LAST = LEVEL_OBJECT_OBSTACLE_BASE + OBSTACLE_COUNT;
constexpr int32_t LEVEL_SPACEWARP_SET_MAX = 2;

// Placing. Results are the layer changed, or SQUARE_NO_LAYER (127).
int32_t levelPlaceTile(Level* level, int32_t column, int32_t row, int32_t layer, int32_t object, int32_t tileType);
// Rules of edges, spacewarp sets and exits off the level; -1 allowed.
int32_t levelCanPlaceKindAt(const Level* level, int32_t column, int32_t row, TileKind kind, int32_t tileType);
// The edge rules alone: taps and exits at their edges, no exit off the level.
int32_t levelKindFitsEdges(uint32_t width, uint32_t height, int32_t column, int32_t row, TileKind kind);
// Whether the square's other layers let the kind join them; -1 allowed.
int32_t squareCanTakeKind(const Square* square, TileKind kind);
// 127 asks for the lowest empty layer; a layer index must itself be empty.
int32_t squareFreeLayer(const Square* square, int32_t layer);
// Stores without any rule; the layer must be 0-3.
void gridStoreTile(const SquareGrid* grid, int32_t column, int32_t row, TileKind kind, int32_t layer, int32_t tileType);
// -1 when it changed; no fit test.
int32_t squareSetObstacle(Square* square, Obstacle obstacle);

// Removing.
int32_t levelRemoveLayer(Level* level, int32_t column, int32_t row, int32_t layer);
void gridRemoveLayer(const SquareGrid* grid, int32_t column, int32_t row, int32_t layer);
int32_t squareClearObstacle(Square* square);
void levelClearAllSquares(Level* level);
// The rectangle must lie inside the level.
void levelClearRect(Level* level, int32_t column, int32_t row, int32_t width, int32_t height);
void squareClearCornerBits(Square* square, int32_t bits);
void gridClearCornerBitsInRow(Square** rows, int32_t firstColumn, int32_t row, int32_t count, int32_t bits);
void gridClearCornerBitsInColumn(Square** rows, int32_t column, int32_t firstRow, int32_t count, int32_t bits);

// Rearranging a square's tiles; the held sprites stay in place.
void squareSwapLayers(Square* square, int32_t a, int32_t b);
void squareMoveLayer(Square* square, int32_t from, int32_t to);

// Corners. The point is the one below-right of (column, row); all four
// squares around it must exist.
void gridSetCornerOrder(Square** rows, int32_t column, int32_t row, int32_t antiOnTop);
int32_t gridToggleCorners(Square** rows, int32_t column, int32_t row, int32_t bits, int32_t width, int32_t height);

// Keyboard pipe drawing: the first direction from start (0-7, wrapping)
// whose pipe with the entry side fits the square; DIR_NONE when none.
Direction levelFindPipeDirection(const SquareGrid* grid, Direction start, Direction entry, const Square* square,
                                 int32_t column, int32_t row);
int32_t squareCanTakePipe(const SquareGrid* grid, Direction d, Direction entry, const Square* square, int32_t column,
                          int32_t row);

// Puts the diagonal leaving (column, row) through its corner towards the
// diagonal direction on top there: that square's and its diagonal
// neighbour's bits cleared, the two side neighbours' bits set, all four
// marked. The four squares must exist.
void gridPutDiagonalOnTop(Square** rows, int32_t column, int32_t row, Direction corner);
// The corner bit of a square at its corner towards a diagonal direction.
inline int32_t cornerBitOf(Direction corner) { return 1 << corner; }
