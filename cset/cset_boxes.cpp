// The message boxes of the editor's commands.
#include "cset/cset_boxes.h"

#include <cstdarg>
#include <cstdio>

// Null until set; when set, it sees the title and final text of every box before it is shown.
static CsetBoxObserver csetBoxObserver = nullptr;

void csetSetBoxObserver(CsetBoxObserver observer) { csetBoxObserver = observer; }

// The text in a static buffer: boxes nest, but each one is formatted and
// handed on before the next one can start.
static const char* csetBoxText(const char* title, const char* format, va_list args) {
    static char text[XOGUI_MESSAGE_MAX];
    std::vsnprintf(text, sizeof text, format, args);
    if (csetBoxObserver) csetBoxObserver(title, text);
    return text;
}

// The text is formatted once and handed to the box through "%s", so a percent sign in the result
// is not read as a format again.
void csetTell(xoguiInstance* style, const char* button, const char* title, uint32_t windowFlags, const char* format,
              ...) {
    va_list args;
    va_start(args, format);
    const char* text = csetBoxText(title, format, args);
    va_end(args);
    xoguiMessageBox(style, button, title, windowFlags, "%s", text);
}

// Each generated function formats like csetTell, with no button argument, and returns the box's
// answer.
#define CSET_ASK(Name, Box)                                                                                \
    int32_t Name(xoguiInstance* style, const char* title, uint32_t windowFlags, const char* format, ...) { \
        va_list args;                                                                                      \
        va_start(args, format);                                                                            \
        const char* text = csetBoxText(title, format, args);                                               \
        va_end(args);                                                                                      \
        return Box(style, title, windowFlags, "%s", text);                                                 \
    }

// Three asking functions, one for each kind of box.
CSET_ASK(csetAskYesNo, xoguiMessageBoxYesNo)
CSET_ASK(csetAskContinueAbort, xoguiMessageBoxContinueAbort)
CSET_ASK(csetAskYesNoCancel, xoguiMessageBoxYesNoCancel)
