// Component lists: membership, bounds and the passes over them.
#include <cstdlib>

#include "xogui/xoguibutton.h"
#include "xogui/xoguicore.h"
#include "xogui/xoguiwindow.h"

// The sentinel is a zeroed component linked to itself, which makes an empty circular list; every
// walk stops on reaching it. If its allocation fails it stays null, which xoguiListDestroy,
// xoguiListUpdate and the drawn and still checks accept.
xoError xoguiListInit(xoguiList* list, xoguiInstance* instance) {
    if (!list) return XO_ERR_SANITY;
    list->owner = nullptr;
    list->lastActivated = nullptr;
    list->instance = instance;
    list->sentinel = static_cast<xoguiComponent*>(std::calloc(1, sizeof(xoguiComponent)));
    if (!list->sentinel) return XO_ERR_NOMEM;
    list->sentinel->next = list->sentinel->prev = list->sentinel;
    return XO_OK;
}

void xoguiListDestroy(xoguiList* list) {
    if (!list || !list->sentinel) return;
    xoguiComponent* s = list->sentinel;
    for (xoguiComponent* c = s->next; c != s;) {
        // next is read first, because destroy frees c.
        xoguiComponent* next = c->next;
        c->ops->destroy(c);
        c = next;
    }
    std::free(s);
    // A second destroy then does nothing.
    list->sentinel = nullptr;
    list->lastActivated = nullptr;
}

// Adds c at the tail, just before the sentinel, and sets the back-pointer that title-bar drags and
// shortcuts use.
void xoguiListAppend(xoguiList* list, xoguiComponent* c) {
    xoguiComponent* s = list->sentinel;
    c->prev = s->prev;
    c->next = s;
    s->prev->next = c;
    s->prev = c;
    c->list = list;
}

xoguiComponent* xoguiListFirst(const xoguiList* list) {
    xoguiComponent* s = list->sentinel;
    return s->next == s ? nullptr : s->next;
}

// Zero-based: n of 2 gives the third component, and a negative n or one past the end gives null.
xoguiComponent* xoguiListGetAt(const xoguiList* list, int32_t n) {
    xoguiComponent* s = list->sentinel;
    if (n < 0) return nullptr;
    for (xoguiComponent* c = s->next; c != s; c = c->next)
        if (n-- == 0) return c;
    return nullptr;
}

int32_t xoguiListCount(const xoguiList* list) {
    int32_t n = 0;
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next) ++n;
    return n;
}

int32_t xoguiListContains(const xoguiList* list, const xoguiComponent* component) {
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next)
        if (c == component) return -1;
    return 0;
}

// The union of the rects, skipping shortcuts and rectless components; an empty list gives a zero
// rect. Example: 10,10,20,20 and 40,5,10,10 give left 10, top 5, right 50 and bottom 30, so the
// result is 10,5,40,25.
void xoguiListGetBounds(xoRect* out, const xoguiList* list) {
    xoguiComponent* s = list->sentinel;
    *out = xoRect{0, 0, 0, 0};
    if (s->next == s) return;
    if (s->next->rect) *out = *s->next->rect;
    for (xoguiComponent* c = s->next; c != s; c = c->next) {
        if (c->type == XOGUI_TYPE_KEYSHORTCUT || !c->rect) continue;
        const xoRect& r = *c->rect;
        int32_t x2 = out->x + out->w, y2 = out->y + out->h;
        if (r.x < out->x) out->x = r.x;
        if (r.y < out->y) out->y = r.y;
        if (r.x + r.w > x2) x2 = r.x + r.w;
        if (r.y + r.h > y2) y2 = r.y + r.h;
        out->w = x2 - out->x;
        out->h = y2 - out->y;
    }
}

void xoguiListMoveBy(xoguiList* list, int32_t dx, int32_t dy) {
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next) {
        if (!c->rect) continue;
        c->rect->x += dx;
        c->rect->y += dy;
    }
}

void xoguiListEnableAll(xoguiList* list) {
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next) xoguiComponentEnable(c);
}

void xoguiListDisableAll(xoguiList* list) {
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next) xoguiComponentDisable(c);
}

// Only the flag changes; no message is sent.
void xoguiListSetShown(xoguiList* list, int32_t shown) {
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next) c->shown = shown;
}

void xoguiListInvalidate(xoguiList* list) {
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next) c->ops->message(c, 0);
}

xoError xoguiListUpdate(xoguiList* list, xoguiComponent** activated, intptr_t argument, uint32_t elapsed) {
    // activated is cleared before the sanity check, so a failing call still leaves it null. The
    // dummy lets every update slot write to it.
    if (activated) *activated = nullptr;
    if (!list || !list->sentinel) return XO_ERR_SANITY;
    xoguiComponent* dummy = nullptr;
    if (!activated) activated = &dummy;
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next) {
        xoError r = c->ops->update(c, activated, argument, elapsed);
        // The first negative result stops the pass, so later components are not updated this
        // frame.
        if (r < 0) return r;
    }
    return XO_OK;
}

// A tooltip still to open once its countdown runs out.
static bool tooltipWaiting(const xoguiComponent* c) {
    return c->tooltipCountdown != 0 && c->tooltipText && !c->tooltipWindow && c->instance &&
           c->instance->tooltipsEnabled;
}

// False while any drawable component, or a child of any button or window, still has requests. A
// null or uninitialised list counts as drawn.
bool xoguiListIsDrawn(xoguiList* list) {
    if (!list || !list->sentinel) return true;
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next) {
        if (c->type != XOGUI_TYPE_KEYSHORTCUT && xoguiComponentRequests(c) != 0) return false;
        if (c->type == XOGUI_TYPE_BUTTON && !xoguiListIsDrawn(&xoguiButtonFromComponent(c)->children)) return false;
        if (c->type == XOGUI_TYPE_WINDOW && !xoguiListIsDrawn(xoguiWindowFromComponent(c)->children)) return false;
    }
    return true;
}

// Stricter than xoguiListIsDrawn: a drag anywhere on the instance, a waiting tooltip or a pressed
// component, including a shortcut holding a latch, also counts as activity.
bool xoguiListIsStill(xoguiList* list) {
    if (!list || !list->sentinel) return true;
    if (list->instance && list->instance->dragSource) return false;
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next) {
        if (tooltipWaiting(c) || c->pressed) return false;
        // Key shortcuts draw nothing; their requests are never taken.
        if (c->type != XOGUI_TYPE_KEYSHORTCUT && xoguiComponentRequests(c) != 0) return false;
        if (c->type == XOGUI_TYPE_BUTTON && !xoguiListIsStill(&xoguiButtonFromComponent(c)->children)) return false;
        if (c->type == XOGUI_TYPE_WINDOW && !xoguiListIsStill(xoguiWindowFromComponent(c)->children)) return false;
    }
    return true;
}

void xoguiListDraw(xoguiList* list) {
    for (xoguiComponent* c = list->sentinel->next; c != list->sentinel; c = c->next) xoguiComponentDraw(c);
}
