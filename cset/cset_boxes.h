// The message boxes of the editor's commands. Each formats its text and tells
// the observer (tests read what was said) before the toolkit box runs.
#pragma once
#include <cstdint>

#include "xogui/xogui.h"

typedef void (*CsetBoxObserver)(const char* title, const char* text);
void csetSetBoxObserver(CsetBoxObserver observer);

void csetTell(xoguiInstance* style, const char* button, const char* title, uint32_t windowFlags, const char* format,
              ...) __attribute__((format(printf, 5, 6)));
// -1 for the affirmative button, else 0.
int32_t csetAskYesNo(xoguiInstance* style, const char* title, uint32_t windowFlags, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int32_t csetAskContinueAbort(xoguiInstance* style, const char* title, uint32_t windowFlags, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The answering button's identifier.
int32_t csetAskYesNoCancel(xoguiInstance* style, const char* title, uint32_t windowFlags, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
