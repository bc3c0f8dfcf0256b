// The overview map of a level: one pixel per square inside a frame.
#include <allegro.h>
#include <allegro/internal/aintern.h>  // _drawing_mode: bytes are written only in solid mode

#include <cstdint>

#include "level/leveldraw.h"
#include "level/level.h"
#include "shell/colourmap.h"
#include "shell/settings.h"

uint8_t squareLayerOverviewColour(const SquareLayer* layer) {
    const TileOverview& draw = tileFamilyOf(squareLayerKind(layer))->draw;
    const int32_t index = *draw.range + draw.shade;
    return colourMapRecolourIndex(index & 0xff, squareLayerRecolourMode(layer));
}

namespace {

int32_t clampTo(int64_t v, int32_t low, int32_t high) {
    if (v < low) return low;
    if (v > high) return high;
    return static_cast<int32_t>(v);
}

// An empty square leaves the cleared pixel: -1.
int32_t overviewColour(Square* square) {
    SquareLayer* layer = squareTopLayer(square);
    return layer ? squareLayerOverviewColour(layer) : -1;
}

// An 8-bit memory bitmap in solid mode with the map's inside unclipped:
// its rows are written as bytes, as putpixel would have set them.
bool rowsWritable(BITMAP* bitmap, int32_t columns, int32_t rows) {
    if (!is_memory_bitmap(bitmap) || bitmap_color_depth(bitmap) != 8 || _drawing_mode != DRAW_MODE_SOLID) return false;
    return !bitmap->clip || (bitmap->cl <= 1 && bitmap->ct <= 1 && bitmap->cr > columns && bitmap->cb > rows);
}

void writeRow(BITMAP* bitmap, Square* squares, int32_t columns, int32_t y) {
    uint8_t* line = reinterpret_cast<uint8_t*>(bmp_write_line(bitmap, y)) + 1;
    for (int32_t i = 0; i < columns; ++i) {
        const int32_t colour = overviewColour(&squares[i]);
        if (colour >= 0) line[i] = static_cast<uint8_t>(colour);
    }
    bmp_unwrite_line(bitmap);
}

// Any other bitmap: one hline for each run of a colour.
void drawRowRuns(BITMAP* bitmap, Square* squares, int32_t columns, int32_t y) {
    int32_t start = 0, colour = -1;
    for (int32_t i = 0; i <= columns; ++i) {
        const int32_t next = i < columns ? overviewColour(&squares[i]) : -1;
        if (i < columns && next == colour) continue;
        if (colour >= 0) hline(bitmap, 1 + start, y, i, colour);
        start = i;
        colour = next;
    }
}

}  // namespace

void levelDrawOverviewMarked(BITMAP* bitmap, const Level* level, int32_t complete) {
    clear_bitmap(bitmap);
    int32_t width = static_cast<int32_t>(level->width), height = static_cast<int32_t>(level->height);
    if (width < 1 || height < 1 || !level->rows) return;
    // The start view comes from a file: keep the first square inside the level.
    int32_t firstColumn = clampTo((static_cast<int64_t>(level->startViewX) + 16) / 32, 0, width - 1);
    int32_t firstRow = clampTo((static_cast<int64_t>(level->startViewY) + 16) / 32, 0, height - 1);
    int32_t columns = bitmap->w - 2 < width - firstColumn ? bitmap->w - 2 : width - firstColumn;
    int32_t rows = bitmap->h - 2 < height - firstRow ? bitmap->h - 2 : height - firstRow;
    if (columns < 0) columns = 0;
    if (rows < 0) rows = 0;

    int32_t range = complete ? range_incubator_colour_1 : range_incubator_colour_2;
    int32_t left = range + (firstColumn == 0 ? 5 : 3);
    int32_t right = range + (firstColumn + columns == width ? 5 : 3);
    int32_t top = range + (firstRow == 0 ? 5 : 3);
    int32_t bottom = range + (firstRow + rows == height ? 5 : 3);
    vline(bitmap, 0, 0, rows + 1, left);
    vline(bitmap, columns + 1, 0, rows + 1, right);
    hline(bitmap, 0, 0, columns + 1, top);
    hline(bitmap, 0, rows + 1, columns + 1, bottom);
    putpixel(bitmap, 0, 0, (left + top) >> 1);
    putpixel(bitmap, columns + 1, 0, (right + top) >> 1);
    putpixel(bitmap, 0, rows + 1, (left + bottom) >> 1);
    putpixel(bitmap, columns + 1, rows + 1, (right + bottom) >> 1);

    const bool writable = rowsWritable(bitmap, columns, rows);
    for (int32_t j = 0; j < rows; ++j) {
        Square* squares = &level->rows[firstRow + j][firstColumn];
        if (writable) writeRow(bitmap, squares, columns, 1 + j);
        else drawRowRuns(bitmap, squares, columns, 1 + j);
    }
}

void levelDrawOverview(BITMAP* bitmap, const Level* level) {
    levelDrawOverviewMarked(bitmap, level, levelIsComplete(level));
}
