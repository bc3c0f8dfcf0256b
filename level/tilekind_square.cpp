// Queries on a square's special tile: non-pipes, the special layer and the spacewarp set.
#include "level/square.h"
#include "level/tilekind.h"

// Scans a square's layers from the lowest up: a non-pipe on any layer gives -1, the first layer
// whose family is not installed plain is the special layer, and a spacewarp there yields its
// tile-type as the set.
int32_t squareHasNonPipe(const Square* square) {
    for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i)
        if (tileKindIsNonPipe(squareKindAt(square, i))) return -1;
    return 0;
}

int32_t squareSpecialLayer(const Square* square) {
    for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i)
        if (tileFamilyOf(squareKindAt(square, i))->install != TILE_INSTALL_PLAIN) return i;
    return SQUARE_NO_LAYER;
}

int32_t squareSpacewarpSet(const Square* square) {
    const int32_t l = squareSpecialLayer(square);
    if (l == SQUARE_NO_LAYER || tileKindFamily(squareKindAt(square, l)) != TILE_FAMILY_SPACEWARP)
        return SQUARE_NO_SPACEWARP;
    return square->layers[l].tileType;
}
