// Drawing squares and levels: board texture and shadows, recoloured layers,
// corner overlays, obstacles, the construction set's aids and the overview.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "level/direction.h"
#include "level/square.h"
#include "level/squaregrid.h"
#include "level/tiles.h"

struct Level;

// Recolour modes of the shadows and of the construction set's corner marks.
constexpr int32_t LEVELDRAW_MODE_SHADOW_SOLID = 251;
constexpr int32_t LEVELDRAW_MODE_SHADOW_TRANSLUCENT = 252;
constexpr int32_t LEVELDRAW_MODE_CORNER_UNDER = 50;
constexpr int32_t LEVELDRAW_MODE_CORNER_OVER = 51;

// 32x32 pictures at x, y; masked keeps the transparent pixels.
void tileDrawRecoloured(BITMAP* picture, BITMAP* bitmap, int32_t mode, int32_t x, int32_t y, int32_t masked);
void tileDrawRecolouredSized(BITMAP* picture, BITMAP* bitmap, int32_t mode, int32_t x, int32_t y, int32_t masked);
void tileDrawMasked(BITMAP* picture, BITMAP* bitmap, int32_t x, int32_t y, int32_t mode);
void tileDrawMaskedOffset(BITMAP* picture, BITMAP* bitmap, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t mode);

// A layer's kind and picture; empty layers are kind 0.
int32_t squareLayerIsEmpty(const SquareLayer* layer);
BITMAP* squareLayerPicture(const SquareLayer* layer);
int32_t squareLayerRecolourMode(const SquareLayer* layer);
void squareLayerDraw(BITMAP* bitmap, const SquareLayer* layer, int32_t x, int32_t y, int32_t masked);
void squareLayerDrawInCell(BITMAP* bitmap, const SquareLayer* layer, int32_t masked);
void squareLayerDrawOpaque(const SquareLayer* layer, BITMAP* bitmap, int32_t x, int32_t y);
void squareLayerDrawMasked(const SquareLayer* layer, BITMAP* bitmap, int32_t x, int32_t y);

// Corner overlay of a set of corner bits (tiles object 173 + bits).
BITMAP* squareCornerOverlay(int32_t cornerBits);
void squareDrawEdges(const Square* square, BITMAP* bitmap, int32_t x, int32_t y);
void squareDrawObstacle(const Square* square, BITMAP* bitmap, int32_t x, int32_t y);
// The board cell of a square: x and y in the 64 x 512 texture.
void squareBoardCell(int32_t column, int32_t row, int32_t* x, int32_t* y);
void squareDrawBackground(BITMAP* bitmap, int32_t column, int32_t row, int32_t shadows, const SquareGrid* grid);
// The pictures the squares up and left cast as a square's shadow, in the
// order they are drawn, and the board and those shadows drawn (no shadows
// when casts is null).
struct SquareShadowCast {
    BITMAP* picture;
    int32_t dx, dy;
};
constexpr int32_t SQUARE_SHADOW_CASTS_MAX = 4 * (SQUARE_LAYER_COUNT + 1);
struct SquareShadowCasts {
    int32_t count;
    SquareShadowCast casts[SQUARE_SHADOW_CASTS_MAX];
};
void squareShadowCastsFind(const SquareGrid* grid, int32_t column, int32_t row, SquareShadowCasts* casts);
void squareDrawBackgroundCasts(BITMAP* bitmap, int32_t column, int32_t row, const SquareShadowCasts* casts);
void squareDraw(Square* square, BITMAP* bitmap, int32_t column, int32_t row, const SquareGrid* grid);

// Half-open rectangles of squares, row by row.
void levelDrawSquares(const SquareGrid* grid, BITMAP* bitmap, int32_t firstColumn, int32_t firstRow, int32_t endColumn,
                      int32_t endRow);
void levelDrawDirtySquares(const SquareGrid* grid, BITMAP* bitmap, int32_t firstColumn, int32_t firstRow,
                           int32_t endColumn, int32_t endRow);

// The overview map: one pixel per square inside a frame.
uint8_t squareLayerOverviewColour(const SquareLayer* layer);
void levelDrawOverview(BITMAP* bitmap, const Level* level);
// The same with the level's completeness (its frame's colour) given.
void levelDrawOverviewMarked(BITMAP* bitmap, const Level* level, int32_t complete);

// Construction-set aids.
void squareDrawExitMarks(BITMAP* bitmap, DirectionMask a, DirectionMask b, int32_t x, int32_t y);
void tileDrawExitCircles(DirectionMask mask, BITMAP* bitmap, int32_t x, int32_t y, int32_t phase);
void tileDrawPaths(const PathPoint* const paths[8], BITMAP* bitmap, int32_t x, int32_t y);
void squareDrawCornerEdges(Square** rows, int32_t column, int32_t row, BITMAP* cell, int32_t width, int32_t height);
