// Message boxes and the toolkit's result codes.
#include <cstdio>

#include "xogui/xoguibutton.h"
#include "xogui/xoguikeyshortcut.h"
#include "xogui/xoguimessagebox.h"
#include "xogui/xoguiwindow.h"

static int32_t answerOf(const xoguiComponent* c) {
    // The answer is the userValue of the activated button or shortcut, cut to 32 bits. Nothing
    // activated, or any other type, counts as XOGUI_ID_NEGATIVE.
    if (!c) return XOGUI_ID_NEGATIVE;
    if (c->type == XOGUI_TYPE_BUTTON)
        return static_cast<int32_t>(static_cast<const xoguiButton*>(c->derived)->userValue);
    if (c->type == XOGUI_TYPE_KEYSHORTCUT)
        return static_cast<int32_t>(static_cast<const xoguiKeyShortcut*>(c->derived)->userValue);
    return XOGUI_ID_NEGATIVE;
}

// Runs one box with 1-3 labels; the answering button's id.
static int32_t runBox(xoguiInstance* instance, const char* const* labels, int32_t count, const char* title,
                      uint32_t windowFlags, const char* format, va_list args) {
    // Used when format is null, so the formatter always receives a string.
    static char empty[] = "";
    char text[XOGUI_MESSAGE_MAX];
    uvszprintf(text, sizeof text, format ? format : empty, args);

    // The list lives on the stack for the whole box and is destroyed on every exit after a
    // successful init.
    xoguiList list;
    xoError r = xoguiListInit(&list, instance);
    if (r >= 0) {
        // Any count other than 1 or 2 takes the three-label path and reads labels[0] to labels[2].
        if (count == 1) r = xoguiAddButtonRow1(&list, 0, 0, labels[0], nullptr);
        else if (count == 2) r = xoguiAddButtonRow2(&list, 0, 0, labels[0], labels[1], nullptr, nullptr);
        else r = xoguiAddButtonRow3(&list, 0, 0, labels[0], labels[1], labels[2], nullptr, nullptr);
        // Rows already added are freed before the fallback.
        if (r < 0) xoguiListDestroy(&list);
    }
    if (r < 0) {
        // A box that cannot be built still reports its text.
        std::fprintf(stderr, "%s%s%s\n", title ? title : "", title ? ": " : "", text);
        return XOGUI_ID_NEGATIVE;
    }
    xoguiWindow* window = nullptr;
    r = xoguiDialogCreate(&window, &list, text, instance, instance->colourDialogBodyText, -1, 0, 0, 16, 16, title,
                          windowFlags);
    if (r < 0) {
        xoguiListDestroy(&list);
        return XOGUI_ID_NEGATIVE;
    }
    // The answer is read before xoguiListDestroy, because lastActivated points at a component of
    // this list.
    xoguiRunDialog(window, 0);
    int32_t answer = answerOf(list.lastActivated);
    xoguiWindowFree(window);
    xoguiListDestroy(&list);
    return answer;
}

void xoguiMessageBox(xoguiInstance* instance, const char* label, const char* title, uint32_t windowFlags,
                     const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The single button's answer is dropped.
    runBox(instance, &label, 1, title, windowFlags, format, args);
    va_end(args);
}

int32_t xoguiMessageBoxTwo(xoguiInstance* instance, const char* affirmative, const char* negative, const char* title,
                           uint32_t windowFlags, const char* format, va_list args) {
    const char* labels[] = {affirmative, negative};
    // Gives -1 only for XOGUI_ID_AFFIRMATIVE. The other button, closing with no answer and a box
    // that cannot be built all give 0.
    return runBox(instance, labels, 2, title, windowFlags, format, args) == XOGUI_ID_AFFIRMATIVE ? -1 : 0;
}

int32_t xoguiMessageBoxThree(xoguiInstance* instance, const char* label1, const char* label2, const char* label3,
                             const char* title, uint32_t windowFlags, const char* format, va_list args) {
    const char* labels[] = {label1, label2, label3};
    // Returns the raw answer id, or XOGUI_ID_NEGATIVE on failure.
    return runBox(instance, labels, 3, title, windowFlags, format, args);
}

// Each expansion is a variadic wrapper that turns its arguments into a va_list and forwards them.
// It ends the list only after the call has used it.
#define XOGUI_BOX_VARIANT(Name, call)                                                                         \
    int32_t Name(xoguiInstance* instance, const char* title, uint32_t windowFlags, const char* format, ...) { \
        va_list args;                                                                                         \
        va_start(args, format);                                                                               \
        int32_t answer = call;                                                                                \
        va_end(args);                                                                                         \
        return answer;                                                                                        \
    }

// Labels are fixed, affirmative first; only the three-button variant returns an id rather than -1
// or 0.
XOGUI_BOX_VARIANT(xoguiMessageBoxOkCancel,
                  xoguiMessageBoxTwo(instance, "OK", "Cancel", title, windowFlags, format, args))
XOGUI_BOX_VARIANT(xoguiMessageBoxYesNo, xoguiMessageBoxTwo(instance, "Yes", "No", title, windowFlags, format, args))
XOGUI_BOX_VARIANT(xoguiMessageBoxContinueAbort,
                  xoguiMessageBoxTwo(instance, "Continue", "Abort", title, windowFlags, format, args))
XOGUI_BOX_VARIANT(xoguiMessageBoxYesNoCancel,
                  xoguiMessageBoxThree(instance, "Yes", "No", "Cancel", title, windowFlags, format, args))
