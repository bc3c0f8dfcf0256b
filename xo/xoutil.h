// Owned strings, one-block 2D arrays, random numbers and plurals.
#pragma once
#include <cstdint>
#include "xo/xoerror.h"

// An owned string is a char* that is null or holds a strdup'd copy.
// Stores a copy of text in *var (an earlier string is not freed).
xoError xoStrDup(char** var, const char* text);
// A copy of text; null when text is null or memory ran out.
char* xoStrCopy(const char* text);
// Frees the held string and nulls the variable.
void xoStrFree(char** var);
// Frees the held string, then stores a copy of text.
xoError xoStrReplace(char** var, const char* text);

// One allocation: a row pointer per row, then all the cells. Row i points
// at cells + i * cellsPerRow * cellSize. Cells are not cleared. Free with
// xoFree. Counts below 1 give 0x8000029A, a size beyond memory 0x8000000A.
xoError xoAlloc2D(void** result, int32_t cellsPerRow, int32_t rows, int32_t cellSize);
void xoFree(void* block);

template <class T>
inline xoError xoAlloc2D(T*** result, int32_t cellsPerRow, int32_t rows) {
    void* block = nullptr;
    xoError r = xoAlloc2D(result ? &block : nullptr, cellsPerRow, rows, (int32_t)sizeof(T));
    if (r >= 0) *result = (T**)block;
    return r;
}

// 0 to n-1 from the run-time library's generator; 0 when n is below 1.
int32_t xoRandom(int32_t n);

// "" for 1, "s" for every other count.
const char* xoPluralSuffix(int32_t count);
