// Result codes, the error registry and the log hook.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "xo/xolist.h"

typedef int32_t xoError;

// Bits 31 failure, 12-30 module, 0-11 code.
constexpr xoError xoMakeError(int32_t module, int32_t code) {
    return static_cast<xoError>(0x80000000u | (static_cast<uint32_t>(module) << 12) | static_cast<uint32_t>(code));
}

constexpr int32_t XO_MODULE_GENERAL = 0;
constexpr int32_t XO_MODULE_INPUT = 1;
constexpr int32_t XO_MODULE_IO = 2;
constexpr int32_t XO_MODULE_GRAPHICS = 3;

constexpr xoError XO_OK = 0;
constexpr xoError XO_NOT_PERFORMED = 1;
constexpr xoError XO_ERR_GENERIC = static_cast<xoError>(0x80000000u);
constexpr xoError XO_ERR_NOMEM = static_cast<xoError>(0x80000001u);
constexpr xoError XO_ERR_OCCUPIED = static_cast<xoError>(0x80000002u);
constexpr xoError XO_ERR_OVERFLOW = static_cast<xoError>(0x8000000Au);
constexpr xoError XO_ERR_SANITY = static_cast<xoError>(0x8000029Au);
constexpr xoError XO_ERR_EXISTS = static_cast<xoError>(0x8000029Bu);
// The program was told to end (platformEndSignal) while it waited or read:
// it goes up to the run entry like a failure, past every screen and question.
constexpr xoError XO_ERR_ENDED = static_cast<xoError>(0x80000320u);

struct xoErrorEntry {
    xoList link;
    xoError code;
    const char* text;
};

void xoInitErrors();
xoError xoRegisterError(xoError code, const char* text);
const char* xoGetErrorString(xoError code);
void xoShutdownErrors();

typedef int (*xoLogHandler)(const char* format, va_list args);
int xoLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void xoSetLogHandler(xoLogHandler handler);
void xoClearLogHandler();

// Registers a table of codes in order; stops at the first failure.
struct xoErrorText {
    xoError code;
    const char* text;
};
xoError xoRegisterErrorTable(const xoErrorText* table, int32_t count);
