// Owned strings, one-block 2D arrays, random numbers and plurals.
#include "xo/xoutil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// If strdup fails, this gives XO_ERR_NOMEM with *var null; an earlier string in *var is
// overwritten, not freed.
xoError xoStrDup(char** var, const char* text) {
    if (!var || !text) return XO_ERR_SANITY;
    *var = strdup(text);
    return *var ? XO_OK : XO_ERR_NOMEM;
}

char* xoStrCopy(const char* text) {
    char* copy = nullptr;
    // A null text makes xoStrDup return before writing, so copy stays null.
    xoStrDup(&copy, text);
    return copy;
}

void xoStrFree(char** var) {
    if (!var) return;
    free(*var);
    *var = nullptr;
}

xoError xoStrReplace(char** var, const char* text) {
    if (!var || !text) return XO_ERR_SANITY;
    // Frees before copying, so when the copy fails *var ends up null.
    xoStrFree(var);
    return xoStrDup(var, text);
}

xoError xoAlloc2D(void** result, int32_t cellsPerRow, int32_t rows, int32_t cellSize) {
    if (!result || cellsPerRow < 1 || rows < 1 || cellSize < 1) return XO_ERR_SANITY;
    const size_t rowBytes = (size_t)cellsPerRow * (size_t)cellSize;
    const size_t pointers = (size_t)rows * sizeof(void*);
    // Keeps pointers plus rows times rowBytes within SIZE_MAX; e.g. 3 cells of 4 bytes in 2 rows
    // with 8-byte pointers gives 16 + 24 = 40 bytes, with row 1 at block+28.
    if (rowBytes > (SIZE_MAX - pointers) / (size_t)rows) return XO_ERR_OVERFLOW;
    char* block = (char*)malloc(pointers + rowBytes * (size_t)rows);
    if (!block) return XO_ERR_NOMEM;
    char** rowPtr = (char**)block;
    char* cells = block + pointers;
    for (int32_t i = 0; i < rows; i++) rowPtr[i] = cells + (size_t)i * rowBytes;
    *result = block;
    return XO_OK;
}

void xoFree(void* block) { free(block); }

int32_t xoRandom(int32_t n) {
    if (n < 1) return 0;
    return (int32_t)(rand() % n);
}

const char* xoPluralSuffix(int32_t count) { return count == 1 ? "" : "s"; }
