// The debug-text cursor: lines printed one under another on the draw target.
#pragma once
#include <cstdint>

int32_t debugTextSetX(int32_t x);
int32_t debugTextSetY(int32_t y);
int32_t debugTextGetX();
int32_t debugTextGetY();
// Draws at the cursor in COLOURINDICES purple, moves it one line down and
// returns the text's pixel width.
int32_t debugTextPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t debugTextNewLine();
