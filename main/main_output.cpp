// Messages for the player on standard output.
#include "main/main_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Each message stands alone, as in a message window: end it with a line break.
void mainPrint(const char* format, ...) {
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fputs(text, stdout);
    size_t n = std::strlen(text);
    if (n == 0 || text[n - 1] != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
}
