// Key shortcuts: a key with a modifier rule that fires a component or a callback.
#pragma once
#include "xogui/xoguicore.h"

typedef xoError (*xoguiKeyShortcutCallback)(xoguiComponent* shortcut, intptr_t argument, xoguiEventInfo* info);

// Modifier bits; with XOGUI_MOD_ANY one of the given bits suffices.
constexpr int32_t XOGUI_MOD_NONE = 0x1;
constexpr int32_t XOGUI_MOD_SHIFT = 0x2;
constexpr int32_t XOGUI_MOD_CTRL = 0x4;
constexpr int32_t XOGUI_MOD_ALT = 0x8;
constexpr int32_t XOGUI_MOD_ANY = 0x10;

constexpr int32_t XOGUI_TRIGGER_HELD_DOWN = 1;
constexpr int32_t XOGUI_TRIGGER_HELD_UP = 2;
constexpr int32_t XOGUI_TRIGGER_PRESSED = 3;
constexpr int32_t XOGUI_TRIGGER_RELEASED = 4;

struct xoguiKeyShortcut {
    xoguiComponent* base;
    int32_t key;
    int32_t modifierMask;
    int32_t triggerMode;
    int32_t targetIsComponent;
    xoguiComponent* targetComponent;
    xoguiKeyShortcutCallback targetCallback;
    intptr_t userValue;
};

// targetHolder points to an xoguiComponent* or to an xoguiKeyShortcutCallback.
xoError xoguiKeyShortcutCreate(xoguiKeyShortcut** out, xoguiInstance* instance, int32_t key, int32_t modifierMask,
                               int32_t triggerMode, int32_t targetIsComponent, const void* targetHolder,
                               intptr_t userValue, uint32_t flags);
xoError xoguiKeyShortcutClone(xoguiKeyShortcut** out, const xoguiKeyShortcut* shortcut, uint32_t flags);
xoguiKeyShortcut* xoguiKeyShortcutFromComponent(xoguiComponent* component);
void xoguiListAddKeyShortcut(xoguiList* list, xoguiKeyShortcut* shortcut);

int32_t xoguiModifierSet();
int32_t xoguiKeyShortcutMatch(int32_t mask, int32_t set);
int32_t xoguiKeyShortcutModifiersArrived(int32_t mask);
xoError xoguiKeyShortcutUpdate(xoguiComponent* component, xoguiComponent** activated, intptr_t argument,
                               uint32_t elapsed);
// Lets go of the latch the shortcut holds on its target, if any.
void xoguiKeyShortcutReleaseLatch(xoguiKeyShortcut* shortcut);
