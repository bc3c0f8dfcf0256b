// Developer messages on standard error.
#include "platform/debug_output.h"

#include <cstdio>

void platformOutputDebugString(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}
