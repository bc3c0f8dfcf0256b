// Message boxes, the button rows of dialogs and the toolkit's result codes.
#pragma once
#include <cstdarg>

#include "xogui/xoguicore.h"

// Answer ids returned by the box functions; only their identity matters. XOGUI_ID_NEGATIVE also
// covers a box closed with no activation or one that could not be built.
constexpr int32_t XOGUI_ID_AFFIRMATIVE = 0x1FEEDB0B;
constexpr int32_t XOGUI_ID_MIDDLE = 0x1A7EF00D;
constexpr int32_t XOGUI_ID_NEGATIVE = 0x1A7EAC0D;

// The formatted text of a box, terminator included.
constexpr int32_t XOGUI_MESSAGE_MAX = 16384;

// Registers the toolkit's error texts; xoguiShutdown has no work to do.
xoError xoguiRegisterErrors();
void xoguiShutdown();

// Each adds a row of buttons at x, y to the list and returns a negative error on failure. runBox
// then destroys the list, including the rows added so far.
xoError xoguiAddButtonRow1(xoguiList* list, int32_t x, int32_t y, const char* label, const char* tooltip);
xoError xoguiAddButtonRow2(xoguiList* list, int32_t x, int32_t y, const char* affirmative, const char* negative,
                           const char* affirmativeTooltip, const char* negativeTooltip);
xoError xoguiAddButtonRow3(xoguiList* list, int32_t x, int32_t y, const char* label1, const char* label2,
                           const char* label3, const char* tooltip1, const char* tooltipOthers);

// The format attributes let GCC and Clang check the format string against the arguments; a 0 in
// the va_list forms means the arguments are not checked.
void xoguiMessageBox(xoguiInstance* instance, const char* label, const char* title, uint32_t windowFlags,
                     const char* format, ...) __attribute__((format(printf, 5, 6)));
// Returns -1 for the affirmative answer and 0 otherwise.
int32_t xoguiMessageBoxTwo(xoguiInstance* instance, const char* affirmative, const char* negative, const char* title,
                           uint32_t windowFlags, const char* format, va_list args)
    __attribute__((format(printf, 6, 0)));
// Returns the answer id itself.
int32_t xoguiMessageBoxThree(xoguiInstance* instance, const char* label1, const char* label2, const char* label3,
                             const char* title, uint32_t windowFlags, const char* format, va_list args)
    __attribute__((format(printf, 7, 0)));
int32_t xoguiMessageBoxOkCancel(xoguiInstance* instance, const char* title, uint32_t windowFlags, const char* format,
                                ...) __attribute__((format(printf, 4, 5)));
int32_t xoguiMessageBoxYesNo(xoguiInstance* instance, const char* title, uint32_t windowFlags, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int32_t xoguiMessageBoxContinueAbort(xoguiInstance* instance, const char* title, uint32_t windowFlags,
                                     const char* format, ...) __attribute__((format(printf, 4, 5)));
int32_t xoguiMessageBoxYesNoCancel(xoguiInstance* instance, const char* title, uint32_t windowFlags, const char* format,
                                   ...) __attribute__((format(printf, 4, 5)));
