// Mirroring and rotating one square's layers, obstacle and corners.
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
    square->obstacle = obstacleMapDirection(square->obstacle, directionMap);
    square->flags =
        static_cast<int32_t>(directionMaskMap(static_cast<DirectionMask>(square->flags & 15), directionMap));
}
