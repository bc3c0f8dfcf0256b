// Making, copying and freeing blocks.
#include "level/blos.h"

#include <cstdlib>

// A null out-pointer fails with XO_ERR_SANITY; when the grid can't be had, the zeroed struct is
// freed and *block stays null.
xoError blosCreate(Blos** block, uint32_t width, uint32_t height) {
    if (!block) return XO_ERR_SANITY;
    *block = nullptr;
    Blos* b = static_cast<Blos*>(std::calloc(1, sizeof(Blos)));
    if (!b) return XO_ERR_NOMEM;
    xoError r = gridAlloc(&b->rows, width, height);
    if (r < 0) {
        std::free(b);
        return r;
    }
    b->width = width;
    b->height = height;
    *block = b;
    return XO_OK;
}

xoError blosCopyFromLevel(Blos** block, const Level* level, int32_t column, int32_t row, uint32_t width,
                          uint32_t height) {
    xoError r = blosCreate(block, width, height);
    if (r < 0) return r;
    // Nothing here checks the rectangle against the level's bounds.
    gridCopyRect((*block)->rows, level->rows, column, row, 0, 0, static_cast<int32_t>(width),
                 static_cast<int32_t>(height));
    return XO_OK;
}

void blosFree(Blos* block) {
    // A null block is accepted and does nothing.
    if (!block) return;
    gridFree(&block->rows);
    std::free(block);
}
