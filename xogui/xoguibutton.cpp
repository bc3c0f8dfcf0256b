// Buttons: plain, toggle and strip buttons and their radio groups.
#include <cstdlib>

#include "xo/xogfx.h"
#include "xo/xoinput.h"
#include "xogui/xoguibutton.h"
#include "xogui/xoguipointer.h"

// Tears down in order: the face first, then any children left in the list, the strip bitmaps that
// are set, the component, and last the button struct.
static void buttonDestroy(xoguiComponent* c) {
    xoguiButton* b = xoguiButtonFromComponent(c);
    if (b->face) {
        // The face sits in the child list; destroying it unlinks it.
        b->face->base->ops->destroy(b->face->base);
        b->face = nullptr;
    }
    xoguiListDestroy(&b->children);
    if (b->stripNormal) destroy_bitmap(b->stripNormal);
    if (b->stripOver) destroy_bitmap(b->stripOver);
    if (b->stripPressed) destroy_bitmap(b->stripPressed);
    xoguiComponentFree(c);
    std::free(b);
}

// Pressed or latched outranks pointer-over, and a disabled button always looks normal.
static uint32_t buttonCurrentLook(const xoguiComponent* c) {
    if ((c->pressed || c->latch > 0) && c->enabled) return XOGUI_MSG_PRESSED_LOOK;
    if (c->over && c->enabled) return XOGUI_MSG_OVER_LOOK;
    return XOGUI_MSG_NORMAL_LOOK;
}

static xoError buttonMessage(xoguiComponent* c, uint32_t bits) {
    xoguiButton* b = xoguiButtonFromComponent(c);
    // Every message becomes a redraw, and toggle buttons also redraw their toggle frame; the
    // current look is added so that a strip button picks its matching band in
    // xoguiButtonSendMessage.
    bits |= b->toggleKind == -1 ? (XOGUI_MSG_TOGGLE_LOOK | XOGUI_MSG_REDRAW) : XOGUI_MSG_REDRAW;
    bits |= buttonCurrentLook(c);
    return xoguiButtonSendMessage(b, bits);
}

static void drawFrame(BITMAP* target, const xoRect& r, int32_t thickness, bool sunken, const xoguiInstance* in) {
    // Sunken swaps the light and dark pairs so the bevel appears pressed in.
    if (sunken)
        xoDrawBevelFrame(target, r, thickness, in->colourControlsDarkVery, in->colourControlsLightVery,
                         in->colourControlsDark, in->colourControlsLight);
    else
        xoDrawBevelFrame(target, r, thickness, in->colourControlsLightVery, in->colourControlsDarkVery,
                         in->colourControlsLight, in->colourControlsDark);
}

static void buttonDraw(xoguiComponent* c, uint32_t request) {
    xoguiButton* b = xoguiButtonFromComponent(c);
    const xoguiInstance* in = c->instance;
    if (!in->target) return;
    xoRect r;
    xoguiComponentGetAbsoluteRect(&r, c);
    // Only buttons without a strip draw a frame, since strip bands carry their own look; the
    // normal look paints the frame in the medium colour, covering an earlier over or pressed
    // bevel.
    if (!b->stripNormal) {
        if (request & XOGUI_MSG_PRESSED_LOOK) drawFrame(in->target, r, 1, true, in);
        if (request & XOGUI_MSG_OVER_LOOK) drawFrame(in->target, r, 1, false, in);
        if (request & XOGUI_MSG_NORMAL_LOOK) {
            int32_t m = in->colourControlsMedium;
            xoDrawBevelFrame(in->target, r, 1, m, m, m, m);
        }
    }
    if ((request & XOGUI_MSG_TOGGLE_LOOK) || ((request & XOGUI_MSG_REDRAW) && b->toggleKind == -1)) {
        // The toggle frame is drawn 2 pixels inside the button and is 2 thick, sunken while
        // toggled; toggle faces sit 4 pixels in, which leaves room for it.
        xoRect inner = {r.x + 2, r.y + 2, r.w - 4, r.h - 4};
        drawFrame(in->target, inner, 2, b->toggled != 0, in);
    }
}

static void buttonDrawChildren(xoguiComponent* c) { xoguiListDraw(&xoguiButtonFromComponent(c)->children); }

static xoError buttonUpdate(xoguiComponent* c, xoguiComponent** activated, intptr_t argument, uint32_t elapsed) {
    xoguiEventInfo info;
    xoguiEventInfoClear(&info);
    if (!c->enabled) return XO_OK;
    if (!c->rect) return XO_ERR_SANITY;
    xoRect r;
    xoguiComponentGetAbsoluteRect(&r, c);
    // Leaving only clears the over state, so a release outside the rect never activates here.
    if (!xoguiRectContainsPointer(&r)) {
        if (c->over) xoguiComponentPointerLeave(c);
        return XO_OK;
    }
    if (c->over) {
        xoError e = xoguiComponentTooltipTick(c, elapsed);
        if (e < 0) return e;
    } else {
        xoguiComponentPointerEnter(c);
        // Entering with the button already held counts as a press, so sliding in with it down
        // shows the pressed look.
        if (xoPDButtonHeldDown(c->pointerButton)) xoguiComponentPress(c);
    }
    xoguiDragStart(c);
    int32_t dropResult = xoguiDropTest(c);
    if (xoPDButtonPressed(c->pointerButton)) xoguiComponentPress(c);
    int32_t released = xoPDButtonReleased(c->pointerButton);
    // Activation needs the release inside the rect and a non-zero drop test; info carries the
    // pointer relative to the rect, e.g. a pointer at 105 on a rect at x 100 gives x 5.
    if (released && dropResult) {
        info.button = released;
        info.x = xoMouseX - r.x;
        info.y = xoMouseY - r.y;
        *activated = c;
        if (c->list) xoguiListCloseTooltips(c->list);
        if (c->closesDialog) xoguiListEndDialog(c->list);
        xoError e = c->ops->activate(c, argument, &info);
        if (e < 0) return e;
        // If the pointer is still over the button afterwards, a held button keeps the pressed
        // look; otherwise pressed is cleared and, unless latched, the over look returns.
        if (xoguiComponentContainsPointer(c)) {
            if (xoPDButtonHeldDown(c->pointerButton)) {
                c->ops->message(c, XOGUI_MSG_PRESSED_LOOK);
            } else {
                c->pressed = 0;
                if (c->latch <= 0) c->ops->message(c, XOGUI_MSG_OVER_LOOK);
            }
        }
    }
    return XO_OK;
}

static xoError buttonActivateSlot(xoguiComponent* c, intptr_t argument, xoguiEventInfo* info) {
    return xoguiButtonActivate(xoguiButtonFromComponent(c), argument, info);
}

static const xoguiComponentOps buttonOps = {
    buttonDestroy, buttonActivateSlot, buttonMessage, buttonUpdate, buttonDraw, buttonDrawChildren,
};

static xoError buttonAllocate(xoguiButton** out, xoguiButton** made, xoguiInstance* instance, const xoRect* rect,
                              int32_t pointerButton, int32_t toggleKind, xoguiButtonAction action, intptr_t userValue,
                              const char* tooltip, xoguiDropCallback drop, uint32_t flags) {
    if (!out) return XO_ERR_SANITY;
    *out = nullptr;
    // calloc leaves the face, strip bitmaps and toggled state zero until callers set them.
    xoguiButton* b = static_cast<xoguiButton*>(std::calloc(1, sizeof(xoguiButton)));
    if (!b) return XO_ERR_NOMEM;
    xoError r = xoguiComponentCreate(&b->base, XOGUI_TYPE_BUTTON, &buttonOps, b, instance, rect, pointerButton, tooltip,
                                     drop, flags);
    if (r < 0) {
        std::free(b);
        return r;
    }
    r = xoguiListInit(&b->children, instance);
    if (r < 0) {
        // A failed list init frees only what exists so far, not through buttonDestroy.
        xoguiComponentFree(b->base);
        std::free(b);
        return r;
    }
    b->children.owner = b->base;
    // Any non-zero toggleKind is stored as -1, which the rest of this file compares against.
    b->toggleKind = toggleKind ? -1 : 0;
    b->action = action;
    b->userValue = userValue;
    *made = b;
    return XO_OK;
}

static xoError buttonAddFace(xoguiButton* b, BITMAP* face, int32_t own, int32_t w, int32_t h, uint32_t flags) {
    // The face is inset 4 pixels on toggle buttons, inside the toggle frame, and 2 on plain ones.
    int32_t inset = b->toggleKind ? 4 : 2;
    // Without ownership the face takes the bitmap's own size, or 0 by 0 for none;
    // xoguiButtonCreateText passes no bitmap with own set and draws into the face's ownBitmap
    // afterwards.
    if (!own) {
        w = face ? face->w : 0;
        h = face ? face->h : 0;
    }
    xoRect fr = {inset, inset, w, h};
    xoError r = xoguiPictureCreate(&b->face, b->base->instance, &fr, face, own, w, h, nullptr, nullptr, flags);
    if (r < 0) return r;
    xoguiListAddPicture(&b->children, b->face);
    return XO_OK;
}

xoError xoguiButtonCreate(xoguiButton** out, xoguiInstance* instance, const xoRect* rect, int32_t pointerButton,
                          int32_t toggleKind, xoguiButtonAction action, intptr_t userValue, BITMAP* face,
                          int32_t ownFace, int32_t faceWidth, int32_t faceHeight, const char* tooltip,
                          xoguiDropCallback drop, uint32_t flags) {
    xoguiButton* b = nullptr;
    xoError r =
        buttonAllocate(out, &b, instance, rect, pointerButton, toggleKind, action, userValue, tooltip, drop, flags);
    if (r < 0) return r;
    r = buttonAddFace(b, face, ownFace, faceWidth, faceHeight, flags);
    if (r < 0) {
        // buttonDestroy frees the list, component and struct made by buttonAllocate.
        buttonDestroy(b->base);
        return r;
    }
    *out = b;
    return XO_OK;
}

xoError xoguiButtonSplitStrip(BITMAP* strip, BITMAP** normal, BITMAP** over, BITMAP** pressed) {
    *normal = *over = *pressed = nullptr;
    if (!strip) return XO_ERR_GFX_FAILURE;
    // The strip is cut into three equal bands from top to bottom; a strip 50 high gives bands at
    // 0, 16 and 32, each 16 high, leaving its last 2 rows unused. Allegro sub-bitmaps share the
    // strip's pixels, so the strip must outlive them.
    int32_t third = strip->h / 3;
    *normal = create_sub_bitmap(strip, 0, 0, strip->w, third);
    *over = create_sub_bitmap(strip, 0, third, strip->w, third);
    *pressed = create_sub_bitmap(strip, 0, 2 * third, strip->w, third);
    if (*normal && *over && *pressed) return XO_OK;
    // A partial failure destroys whichever bands were made and leaves all three null.
    BITMAP** all[] = {normal, over, pressed};
    for (BITMAP** p : all) {
        if (*p) destroy_bitmap(*p);
        *p = nullptr;
    }
    return XO_ERR_GFX_FAILURE;
}

xoError xoguiButtonCreateFromStrip(xoguiButton** out, xoguiInstance* instance, int32_t x, int32_t y,
                                   int32_t pointerButton, int32_t toggleKind, xoguiButtonAction action,
                                   intptr_t userValue, BITMAP* strip, const char* tooltip, xoguiDropCallback drop,
                                   uint32_t flags) {
    if (!out) return XO_ERR_SANITY;
    *out = nullptr;
    BITMAP *normal, *over, *pressed;
    xoError r = xoguiButtonSplitStrip(strip, &normal, &over, &pressed);
    if (r < 0) return r;
    int32_t extra = toggleKind ? 8 : 4;
    // The rect adds 4 pixels (8 on toggle buttons) to one band: a 60 by 50 strip gives a 64 by 20
    // plain button.
    xoRect rect = {x, y, strip->w + extra, strip->h / 3 + extra};
    xoguiButton* b = nullptr;
    r = buttonAllocate(out, &b, instance, &rect, pointerButton, toggleKind, action, userValue, tooltip, drop, flags);
    if (r < 0) {
        // The bands are not yet owned by a button, so they are freed here.
        destroy_bitmap(normal);
        destroy_bitmap(over);
        destroy_bitmap(pressed);
        return r;
    }
    // From here on the button owns the bands and buttonDestroy frees them; the face shows the
    // normal band without owning it.
    b->stripNormal = normal;
    b->stripOver = over;
    b->stripPressed = pressed;
    r = buttonAddFace(b, normal, 0, 0, 0, flags);
    if (r < 0) {
        buttonDestroy(b->base);
        return r;
    }
    *out = b;
    return XO_OK;
}

xoError xoguiButtonCreateText(xoguiButton** out, xoguiInstance* instance, int32_t pointerButton, int32_t toggleKind,
                              xoguiButtonAction action, intptr_t userValue, const char* label, int32_t textColour,
                              int32_t textBackground, int32_t x, int32_t y, int32_t horizontalPad, int32_t verticalPad,
                              const char* tooltip, xoguiDropCallback drop, uint32_t flags) {
    if (!out) return XO_ERR_SANITY;
    *out = nullptr;
    if (!instance || !instance->font) return XOGUI_ERR_NOT_INITIALISED;
    FONT* f = instance->font;
    if (!label) label = "";
    // The 2 leaves one pixel for the bevel on each side: a 30-pixel label with a pad of 3 gives a
    // face 38 wide and, as a plain button, a rect 42 wide.
    int32_t w = text_length(f, label) + 2 * horizontalPad + 2;
    int32_t h = text_height(f) + 2 * verticalPad + 2;
    int32_t extra = toggleKind ? 8 : 4;
    xoRect rect = {x, y, w + extra, h + extra};
    xoguiButton* b = nullptr;
    xoError r =
        buttonAllocate(out, &b, instance, &rect, pointerButton, toggleKind, action, userValue, tooltip, drop, flags);
    if (r < 0) return r;
    r = buttonAddFace(b, nullptr, -1, w, h, flags);
    if (r < 0) {
        buttonDestroy(b->base);
        return r;
    }
    BITMAP* face = b->face->ownBitmap;
    clear_to_color(face, instance->colourControlsMedium);
    xoDrawBevelFrame(face, xoRect{0, 0, w, h}, 1, instance->colourControlsLightVery, instance->colourControlsDarkVery,
                     instance->colourControlsLight, instance->colourControlsDark);
    // The label starts just inside the one-pixel bevel, offset by the pads.
    textout_ex(face, f, label, horizontalPad + 1, verticalPad + 1, textColour, textBackground);
    *out = b;
    return XO_OK;
}

void xoguiButtonSetFace(xoguiButton* b, BITMAP* bitmap) { xoguiPictureSetBitmap(b->face, bitmap); }

xoguiPicture* xoguiButtonGetFace(const xoguiButton* b) { return b->face; }

xoguiButton* xoguiButtonFromComponent(xoguiComponent* c) { return static_cast<xoguiButton*>(c->derived); }

void xoguiListAddButton(xoguiList* list, xoguiButton* b) { xoguiListAppend(list, b->base); }

xoError xoguiButtonSendMessage(xoguiButton* b, uint32_t bits) {
    xoguiComponent* c = b->base;
    // When several look bits are set, later checks win: normal over pointer-over over pressed.
    if (b->stripNormal && b->face) {
        BITMAP* image = nullptr;
        if (bits & XOGUI_MSG_PRESSED_LOOK) image = b->stripPressed;
        if (bits & XOGUI_MSG_OVER_LOOK) image = b->stripOver;
        if (bits & XOGUI_MSG_NORMAL_LOOK) image = b->stripNormal;
        if (image) xoguiPictureSetBitmap(b->face, image);
    }
    const uint32_t toggleBits =
        XOGUI_MSG_TOGGLE_ON | XOGUI_MSG_TOGGLE_OFF | XOGUI_MSG_TOGGLE_FLIP | XOGUI_MSG_TOGGLE_LOOK;
    // Toggle bits on a plain button fail after any strip band has already been swapped.
    if ((bits & toggleBits) && b->toggleKind == 0) return XOGUI_ERR_BAD_BUTTON_MESSAGE;
    // FLIP becomes ON when the button is off and OFF when it is on, dropping the opposite bit.
    if (bits & XOGUI_MSG_TOGGLE_FLIP) {
        if (b->toggled) bits = (bits | XOGUI_MSG_TOGGLE_OFF) & ~XOGUI_MSG_TOGGLE_ON;
        else bits = (bits | XOGUI_MSG_TOGGLE_ON) & ~XOGUI_MSG_TOGGLE_OFF;
    }
    if (bits & XOGUI_MSG_TOGGLE_ON) b->toggled = -1;
    if (bits & XOGUI_MSG_TOGGLE_OFF) b->toggled = 0;
    if (bits & XOGUI_MSG_TOGGLE_LOOK) c->requestCurrent |= XOGUI_MSG_TOGGLE_LOOK;
    xoguiComponentApplyMessage(c, bits);
    // A redraw passes a message with no bits to each child, such as the face.
    if (bits & XOGUI_MSG_REDRAW) {
        for (xoguiComponent* child = b->children.sentinel->next; child != b->children.sentinel; child = child->next)
            child->ops->message(child, 0);
    }
    return XO_OK;
}

int32_t xoguiButtonGetStatus(const xoguiButton* b) {
    int32_t status = xoguiComponentGetStatus(b->base);
    // Bit 0x10 marks a toggled toggle button, on top of the component's status.
    if (b->toggleKind == -1 && b->toggled) status |= 0x10;
    return status;
}

xoError xoguiButtonSetToggled(xoguiButton* b, int32_t on) {
    uint32_t bits = on ? XOGUI_MSG_TOGGLE_ON : XOGUI_MSG_TOGGLE_OFF;
    // The toggle frame is only redrawn while the button is shown.
    if (b->base->shown) bits |= XOGUI_MSG_TOGGLE_LOOK;
    return xoguiButtonSendMessage(b, bits);
}

static bool isToggleButton(const xoguiComponent* c) {
    return c->type == XOGUI_TYPE_BUTTON && static_cast<const xoguiButton*>(c->derived)->toggleKind != 0;
}

xoError xoguiButtonActivateRadio(xoguiButton* b, intptr_t argument, xoguiEventInfo* info) {
    xoguiComponent* c = b->base;
    xoguiComponent* sentinel = c->list ? c->list->sentinel : nullptr;
    // userValue is the button's place in its radio group, counted from 0.
    intptr_t k = b->userValue;
    // The first member: k places back, never past the head or a non-toggle.
    xoguiComponent* first = c;
    for (intptr_t i = 0; i < k && sentinel; ++i) {
        xoguiComponent* p = first->prev;
        if (p == sentinel || !isToggleButton(p)) break;
        first = p;
    }
    xoguiButton* fb = xoguiButtonFromComponent(first);
    int32_t n = 1;
    if (sentinel) {
        // Counts the contiguous members after the first: each must be a toggle button with
        // userValue 1, 2, 3 and so on and the same action; e.g. userValues 0, 1, 2 make n 3.
        for (xoguiComponent* g = first->next; g != sentinel; g = g->next) {
            if (g->type != XOGUI_TYPE_BUTTON) break;
            xoguiButton* gb = xoguiButtonFromComponent(g);
            if (gb->userValue != n || gb->toggleKind != -1 || gb->action != fb->action) break;
            ++n;
        }
    }
    xoError r;
    // A lone button flips like a plain toggle; in a group the activated button turns on and every
    // other member off, e.g. clicking the third of three sends OFF, OFF, ON.
    if (n == 1) {
        r = xoguiButtonSendMessage(b, XOGUI_MSG_TOGGLE_FLIP | (c->shown ? XOGUI_MSG_TOGGLE_LOOK : 0));
        if (r < 0) return r;
    } else {
        xoguiComponent* m = first;
        for (int32_t i = 0; i < n; ++i, m = m->next) {
            uint32_t bits = (m == c) ? XOGUI_MSG_TOGGLE_ON : XOGUI_MSG_TOGGLE_OFF;
            if (m->shown) bits |= XOGUI_MSG_TOGGLE_LOOK;
            r = xoguiButtonSendMessage(xoguiButtonFromComponent(m), bits);
            if (r < 0) return r;
        }
    }
    // The action runs after the toggles change, so it sees the new state.
    return b->action ? b->action(c, argument, info) : XO_OK;
}

xoError xoguiButtonActivate(xoguiButton* b, intptr_t argument, xoguiEventInfo* info) {
    xoError r;
    if (b->toggleKind == 0) r = b->action ? b->action(b->base, argument, info) : XO_OK;
    else r = xoguiButtonActivateRadio(b, argument, info);
    if (r < 0) return r;
    // lastActivated is set only when the action succeeded.
    if (b->base->list) b->base->list->lastActivated = b->base;
    return XO_OK;
}
