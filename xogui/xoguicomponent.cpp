// The component core: creating, freeing, messages and the shared empty slots.
#include <cstdlib>

#include "xo/xogfx.h"
#include "xo/xoinput.h"
#include "xogui/xoguicore.h"
#include "xogui/xoguikeyshortcut.h"
#include "xogui/xoguipointer.h"

// Each shared slot ignores its arguments, and the two that return a value report XO_OK.
xoError xoguiSlotReturnZero(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError xoguiSlotMessageNone(xoguiComponent*, uint32_t) { return XO_OK; }
void xoguiSlotDrawNone(xoguiComponent*, uint32_t) {}
void xoguiSlotDoNothing(xoguiComponent*) {}

xoError xoguiComponentCreate(xoguiComponent** out, int32_t type, const xoguiComponentOps* ops, void* derived,
                             xoguiInstance* instance, const xoRect* rect, int32_t pointerButton, const char* tooltip,
                             xoguiDropCallback drop, uint32_t flags) {
    // *out is cleared before any allocation, so every failure leaves it null.
    if (!out) return XO_ERR_SANITY;
    *out = nullptr;
    xoguiComponent* c = static_cast<xoguiComponent*>(std::calloc(1, sizeof(xoguiComponent)));
    if (!c) return XO_ERR_NOMEM;
    // Without a rect, the component keeps a null rect. GetAbsoluteRect then uses 0,0,0,0, and
    // origin sums skip owners that have none. A given rect is copied into its own allocation,
    // which xoguiComponentFree releases.
    if (rect) {
        c->rect = static_cast<xoRect*>(std::malloc(sizeof(xoRect)));
        if (!c->rect) {
            std::free(c);
            return XO_ERR_NOMEM;
        }
        *c->rect = *rect;
    }
    c->next = c->prev = nullptr;
    c->instance = instance;
    c->type = type;
    c->derived = derived;
    c->ops = ops;
    c->closesDialog = (flags & XOGUI_FLAG_CLOSES_DIALOG) ? 1 : 0;
    c->pointerButton = pointerButton;
    // masked becomes 2 when the flag is given. enabled starts at -1, the same on-value used for
    // over, pressed and greyed.
    c->masked = (flags & XOGUI_FLAG_MASKED) ? 2 : 0;
    c->enabled = -1;
    // Only the pointer is kept, so the tooltip text must outlive the component.
    c->tooltipText = tooltip;
    c->drop = drop;
    *out = c;
    return XO_OK;
}

void xoguiComponentFree(xoguiComponent* c) {
    if (!c) return;
    // Unlinks the component from its list's ring, where prev and next are relied on to be non-null
    // while list is set. lastActivated is also cleared, so the list keeps no pointer to freed
    // memory.
    if (c->list) {
        c->prev->next = c->next;
        c->next->prev = c->prev;
        if (c->list->lastActivated == c) c->list->lastActivated = nullptr;
        c->list = nullptr;
    }
    if (c->instance && c->instance->dragSource == c) c->instance->dragSource = nullptr;
    xoguiTooltipClose(&c->tooltipWindow);
    std::free(c->rect);
    std::free(c);
}

void xoguiListEndDialog(xoguiList* list) {
    if (!list || !list->instance || !list->instance->endDialogHook) return;
    xoguiComponent* owner = list->owner;
    if (owner && owner->type == XOGUI_TYPE_WINDOW)
        list->instance->endDialogHook(static_cast<xoguiWindow*>(owner->derived));
}

xoError xoguiComponentApplyMessage(xoguiComponent* c, uint32_t bits) {
    // Each look bit that is present replaces requestCurrent's look bits. Since the order is
    // pressed, over, normal, the last one wins: PRESSED plus NORMAL leaves NORMAL_LOOK.
    static const uint32_t looks[] = {XOGUI_MSG_PRESSED_LOOK, XOGUI_MSG_OVER_LOOK, XOGUI_MSG_NORMAL_LOOK};
    for (uint32_t look : looks)
        if (bits & look) c->requestCurrent = (c->requestCurrent & ~XOGUI_MSG_LOOK_MASK) | look;
    bool redraw = (bits & XOGUI_MSG_REDRAW) != 0;
    if (bits & XOGUI_MSG_GREY) {
        c->greyed = -1;
        redraw = true;
    }
    // Grey and ungrey each force a redraw. If both are given, ungrey comes last and greyed ends at
    // 0.
    if (bits & XOGUI_MSG_UNGREY) {
        c->greyed = 0;
        redraw = true;
    }
    if (redraw) c->requestCurrent |= XOGUI_MSG_REDRAW;
    // Only the background save and restore bits pass through here. Toggle bits are not acted on.
    c->requestCurrent |= bits & (XOGUI_MSG_SAVE_BACKGROUND | XOGUI_MSG_RESTORE_BACKGROUND);
    return XO_OK;
}

static void componentLook(xoguiComponent* c, uint32_t look) { c->ops->message(c, look); }

// Enabling or disabling lets go of every latch involved, once: a shortcut
// gives back the one it holds; a target's shortcuts in its list forget theirs.
static void releaseLatches(xoguiComponent* c) {
    if (c->type == XOGUI_TYPE_KEYSHORTCUT) {
        xoguiKeyShortcutReleaseLatch(xoguiKeyShortcutFromComponent(c));
        return;
    }
    if (!c->list) return;
    xoguiComponent* s = c->list->sentinel;
    for (xoguiComponent* k = s->next; k != s; k = k->next) {
        if (k->type != XOGUI_TYPE_KEYSHORTCUT) continue;
        xoguiKeyShortcut* ks = xoguiKeyShortcutFromComponent(k);
        // Only shortcuts whose target is this component lose their pressed state.
        if (ks->targetIsComponent && ks->targetComponent == c) k->pressed = 0;
    }
}

// Enabling only marks a redraw in requestCurrent. Disabling, unlike this, sends NORMAL_LOOK and
// REDRAW through the type's message slot.
void xoguiComponentEnable(xoguiComponent* c) {
    releaseLatches(c);
    c->greyed = 0;
    c->enabled = -1;
    c->pressed = 0;
    c->latch = 0;
    c->requestCurrent |= XOGUI_MSG_REDRAW;
}

void xoguiComponentDisable(xoguiComponent* c) {
    releaseLatches(c);
    c->latch = 0;
    xoguiTooltipClose(&c->tooltipWindow);
    c->tooltipCountdown = 0;
    c->over = 0;
    c->pressed = 0;
    c->greyed = -1;
    c->enabled = 0;
    componentLook(c, XOGUI_MSG_NORMAL_LOOK | XOGUI_MSG_REDRAW);
}

void xoguiComponentClearRedraw(xoguiComponent* c) {
    c->requestCurrent = c->requestPrevious = c->requestBeforePrevious = 0;
}

// Returns 2 while the pointer is over the component and 0 otherwise; pressed plays no part.
int32_t xoguiComponentGetStatus(const xoguiComponent* c) { return c->over ? 2 : 0; }

void xoguiComponentGetOrigin(int32_t* x, int32_t* y, const xoguiComponent* c) {
    int32_t ox = 0, oy = 0;
    // Sums the rect positions of every owner up the chain, each owner's list leading to the next
    // owner, but not the component's own rect. For example, a window at 100,50 that holds the
    // component gives an origin of 100,50.
    for (const xoguiList* l = c->list; l && l->owner; l = l->owner->list) {
        if (l->owner->rect) {
            ox += l->owner->rect->x;
            oy += l->owner->rect->y;
        }
    }
    *x = ox;
    *y = oy;
}

void xoguiComponentGetAbsoluteRect(xoRect* out, const xoguiComponent* c) {
    *out = c->rect ? *c->rect : xoRect{0, 0, 0, 0};
    int32_t ox, oy;
    xoguiComponentGetOrigin(&ox, &oy, c);
    out->x += ox;
    out->y += oy;
}

// A pointer not known yet is outside every rectangle.
int32_t xoguiRectContainsPointer(const xoRect* r) {
    if (!xoPointerKnown()) return 0;
    // Right and bottom edges are exclusive: with x = 10 and w = 5, columns 10 to 14 are inside and
    // 15 is not.
    return xoMouseX >= r->x && xoMouseX < r->x + r->w && xoMouseY >= r->y && xoMouseY < r->y + r->h ? 1 : 0;
}

int32_t xoguiComponentContainsPointer(const xoguiComponent* c) {
    xoRect r;
    xoguiComponentGetAbsoluteRect(&r, c);
    return xoguiRectContainsPointer(&r);
}

void xoguiComponentPointerEnter(xoguiComponent* c) {
    c->tooltipCountdown = c->instance->tooltipDelay;
    c->over = -1;
    c->pressed = 0;
    // While latched, the look is left as it is.
    if (c->latch == 0) componentLook(c, XOGUI_MSG_OVER_LOOK);
}

void xoguiComponentPointerLeave(xoguiComponent* c) {
    xoguiTooltipClose(&c->tooltipWindow);
    c->tooltipCountdown = 0;
    c->over = 0;
    c->pressed = 0;
    if (c->latch == 0) componentLook(c, XOGUI_MSG_NORMAL_LOOK);
}

void xoguiComponentPress(xoguiComponent* c) {
    c->pressed = -1;
    xoguiTooltipClose(&c->tooltipWindow);
    c->tooltipCountdown = 0;
    componentLook(c, XOGUI_MSG_PRESSED_LOOK);
}

xoError xoguiComponentTooltipTick(xoguiComponent* c, uint32_t elapsed) {
    // A countdown of 0 means no tooltip is pending. With a delay of 30, a tick of 20 leaves 10,
    // and the next tick of 20 opens the tooltip at the current pointer position.
    if (!c->instance->tooltipsEnabled || !c->tooltipText || c->tooltipWindow || c->tooltipCountdown == 0) return XO_OK;
    if (c->tooltipCountdown > elapsed) {
        c->tooltipCountdown -= elapsed;
        return XO_OK;
    }
    c->tooltipCountdown = 0;
    return xoguiTooltipOpen(&c->tooltipWindow, c->instance, xoMouseX, xoMouseY, c->tooltipText);
}

void xoguiComponentDraw(xoguiComponent* c) {
    if (c->type != XOGUI_TYPE_KEYSHORTCUT) {
        int32_t pages = c->instance->pageCount;
        // With more than one page, the requests of the last one or two frames are drawn again
        // before the current one, then shifted down. For example, with 2 pages a redraw asked for
        // now is drawn this frame and again next frame from requestPrevious.
        if (pages <= 1) {
            c->ops->draw(c, c->requestCurrent);
        } else if (pages == 2) {
            c->ops->draw(c, c->requestPrevious);
            c->ops->draw(c, c->requestCurrent);
            c->requestPrevious = c->requestCurrent;
        } else {
            c->ops->draw(c, c->requestBeforePrevious);
            c->ops->draw(c, c->requestPrevious);
            c->ops->draw(c, c->requestCurrent);
            c->requestBeforePrevious = c->requestPrevious;
            c->requestPrevious = c->requestCurrent;
        }
        c->requestCurrent = 0;
    }
    // Key shortcuts skip their own drawing, but their children are still drawn.
    c->ops->drawChildren(c);
    // The stipple is drawn after the children so it covers them, and it needs a target bitmap.
    if (c->type != XOGUI_TYPE_KEYSHORTCUT && c->greyed && c->instance->target) {
        xoRect r;
        xoguiComponentGetAbsoluteRect(&r, c);
        xoDrawStipple(c->instance->target, r, c->instance->colourControlsMedium);
    }
}
