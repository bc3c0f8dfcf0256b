// Messages for the player on standard output.
#include "main/main_output.h"

#include <cstdarg>
#include <cstdio>

void mainPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
}
