// Key shortcuts that fire a component or a callback.
#include <cstdlib>

#include "xo/xoinput.h"
#include "xogui/xoguibutton.h"
#include "xogui/xoguikeyshortcut.h"
#include "xogui/xoguipointer.h"

static void shortcutDestroy(xoguiComponent* c) {
    // The derived block is fetched before the component is freed, because it is reached through
    // c->derived.
    xoguiKeyShortcut* k = xoguiKeyShortcutFromComponent(c);
    xoguiComponentFree(c);
    std::free(k);
}

// Reports the modifiers held now, with either side counting. It never returns 0: with no modifiers
// it gives XOGUI_MOD_NONE, so a mask of XOGUI_MOD_NONE demands that none be held. Example: left
// Shift and right Ctrl give 0x2 | 0x4 = 0x6.
int32_t xoguiModifierSet() {
    bool shift = xoKeyHeldDown(KEY_LSHIFT) || xoKeyHeldDown(KEY_RSHIFT);
    bool ctrl = xoKeyHeldDown(KEY_LCONTROL) || xoKeyHeldDown(KEY_RCONTROL);
    bool alt = xoKeyHeldDown(KEY_ALT) || xoKeyHeldDown(KEY_ALTGR);
    if (!shift && !ctrl && !alt) return XOGUI_MOD_NONE;
    return (shift ? XOGUI_MOD_SHIFT : 0) | (ctrl ? XOGUI_MOD_CTRL : 0) | (alt ? XOGUI_MOD_ALT : 0);
}

// A non-zero result means a match. With XOGUI_MOD_ANY the result is the shared bits: mask 0x16
// (ANY|SHIFT|CTRL) with set 0x2 gives 0x2. Otherwise the set must equal the mask: mask 0x6 with
// set 0x2 gives 0.
int32_t xoguiKeyShortcutMatch(int32_t mask, int32_t set) {
    if (mask & XOGUI_MOD_ANY) return mask & set;
    return mask == set ? mask : 0;
}

// Looks at modifier changes on this frame, not held state. A modifier released while no other kind
// is held yields XOGUI_MOD_NONE; otherwise only modifiers pressed this frame count. A frame with
// no change gives 0, which matches no mask.
int32_t xoguiKeyShortcutModifiersArrived(int32_t mask) {
    bool shiftHeld = xoKeyHeldDown(KEY_LSHIFT) || xoKeyHeldDown(KEY_RSHIFT);
    bool ctrlHeld = xoKeyHeldDown(KEY_LCONTROL) || xoKeyHeldDown(KEY_RCONTROL);
    bool altHeld = xoKeyHeldDown(KEY_ALT) || xoKeyHeldDown(KEY_ALTGR);
    bool shiftUp = xoKeyReleased(KEY_LSHIFT) || xoKeyReleased(KEY_RSHIFT);
    bool ctrlUp = xoKeyReleased(KEY_LCONTROL) || xoKeyReleased(KEY_RCONTROL);
    bool altUp = xoKeyReleased(KEY_ALT) || xoKeyReleased(KEY_ALTGR);
    int32_t set;
    if ((shiftUp && !ctrlHeld && !altHeld) || (ctrlUp && !shiftHeld && !altHeld) ||
        (altUp && !shiftHeld && !ctrlHeld)) {
        set = XOGUI_MOD_NONE;
    } else {
        set = ((xoKeyPressed(KEY_LSHIFT) || xoKeyPressed(KEY_RSHIFT)) ? XOGUI_MOD_SHIFT : 0) |
              ((xoKeyPressed(KEY_LCONTROL) || xoKeyPressed(KEY_RCONTROL)) ? XOGUI_MOD_CTRL : 0) |
              ((xoKeyPressed(KEY_ALT) || xoKeyPressed(KEY_ALTGR)) ? XOGUI_MOD_ALT : 0);
    }
    return xoguiKeyShortcutMatch(mask, set);
}

static bool triggerHolds(int32_t mode, int32_t key) {
    switch (mode) {
        case XOGUI_TRIGGER_HELD_DOWN: return xoKeyHeldDown(key) != 0;
        case XOGUI_TRIGGER_HELD_UP: return xoKeyHeldUp(key) != 0;
        case XOGUI_TRIGGER_PRESSED: return xoKeyPressed(key) != 0;
        case XOGUI_TRIGGER_RELEASED: return xoKeyReleased(key) != 0;
        default: return false;
    }
}

// Shows the target's look after its latch count changed, unless the pointer
// holds it. Through the target's own message, so a strip button's face shows it.
static void latchLook(xoguiComponent* target, int32_t before) {
    if (target->pressed) return;
    // Only a crossing of zero changes the look; a count going from 1 to 2 sends nothing.
    if (before == 0 && target->latch != 0) target->ops->message(target, XOGUI_MSG_PRESSED_LOOK);
    else if (before != 0 && target->latch == 0)
        target->ops->message(target, target->over ? XOGUI_MSG_OVER_LOOK : XOGUI_MSG_NORMAL_LOOK);
}

void xoguiKeyShortcutReleaseLatch(xoguiKeyShortcut* k) {
    xoguiComponent* c = k->base;
    // Only a shortcut marked pressed holds a latch, and the count never drops below zero.
    if (!c->pressed) return;
    c->pressed = 0;
    if (!k->targetIsComponent || !k->targetComponent) return;
    xoguiComponent* t = k->targetComponent;
    int32_t before = t->latch;
    if (t->latch > 0) t->latch--;
    latchLook(t, before);
}

// Runs each frame. For a component target, c->pressed records whether this shortcut holds one of
// the target's latch counts, so several shortcuts can hold one target. Firing is separate from
// latching and happens on every frame the trigger holds with matching modifiers.
xoError xoguiKeyShortcutUpdate(xoguiComponent* c, xoguiComponent** activated, intptr_t argument, uint32_t) {
    xoguiKeyShortcut* k = xoguiKeyShortcutFromComponent(c);
    xoguiEventInfo info;
    xoguiEventInfoClear(&info);
    if (!c->enabled) return XO_OK;
    int32_t set = xoguiModifierSet();
    int32_t match = xoguiKeyShortcutMatch(k->modifierMask, set);
    info.key = k->key;
    info.modifiers = set;
    bool fires = match && triggerHolds(k->triggerMode, k->key);
    if (k->targetIsComponent) {
        xoguiComponent* t = k->targetComponent;
        // A missing or disabled target neither latches nor fires.
        if (!t || !t->enabled) return XO_OK;
        int32_t before = t->latch;
        if (c->pressed) {
            // The latch is let go when the key is up or the modifiers stop matching.
            if (xoKeyHeldUp(k->key) || !match) {
                c->pressed = 0;
                if (t->latch > 0) t->latch--;
            }
        } else if ((xoKeyPressed(k->key) && match) ||
                   (k->triggerMode != XOGUI_TRIGGER_PRESSED && xoKeyHeldDown(k->key) &&
                    xoguiKeyShortcutModifiersArrived(k->modifierMask))) {
            // Taken on a fresh press with matching modifiers or, outside XOGUI_TRIGGER_PRESSED,
            // when the modifiers arrive while the key is already down.
            c->pressed = -1;
            t->latch++;
        }
        // Judged against the count from before this frame's step, so there is at most one look
        // change per frame.
        latchLook(t, before);
        if (fires) {
            // Only a button target is reported as activated; activated must be non-null, which
            // xoguiListUpdate ensures.
            if (t->type == XOGUI_TYPE_BUTTON) *activated = t;
            if (c->list) xoguiListCloseTooltips(c->list);
            // The dialog whose key this is ends, as its target closes dialogs.
            if (t->closesDialog) xoguiListEndDialog(c->list);
            // Negative results are passed up; any other result counts as success.
            xoError r = t->ops->activate(t, argument, &info);
            if (r < 0) return r;
        }
        return XO_OK;
    }
    // A callback shortcut reports itself as activated and becomes lastActivated only after the
    // callback succeeds; runBox reads its userValue from there.
    if (fires && k->targetCallback) {
        *activated = c;
        if (c->list) xoguiListCloseTooltips(c->list);
        if (c->closesDialog) xoguiListEndDialog(c->list);
        xoError r = k->targetCallback(c, argument, &info);
        if (r < 0) return r;
        if (c->list) c->list->lastActivated = c;
    }
    return XO_OK;
}

// Activation from outside the key path forwards straight to the target, with no modifier, trigger
// or latch checks.
static xoError shortcutActivate(xoguiComponent* c, intptr_t argument, xoguiEventInfo* info) {
    xoguiKeyShortcut* k = xoguiKeyShortcutFromComponent(c);
    if (k->targetIsComponent) {
        if (!k->targetComponent) return XO_OK;
        xoError r = k->targetComponent->ops->activate(k->targetComponent, argument, info);
        return r < 0 ? r : XO_OK;
    }
    if (!k->targetCallback) return XO_OK;
    xoError r = k->targetCallback(c, argument, info);
    if (r < 0) return r;
    if (c->list) c->list->lastActivated = c;
    return XO_OK;
}

// The order is positional and must follow xoguiComponentOps; message and draw do nothing, because
// a shortcut has no look.
static const xoguiComponentOps shortcutOps = {
    shortcutDestroy,        shortcutActivate,  xoguiSlotMessageNone,
    xoguiKeyShortcutUpdate, xoguiSlotDrawNone, xoguiSlotDoNothing,
};

// *out is nulled first, so any failure leaves it null. targetHolder is read only here: later
// changes to the pointer or callback it holds are not seen. A null holder leaves no target, and
// the shortcut never fires.
xoError xoguiKeyShortcutCreate(xoguiKeyShortcut** out, xoguiInstance* instance, int32_t key, int32_t modifierMask,
                               int32_t triggerMode, int32_t targetIsComponent, const void* targetHolder,
                               intptr_t userValue, uint32_t flags) {
    if (!out) return XO_ERR_SANITY;
    *out = nullptr;
    xoguiKeyShortcut* k = static_cast<xoguiKeyShortcut*>(std::calloc(1, sizeof(xoguiKeyShortcut)));
    if (!k) return XO_ERR_NOMEM;
    const xoRect empty = {0, 0, 0, 0};
    xoError r = xoguiComponentCreate(&k->base, XOGUI_TYPE_KEYSHORTCUT, &shortcutOps, k, instance, &empty, 0, nullptr,
                                     nullptr, flags);
    if (r < 0) {
        std::free(k);
        return r;
    }
    k->key = key;
    k->modifierMask = modifierMask;
    k->triggerMode = triggerMode;
    k->targetIsComponent = targetIsComponent ? -1 : 0;
    if (targetHolder) {
        if (targetIsComponent) k->targetComponent = *static_cast<xoguiComponent* const*>(targetHolder);
        else k->targetCallback = *static_cast<const xoguiKeyShortcutCallback*>(targetHolder);
    }
    k->userValue = userValue;
    *out = k;
    return XO_OK;
}

xoError xoguiKeyShortcutClone(xoguiKeyShortcut** out, const xoguiKeyShortcut* k, uint32_t flags) {
    // Passing the stored target's address makes the clone share the same component or callback and
    // instance, with its own flags.
    const void* holder = k->targetIsComponent ? static_cast<const void*>(&k->targetComponent)
                                              : static_cast<const void*>(&k->targetCallback);
    return xoguiKeyShortcutCreate(out, k->base->instance, k->key, k->modifierMask, k->triggerMode, k->targetIsComponent,
                                  holder, k->userValue, flags);
}

xoguiKeyShortcut* xoguiKeyShortcutFromComponent(xoguiComponent* c) {
    // Valid only for components of type XOGUI_TYPE_KEYSHORTCUT.
    return static_cast<xoguiKeyShortcut*>(c->derived);
}

// The list then owns the shortcut, and xoguiListDestroy frees it through shortcutDestroy.
void xoguiListAddKeyShortcut(xoguiList* list, xoguiKeyShortcut* k) { xoguiListAppend(list, k->base); }
