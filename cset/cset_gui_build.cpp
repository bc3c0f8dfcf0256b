// Building and freeing the editor's controls: the group and blocks menus,
// the main list with its 28 buttons and the change indicator, the palette
// and tile-type menus, and the key shortcuts.
#include <allegro.h>

#include <cstring>

#include "cset/cset.h"
#include "cset/cset_cmds.h"
#include "cset/cset_gui.h"
#include "cset/cset_gui_tables.h"
#include "shell/guistyle.h"
#include "shell/settings.h"

// Every pointer, list and made-flag of the editor's controls. csetDestroyGui zeroes all of it
// again.
EditorGuiLists csetGui;

namespace {

// One row per main-list button, at the index of its CSET_BTN_ number. pointer and toggle go
// straight to xoguiButtonCreate. A nonzero faceSize gives the button a square face of that many
// pixels, cleared to black.
struct MainButton {
    xoRect rect;
    int32_t pointer;
    int32_t toggle;
    xoguiButtonAction action;
    // The userValue of the two menu buttons is replaced in makeMainList by their window pointers,
    // since those windows exist only at run time.
    intptr_t userValue;  // the windows of the two menu buttons are filled in
    int32_t faceSize;    // 0: no face of its own
    const char* tooltip;
};

// Indexed by tab. These replace the null tooltips of main buttons CSET_BTN_TAB_FIRST to
// CSET_BTN_TAB_FIRST + 5.
const char* const TAB_TOOLTIPS[CSET_TAB_COUNT] = {
    "Ordinary pipes object-group:\nLeft mouse-button chooses currently selected pipe.\nRight mouse-button brings up a "
    "menu.",
    "Command pipes object-group:\nLeft mouse-button chooses currently selected command-pipe.\nRight mouse-button "
    "brings up a menu.",
    "Interchange pipes object-group:\nLeft mouse-button chooses currently selected interchange-pipe.\nRight "
    "mouse-button brings up a menu.\nMiddle mouse-button switches the interchange state.",
    "Species-obstacles object-group:\nLeft mouse-button chooses currently selected species and it's "
    "start-direction.\nRight mouse-button brings up a menu.\nMiddle mouse-button flips the starting direction of the "
    "species.",
    "Ordinary-obstacles object-group:\nLeft mouse-button chooses currently selected obstacle.\nRight mouse-button "
    "brings up a menu.",
    "Arrow-obstacles object-group:\nLeft mouse-button chooses currently selected arrow.\nRight mouse-button brings up "
    "a menu.\nMiddle mouse-button flips the direction of the arrow.",
};

// #n stringizes the argument, so CSET_LAYER_TOOLTIP(1) begins "Layer 1". Layer index 0 is shown to
// the user as layer 1.
#define CSET_LAYER_TOOLTIP(n)                                                                                    \
    "Layer " #n                                                                                                  \
    " of the currently-selected square:\nLeft mouse-button to draw currently selected object onto.\nRight "      \
    "mouse-button to change the type of object in that layer.\nMiddle mouse-button to switch interchange state " \
    "or flip obstacle.\nLayers can be exchanged by dragging one layer on to another layer with the left "        \
    "mousebutton. Layers can be shuffled by dragging one layer on to another layer with the right mousebutton."

// Indexed by layer. These replace the null tooltips of the four layer buttons,
// CSET_BTN_LAYER_FIRST to CSET_BTN_LAYER_FIRST + 3.
const char* const LAYER_TOOLTIPS[SQUARE_LAYER_COUNT] = {CSET_LAYER_TOOLTIP(1), CSET_LAYER_TOOLTIP(2),
                                                        CSET_LAYER_TOOLTIP(3), CSET_LAYER_TOOLTIP(4)};

// The tooltip of CSET_BTN_CORNERS.
const char* const CORNERS_TOOLTIP =
    "The obstacle and corners of the currently-selected square:\nIf an obstacle is selected, pressing this button "
    "will place the obstacle in the selected square. If the eraser is selected, pressing this button will erase the "
    "obstacle in the selected square. The corners of the tiles are also shown. If a corner is shaded light or dark, "
    "that means it's visibility can be toggled. Press the button with the mouse over the corner who'se visibility "
    "you wish to toggle, and the corner's visibility (whether or not the pipe crossing this pipe at the corner is "
    "displayed on top of or undeneath of) will be toggled.";

// clang-format off
const MainButton MAIN_BUTTONS[CSET_MAIN_BUTTONS] = {
    {{560, 449, 28, 28}, 1, 0, csetCmdLevelGroupInfo, 0, 0,
     "Level and group information:\nBrings up a dialog where settings of the level and group can be edited. Also "
     "shows if the group is complete or not."},
    {{528, 419, 60, 28}, 0, 0, xoguiActionRunSubDialog, 0, 0,
     "Group, Level, and IO menu:\nBrings up a menu with commands related to Loading, Saving, selecting levels, "
     "etc.\nHere, you will also find the button to exit the construction-set."},
    {{44, 420, 40, 40}, 0, -1, csetOnPaletteTab, 0, 32, nullptr},
    {{88, 420, 40, 40}, 0, -1, csetOnPaletteTab, 1, 32, nullptr},
    {{132, 420, 40, 40}, 0, -1, csetOnPaletteTab, 2, 32, nullptr},
    {{177, 416, 20, 20}, 0, -1, csetOnPaletteTab, 3, 12, nullptr},
    {{177, 436, 20, 20}, 0, -1, csetOnPaletteTab, 4, 12, nullptr},
    {{175, 456, 24, 24}, 0, -1, csetOnPaletteTab, 5, 16, nullptr},
    {{372, 420, 40, 40}, 0, -1, csetOnLayerButton, 0, 32, nullptr},
    {{332, 420, 40, 40}, 0, -1, csetOnLayerButton, 1, 32, nullptr},
    {{292, 420, 40, 40}, 0, -1, csetOnLayerButton, 2, 32, nullptr},
    {{252, 420, 40, 40}, 0, -1, csetOnLayerButton, 3, 32, nullptr},
    {{425, 422, 30, 30}, 1, -1, csetOnEraserToggle, 0, 0,
     "Eraser:\nLets you erase squares in the level. Can also be used in the layer-select area to erase individual "
     "layers."},
    {{458, 422, 26, 26}, 1, -1, csetOnRandomTileToggle, 0, 0,
     "Random tile:\nDraws a randomly chosen tile wherever you draw something."},
    {{458, 448, 26, 26}, 1, 0, csetCmdRandomPosition, 0, 0,
     "Random position:\nDraws the currently selected tile at a random location in the level. This also works with "
     "the eraser and the random-tile."},
    {{90, 463, 36, 16}, 0, 0, csetOnTileTypesButton, 0, 0,
     "Tile-types:\nUse this to change the type of the currently selected tile (eg. type of interchange, "
     "colour-scheme of ordinary pipes, incubator/nest colours, uncoloured nest types, spacewarp-twinning, separator "
     "directions, splitter rotation direction, counter types)\nLeft mouse-button: Cycle through the valid types for "
     "the currently selected object.\nRight mouse-button: Bring up a menu of valid types for the currently selected "
     "object.\nMiddle mouse-button: Advance the tile-type of the selected layer in the selected square."},
    {{594, 430, 36, 36}, 0, 0, csetCmdTestLevel, 0, 0, "Test the level."},
    {{214, 422, 36, 36}, 0, 0, csetOnSquareCornersPanel, 0, 32, CORNERS_TOOLTIP},
    {{4, 423, 34, 34}, 0, 0, csetOnBlocksPalette, 0, 0, "Blocks palette (squares or blocks of squares)."},
    {{345, 463, 69, 17}, 0, 0, xoguiActionRunSubDialog, 0, 0,
     "Brings up a menu of options for blocks of squares (cut, 'n paste, etc.).\nTo select an area of squares to cut "
     "or copy, drag the area while holding down the right mouse-button."},
    {{2, 460, 19, 19}, 0, 0, csetCmdUndo, 0, 0,
     "Undo's the previous command (note that not all commands can be undone)"},
    {{21, 460, 19, 19}, 0, 0, csetCmdRedo, 0, 0, "Redo's the last command to have been undone"},
    {{418, 455, 18, 22}, 0, 0, csetCmdFlipOrSwitchSquare, 0, 0,
     "Flips the obstacle or switches the interchange of the currently selected square"},
    {{437, 455, 18, 22}, 0, 0, csetCmdFloodFillPipe, 0, 0,
     "Flood-fills the length of pipe that has a segment at the currently selected layer of the currently selected "
     "square with the currently selected tile-type"},
    {{48, 463, 16, 16}, 0, 0, csetCmdRotateTileLeft, 0, 0,
     "Rotates the currently selected tile/obstacle to the left.\nRight mouse-button sometimes does an aditional "
     "rotation."},
    {{64, 463, 16, 16}, 0, 0, csetCmdRotateTileRight, 0, 0,
     "Rotates the currently selected tile/obstacle to the right.\nRight mouse-button sometimes does an aditional "
     "rotation."},
    {{136, 463, 16, 16}, 0, 0, csetCmdFlipTileVertically, 0, 0,
     "Flips the currently selected tile/obstacle vertically."},
    {{152, 463, 16, 16}, 0, 0, csetCmdFlipTileHorizontally, 0, 0,
     "Flips the currently selected tile/obstacle horizontally."},
};
// clang-format on

// A menu's row says which button number it makes; a row no code names has
// none.
constexpr int32_t MENU_UNNAMED = -1;
// One menu button. id is its CSET_GM_ or CSET_BM_ number, or MENU_UNNAMED. userValue reaches the
// action, so for example Load and Merge share one action and differ by 0 and 1.
struct MenuButton {
    int32_t id;
    xoRect rect;
    xoguiButtonAction action;
    intptr_t userValue;
    const char* tooltip;
};

// clang-format off
constexpr MenuButton GROUP_MENU[CSET_GROUP_MENU_BUTTONS] = {
    {CSET_GM_NEW_GROUP, {32, 3, 45, 28}, csetCmdNewGroup, 0,
     "New Group:\nCreates a new level-group (the existing group is deleted)."},
    {CSET_GM_LOAD_GROUP, {32, 33, 45, 28}, csetCmdLoadOrMergeGroup, 0,
     "Load Group:\nReads in a group (the existing group is deleted)."},
    {CSET_GM_MERGE_GROUP, {32, 63, 45, 28}, csetCmdLoadOrMergeGroup, 1,
     "Merge Group:\nMerge the group into the existing group."},
    {CSET_GM_SAVE_GROUP, {32, 93, 45, 28}, csetCmdSaveGroup, 0,
     "Save group:\nWrites out the group to it's current filename."},
    {CSET_GM_SAVE_GROUP_AS, {32, 123, 45, 28}, csetCmdSaveGroup, 1,
     "Save Group As ...:\nWrites out the group to a filename to be chosen by the user."},
    {CSET_GM_SPLIT_GROUP, {32, 153, 45, 28}, csetCmdSplitGroup, 0,
     "Split Group:\nSplits off levels in this group and write the split levels to a new group while keeping the "
     "remaining levels in the current group."},
    {CSET_GM_NEW_LEVEL, {79, 3, 45, 28}, csetCmdNewLevel, 0, "New Level:\nCreate a new level in this group."},
    {CSET_GM_DELETE_LEVEL, {79, 33, 45, 28}, csetCmdDeleteLevel, 0, "Delete Level:\nDelete a level from this group."},
    {CSET_GM_CLEAR_LEVEL, {79, 63, 45, 28}, csetCmdClearLevel, 0,
     "Clear Level:\nMakes all squares in this level empty."},
    {CSET_GM_SELECT_LEVEL, {79, 93, 45, 28}, csetCmdSelectLevel, 0,
     "Select level:\nSelect which level in this group to work on."},
    {CSET_GM_ADD_BORDERS, {79, 123, 45, 28}, csetCmdAddBorders, 0,
     "Add borders:\nIncreases the size of the level by adding borders to it."},
    {CSET_GM_CROP_LEVEL, {79, 153, 45, 28}, csetCmdCropLevel, 0,
     "Crop level:\nDecreases the level-size by cropping the level to the selected area.\nNote that any squares "
     "outside the cropped area will be lost."},
    {CSET_GM_EXIT, {3, 153, 27, 28}, csetCmdExit, 0,
     "Exit:\nExit the Pocklets construction set and return to the main front-end."},
};
// clang-format on

// clang-format off
constexpr MenuButton BLOCKS_MENU[CSET_BLOCKS_MENU_BUTTONS] = {
    {CSET_BM_DELETE, {51, 59, 26, 26}, csetCmdDeleteArea, 0,
     "Delete:\nDeletes the selected area from the level.\nTo select an area of squares to cut, drag the area while "
     "holding down the right mouse-button."},
    {CSET_BM_CUT, {3, 59, 46, 26}, csetCmdCut, 0,
     "Cut:\nCuts the selected area from the level and stores it in the clipboard as a block of squares.\nTo select "
     "an area of squares to cut, drag the area while holding down the right mouse-button."},
    {CSET_BM_COPY, {3, 87, 60, 26}, csetCmdCopy, 0,
     "Copy:\nCopies the selected area from the level and stores it in the clipboard as a block of squares.\nTo "
     "select an area of squares to copy, drag the area while holding down the right mouse-button."},
    {CSET_BM_PASTE_OVERWRITE, {3, 115, 74, 26}, csetCmdPasteOverwrite, 0,
     "Paste-overwrite:\nPastes the current block of squares to the level and overwrites the existing squares."},
    {CSET_BM_PASTE_TRANSPARENT, {3, 143, 74, 26}, csetCmdPasteTransparent, 0,
     "Paste-transparent:\nPastes the current block of squares to the level and attempts to merge the squares in the "
     "block with the existing squares."},
    {MENU_UNNAMED, {3, 3, 26, 26}, csetCmdBlosRotateLeft, 0,
     "Rotate left:\nRotates the current block of squares left by 90 degrees (if it is possible to do so)."},
    {MENU_UNNAMED, {31, 3, 26, 26}, csetCmdBlosRotateRight, 0,
     "Rotate right:\nRotates the current block of squares right by 90 degrees (if it is possible to do so)."},
    {MENU_UNNAMED, {3, 31, 26, 26}, csetCmdBlosFlipVertically, 0,
     "Flip Vertically:\nFlips the current block of squares vertically (around the horizontal axis) (if it is "
     "possible to do so)."},
    {MENU_UNNAMED, {31, 31, 26, 26}, csetCmdBlosFlipHorizontally, 0,
     "Flip Horizontally:\nFlips the current block of squares horizontally (around the vertical axis) (if it is "
     "possible to do so)."},
};
// clang-format on

// Each named row stands at its number.
constexpr bool rowsInOrder(const MenuButton* table, int32_t n) {
    // Example: if the Cut row moved to index 0, its id 1 would not equal 0, the function would
    // return false, and the static_assert would stop the build.
    for (int32_t i = 0; i < n; ++i)
        if (table[i].id != i && table[i].id != MENU_UNNAMED) return false;
    return true;
}
// These checks ensure that groupMenuButtons[CSET_GM_x] and blocksMenuButtons[CSET_BM_x] hold the
// button of that name. bindingTarget indexes those arrays in exactly this way.
static_assert(rowsInOrder(GROUP_MENU, CSET_GROUP_MENU_BUTTONS), "GROUP_MENU rows out of the CSET_GM_ order");
static_assert(rowsInOrder(BLOCKS_MENU, CSET_BLOCKS_MENU_BUTTONS), "BLOCKS_MENU rows out of the CSET_BM_ order");

// Builds one pop-up menu: a list, a window drawn on picture at (x, y), and n buttons from table.
// Each button has pointer 1, toggle 0 and no face, and closes the dialog when used.
xoError makeMenu(xoguiList* list, int32_t* made, xoguiWindow** window, BITMAP* picture, int32_t x, int32_t y,
                 const MenuButton* table, int32_t n, xoguiButton** buttons) {
    xoError r = xoguiListInit(list, guiStyleNormal);
    if (r < 0) return r;
    *made = -1;
    r = xoguiWindowCreateOnBitmap(window, picture, list, guiStyleNormal, x, y, XOGUI_WINDOW_CLOSE_ON_OUTSIDE_PRESS);
    // Any failure returns at once, leaving the parts made so far in place.
    if (r < 0) return r;
    for (int32_t i = 0; i < n; ++i) {
        r = xoguiButtonCreate(&buttons[i], guiStyleNormal, &table[i].rect, 1, 0, table[i].action, table[i].userValue,
                              nullptr, 0, 0, 0, table[i].tooltip, nullptr, XOGUI_FLAG_CLOSES_DIALOG);
        if (r < 0) return r;
        xoguiListAddButton(list, buttons[i]);
    }
    return XO_OK;
}

// Must run after both makeMenu calls, because it reads groupMenuWindow and blocksMenuWindow.
xoError makeMainList() {
    xoError r = xoguiListInit(&csetGui.main, guiStyleNormal);
    if (r < 0) return r;
    csetGui.bMainMade = -1;
    for (int32_t i = 0; i < CSET_MAIN_BUTTONS; ++i) {
        const MainButton& m = MAIN_BUTTONS[i];
        intptr_t value = m.userValue;
        // The two menu buttons use xoguiActionRunSubDialog, and their user value is the window
        // that action opens.
        if (i == CSET_BTN_GROUP_MENU) value = reinterpret_cast<intptr_t>(csetGui.groupMenuWindow);
        if (i == CSET_BTN_BLOCKS_MENU) value = reinterpret_cast<intptr_t>(csetGui.blocksMenuWindow);
        const char* tooltip = m.tooltip;
        if (i >= CSET_BTN_TAB_FIRST && i < CSET_BTN_TAB_FIRST + CSET_TAB_COUNT)
            tooltip = TAB_TOOLTIPS[i - CSET_BTN_TAB_FIRST];
        if (i >= CSET_BTN_LAYER_FIRST && i < CSET_BTN_LAYER_FIRST + SQUARE_LAYER_COUNT)
            tooltip = LAYER_TOOLTIPS[i - CSET_BTN_LAYER_FIRST];
        // Only the four layer buttons accept drops, which lets one layer be dragged onto another.
        xoguiDropCallback drop =
            i >= CSET_BTN_LAYER_FIRST && i < CSET_BTN_LAYER_FIRST + SQUARE_LAYER_COUNT ? csetOnLayerDragDrop : nullptr;
        BITMAP* face = nullptr;
        // The Test button takes the first bitmap of the ready light strip as its face, but only
        // when that strip is loaded. Otherwise it has no face.
        if (i == CSET_BTN_TEST && csetState.lightStrips[CSET_LIGHT_READY])
            face = csetState.lightStrips[CSET_LIGHT_READY][0];
        // With faceSize 0 the face arguments are 0, 0, 0. Otherwise they are -1 and faceSize by
        // faceSize; tab 3, for example, gets a 12×12 face.
        r = xoguiButtonCreate(&csetGui.buttons[i], guiStyleNormal, &m.rect, m.pointer, m.toggle, m.action, value, face,
                              m.faceSize ? -1 : 0, m.faceSize, m.faceSize, tooltip, drop, 0);
        if (r < 0) return r;
        if (m.faceSize) clear_to_color(xoguiPictureGetBitmap(xoguiButtonGetFace(csetGui.buttons[i])), black);
        xoguiListAddButton(&csetGui.main, csetGui.buttons[i]);
        // No page of the panel under this button is waiting to be repainted.
        csetGui.panelUnderPages[i] = 0;
        // The blocks palette button starts out disabled.
        if (i == CSET_BTN_BLOCKS_PALETTE) xoguiComponentDisable(csetGui.buttons[i]->base);
    }
    // A 16×8 masked picture. It is cleared to colour 0 and added to the main list after the 28
    // buttons.
    const xoRect indicator = {608, 470, 16, 8};
    r = xoguiPictureCreate(&csetGui.changeIndicator, guiStyleNormal, &indicator, nullptr, -1, 16, 8,
                           "Shows how drastically the group has changed since the last save.", nullptr,
                           XOGUI_FLAG_MASKED);
    if (r < 0) return r;
    clear_to_color(xoguiPictureGetBitmap(csetGui.changeIndicator), 0);
    xoguiListAddPicture(&csetGui.main, csetGui.changeIndicator);
    return XO_OK;
}

// Builds six palette windows and the tile-type menu. Each window's bottom edge sits on the top
// edge of the button that opens it.
xoError makePaletteMenus() {
    for (int32_t t = 0; t < CSET_TAB_COUNT; ++t) {
        xoError r = xoguiListInit(&csetGui.palette[t], guiStyleNormal);
        if (r < 0) return r;
        csetGui.bPaletteMade[t] = -1;
        int32_t w, h;
        csetPaletteWindowSize(t, &w, &h);
        const xoRect& tabRect = MAIN_BUTTONS[CSET_BTN_TAB_FIRST + t].rect;
        // Example: tab 0's button has y 420, so a palette h pixels high is placed at y 420 - h,
        // directly above the button.
        r = xoguiWindowCreateBlank(&csetGui.paletteWindow[t], &csetGui.palette[t], guiStyleNormal, tabRect.x,
                                   tabRect.y - h, w, h, XOGUI_WINDOW_CLOSE_ON_OUTSIDE_PRESS);
        if (r < 0) return r;
        int32_t face = csetPaletteFaceSize(t);
        // csetPaletteItemCount(t) must not exceed CSET_PALETTE_MAX_ITEMS, the size of the
        // paletteItems row. Each item's user value is its index i.
        for (int32_t i = 0; i < csetPaletteItemCount(t); ++i) {
            xoRect cell;
            csetPaletteItemRect(t, i, &cell);
            r = xoguiButtonCreate(&csetGui.paletteItems[t][i], guiStyleNormal, &cell, 1, -1, csetOnPaletteItemChosen, i,
                                  nullptr, -1, face, face, nullptr, nullptr, XOGUI_FLAG_CLOSES_DIALOG);
            if (r < 0) return r;
            clear_to_color(xoguiPictureGetBitmap(xoguiButtonGetFace(csetGui.paletteItems[t][i])), black);
            xoguiListAddButton(&csetGui.palette[t], csetGui.paletteItems[t][i]);
        }
    }
    xoError r = xoguiListInit(&csetGui.tileTypeMenu, guiStyleNormal);
    if (r < 0) return r;
    csetGui.bTileTypeMenuMade = -1;
    const xoRect& typesRect = MAIN_BUTTONS[CSET_BTN_TILE_TYPES].rect;
    // The 166-pixel window sits above the tile-types button, whose y is 463, so the window is at y
    // 297.
    r = xoguiWindowCreateBlank(&csetGui.tileTypeWindow, &csetGui.tileTypeMenu, guiStyleNormal, typesRect.x,
                               typesRect.y - 166, 46, 166, XOGUI_WINDOW_CLOSE_ON_OUTSIDE_PRESS);
    if (r < 0) return r;
    for (int32_t k = 0; k < CSET_TILE_TYPE_BUTTONS; ++k) {
        // Buttons are stacked from the bottom up: k = 0 at y 123 and k = 3 at y 3. Each is 40
        // pixels high, so the lowest ends at y 163, inside the 166-pixel window.
        const xoRect rect = {3, 123 - 40 * k, 40, 40};
        r = xoguiButtonCreate(&csetGui.tileTypeButtons[k], guiStyleNormal, &rect, 1, -1, csetOnTileTypeChosen, k,
                              nullptr, -1, 32, 32, nullptr, nullptr, XOGUI_FLAG_CLOSES_DIALOG);
        if (r < 0) return r;
        clear_to_color(xoguiPictureGetBitmap(xoguiButtonGetFace(csetGui.tileTypeButtons[k])), black);
        xoguiListAddButton(&csetGui.tileTypeMenu, csetGui.tileTypeButtons[k]);
    }
    return XO_OK;
}

// Maps a binding to the button it presses. k.target is used as an index without a range check. A
// binding with any other targetList gets nullptr and becomes a callback shortcut.
xoguiComponent* bindingTarget(const CsetKeyBinding& k) {
    switch (k.targetList) {
        case CSET_KEYS_MAIN: return csetGui.buttons[k.target]->base;
        case CSET_KEYS_GROUP_MENU: return csetGui.groupMenuButtons[k.target]->base;
        case CSET_KEYS_BLOCKS_MENU: return csetGui.blocksMenuButtons[k.target]->base;
        default: return nullptr;
    }
}

// Needs all three button arrays and every menu list to be built already.
xoError makeKeyShortcuts() {
    for (int32_t i = 0; i < csetKeyBindingCount; ++i) {
        const CsetKeyBinding& k = csetKeyBindings[i];
        int32_t key = k.key;
        // The wheel's swap applies to the two page keys as well.
        if (invertmousewheelrotatedir && (key == KEY_PGUP || key == KEY_PGDN))
            key = key == KEY_PGUP ? KEY_PGDN : KEY_PGUP;
        // With a target, the shortcut receives the component through the -1 form. Without one, it
        // receives k.callback through the 0 form.
        xoguiComponent* target = bindingTarget(k);
        const uint32_t flags = k.menusOnly ? XOGUI_FLAG_CLOSES_DIALOG : 0;
        xoguiKeyShortcut* s = nullptr;
        xoError r =
            target ? xoguiKeyShortcutCreate(&s, guiStyleNormal, key, k.mask, k.trigger, -1, &target, k.userValue, flags)
                   : xoguiKeyShortcutCreate(&s, guiStyleNormal, key, k.mask, k.trigger, 0, &k.callback, k.userValue,
                                            flags);
        if (r < 0) return r;
        // A menus-only shortcut is not added to the main list. csetAddKeyToMenus places s itself
        // in the group menu and gives clones to the other menus.
        if (k.menusOnly) {
            r = csetAddKeyToMenus(s, XOGUI_FLAG_CLOSES_DIALOG);
            if (r < 0) return r;
            continue;
        }
        // s belongs to the main list from here on. Each other list receives its own clone rather
        // than s.
        xoguiListAddKeyShortcut(&csetGui.main, s);
        // The copy goes into the group menu, and csetAddKeyToMenus clones it again for each other
        // menu. Each list ends up holding a distinct shortcut object.
        if (k.alsoIn == CSET_ALSO_ALL_MENUS) {
            xoguiKeyShortcut* copy = nullptr;
            r = xoguiKeyShortcutClone(&copy, s, 0);
            if (r < 0) return r;
            r = csetAddKeyToMenus(copy, 0);
            if (r < 0) return r;
        } else if (k.alsoIn == CSET_ALSO_BLOCKS_MENU) {
            xoguiKeyShortcut* copy = nullptr;
            r = xoguiKeyShortcutClone(&copy, s, 0);
            if (r < 0) return r;
            xoguiListAddKeyShortcut(&csetGui.blocksMenu, copy);
        }
    }
    return XO_OK;
}

}  // namespace

// shortcut itself is added to the group menu. The blocks menu, each palette and the tile-type menu
// each receive a clone made with cloneFlags.
xoError csetAddKeyToMenus(xoguiKeyShortcut* shortcut, uint32_t cloneFlags) {
    xoguiListAddKeyShortcut(&csetGui.groupMenu, shortcut);
    xoguiList* others[2 + CSET_TAB_COUNT];
    int32_t n = 0;
    others[n++] = &csetGui.blocksMenu;
    for (int32_t t = 0; t < CSET_TAB_COUNT; ++t) others[n++] = &csetGui.palette[t];
    others[n++] = &csetGui.tileTypeMenu;
    for (int32_t i = 0; i < n; ++i) {
        xoguiKeyShortcut* copy = nullptr;
        xoError r = xoguiKeyShortcutClone(&copy, shortcut, cloneFlags);
        if (r < 0) return r;
        xoguiListAddKeyShortcut(others[i], copy);
    }
    return XO_OK;
}

// The order matters. The menus come first because the main list needs their windows. Key shortcuts
// come last because they refer to buttons in all three lists and are added to every list. The
// first failure returns, and whatever was built stays for csetDestroyGui.
xoError csetBuildGui(BITMAP* groupMenuPicture, BITMAP* blocksMenuPicture) {
    guiApplyGameColours();
    xoError r = makeMenu(&csetGui.groupMenu, &csetGui.bGroupMenuMade, &csetGui.groupMenuWindow, groupMenuPicture, 513,
                         235, GROUP_MENU, CSET_GROUP_MENU_BUTTONS, csetGui.groupMenuButtons);
    if (r < 0) return r;
    r = makeMenu(&csetGui.blocksMenu, &csetGui.bBlocksMenuMade, &csetGui.blocksMenuWindow, blocksMenuPicture, 345, 291,
                 BLOCKS_MENU, CSET_BLOCKS_MENU_BUTTONS, csetGui.blocksMenuButtons);
    if (r < 0) return r;
    r = makeMainList();
    if (r < 0) return r;
    r = makePaletteMenus();
    if (r < 0) return r;
    r = makeKeyShortcuts();
    if (r < 0) return r;
    csetConvertInfoDialogColours();
    return XO_OK;
}

// Frees the parts in the reverse order of building. Each part is freed only if its made flag is
// set, and a window is freed before its list.
void csetDestroyGui() {
    if (csetGui.bTileTypeMenuMade) {
        if (csetGui.tileTypeWindow) xoguiWindowFree(csetGui.tileTypeWindow);
        xoguiListDestroy(&csetGui.tileTypeMenu);
    }
    for (int32_t t = 0; t < CSET_TAB_COUNT; ++t) {
        if (!csetGui.bPaletteMade[t]) continue;
        if (csetGui.paletteWindow[t]) xoguiWindowFree(csetGui.paletteWindow[t]);
        xoguiListDestroy(&csetGui.palette[t]);
    }
    // The main list has no window of its own to free.
    if (csetGui.bMainMade) xoguiListDestroy(&csetGui.main);
    if (csetGui.bBlocksMenuMade) {
        if (csetGui.blocksMenuWindow) xoguiWindowFree(csetGui.blocksMenuWindow);
        xoguiListDestroy(&csetGui.blocksMenu);
    }
    if (csetGui.bGroupMenuMade) {
        if (csetGui.groupMenuWindow) xoguiWindowFree(csetGui.groupMenuWindow);
        xoguiListDestroy(&csetGui.groupMenu);
    }
    // Zeroing resets every made-flag and pointer, so a second call frees nothing.
    std::memset(&csetGui, 0, sizeof csetGui);
}
