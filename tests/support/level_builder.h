// Levels built square by square for the tests.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/square.h"
#include "level/squaregrid.h"

// Gives a level a fresh cleared grid of width x height squares.
inline xoError pkTestRegrid(Level* level, uint32_t width, uint32_t height) {
    gridFree(&level->rows);
    level->width = width;
    level->height = height;
    xoError e = gridAlloc(&level->rows, width, height);
    if (e < 0) return e;
    gridClearRect(level->rows, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
    return XO_OK;
}

// A level with its defaults over a cleared grid of width x height squares,
// or null.
inline Level* pkTestLevel(uint32_t width, uint32_t height) {
    Level* level = nullptr;
    if (levelCreate(&level) < 0) return nullptr;
    if (levelInitDefaults(level) < 0 || pkTestRegrid(level, width, height) < 0) {
        levelFree(level);
        return nullptr;
    }
    return level;
}

// Lays a kind and tile-type on one layer of a square.
inline void pkTestPutSquare(Square* square, int32_t layer, TileKind kind, int32_t type = 0) {
    SquareLayer* l = &square->layers[layer];
    squareLayerSetKind(l, kind);
    l->tileType = type;
}
inline void pkTestPut(Square** rows, int32_t column, int32_t row, int32_t layer, TileKind kind, int32_t type = 0) {
    pkTestPutSquare(&rows[row][column], layer, kind, type);
}
inline void pkTestPut(Level* level, int32_t column, int32_t row, int32_t layer, TileKind kind, int32_t type = 0) {
    pkTestPut(level->rows, column, row, layer, kind, type);
}

// A level drawn as text, one character a square, all rows as wide as the
// first; fill makes each square from its character. Null if it fails.
inline Level* pkTestLevelFromText(const std::vector<std::string>& rows,
                                  const std::function<void(Square*, char)>& fill) {
    Level* level = pkTestLevel(static_cast<uint32_t>(rows[0].size()), static_cast<uint32_t>(rows.size()));
    if (!level) return nullptr;
    for (uint32_t r = 0; r < level->height; ++r)
        for (uint32_t c = 0; c < level->width; ++c) fill(&level->rows[r][c], rows[r][c]);
    return level;
}
