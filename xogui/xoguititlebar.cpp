// Title bars: the dragging strip at the top of a dialog.
#include <cstdlib>

#include "xo/xogfx.h"
#include "xogui/xoguipointer.h"
#include "xogui/xoguititlebar.h"

// The bitmap is always made at creation, so the title bar owns and frees it.
static void titleBarDestroy(xoguiComponent* c) {
    xoguiTitleBar* t = xoguiTitleBarFromComponent(c);
    if (t->bitmap) destroy_bitmap(t->bitmap);
    xoguiComponentFree(c);
    std::free(t);
}

// Any message also asks for a redraw.
static xoError titleBarMessage(xoguiComponent* c, uint32_t bits) {
    return xoguiComponentApplyMessage(c, bits | XOGUI_MSG_REDRAW);
}

// Each update with the pointer inside starts a drag and tests for a drop on this component.
static xoError titleBarUpdate(xoguiComponent* c, xoguiComponent**, intptr_t, uint32_t) {
    if (!c->enabled) return XO_OK;
    if (!c->rect) return XO_ERR_SANITY;
    if (xoguiComponentContainsPointer(c)) {
        xoguiDragStart(c);
        xoguiDropTest(c);
    }
    return XO_OK;
}

// Copies the whole prepared bitmap at the component's absolute position.
static void titleBarDraw(xoguiComponent* c, uint32_t request) {
    xoguiTitleBar* t = xoguiTitleBarFromComponent(c);
    if (!(request & XOGUI_MSG_REDRAW) || !c->instance->target) return;
    xoRect r;
    xoguiComponentGetAbsoluteRect(&r, c);
    blit(t->bitmap, c->instance->target, 0, 0, r.x, r.y, t->bitmap->w, t->bitmap->h);
}

static const xoguiComponentOps titleBarOps = {
    titleBarDestroy, xoguiSlotReturnZero, titleBarMessage, titleBarUpdate, titleBarDraw, xoguiSlotDoNothing,
};

xoError xoguiTitleBarCreate(xoguiTitleBar** out, xoguiInstance* instance, const xoRect* rect, const char* title) {
    // rect is required because the bitmap is sized from it.
    if (!out || !rect) return XO_ERR_SANITY;
    *out = nullptr;
    // A font is needed only when there is a title to write.
    if (title && (!instance || !instance->font)) return XOGUI_ERR_NOT_INITIALISED;
    xoguiTitleBar* t = static_cast<xoguiTitleBar*>(std::calloc(1, sizeof(xoguiTitleBar)));
    if (!t) return XO_ERR_NOMEM;
    // The bitmap is made before the component, so the failure below frees them in reverse order.
    t->bitmap = create_bitmap_ex(xoGetColourDepth(), rect->w, rect->h);
    if (!t->bitmap) {
        std::free(t);
        return XO_ERR_NOMEM;
    }
    xoError r =
        xoguiComponentCreate(&t->base, XOGUI_TYPE_TITLEBAR, &titleBarOps, t, instance, rect, 0, nullptr, nullptr, 0);
    if (r < 0) {
        destroy_bitmap(t->bitmap);
        std::free(t);
        return r;
    }
    clear_to_color(t->bitmap, instance->colourTitleBar);
    // The title is drawn once, at creation, one pixel in, with a transparent background; nothing
    // redraws it later.
    if (title) textout_ex(t->bitmap, instance->font, title, 1, 1, instance->colourTitleBarText, -1);
    t->base->requestCurrent |= XOGUI_MSG_REDRAW;
    *out = t;
    return XO_OK;
}

xoguiTitleBar* xoguiTitleBarFromComponent(xoguiComponent* c) { return static_cast<xoguiTitleBar*>(c->derived); }
