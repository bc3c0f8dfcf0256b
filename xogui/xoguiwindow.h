// Windows, dialogs and running them through the instance's hook.
#pragma once
#include "xogui/xoguibutton.h"
#include "xogui/xoguicore.h"

// Window flags sit in the bits above 0xFFFF and are combined with | into windowFlags.
constexpr uint32_t XOGUI_WINDOW_CENTRE = 0x10000;
constexpr uint32_t XOGUI_WINDOW_CLOSE_ON_OUTSIDE_PRESS = 0x20000;
// Makes one background save per page, used to restore what the window covers.
constexpr uint32_t XOGUI_WINDOW_REMEMBER_BACKGROUND = 0x40000;
constexpr uint32_t XOGUI_WINDOW_CRITICAL = 0x80000;
constexpr uint32_t XOGUI_WINDOW_MODAL = 0x100000;
constexpr uint32_t XOGUI_WINDOW_MASKED = 0x200000;

// Number of pages that get their own background save; the instance's current page is clamped into
// this range.
constexpr int32_t XOGUI_PAGES_MAX = 3;

struct xoguiWindow {
    xoguiComponent* base;
    // The drawn image; a window without one is never blitted.
    BITMAP* bitmap;
    // One save per page, either all present or all null.
    BITMAP* backgroundSave[XOGUI_PAGES_MAX];
    // Where each page's background was saved, so a restore goes back to the same spot.
    xoRect savedRect[XOGUI_PAGES_MAX];
    // The list's owner is set to this window's component; the list itself is not freed with the
    // window.
    xoguiList* children;
    // -1 when the window made its bitmap and frees it; 0 when it is borrowed.
    int32_t bDlgCreatedBitmap;
    int32_t bPressingButtonOutsideClosesDialog;
    int32_t bCritical;
    int32_t bModal;
    int32_t bMasked;
};

struct xoguiRunParams {
    xoguiWindow* window;
    intptr_t argument;
    int32_t page;
};

xoError xoguiWindowCreate(xoguiWindow** out, xoguiList* children, xoguiInstance* instance, int32_t x, int32_t y,
                          int32_t width, int32_t height, uint32_t windowFlags);
xoError xoguiWindowCreateOnBitmap(xoguiWindow** out, BITMAP* bitmap, xoguiList* children, xoguiInstance* instance,
                                  int32_t x, int32_t y, uint32_t windowFlags);
xoError xoguiWindowCreateBlank(xoguiWindow** out, xoguiList* children, xoguiInstance* instance, int32_t x, int32_t y,
                               int32_t width, int32_t height, uint32_t windowFlags);
xoError xoguiWindowCreateText(xoguiWindow** out, const char* text, xoguiInstance* instance, int32_t x, int32_t y,
                              uint32_t windowFlags);
xoError xoguiDialogCreate(xoguiWindow** out, xoguiList* buttons, const char* text, xoguiInstance* instance,
                          int32_t textColour, int32_t textBackground, int32_t x, int32_t y, int32_t horizontalPad,
                          int32_t verticalPad, const char* title, uint32_t windowFlags);
// How many lines of text a dialog with these buttons and title can show
// within the screen height (at least 1); xoguiDialogCreate cuts longer texts.
int32_t xoguiDialogTextLines(xoguiList* buttons, const FONT* f, int32_t verticalPad, const char* title,
                             int32_t screenHeight);

// Calls the instance's open hook for windows that remember their background, then shows the
// children.
void xoguiWindowOpen(xoguiWindow* window);
// An opened window is closed before xoguiWindowFree, as tooltips do.
void xoguiWindowClose(xoguiWindow* window);
// With relative non-zero, x and y are added to the position instead of replacing it.
void xoguiWindowMove(xoguiWindow* window, int32_t x, int32_t y, int32_t relative);
int32_t xoguiWindowRemembersBackground(const xoguiWindow* window);
void xoguiWindowSaveBackground(xoguiWindow* window);
void xoguiWindowRestoreBackground(xoguiWindow* window);
void xoguiWindowBlit(xoguiWindow* window);
void xoguiWindowClear(xoguiWindow* window);
// Accepts null and leaves the children list alive.
void xoguiWindowFree(xoguiWindow* window);
void xoguiWindowGetRect(const xoguiWindow* window, xoRect* out);
BITMAP* xoguiWindowGetBitmap(const xoguiWindow* window);
xoguiWindow* xoguiWindowFromComponent(xoguiComponent* component);
xoError xoguiWindowSendMessage(xoguiWindow* window, uint32_t bits);
xoError xoguiWindowUpdate(xoguiWindow* window, xoguiComponent** activated, intptr_t argument, uint32_t elapsed);
void xoguiWindowDraw(xoguiWindow* window);

// A dialog for a window, or for the window a button holds as its user value.
xoError xoguiRunDialog(xoguiWindow* window, intptr_t argument);
xoError xoguiRunDialog(xoguiButton* button, intptr_t argument);
xoError xoguiActionRunSubDialog(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError xoguiActionNone(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
