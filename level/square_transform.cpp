#include "level/square_transform.h"

#include "level/tilekind.h"

void squareApplyTransform(Square* square, TileKindMap kindMap, DirectionMap directionMap) {
    bool mirror = kindMap == tileKindMirrorLeftRight || kindMap == tileKindMirrorUpDown;
    for (SquareLayer& layer : square->layers) {
        TileKind old = squareLayerKind(&layer);
        if (mirror) tileKindFlipState(&layer.tileType, old);
        TileKind mapped = tileApplyKindMap(old, kindMap);
        // A kind without a transform keeps its place rather than leave the table.
        if (mapped >= 0 && mapped < TILE_PLACEABLE_COUNT) squareLayerSetKind(&layer, mapped);
    }
    Obstacle o = square->obstacle;
    if (o >= OBSTACLE_ARROW_FIRST && o < OBSTACLE_BOMB)
        square->obstacle = directionMapInGroup(o, OBSTACLE_ARROW_FIRST, directionMap);
    else if (o >= OBSTACLE_DUCK_FIRST) square->obstacle = directionMapInGroup(o, OBSTACLE_DUCK_FIRST, directionMap);
    square->flags =
        static_cast<int32_t>(directionMaskMap(static_cast<DirectionMask>(square->flags & 15), directionMap));
}
