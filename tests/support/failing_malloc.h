// Allocation failures on demand: the next n allocations succeed, then one
// fails; or the next one of a given size or more fails. The test program's
// own malloc takes the place of the C library's; include this in exactly one
// source of the program.
//
// Under AddressSanitizer the blocks must still come from the sanitizer's
// allocator: handing them out from the C library's heap makes every free()
// of them an invalid free, and the sanitizer stops the program as it starts.
// The sanitizer's strdup does not call malloc, as the C library's does, so
// strdup is given here too and fails at the same point in both builds.
#pragma once
#include <cstddef>
#include <cstring>

#include "tests/support/sanitizer.h"

#if PK_TEST_ASAN
#define PK_FAILING_MALLOC_NEXT __interceptor_malloc
#else
#define PK_FAILING_MALLOC_NEXT __libc_malloc
#endif

extern "C" void* PK_FAILING_MALLOC_NEXT(size_t size);
static int mallocsBeforeFailure = -1;
// When not 0, the next allocation of at least this many bytes fails, and
// this goes back to 0: a large block fails among the small ones before it.
static size_t mallocFailureMinSize = 0;
extern "C" void* malloc(size_t size) {
    if (mallocsBeforeFailure >= 0 && mallocsBeforeFailure-- == 0) return nullptr;
    if (mallocFailureMinSize && size >= mallocFailureMinSize) {
        mallocFailureMinSize = 0;
        return nullptr;
    }
    return PK_FAILING_MALLOC_NEXT(size);
}
extern "C" char* strdup(const char* text) noexcept {
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}
