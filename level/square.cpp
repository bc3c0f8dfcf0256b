// Squares and their layers: kinds, copies, finding tiles, obstacles and switching.
#include "level/square.h"

#include "level/tiles.h"

// The kind is the tile's offset in tileDefs. A null tile or an unbuilt table reads as TILE_EMPTY.
TileKind squareLayerKind(const SquareLayer* layer) {
    if (!layer->tile || !tileDefs) return TILE_EMPTY;
    return static_cast<TileKind>(layer->tile - tileDefs);
}

// The kind is not range-checked. Without tileDefs the layer gets null, which squareLayerKind reads
// back as TILE_EMPTY.
void squareLayerSetKind(SquareLayer* layer, TileKind kind) { layer->tile = tileDefs ? tileDefs + kind : nullptr; }

DirectionMask squareLayerExits(const SquareLayer* layer) { return layer->tile ? layer->tile->exitMask : 0; }

TileKind squareKindAt(const Square* square, int32_t layer) { return squareLayerKind(&square->layers[layer]); }

void squareLayerClear(SquareLayer* layer) {
    squareLayerSetKind(layer, TILE_EMPTY);
    layer->tileType = 0;
    // Zeroing heldWord clears the whole union, including the sprite and square pointers.
    layer->heldWord = 0;
}

void squareClear(Square* square) {
    for (SquareLayer& layer : square->layers) squareLayerClear(&layer);
    square->flags = 0;
    square->obstacle = OBSTACLE_NONE;
    // -1 makes the square be drawn again.
    square->redraw = -1;
}

void squareCopy(Square* destination, const Square* source) {
    // Layers are copied by value, so any held pointers now appear in both squares. The sprite
    // lists and behaviour pointers are not copied.
    for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i) destination->layers[i] = source->layers[i];
    destination->flags = source->flags;
    destination->obstacle = source->obstacle;
    destination->redraw = -1;
}

int32_t squareHasKind(const Square* square, TileKind kind) { return squareHasKindInRange(square, kind, 1); }

int32_t squareHasKindInRange(const Square* square, TileKind first, int32_t count) {
    // Returns -1 for true and 0 for false, like the other tests here.
    return squareFindKindInRange(square, first, count) != SQUARE_NO_LAYER ? -1 : 0;
}

// Matches kinds in [first, first + count) and returns the lowest matching layer. Example: first 10
// and count 3 match kinds 10, 11 and 12; a count of 0 never matches.
int32_t squareFindKindInRange(const Square* square, TileKind first, int32_t count) {
    for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i) {
        TileKind k = squareKindAt(square, i);
        if (k >= first && k < first + count) return i;
    }
    return SQUARE_NO_LAYER;
}

int32_t squareFindFamily(const Square* square, TileFamilyId family) {
    const TileFamily& f = tileFamilies[family];
    return squareFindKindInRange(square, f.first, tileFamilyKindCount(family));
}

// Scans from layer 3 down and returns the first non-empty layer, or SQUARE_NO_LAYER for an empty
// square.
int32_t squareTopLayerIndex(const Square* square) {
    for (int32_t i = SQUARE_LAYER_COUNT - 1; i >= 0; --i)
        if (squareKindAt(square, i) != TILE_EMPTY) return i;
    return SQUARE_NO_LAYER;
}

SquareLayer* squareTopLayer(Square* square) {
    int32_t i = squareTopLayerIndex(square);
    return i == SQUARE_NO_LAYER ? nullptr : &square->layers[i];
}

namespace {

// The straight pipe along a direction.
TileKind straightPipeAlong(Direction d) {
    // Opposite directions share one straight pipe.
    switch (d) {
        case DIR_LEFT:
        case DIR_RIGHT: return TILE_PIPE_LEFT_RIGHT;
        case DIR_UP:
        case DIR_DOWN: return TILE_PIPE_UP_DOWN;
        case DIR_UP_LEFT:
        case DIR_DOWN_RIGHT: return TILE_PIPE_UPLEFT_DOWNRIGHT;
        case DIR_UP_RIGHT:
        case DIR_DOWN_LEFT: return TILE_PIPE_UPRIGHT_DOWNLEFT;
        default: return TILE_KIND_NONE;
    }
}

bool isStraightPipe(TileKind k) {
    return k == TILE_PIPE_LEFT_RIGHT || k == TILE_PIPE_UP_DOWN || k == TILE_PIPE_UPLEFT_DOWNRIGHT ||
           k == TILE_PIPE_UPRIGHT_DOWNLEFT;
}

}  // namespace

// Only the topmost non-empty layer is tested, so an empty square never fits. For the along-pipe
// stand, the obstacle's index is used as a direction and must match the pipe along it. Any other
// stand never fits.
int32_t squareObstacleFitsTop(const Square* square, Obstacle obstacle) {
    int32_t top = squareTopLayerIndex(square);
    if (top == SQUARE_NO_LAYER) return 0;
    TileKind k = squareKindAt(square, top);
    bool fits = false;
    switch (obstacleFamilyOf(obstacle)->stand) {
        case OBSTACLE_STANDS_ALONG_PIPE: fits = k == straightPipeAlong(obstacleIndex(obstacle)); break;
        case OBSTACLE_STANDS_ON_SPLITTER: fits = k == TILE_SPLITTER; break;
        case OBSTACLE_STANDS_ON_STRAIGHT_PIPE: fits = isStraightPipe(k); break;
        case OBSTACLE_STANDS_ON_CYCLING_NEST: fits = tileKindFamily(k) == TILE_FAMILY_CYCLING_NEST; break;
        default: break;
    }
    return fits ? -1 : 0;
}

int32_t squareHasExitInMask(const Square* square, DirectionMask mask) {
    for (const SquareLayer& layer : square->layers)
        if (squareLayerExits(&layer) & mask) return -1;
    return 0;
}

// Returns the lowest layer whose tile has an exit for the entry side. Sides outside 0 to
// DIRECTION_COUNT - 1 find nothing.
int32_t squareLayerForEntry(const Square* square, Direction side) {
    if (side < 0 || side >= DIRECTION_COUNT) return SQUARE_NO_LAYER;
    for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i) {
        const TileDef* tile = square->layers[i].tile;
        if (tile && tile->exitSide[side] != DIR_NONE) return i;
    }
    return SQUARE_NO_LAYER;
}

// The two kinds of a pair differ only in the lowest bit, so toggling twice restores the kind.
void tileKindTogglePair(TileKind* kind) { *kind ^= 1; }

void squareLayerToggleInterchange(SquareLayer* layer) {
    TileKind k = squareLayerKind(layer);
    tileKindTogglePair(&k);
    squareLayerSetKind(layer, k);
}

int32_t squareLayerToggleInterchangeIf(SquareLayer* layer, int32_t tileType) {
    // SQUARE_NO_LAYER as tileType matches any layer; otherwise the layer's tileType must be equal.
    // Kinds that are not interchanges are left alone and return 0.
    if (tileType != SQUARE_NO_LAYER && tileType != layer->tileType) return 0;
    TileKind k = squareLayerKind(layer);
    if (!tileKindIsInterchange(k)) return 0;
    squareLayerToggleInterchange(layer);
    return -1;
}

// With SQUARE_NO_LAYER, layers are tried from the bottom and only the first that qualifies is
// toggled. A layer out of range is refused. Returns the toggled layer or SQUARE_NO_LAYER.
int32_t squareToggleInterchange(Square* square, int32_t layer, int32_t tileType) {
    int32_t first = 0;
    int32_t last = SQUARE_LAYER_COUNT - 1;
    if (layer != SQUARE_NO_LAYER) {
        if (layer < 0 || layer >= SQUARE_LAYER_COUNT) return SQUARE_NO_LAYER;
        first = last = layer;
    }
    for (int32_t i = first; i <= last; ++i) {
        if (squareLayerToggleInterchangeIf(&square->layers[i], tileType)) {
            square->redraw = -1;
            return i;
        }
    }
    return SQUARE_NO_LAYER;
}

// Acts only on the top layer, and the layer argument must be SQUARE_NO_LAYER or that layer. Arrows
// are reversed, while a duck takes the exit side that the top tile gives for its current
// direction. Other obstacles are untouched. On success the square is marked for redraw and the top
// layer is returned.
int32_t squareFlipObstacle(Square* square, int32_t layer) {
    int32_t top = squareTopLayerIndex(square);
    if (top == SQUARE_NO_LAYER) return SQUARE_NO_LAYER;
    if (layer != SQUARE_NO_LAYER && layer != top) return SQUARE_NO_LAYER;
    Obstacle o = square->obstacle;
    const ObstacleFamilyId family = obstacleFamily(o);
    if (family == OBSTACLE_FAMILY_ARROW || family == OBSTACLE_FAMILY_SPLITTER_ARROW) {
        square->obstacle = obstacleMapDirection(o, directionOpposite);
    } else if (family == OBSTACLE_FAMILY_DUCK) {
        const TileDef* tile = square->layers[top].tile;
        Direction facing = tile ? tile->exitSide[obstacleIndex(o)] : DIR_NONE;
        // A null tile or an entry with no exit side leaves the obstacle as it was.
        if (facing < 0 || facing >= DIRECTION_COUNT) return SQUARE_NO_LAYER;
        square->obstacle = obstacleFamilyCode(OBSTACLE_FAMILY_DUCK, facing);
    } else {
        return SQUARE_NO_LAYER;
    }
    square->redraw = -1;
    return top;
}
