// Event info, and dragging and dropping components.
#include "xo/xoinput.h"
#include "xogui/xoguipointer.h"
#include "xogui/xoguiwindow.h"

void xoguiEventInfoClear(xoguiEventInfo* info) { *info = xoguiEventInfo{}; }

// Turns absolute pointer coordinates into ones relative to the component's rect by subtracting the
// origin and then the rect's own x, y. Example: origin 100,50, rect at 10,20 and pointer 130,80
// give x 20, y 10; a component without a rect is measured from its origin alone.
void xoguiEventInfoFill(xoguiEventInfo* info, const xoguiComponent* c, int32_t x, int32_t y, int32_t button) {
    int32_t ox, oy;
    xoguiComponentGetOrigin(&ox, &oy, c);
    xoguiEventInfoClear(info);
    info->button = button;
    info->x = x - ox - (c->rect ? c->rect->x : 0);
    info->y = y - oy - (c->rect ? c->rect->y : 0);
}

// A drag starts only on a frame where some pointer button was pressed; otherwise nothing changes.
// The start position lets xoguiDragUpdate put a window back on Esc, and the grab offset keeps the
// grabbed point under the pointer.
xoError xoguiDragStart(xoguiComponent* c) {
    int32_t button = xoPDButtonPressed(XO_PD_BUTTON_ANY);
    if (!button) return XO_OK;
    xoguiInstance* in = c->instance;
    in->dragStartX = xoMouseX;
    in->dragStartY = xoMouseY;
    in->dragSource = c;
    int32_t ox, oy;
    xoguiComponentGetOrigin(&ox, &oy, c);
    c->dragOffsetX = xoMouseX - ox;
    c->dragOffsetY = xoMouseY - oy;
    c->dragButton = button;
    return XO_OK;
}

int32_t xoguiDropTest(xoguiComponent* c) {
    int32_t button = xoPDButtonReleased(XO_PD_BUTTON_ANY);
    xoguiComponent* source = c->instance->dragSource;
    // -1 means no drop: no button released this frame, no drag in progress, a drop onto the source
    // itself, or no drop handler. dragSource stays set, and xoguiDragEnd clears it.
    if (!button || !source || source == c || !c->drop) return -1;
    xoguiEventInfo info;
    xoguiEventInfoFill(&info, c, xoMouseX, xoMouseY, button);
    return c->drop(c, source, &info);
}

// The window a title bar drags, or null.
static xoguiWindow* draggedWindow(xoguiComponent* source) {
    if (!source || source->type != XOGUI_TYPE_TITLEBAR || !source->list) return nullptr;
    xoguiComponent* owner = source->list->owner;
    if (!owner || owner->type != XOGUI_TYPE_WINDOW) return nullptr;
    return xoguiWindowFromComponent(owner);
}

// Moves a window so that its absolute position becomes x, y.
static void moveAbsolute(xoguiWindow* w, int32_t x, int32_t y) {
    int32_t ox, oy;
    xoguiComponentGetOrigin(&ox, &oy, w->base);
    xoguiWindowMove(w, x - ox, y - oy, 0);
}

// Esc cancels: a dragged window goes back to the start position minus the grab offset, and the
// drag ends. Otherwise only a title bar's window follows the pointer; other sources move nothing
// here.
void xoguiDragUpdate(xoguiInstance* in) {
    xoguiComponent* source = in->dragSource;
    if (xoKeyHeldDown(KEY_ESC)) {
        if (xoguiWindow* w = draggedWindow(source))
            moveAbsolute(w, in->dragStartX - source->dragOffsetX, in->dragStartY - source->dragOffsetY);
        in->dragSource = nullptr;
        return;
    }
    if (xoguiWindow* w = draggedWindow(source))
        moveAbsolute(w, xoMouseX - source->dragOffsetX, xoMouseY - source->dragOffsetY);
}

void xoguiDragEnd(xoguiInstance* in) {
    if (xoPDButtonReleased(XO_PD_BUTTON_ANY)) in->dragSource = nullptr;
}
