// Dialogs: a text with a row of buttons, run as a window.
#include <algorithm>
#include <string>

#include "xo/xogfx.h"
#include "xogui/xoguitextfit.h"
#include "xogui/xoguititlebar.h"
#include "xogui/xoguiwindow.h"

// Returns how many text lines fit in screenHeight, never fewer than 1. With an 8-pixel font, pad
// 4, buttons 20 high and a title, the chrome is 20 + 12 + 2 + 10 = 44, so a 200-pixel screen gives
// 156 / 8 = 19 lines.
int32_t xoguiDialogTextLines(xoguiList* buttons, const FONT* f, int32_t verticalPad, const char* title,
                             int32_t screenHeight) {
    // The lower bound of 1 keeps a zero-height font from dividing by zero.
    const int32_t lineHeight = std::max(1, text_height(f));
    // The window's height besides its text, as xoguiDialogCreate lays it out.
    int32_t chrome = 2 * verticalPad + 2;
    if (buttons && xoguiListFirst(buttons)) {
        xoRect b;
        xoguiListGetBounds(&b, buttons);
        chrome = b.h + 3 * verticalPad + 2 + (title ? text_height(f) + 2 : 0);
    }
    return std::max(1, (screenHeight - chrome) / lineHeight);
}

xoError xoguiDialogCreate(xoguiWindow** out, xoguiList* buttons, const char* text, xoguiInstance* instance,
                          int32_t textColour, int32_t textBackground, int32_t x, int32_t y, int32_t horizontalPad,
                          int32_t verticalPad, const char* title, uint32_t windowFlags) {
    if (!out) return XO_ERR_SANITY;
    // *out must be null on entry, so an existing window is never overwritten.
    if (*out) return XO_ERR_OCCUPIED;
    if (!instance || !instance->font) return XOGUI_ERR_NOT_INITIALISED;
    // The buttons must belong to the same instance as the dialog.
    if (buttons && buttons->instance != instance) return XOGUI_ERR_MIXED_INSTANCES;
    if (!text) text = "";
    FONT* f = instance->font;
    const bool withButtons = buttons && xoguiListFirst(buttons);
    // Text wraps at the screen width less the pads and a 1-pixel frame on each side.
    const int32_t wrapWidth = xoGetScreenWidth() - 2 * horizontalPad - 2;
    int32_t textWidth = 0;
    int32_t lines = xoCountWrappedLines(text, f, wrapWidth, &textWidth);
    // The window never grows taller than the screen: a text with more lines
    // than fit is cut, ending in "...", so the buttons stay in view.
    std::string fitted;
    const int32_t maxLines = xoguiDialogTextLines(buttons, f, verticalPad, title, xoGetScreenHeight());
    if (lines > maxLines) {
        // text then points into fitted, which lives to the end of the function. The line count and
        // width are measured again from the cut text.
        fitted = xoguiFitWrappedText(text, f, wrapWidth, maxLines, nullptr);
        text = fitted.c_str();
        textWidth = 0;
        lines = xoCountWrappedLines(text, f, wrapWidth, &textWidth);
    }
    int32_t textHeight = text_height(f) * lines;
    int32_t width = textWidth + 2 * horizontalPad + 2;
    int32_t textX = horizontalPad + 1, textY = verticalPad + 1;
    int32_t windowW, windowH;
    xoguiTitleBar* titleBar = nullptr;
    std::string fittedTitle;

    if (!withButtons) {
        windowW = width;
        windowH = textHeight + 2 * verticalPad + 2;
    } else {
        xoRect b;
        xoguiListGetBounds(&b, buttons);
        // The button bounds grow upward to hold the text block and its pads, and later the title
        // as well.
        b.y -= textHeight + 2 * verticalPad + 1;
        b.h += textHeight + 2 * verticalPad + 1;
        b.w += 2 * horizontalPad + 2;
        int32_t titleH = 0, titleW = 0;
        if (title) {
            titleH = text_height(f) + 2;
            textY += titleH;
            b.y -= titleH;
            b.h += titleH;
            // The title never widens the box past the screen: a longer one is cut.
            const int32_t titleRoom = xoGetScreenWidth() - 4;
            if (text_length(f, title) > titleRoom) {
                fittedTitle = xoguiFitWrappedText(title, f, titleRoom, 1, nullptr);
                title = fittedTitle.c_str();
            }
            width = std::max(width, static_cast<int32_t>(text_length(f, title)) + 4);
            titleW = width - 2;
        }
        // The wider of the buttons and the text sets the box. For example, buttons 100 wide under
        // text 160 wide move left by 30, so they sit centred.
        if (b.w >= width) {
            textX += (b.w - width) / 2;
            titleW = std::max(titleW, b.w - 2);
        } else {
            b.x -= (width - b.w) / 2;
            b.w = width;
        }
        b.x -= horizontalPad + 1;
        // Shifts the buttons so the box's top-left becomes 0,0 in window coordinates.
        xoguiListMoveBy(buttons, -b.x, -b.y);
        if (title) {
            xoRect tr = {1, 1, titleW, titleH};
            xoError r = xoguiTitleBarCreate(&titleBar, instance, &tr, title);
            if (r < 0) return r;
            xoguiListAppend(buttons, titleBar->base);
        }
        windowW = b.w;
        // Adds one more pad plus a pixel below the buttons.
        windowH = b.h + verticalPad + 1;
    }

    xoguiWindow* w = nullptr;
    xoError r = xoguiWindowCreateBlank(&w, buttons, instance, x, y, windowW, windowH, windowFlags);
    if (r < 0) {
        // When the window cannot be made, the title bar is destroyed through its type's destroy
        // slot.
        if (titleBar) titleBar->base->ops->destroy(titleBar->base);
        return r;
    }
    xoDrawWrappedText(w->bitmap, text, f, textX, textY, textColour, textBackground, textWidth, nullptr);
    *out = w;
    return XO_OK;
}

xoError xoguiRunDialog(xoguiWindow* window, intptr_t argument) {
    if (!window) return XO_ERR_SANITY;
    xoguiInstance* in = window->base->instance;
    if (!in || !in->runDialogHook) return XOGUI_ERR_NOT_INITIALISED;
    // The hook receives the window, the argument and the instance's current page. Any non-negative
    // result becomes XO_OK.
    xoguiRunParams params = {window, argument, in->currentPage};
    xoError r = in->runDialogHook(&params);
    return r < 0 ? r : XO_OK;
}

xoError xoguiRunDialog(xoguiButton* button, intptr_t argument) {
    if (!button) return XO_ERR_SANITY;
    // The button's userValue is taken as the window to run.
    return xoguiRunDialog(reinterpret_cast<xoguiWindow*>(button->userValue), argument);
}

xoError xoguiActionRunSubDialog(xoguiComponent* component, intptr_t argument, xoguiEventInfo*) {
    return xoguiRunDialog(xoguiButtonFromComponent(component), argument);
}

xoError xoguiActionNone(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
