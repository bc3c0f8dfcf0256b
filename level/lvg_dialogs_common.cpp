// The boxes and the progress window of the level-group file dialogs.
#include <allegro.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "level/lvg_dialogs.h"
#include "level/lvg_dialogs_common.h"
#include "level/levelgroup.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xofile.h"
#include "xo/xoshown_name.h"
#include "xo/xogfx.h"

LvgBoxRecord lvgLastBox;

namespace {

// The box's text starts at its padding inside the frame.
constexpr int32_t PROGRESS_TEXT_X = 13;
constexpr int32_t PROGRESS_TEXT_Y = 4;
// The count is put on view at most this often, so showing it costs the load
// nothing to speak of.
constexpr auto PROGRESS_EVERY = std::chrono::milliseconds(250);

struct Progress {
    xoguiWindow* window;
    int32_t open;
    char text[48];  // what the box says before the level count
    std::chrono::steady_clock::time_point shown;
};
Progress progress = {nullptr, 0, "", {}};

// The box's picture with a new text, as the box drew its first.
void redrawText(const char* text) {
    BITMAP* b = xoguiWindowGetBitmap(progress.window);
    if (!b || !guiStyleNormal) return;
    xoguiWindowClear(progress.window);
    textout_ex(b, guiStyleNormal->font, text, PROGRESS_TEXT_X, PROGRESS_TEXT_Y, black, -1);
}

// Each page shows the box's picture; putting a frame on view also reads the
// input and answers the window system meanwhile.
void showOnEveryPage() {
    int32_t pages = screenCurrentPageCount();
    for (int32_t p = 0; p < pages; ++p) {
        screenBeginFrame();
        xoguiWindowBlit(progress.window);
        screenEndFrame();
    }
}

// A box sized for `room` that says `text`.
void openBox(const char* room, const char* text, const char* title) {
    lvgProgressClose();
    xoguiWindow* w = nullptr;
    xoError r = xoguiDialogCreate(&w, nullptr, room, guiStyleNormal, black, -1, 100, (xoGetScreenHeight() - 64) / 2, 12,
                                  3, title, XOGUI_WINDOW_REMEMBER_BACKGROUND);
    if (r < 0) return;
    progress.window = w;
    progress.open = -1;
    std::snprintf(progress.text, sizeof progress.text, "%s", text);
    if (room != text) redrawText(text);
    xoguiWindowOpen(w);
}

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

void lvgProgressOpen(const char* text, const char* title) { openBox(text, text, title); }

void lvgProgressOpenCounted(const char* text, const char* title) {
    char room[sizeof progress.text + 32];
    std::snprintf(room, sizeof room, "%s level %d of %d", text, GROUP_MAX_LEVELS, GROUP_MAX_LEVELS);
    openBox(room, text, title);
    progress.shown = std::chrono::steady_clock::now();
}

void lvgProgressLevel(int32_t read, int32_t count) {
    if (!progress.open) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - progress.shown < PROGRESS_EVERY) return;
    progress.shown = now;
    char line[sizeof progress.text + 32];
    std::snprintf(line, sizeof line, "%s level %d of %d", progress.text, static_cast<int>(read + 1),
                  static_cast<int>(count));
    redrawText(line);
    showOnEveryPage();
}

void lvgProgressError() {
    if (!progress.open) return;
    xoguiWindowClear(progress.window);
    textout_ex(xoguiWindowGetBitmap(progress.window), font, "Error!", 13, 4, red, yellow);
    xoguiWindowSendMessage(progress.window, 0);
    // On view before the failure's box opens over it and keeps what lies under it.
    showOnEveryPage();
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
