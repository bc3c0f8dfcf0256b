// Pictures: components that show a bitmap.
#include <cstdlib>

#include "xo/xogfx.h"
#include "xogui/xoguipicture.h"

// Frees the bitmap only when the picture made its own copy. A bitmap passed in without own stays
// the caller's. The component is freed before the struct that holds its pointer.
static void pictureDestroy(xoguiComponent* c) {
    xoguiPicture* p = xoguiPictureFromComponent(c);
    if (p->ownBitmap) destroy_bitmap(p->ownBitmap);
    xoguiComponentFree(c);
    std::free(p);
}

// Every message also asks for a redraw, so any bits sent to a picture get it repainted on the next
// draw pass.
static xoError pictureMessage(xoguiComponent* c, uint32_t bits) {
    return xoguiComponentApplyMessage(c, bits | XOGUI_MSG_REDRAW);
}

// A disabled picture skips pointer tracking. On the first frame the pointer is inside, the picture
// is only marked as entered. Later frames with the pointer still inside run the tooltip countdown
// by elapsed, and leaving ends the over state.
static xoError pictureUpdate(xoguiComponent* c, xoguiComponent**, intptr_t, uint32_t elapsed) {
    if (!c->enabled) return XO_OK;
    if (!c->rect) return XO_ERR_SANITY;
    if (xoguiComponentContainsPointer(c)) {
        if (!c->over) {
            xoguiComponentPointerEnter(c);
            return XO_OK;
        }
        return xoguiComponentTooltipTick(c, elapsed);
    }
    if (c->over) xoguiComponentPointerLeave(c);
    return XO_OK;
}

static void pictureDraw(xoguiComponent* c, uint32_t request) {
    xoguiPicture* p = xoguiPictureFromComponent(c);
    BITMAP* target = c->instance->target;
    // Draws nothing unless a redraw was asked for and both the bitmap and the target exist. With
    // masked set, pixels in the mask colour are skipped.
    if (!(request & XOGUI_MSG_REDRAW) || !p->bitmap || !target) return;
    xoRect r;
    xoguiComponentGetAbsoluteRect(&r, c);
    if (c->masked) masked_blit(p->bitmap, target, 0, 0, r.x, r.y, p->bitmap->w, p->bitmap->h);
    else blit(p->bitmap, target, 0, 0, r.x, r.y, p->bitmap->w, p->bitmap->h);
}

static const xoguiComponentOps pictureOps = {
    pictureDestroy, xoguiSlotReturnZero, pictureMessage, pictureUpdate, pictureDraw, xoguiSlotDoNothing,
};

xoError xoguiPictureCreate(xoguiPicture** out, xoguiInstance* instance, const xoRect* rect, BITMAP* bitmap, int32_t own,
                           int32_t width, int32_t height, const char* tooltip, xoguiDropCallback drop, uint32_t flags) {
    // *out is cleared first, so it is null after every failure.
    if (!out) return XO_ERR_SANITY;
    *out = nullptr;
    xoguiPicture* p = static_cast<xoguiPicture*>(std::calloc(1, sizeof(xoguiPicture)));
    if (!p) return XO_ERR_NOMEM;
    xoError r =
        xoguiComponentCreate(&p->base, XOGUI_TYPE_PICTURE, &pictureOps, p, instance, rect, 0, tooltip, drop, flags);
    if (r < 0) {
        std::free(p);
        return r;
    }
    // With own set, a width by height bitmap is made at the current colour depth and the top-left
    // of bitmap is copied in, if one is given. Without own, width and height go unused and the
    // bitmap is only borrowed.
    if (own) {
        p->ownBitmap = create_bitmap_ex(xoGetColourDepth(), width, height);
        if (!p->ownBitmap) {
            // The component already exists here, so it is freed too before returning.
            xoguiComponentFree(p->base);
            std::free(p);
            return XO_ERR_NOMEM;
        }
        if (bitmap) blit(bitmap, p->ownBitmap, 0, 0, 0, 0, width, height);
        p->bitmap = p->ownBitmap;
    } else {
        p->bitmap = bitmap;
    }
    p->base->requestCurrent |= XOGUI_MSG_REDRAW;
    *out = p;
    return XO_OK;
}

void xoguiPictureSetBitmap(xoguiPicture* p, BITMAP* bitmap) {
    // An owned bitmap keeps its pointer and size, and a new image is copied over it; a null one
    // leaves the old pixels. A borrowed bitmap is replaced outright, and null makes drawing skip
    // it.
    if (p->ownBitmap) {
        if (bitmap) blit(bitmap, p->ownBitmap, 0, 0, 0, 0, p->ownBitmap->w, p->ownBitmap->h);
    } else {
        p->bitmap = bitmap;
    }
    p->base->requestCurrent |= XOGUI_MSG_REDRAW;
}

BITMAP* xoguiPictureGetBitmap(const xoguiPicture* p) { return p->bitmap; }

xoguiPicture* xoguiPictureFromComponent(xoguiComponent* c) { return static_cast<xoguiPicture*>(c->derived); }

void xoguiListAddPicture(xoguiList* list, xoguiPicture* p) { xoguiListAppend(list, p->base); }

// Goes through pictureMessage, so a redraw is always added to bits.
xoError xoguiPictureSendMessage(xoguiPicture* p, uint32_t bits) { return pictureMessage(p->base, bits); }
