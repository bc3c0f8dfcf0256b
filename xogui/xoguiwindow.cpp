// Windows and dialogs run through the instance's hook.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "xo/xogfx.h"
#include "xogui/xoguitextfit.h"
#include "xogui/xoguiwindow.h"

// Frees the window's bitmaps, its component and the struct; the children list is not freed.
static void windowDestroy(xoguiComponent* c) { xoguiWindowFree(xoguiWindowFromComponent(c)); }

static void messageChildren(xoguiWindow* w) {
    if (!w->children) return;
    xoguiComponent* s = w->children->sentinel;
    // Sends each child an empty message. For pictures, title bars and windows this still adds a
    // redraw.
    for (xoguiComponent* c = s->next; c != s; c = c->next) c->ops->message(c, 0);
}

// Always returns XO_OK, whatever xoguiComponentApplyMessage reports.
static xoError windowMessage(xoguiComponent* c, uint32_t bits) {
    xoguiComponentApplyMessage(c, bits | XOGUI_MSG_REDRAW);
    messageChildren(xoguiWindowFromComponent(c));
    return XO_OK;
}

static xoError windowUpdate(xoguiComponent* c, xoguiComponent** activated, intptr_t argument, uint32_t elapsed) {
    // Cleared first, so callers find null whenever nothing was activated, errors included.
    if (activated) *activated = nullptr;
    if (!c->rect) return XO_ERR_SANITY;
    xoguiWindow* w = xoguiWindowFromComponent(c);
    if (!c->enabled || !w->children) return XO_OK;
    // Updating the window means updating its children in turn.
    return xoguiListUpdate(w->children, activated, argument, elapsed);
}

static int32_t windowPage(const xoguiWindow* w) {
    int32_t p = w->base->instance->currentPage;
    // Clamps the instance's page to 0 through XOGUI_PAGES_MAX - 1. For example, page 5 gives 2 and
    // page -1 gives 0.
    return p < 0 ? 0 : p >= XOGUI_PAGES_MAX ? XOGUI_PAGES_MAX - 1 : p;
}

static void windowDraw(xoguiComponent* c, uint32_t request) {
    xoguiWindow* w = xoguiWindowFromComponent(c);
    BITMAP* target = c->instance->target;
    if (!target) return;
    int32_t p = windowPage(w);
    // The order matters. The old background is restored at the rect where it was saved, then the
    // area at the current position is saved, and only then is the window drawn over it; this is
    // how a move repaints correctly.
    if ((request & XOGUI_MSG_RESTORE_BACKGROUND) && xoguiWindowRemembersBackground(w)) {
        const xoRect& s = w->savedRect[p];
        blit(w->backgroundSave[p], target, 0, 0, s.x, s.y, s.w, s.h);
    }
    if ((request & XOGUI_MSG_SAVE_BACKGROUND) && xoguiWindowRemembersBackground(w)) xoguiWindowSaveBackground(w);
    if (request & XOGUI_MSG_REDRAW) xoguiWindowBlit(w);
}

static void windowDrawChildren(xoguiComponent* c) {
    xoguiWindow* w = xoguiWindowFromComponent(c);
    if (w->children) xoguiListDraw(w->children);
}

static const xoguiComponentOps windowOps = {
    windowDestroy, xoguiSlotReturnZero, windowMessage, windowUpdate, windowDraw, windowDrawChildren,
};

xoError xoguiWindowCreate(xoguiWindow** out, xoguiList* children, xoguiInstance* instance, int32_t x, int32_t y,
                          int32_t width, int32_t height, uint32_t windowFlags) {
    if (!out) return XO_ERR_SANITY;
    if (*out) return XO_ERR_OCCUPIED;
    // A list may only hold components of the same instance as the window.
    if (children && children->instance != instance) return XOGUI_ERR_MIXED_INSTANCES;
    if (windowFlags & XOGUI_WINDOW_CENTRE) {
        // x and y then act as offsets from the centred place. For example, a 200-wide window on a
        // 640-wide screen gets x += 220.
        x += (xoGetScreenWidth() - width) / 2;
        y += (xoGetScreenHeight() - height) / 2;
    }
    // calloc leaves the bitmap, background saves and all flags at zero, so bitmap is null until a
    // caller sets one.
    xoguiWindow* w = static_cast<xoguiWindow*>(std::calloc(1, sizeof(xoguiWindow)));
    if (!w) return XO_ERR_NOMEM;
    xoRect rect = {x, y, width, height};
    xoError r =
        xoguiComponentCreate(&w->base, XOGUI_TYPE_WINDOW, &windowOps, w, instance, &rect, 0, nullptr, nullptr, 0);
    if (r < 0) {
        std::free(w);
        return r;
    }
    if (windowFlags & XOGUI_WINDOW_REMEMBER_BACKGROUND) {
        // Makes one background save per page, the window's size. On failure xoguiWindowFree frees
        // those already made and skips the null ones.
        for (BITMAP*& save : w->backgroundSave) {
            save = create_bitmap_ex(xoGetColourDepth(), width, height);
            if (!save) {
                xoguiWindowFree(w);
                return XO_ERR_GENERIC;
            }
        }
    }
    w->children = children;
    // The list records this window as its owner; xoguiWindowFree undoes this only if it still
    // holds.
    if (children) children->owner = w->base;
    // Flags are stored as -1 for set and 0 for clear.
    w->bPressingButtonOutsideClosesDialog = (windowFlags & XOGUI_WINDOW_CLOSE_ON_OUTSIDE_PRESS) ? -1 : 0;
    w->bCritical = (windowFlags & XOGUI_WINDOW_CRITICAL) ? -1 : 0;
    w->bModal = (windowFlags & XOGUI_WINDOW_MODAL) ? -1 : 0;
    w->bMasked = (windowFlags & XOGUI_WINDOW_MASKED) ? -1 : 0;
    *out = w;
    return XO_OK;
}

xoError xoguiWindowCreateOnBitmap(xoguiWindow** out, BITMAP* bitmap, xoguiList* children, xoguiInstance* instance,
                                  int32_t x, int32_t y, uint32_t windowFlags) {
    // The window takes the bitmap's size, and the bitmap stays borrowed: bDlgCreatedBitmap 0 keeps
    // xoguiWindowFree from destroying it.
    if (!bitmap) return XO_ERR_SANITY;
    xoError r = xoguiWindowCreate(out, children, instance, x, y, bitmap->w, bitmap->h, windowFlags);
    if (r < 0) return r;
    (*out)->bitmap = bitmap;
    (*out)->bDlgCreatedBitmap = 0;
    return XO_OK;
}

// Gives a new window an own bitmap of its size; frees the window on failure.
static xoError windowOwnBitmap(xoguiWindow** out) {
    // On failure *out is set back to null, so the caller sees no window and the list keeps no
    // stale owner.
    xoguiWindow* w = *out;
    w->bitmap = create_bitmap_ex(xoGetColourDepth(), w->base->rect->w, w->base->rect->h);
    if (!w->bitmap) {
        if (w->children) w->children->owner = nullptr;
        xoguiWindowFree(w);
        *out = nullptr;
        return XO_ERR_GENERIC;
    }
    w->bDlgCreatedBitmap = -1;
    return XO_OK;
}

xoError xoguiWindowCreateBlank(xoguiWindow** out, xoguiList* children, xoguiInstance* instance, int32_t x, int32_t y,
                               int32_t width, int32_t height, uint32_t windowFlags) {
    xoError r = xoguiWindowCreate(out, children, instance, x, y, width, height, windowFlags);
    if (r < 0) return r;
    r = windowOwnBitmap(out);
    if (r < 0) return r;
    // Fills the new bitmap with the medium control colour inside a bevelled frame.
    xoguiWindowClear(*out);
    return XO_OK;
}

xoError xoguiWindowCreateText(xoguiWindow** out, const char* text, xoguiInstance* instance, int32_t x, int32_t y,
                              uint32_t windowFlags) {
    if (!out) return XO_ERR_SANITY;
    if (*out) return XO_ERR_OCCUPIED;
    if (!instance || !instance->font) return XOGUI_ERR_NOT_INITIALISED;
    if (!text) text = "";
    FONT* f = instance->font;
    // Lines wrap 104 pixels short of the screen width.
    const int32_t wrapWidth = xoGetScreenWidth() - 104;
    int32_t widest = 0;
    int32_t lines = xoCountWrappedLines(text, f, wrapWidth, &widest);
    // No taller than the screen: a longer text is cut, ending in "...".
    std::string fitted;
    // Lines that fit the screen height less 4 pixels, at least 1. For example, a 480-high screen
    // and 8-pixel font give 59.
    const int32_t maxLines = std::max(1, (xoGetScreenHeight() - 4) / std::max(1, text_height(f)));
    if (lines > maxLines) {
        fitted = xoguiFitWrappedText(text, f, wrapWidth, maxLines, nullptr);
        // text now points into fitted, which lives until this function returns.
        text = fitted.c_str();
        widest = 0;
        lines = xoCountWrappedLines(text, f, wrapWidth, &widest);
    }
    int32_t h = text_height(f) * lines;
    // Four pixels larger than the text each way: a one-pixel border, a one-pixel gap, then the
    // text at 2, 2.
    xoError r = xoguiWindowCreate(out, nullptr, instance, x, y, widest + 4, h + 4, windowFlags);
    if (r < 0) return r;
    r = windowOwnBitmap(out);
    if (r < 0) return r;
    BITMAP* b = (*out)->bitmap;
    rectfill(b, 1, 1, widest + 2, h + 2, instance->colourTooltipBackground);
    rect(b, 0, 0, widest + 3, h + 3, instance->colourTooltipBorder);
    xoDrawWrappedText(b, text, f, 2, 2, instance->colourTooltipText, -1, widest, nullptr);
    return XO_OK;
}

void xoguiWindowOpen(xoguiWindow* w) {
    xoguiInstance* in = w->base->instance;
    // The open hook runs only for windows that remember their background.
    if (xoguiWindowRemembersBackground(w) && in->openWindowHook) in->openWindowHook(w);
    if (!w->children) return;
    xoguiComponent* s = w->children->sentinel;
    for (xoguiComponent* c = s->next; c != s; c = c->next) {
        // Each child is marked shown and sent an empty message so it gets drawn.
        c->shown = -1;
        c->ops->message(c, 0);
    }
}

void xoguiWindowClose(xoguiWindow* w) {
    // Children are hidden before the close hook runs.
    if (w->children) xoguiListSetShown(w->children, 0);
    xoguiInstance* in = w->base->instance;
    if (xoguiWindowRemembersBackground(w) && in->closeWindowHook) in->closeWindowHook(w);
    xoguiComponentClearRedraw(w->base);
}

void xoguiWindowMove(xoguiWindow* w, int32_t x, int32_t y, int32_t relative) {
    xoRect* r = w->base->rect;
    if (relative) {
        r->x += x;
        r->y += y;
    } else {
        r->x = x;
        r->y = y;
    }
    // Sends all three bits at once, which windowDraw handles as restore at the old rect, save at
    // the new one, then redraw.
    windowMessage(w->base, XOGUI_MSG_RESTORE_BACKGROUND | XOGUI_MSG_SAVE_BACKGROUND | XOGUI_MSG_REDRAW);
}

// Background saves are made for every page or for none, so checking the first one stands for the
// flag.
int32_t xoguiWindowRemembersBackground(const xoguiWindow* w) { return w->backgroundSave[0] ? -1 : 0; }

void xoguiWindowSaveBackground(xoguiWindow* w) {
    BITMAP* target = w->base->instance->target;
    if (!xoguiWindowRemembersBackground(w) || !target) return;
    int32_t p = windowPage(w);
    xoRect r;
    xoguiComponentGetAbsoluteRect(&r, w->base);
    blit(target, w->backgroundSave[p], r.x, r.y, 0, 0, r.w, r.h);
    // The rect is stored so a later restore covers this exact area even after the window has
    // moved.
    w->savedRect[p] = r;
}

void xoguiWindowRestoreBackground(xoguiWindow* w) {
    BITMAP* target = w->base->instance->target;
    if (!xoguiWindowRemembersBackground(w) || !target) return;
    int32_t p = windowPage(w);
    const xoRect& s = w->savedRect[p];
    blit(w->backgroundSave[p], target, 0, 0, s.x, s.y, s.w, s.h);
}

void xoguiWindowBlit(xoguiWindow* w) {
    BITMAP* target = w->base->instance->target;
    if (!w->bitmap || !target) return;
    xoRect r;
    xoguiComponentGetAbsoluteRect(&r, w->base);
    // A masked window leaves mask-colour pixels of the target showing.
    if (w->bMasked) masked_blit(w->bitmap, target, 0, 0, r.x, r.y, r.w, r.h);
    else blit(w->bitmap, target, 0, 0, r.x, r.y, r.w, r.h);
}

void xoguiWindowClear(xoguiWindow* w) {
    const xoguiInstance* in = w->base->instance;
    BITMAP* b = w->bitmap;
    if (!b) return;
    // Fills inside a one-pixel bevelled edge: very light and very dark on the outside, light and
    // dark inside.
    rectfill(b, 1, 1, b->w - 2, b->h - 2, in->colourControlsMedium);
    xoDrawBevelFrame(b, xoRect{0, 0, b->w, b->h}, 1, in->colourControlsLightVery, in->colourControlsDarkVery,
                     in->colourControlsLight, in->colourControlsDark);
}

void xoguiWindowFree(xoguiWindow* w) {
    // A null window is ignored.
    if (!w) return;
    // Destroys the bitmap only when the window made it.
    if (w->bDlgCreatedBitmap && w->bitmap) destroy_bitmap(w->bitmap);
    for (BITMAP* save : w->backgroundSave)
        if (save) destroy_bitmap(save);
    // Clears list ownership only if this window still owns the list, so a list since given to
    // another window is left as it is.
    if (w->children && w->children->owner == w->base) w->children->owner = nullptr;
    xoguiComponentFree(w->base);
    std::free(w);
}

void xoguiWindowGetRect(const xoguiWindow* w, xoRect* out) { xoguiComponentGetAbsoluteRect(out, w->base); }

BITMAP* xoguiWindowGetBitmap(const xoguiWindow* w) { return w->bitmap; }

xoguiWindow* xoguiWindowFromComponent(xoguiComponent* c) { return static_cast<xoguiWindow*>(c->derived); }

// Goes through windowMessage, so children are messaged too.
xoError xoguiWindowSendMessage(xoguiWindow* w, uint32_t bits) { return windowMessage(w->base, bits); }

xoError xoguiWindowUpdate(xoguiWindow* w, xoguiComponent** activated, intptr_t argument, uint32_t elapsed) {
    return windowUpdate(w->base, activated, argument, elapsed);
}

void xoguiWindowDraw(xoguiWindow* w) { xoguiComponentDraw(w->base); }
