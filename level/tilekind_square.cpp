#include "level/square.h"
#include "level/tilekind.h"

int32_t squareHasNonPipe(const Square* square) {
    for (int32_t i = 0; i < SQUARE_LAYER_COUNT; ++i)
        if (squareKindAt(square, i) > TILE_PIPE_LAST) return -1;
    return 0;
}
