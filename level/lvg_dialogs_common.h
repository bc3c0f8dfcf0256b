// Shared pieces of the level-group file dialogs: their boxes and the
// progress window.
#pragma once
#include <cstdint>

#include "xogui/xogui.h"

constexpr uint32_t LVG_BOX_CENTRE = XOGUI_WINDOW_CENTRE;
constexpr uint32_t LVG_BOX_CRITICAL = XOGUI_WINDOW_CENTRE | XOGUI_WINDOW_CRITICAL;

// Each box formats its text once, keeps it in lvgLastBox and shows it as
// plain text, so names with percent signs come out as they are.
void lvgBox(xoguiInstance* style, const char* button, const char* title, uint32_t flags, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Non-zero when answered Yes (or OK).
int32_t lvgBoxYesNo(xoguiInstance* style, const char* title, uint32_t flags, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int32_t lvgBoxOkCancel(xoguiInstance* style, const char* title, uint32_t flags, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// One progress window at a time; the operation goes on without it when it
// cannot be made.
void lvgProgressOpen(const char* text, const char* title);
// A box with room for "<text> level 255 of 255", saying `text` until
// lvgProgressLevel tells the count (a few times a second at most).
void lvgProgressOpenCounted(const char* text, const char* title);
// Fits lvgSetLoadProgress: shows the level being read, 1-based.
void lvgProgressLevel(int32_t read, int32_t count);
// The window's error state: it stays up behind the failure's box.
void lvgProgressError();
void lvgProgressClose();

// Tests whether the chosen file exists. A failed test is told ("Error
// checking to see if the file ... <adverb> exists", then the failure and
// `after`), the path is emptied and false returned.
bool lvgTestChosenFile(char* path, int32_t* exists, const char* adverb, const char* after, uint32_t flags);

// Case-blind comparison of the path's extension with the backup extension.
bool lvgHasExtension(const char* path, const char* extension);
