// The boxes and the progress window of the level-group file dialogs.
#include <allegro.h>

#include <cstdarg>
#include <cstdio>

#include "level/lvg_dialogs.h"
#include "level/lvg_dialogs_common.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "xo/xofile.h"
#include "xo/xoshown_name.h"
#include "xo/xogfx.h"

LvgBoxRecord lvgLastBox;

namespace {

struct Progress {
    xoguiWindow* window;
    int32_t open;
};
Progress progress = {nullptr, 0};

void record(xoguiInstance* style, const char* title, const char* format, va_list args) {
    lvgLastBox.style = style;
    std::snprintf(lvgLastBox.title, sizeof lvgLastBox.title, "%s", title ? title : "");
    std::vsnprintf(lvgLastBox.text, sizeof lvgLastBox.text, format, args);
    ++lvgLastBox.count;
}

int32_t twoButtons(int32_t (*box)(xoguiInstance*, const char*, uint32_t, const char*, ...), xoguiInstance* style,
                   const char* title, uint32_t flags) {
    return box(style, title, flags, "%s", lvgLastBox.text);
}

}  // namespace

void lvgBox(xoguiInstance* style, const char* button, const char* title, uint32_t flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    record(style, title, format, args);
    va_end(args);
    xoguiMessageBox(style, button, title, flags, "%s", lvgLastBox.text);
}

int32_t lvgBoxYesNo(xoguiInstance* style, const char* title, uint32_t flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    record(style, title, format, args);
    va_end(args);
    return twoButtons(xoguiMessageBoxYesNo, style, title, flags);
}

int32_t lvgBoxOkCancel(xoguiInstance* style, const char* title, uint32_t flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    record(style, title, format, args);
    va_end(args);
    return twoButtons(xoguiMessageBoxOkCancel, style, title, flags);
}

void lvgProgressOpen(const char* text, const char* title) {
    lvgProgressClose();
    xoguiWindow* w = nullptr;
    xoError r = xoguiDialogCreate(&w, nullptr, text, guiStyleNormal, black, -1, 100, (xoGetScreenHeight() - 64) / 2, 12,
                                  3, title, XOGUI_WINDOW_REMEMBER_BACKGROUND);
    if (r < 0) return;
    progress.window = w;
    progress.open = -1;
    xoguiWindowOpen(w);
}

void lvgProgressError() {
    if (!progress.open) return;
    xoguiWindowClear(progress.window);
    textout_ex(xoguiWindowGetBitmap(progress.window), font, "Error!", 13, 4, red, yellow);
    xoguiWindowSendMessage(progress.window, 0);
}

void lvgProgressClose() {
    if (!progress.window) return;
    if (progress.open) xoguiWindowClose(progress.window);
    xoguiWindowFree(progress.window);
    progress.window = nullptr;
    progress.open = 0;
}

bool lvgTestChosenFile(char* path, int32_t* exists, const char* adverb, const char* after, uint32_t flags) {
    xoError r = xoFileExists(path, exists);
    if (r >= 0) return true;
    lvgBox(guiStyleError, "Oh dear!", "ERROR!", flags, "Error checking to see if the file \"%s\" %s exists:\n%s\n%s",
           xoShownName(path), adverb, xoGetErrorString(r), after);
    path[0] = '\0';
    return false;
}

bool lvgHasExtension(const char* path, const char* extension) { return ustricmp(get_extension(path), extension) == 0; }
