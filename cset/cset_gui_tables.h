// The editor's key bindings and the palette menu geometry.
#pragma once
#include <cstdint>

#include "xo/xogeom.h"
#include "xogui/xogui.h"

// Which list holds a binding's target button.
constexpr int32_t CSET_KEYS_MAIN = 0;
constexpr int32_t CSET_KEYS_GROUP_MENU = 1;
constexpr int32_t CSET_KEYS_BLOCKS_MENU = 2;
constexpr int32_t CSET_KEYS_CALLBACK = 3;  // no button: the callback is called

// Where the binding is also cloned.
constexpr int32_t CSET_ALSO_NONE = 0;
constexpr int32_t CSET_ALSO_ALL_MENUS = 1;
constexpr int32_t CSET_ALSO_BLOCKS_MENU = 2;

struct CsetKeyBinding {
    int32_t key;
    int32_t mask;
    int32_t trigger;
    int32_t targetList;
    int32_t target;  // button number in its list
    xoguiKeyShortcutCallback callback;
    intptr_t userValue;
    int32_t alsoIn;
    int32_t menusOnly;  // Space and Esc that close an open menu
};

extern const CsetKeyBinding csetKeyBindings[];
extern const int32_t csetKeyBindingCount;

// Menu geometry of each tab.
int32_t csetPaletteCellSize(int32_t tab);
int32_t csetPaletteFaceSize(int32_t tab);
void csetPaletteWindowSize(int32_t tab, int32_t* w, int32_t* h);
void csetPaletteCell(int32_t tab, int32_t item, int32_t* column, int32_t* row);
void csetPaletteItemRect(int32_t tab, int32_t item, xoRect* out);
