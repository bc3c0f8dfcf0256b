// One square: board texture, shadows cast by the squares up and left of it,
// its layers, corner overlay and obstacle; and rectangles of squares.
#include "level/leveldraw.h"
#include "level/redrawgrid.h"
#include "shell/display.h"
#include "shell/globaldata.h"
#include "shell/settings.h"

// x alternates 0 and 32 by column parity; y steps one cell per row and by the new-board offset
// every two columns, wrapping in the 512-pixel height. Example: column 3, row 2, step 5, initial 1
// gives x = 96 & 63 = 32 and y = (5 + 2 + 1) * 32 = 256.
void squareBoardCell(int32_t column, int32_t row, int32_t* x, int32_t* y) {
    int32_t initial = static_cast<int32_t>(levelbackgroundinitialboardoffset);
    int32_t step = static_cast<int32_t>(levelbackgroundnewboardoffset);
    *x = (column * 32) & 63;
    *y = (((column / 2) * step + row + initial) * 32) & 511;
}

// Rounds down, not toward zero: 31 gives 0, -1 gives -1, -32 gives -1, -33 gives -2.
static int32_t floorDiv32(int32_t v) { return v >= 0 ? v / 32 : -((-v + 31) / 32); }

static bool squareHasKindInLayer0(const SquareGrid* grid, int32_t column, int32_t row, TileKind kind) {
    if (column < 0 || row < 0 || column >= static_cast<int32_t>(grid->width) ||
        row >= static_cast<int32_t>(grid->height))
        return false;
    return squareKindAt(&grid->rows[row][column], 0) == kind;
}

// What one square casts: its pictures, each to go at (dx, dy) of the scratch.
static void castShadow(const SquareGrid* grid, int32_t column, int32_t row, int32_t dx, int32_t dy,
                       SquareShadowCasts* casts) {
    // Null pictures are skipped, and casts past the capacity are dropped silently.
    auto add = [&](BITMAP* picture) {
        if (picture && casts->count < SQUARE_SHADOW_CASTS_MAX) casts->casts[casts->count++] = {picture, dx, dy};
    };
    int32_t width = static_cast<int32_t>(grid->width), height = static_cast<int32_t>(grid->height);
    // Inside the grid a square casts every non-empty layer and, when it has corner bits, its
    // corner overlay.
    if (column >= 0 && row >= 0 && column < width && row < height) {
        const Square* s = &grid->rows[row][column];
        for (const SquareLayer& layer : s->layers)
            if (!squareLayerIsEmpty(&layer)) add(squareLayerPicture(&layer));
        if (s->flags & SQUARE_CORNER_BITS) add(squareCornerOverlay(s->flags));
        return;
    }
    // Outside the grid only the tap overhangs cast, and only once the tile definitions are loaded.
    if (!tileDefs) return;
    // The taps reach out over the edge of the level.
    if (column < 0 && row >= 0 && row < height && squareHasKindInLayer0(grid, 0, row, TILE_POCKLET_TAP))
        add(tileDefs[TILE_POCKLET_TAP_OVERHANG].bitmap);
    else if (row < 0 && column >= 0 && column < width && squareHasKindInLayer0(grid, column, 0, TILE_DUCK_EGG_TAP))
        add(tileDefs[TILE_DUCK_EGG_TAP_OVERHANG].bitmap);
}

void squareShadowCastsFind(const SquareGrid* grid, int32_t column, int32_t row, SquareShadowCasts* casts) {
    casts->count = 0;
    int32_t sx = shadowoffset.x, sy = shadowoffset.y;
    // Only squares whose shifted shadow overlaps this cell are gathered: the shadow of square k
    // covers pixels k*32+sx to k*32+sx+31. With sx = 4 that is the column before and this one, at
    // dx = -28 and 4; with sx = 0 or 32 it is one column, at dx 0.
    int32_t columns[2] = {column + floorDiv32(-sx), column + floorDiv32(31 - sx)};
    int32_t rows[2] = {row + floorDiv32(-sy), row + floorDiv32(31 - sy)};
    int32_t columnCount = columns[0] == columns[1] ? 1 : 2;
    int32_t rowCount = rows[0] == rows[1] ? 1 : 2;
    // Rows outer, columns inner, so casts from the upper-left are drawn first and later ones over
    // them.
    for (int32_t i = 0; i < rowCount; ++i)
        for (int32_t j = 0; j < columnCount; ++j)
            castShadow(grid, columns[j], rows[i], (columns[j] - column) * 32 + sx, (rows[i] - row) * 32 + sy, casts);
}

void squareDrawBackgroundCasts(BITMAP* bitmap, int32_t column, int32_t row, const SquareShadowCasts* casts) {
    int32_t x = column * 32, y = row * 32;
    BITMAP* board = globalDataFile ? static_cast<BITMAP*>(globalDataFile[GLOBALDATA_BOARD].dat) : nullptr;
    if (board) {
        int32_t bx, by;
        squareBoardCell(column, row, &bx, &by);
        blit(board, bitmap, bx, by, x, y, 32, 32);
    }
    if (!casts || !tileScratchBitmap) return;
    int32_t mode = levelbackgroundshadowsolid ? LEVELDRAW_MODE_SHADOW_SOLID : LEVELDRAW_MODE_SHADOW_TRANSLUCENT;
    // The scratch is cleared so no earlier square's shadows remain; the casts are recoloured into
    // it at their offsets, and the result is laid on the board, opaque or translucent as the
    // setting says.
    clear_bitmap(tileScratchBitmap);
    for (int32_t i = 0; i < casts->count; ++i)
        draw_lit_sprite(tileScratchBitmap, casts->casts[i].picture, casts->casts[i].dx, casts->casts[i].dy, mode);
    if (levelbackgroundshadowsolid) draw_sprite(bitmap, tileScratchBitmap, x, y);
    else draw_trans_sprite(bitmap, tileScratchBitmap, x, y);
}

void squareDrawBackground(BITMAP* bitmap, int32_t column, int32_t row, int32_t shadows, const SquareGrid* grid) {
    SquareShadowCasts casts;
    if (shadows) squareShadowCastsFind(grid, column, row, &casts);
    squareDrawBackgroundCasts(bitmap, column, row, shadows ? &casts : nullptr);
}

void squareDraw(Square* square, BITMAP* bitmap, int32_t column, int32_t row, const SquareGrid* grid) {
    int32_t x = column * 32, y = row * 32;
    if (levelbackgrounddraw) {
        // With the background on, the board is drawn without shadows and every non-empty layer
        // masked over it; otherwise layer 0 is blitted opaque, even when empty, so it covers
        // whatever was in the cell.
        squareDrawBackground(bitmap, column, row, 0, grid);
        for (const SquareLayer& layer : square->layers) squareLayerDrawMasked(&layer, bitmap, x, y);
    } else {
        squareLayerDrawOpaque(&square->layers[0], bitmap, x, y);
        for (int32_t i = 1; i < SQUARE_LAYER_COUNT; ++i) squareLayerDrawMasked(&square->layers[i], bitmap, x, y);
    }
    squareDrawEdges(square, bitmap, x, y);
    squareDrawObstacle(square, bitmap, x, y);
    // Clearing the flag after drawing is what lets levelDrawDirtySquares skip this square next
    // time.
    square->redraw = 0;
}

static void drawRect(const SquareGrid* grid, BITMAP* bitmap, int32_t firstColumn, int32_t firstRow, int32_t endColumn,
                     int32_t endRow, bool onlyDirty) {
    // Only squares of the grid are read.
    if (firstColumn < 0) firstColumn = 0;
    if (firstRow < 0) firstRow = 0;
    if (endColumn > static_cast<int32_t>(grid->width)) endColumn = static_cast<int32_t>(grid->width);
    if (endRow > static_cast<int32_t>(grid->height)) endRow = static_cast<int32_t>(grid->height);
    // End bounds are exclusive; a rectangle whose first bound is at or past its end draws nothing.
    for (int32_t r = firstRow; r < endRow; ++r)
        for (int32_t c = firstColumn; c < endColumn; ++c) {
            Square* s = &grid->rows[r][c];
            if (onlyDirty && !s->redraw) continue;
            squareDraw(s, bitmap, c, r, grid);
            // Each drawn square is reported to the redraw grid while dirty rectangles are on.
            if (displayDirtyRectangles) redrawGridMarkSquare(c, r);
        }
}

void levelDrawSquares(const SquareGrid* grid, BITMAP* bitmap, int32_t firstColumn, int32_t firstRow, int32_t endColumn,
                      int32_t endRow) {
    drawRect(grid, bitmap, firstColumn, firstRow, endColumn, endRow, false);
}

void levelDrawDirtySquares(const SquareGrid* grid, BITMAP* bitmap, int32_t firstColumn, int32_t firstRow,
                           int32_t endColumn, int32_t endRow) {
    drawRect(grid, bitmap, firstColumn, firstRow, endColumn, endRow, true);
}
