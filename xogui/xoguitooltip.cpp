// Tooltips: opening and closing them and their saved backgrounds.
#include "xo/xogfx.h"
#include "xogui/xoguipointer.h"
#include "xogui/xoguiwindow.h"

xoError xoguiTooltipOpen(xoguiWindow** tooltip, xoguiInstance* instance, int32_t x, int32_t y, const char* text) {
    xoguiWindow* w = nullptr;
    // The window remembers its background, so closing it can put back what it covered.
    xoError r = xoguiWindowCreateText(&w, text, instance, x + 8, y + 12, XOGUI_WINDOW_REMEMBER_BACKGROUND);
    if (r < 0) return r;
    xoRect* rect = w->base->rect;
    // Pins the window to the screen edge. For example, on a 640-pixel-wide screen, x 600 and width
    // 100 give 708 ≥ 640, so rect->x becomes 540.
    if (x + 8 + rect->w >= xoGetScreenWidth()) rect->x = xoGetScreenWidth() - rect->w;
    if (y + 12 + rect->h >= xoGetScreenHeight()) rect->y = xoGetScreenHeight() - rect->h;
    *tooltip = w;
    xoguiWindowOpen(w);
    return XO_OK;
}

void xoguiTooltipClose(xoguiWindow** tooltip) {
    if (!*tooltip) return;
    xoguiWindow* w = *tooltip;
    *tooltip = nullptr;
    xoguiWindowClose(w);
    xoguiWindowFree(w);
}

// Walks a circular list from the node after the sentinel back to the sentinel, so the sentinel
// itself is never visited.
#define XOGUI_EACH(list, c) for (xoguiComponent* c = (list)->sentinel->next; c != (list)->sentinel; c = c->next)

void xoguiListCloseTooltips(xoguiList* list) {
    XOGUI_EACH(list, c) {
        xoguiTooltipClose(&c->tooltipWindow);
        // Resets the countdown so the next hover times out afresh.
        c->tooltipCountdown = 0;
    }
}

void xoguiListRestoreTooltipBackgrounds(xoguiList* list) {
    XOGUI_EACH(list, c) if (c->tooltipWindow) xoguiWindowRestoreBackground(c->tooltipWindow);
}

void xoguiListSaveTooltipBackgrounds(xoguiList* list) {
    XOGUI_EACH(list, c) if (c->tooltipWindow) xoguiWindowSaveBackground(c->tooltipWindow);
}

void xoguiListBlitTooltips(xoguiList* list) {
    XOGUI_EACH(list, c) if (c->tooltipWindow) xoguiWindowBlit(c->tooltipWindow);
}
