// The editor's controls: the main list with its buttons, the group and
// blocks menus, the six palette menus and the tile-type menu, and the
// helpers through which the commands update them.
#pragma once
#include <cstdint>

#include "cset/cset.h"
#include "xogui/xogui.h"

struct Level;

constexpr int32_t CSET_MAIN_BUTTONS = 28;
// Main-list component numbers.
constexpr int32_t CSET_BTN_INFO = 0;
constexpr int32_t CSET_BTN_GROUP_MENU = 1;
constexpr int32_t CSET_BTN_TAB_FIRST = 2;    // tabs 0-5: 2-7
constexpr int32_t CSET_BTN_LAYER_FIRST = 8;  // layers 0-3 (buttons "1"-"4"): 8-11
constexpr int32_t CSET_BTN_ERASER = 12;
constexpr int32_t CSET_BTN_RANDOM_TILE = 13;
constexpr int32_t CSET_BTN_RANDOM_POSITION = 14;
constexpr int32_t CSET_BTN_TILE_TYPES = 15;
constexpr int32_t CSET_BTN_TEST = 16;
constexpr int32_t CSET_BTN_CORNERS = 17;
constexpr int32_t CSET_BTN_BLOCKS_PALETTE = 18;
constexpr int32_t CSET_BTN_BLOCKS_MENU = 19;
constexpr int32_t CSET_BTN_UNDO = 20;
constexpr int32_t CSET_BTN_REDO = 21;
constexpr int32_t CSET_BTN_FLIP_OR_SWITCH = 22;
constexpr int32_t CSET_BTN_FLOOD_FILL = 23;
constexpr int32_t CSET_BTN_ROTATE_LEFT = 24;
constexpr int32_t CSET_BTN_ROTATE_RIGHT = 25;
constexpr int32_t CSET_BTN_FLIP_VERTICALLY = 26;
constexpr int32_t CSET_BTN_FLIP_HORIZONTALLY = 27;

constexpr int32_t CSET_GROUP_MENU_BUTTONS = 13;
constexpr int32_t CSET_BLOCKS_MENU_BUTTONS = 9;
constexpr int32_t CSET_TILE_TYPE_BUTTONS = 4;
constexpr int32_t CSET_PALETTE_MAX_ITEMS = 80;

struct EditorGuiLists {
    xoguiList main;
    int32_t bMainMade;
    xoguiButton* buttons[CSET_MAIN_BUTTONS];
    // Pages still to have the panel painted under a button enabled again.
    int32_t panelUnderPages[CSET_MAIN_BUTTONS];
    xoguiPicture* changeIndicator;
    xoguiList groupMenu;
    int32_t bGroupMenuMade;
    xoguiWindow* groupMenuWindow;
    xoguiButton* groupMenuButtons[CSET_GROUP_MENU_BUTTONS];
    xoguiList blocksMenu;
    int32_t bBlocksMenuMade;
    xoguiWindow* blocksMenuWindow;
    xoguiButton* blocksMenuButtons[CSET_BLOCKS_MENU_BUTTONS];
    xoguiList palette[CSET_TAB_COUNT];
    int32_t bPaletteMade[CSET_TAB_COUNT];
    xoguiWindow* paletteWindow[CSET_TAB_COUNT];
    xoguiButton* paletteItems[CSET_TAB_COUNT][CSET_PALETTE_MAX_ITEMS];
    xoguiList tileTypeMenu;
    int32_t bTileTypeMenuMade;
    xoguiWindow* tileTypeWindow;
    xoguiButton* tileTypeButtons[CSET_TILE_TYPE_BUTTONS];
};

extern EditorGuiLists csetGui;

// Group-menu button numbers, in the order they are made.
constexpr int32_t CSET_GM_NEW_GROUP = 0;
constexpr int32_t CSET_GM_LOAD_GROUP = 1;
constexpr int32_t CSET_GM_MERGE_GROUP = 2;
constexpr int32_t CSET_GM_SAVE_GROUP = 3;
constexpr int32_t CSET_GM_SAVE_GROUP_AS = 4;
constexpr int32_t CSET_GM_SPLIT_GROUP = 5;
constexpr int32_t CSET_GM_NEW_LEVEL = 6;
constexpr int32_t CSET_GM_DELETE_LEVEL = 7;
constexpr int32_t CSET_GM_CLEAR_LEVEL = 8;
constexpr int32_t CSET_GM_SELECT_LEVEL = 9;
constexpr int32_t CSET_GM_ADD_BORDERS = 10;
constexpr int32_t CSET_GM_CROP_LEVEL = 11;
constexpr int32_t CSET_GM_EXIT = 12;
// Blocks-menu button numbers.
constexpr int32_t CSET_BM_DELETE = 0;
constexpr int32_t CSET_BM_CUT = 1;
constexpr int32_t CSET_BM_COPY = 2;
constexpr int32_t CSET_BM_PASTE_OVERWRITE = 3;
constexpr int32_t CSET_BM_PASTE_TRANSPARENT = 4;

xoError csetBuildGui(BITMAP* groupMenuPicture, BITMAP* blocksMenuPicture);
void csetDestroyGui();
void csetShowGui();
xoError csetPollGui(int32_t* activated, int32_t ticks);

void csetListRestoreTooltipBackgrounds();
void csetListInvalidate();
void csetListDraw();
// Nothing of the main list is still to be drawn or painted under, and, when
// it is updated (on top), nothing waits on time, is held or dragged.
bool csetListIsStill(bool updated);
// The same while boxes lie over the editor: whether a control under one of
// them was drawn, so that they must be drawn again.
bool csetListDrawUnderBoxes(ScreenNode* editor);
void csetListSaveTooltipBackgrounds();
void csetListBlitTooltips();

// The selected-square panel.
void csetShowLayer(int32_t layer, const Square* square);
void csetShowSquareCorners(const Level* level, int32_t column, int32_t row);
void csetShowSquare(const Level* level, int32_t column, int32_t row);
void csetClearSquarePanel();
void csetEnableSquarePanel();
int32_t csetLayerUnderPointer();
void csetLayerFacePosition(int32_t* x, int32_t* y, int32_t layer);
void csetFindLayerButtons(int32_t* a, int32_t* b, const xoguiComponent* componentA, const xoguiComponent* componentB);
void csetLayerPanelRect(xoRect* out);

void csetSetTestButtonFace(BITMAP* bitmap);
void csetSetEraserToggle(int32_t on);
void csetSetRandomTileToggle(int32_t on);
void csetShowChangeState(uint32_t state);
void csetReportError(xoError code);
xoError csetAddKeyToMenus(xoguiKeyShortcut* shortcut, uint32_t cloneFlags);

// Level buttons of the select-level and split dialogs.
const char* csetLevelName(const Level* level);
// The level's picture on a button of the level dialogs. Only the level
// being edited changes, so the others' completeness is kept between
// openings; csetResetViewForLevel forgets it for the level taken up.
void csetShowLevelOverview(xoguiButton* button, Level* level);

// Empty hooks where controls would be greyed and ungreyed.
void csetOnUndoUnavailable();
void csetOnUndoAvailable();
void csetOnRedoUnavailable();
void csetOnRedoAvailable();
void csetOnSelectionCleared();
void csetOnSelectionMade();

// ---- object palettes and tooltips ----
int32_t csetPaletteItemCount(int32_t tab);
int32_t csetPaletteItemToObject(int32_t tab, int32_t item);
// The item of an object within a tab; -1 when the tab does not offer it.
int32_t csetPaletteObjectToItem(int32_t tab, int32_t object);
xoError csetSelectPaletteObject(int32_t tab, int32_t object);
xoError csetActivateTab(int32_t tab);
xoError csetActivateTileType(int32_t tileType);
xoError csetActivateLayer(int32_t layer);
xoError csetOpenPaletteMenu(int32_t tab, int32_t tileType);
xoError csetOpenTileTypeMenu(int32_t tab, int32_t object);
xoError csetShowTabItem(int32_t tab, int32_t object, int32_t tileType);
xoError csetShowPipeTabItems(const int32_t* items, int32_t tileType);
const char* csetObjectTooltip(int32_t object, int32_t tileType);
// Draws an object into a face bitmap (tile kinds as one layer, obstacles centred).
void csetDrawObjectFace(BITMAP* face, int32_t object, int32_t tileType);
