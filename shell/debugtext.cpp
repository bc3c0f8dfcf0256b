// Debug lines on the draw target.
#include "shell/debugtext.h"

#include <allegro.h>

#include <cstdarg>
#include <cstdio>

#include "shell/display.h"
#include "shell/settings.h"

namespace {
int32_t debugTextX = 0;
int32_t debugTextY = 0;
}  // namespace

int32_t debugTextSetX(int32_t x) { return debugTextX = x; }
int32_t debugTextSetY(int32_t y) { return debugTextY = y; }
int32_t debugTextGetX() { return debugTextX; }
int32_t debugTextGetY() { return debugTextY; }

// Text longer than 512 characters is cut; the cursor moves down even when there is no draw target.
int32_t debugTextPrintf(const char* format, ...) {
    char text[513];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (displayDrawTarget) textout_ex(displayDrawTarget, font, text, debugTextX, debugTextY, purple, -1);
    debugTextY += text_height(font);
    return text_length(font, text);
}

// Returns the new Y.
int32_t debugTextNewLine() {
    debugTextY += text_height(font);
    return debugTextY;
}
