// Integer points and rectangles.
#pragma once
#include <cstdint>

struct xoVec {
    int32_t x, y;
};

// Columns x to x+w-1, rows y to y+h-1.
struct xoRect {
    int32_t x, y, w, h;
};
