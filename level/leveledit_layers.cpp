// Exchanging and moving the tiles of a square's layers.
#include "level/leveledit.h"

namespace {

// Tiles and tile-types move; the held words stay with their layer.
void exchangeTiles(SquareLayer* a, SquareLayer* b) {
    const TileDef* tile = a->tile;
    int32_t type = a->tileType;
    a->tile = b->tile;
    a->tileType = b->tileType;
    b->tile = tile;
    b->tileType = type;
}

void settle(Square* square) {
    if (square->obstacle != OBSTACLE_NONE && !squareObstacleFitsTop(square, square->obstacle))
        square->obstacle = OBSTACLE_NONE;
    square->redraw = -1;
}

}  // namespace

void squareSwapLayers(Square* square, int32_t a, int32_t b) {
    exchangeTiles(&square->layers[a], &square->layers[b]);
    settle(square);
}

void squareMoveLayer(Square* square, int32_t from, int32_t to) {
    // Bubbling the layer step by step shifts those between towards the gap.
    for (int32_t i = from; i < to; ++i) exchangeTiles(&square->layers[i], &square->layers[i + 1]);
    for (int32_t i = from; i > to; --i) exchangeTiles(&square->layers[i], &square->layers[i - 1]);
    settle(square);
}
