// The six object palettes: items and objects, the menu grids, the faces of
// tabs, menu items and tile-type buttons, and opening the menus.
#include <allegro.h>

#include "cset/cset.h"
#include "cset/cset_gui.h"
#include "level/leveldraw.h"
#include "level/leveledit.h"
#include "level/tiles.h"
#include "shell/settings.h"

namespace {

// Number of items in each of the six tabs, read by every function here that takes an item index;
// csetPaletteItemCount gives 0 for a tab outside 0..5.
const int32_t itemCounts[CSET_TAB_COUNT] = {28, 49, 80, 8, 13, 16};
// Object number of item 0 in tabs 1 to 5, whose items run on without gaps: tab 2 covers objects
// 30..109, tab 1 110..158, tab 5 159..174, tab 4 175..187 and tab 3 188..195. Tab 0 has its own
// order in the two mappings below.
const int32_t firstObjects[CSET_TAB_COUNT] = {1, 110, 30, 188, 175, 159};

}  // namespace

int32_t csetPaletteItemCount(int32_t tab) { return tab >= 0 && tab < CSET_TAB_COUNT ? itemCounts[tab] : 0; }

// Tab 0 reorders objects 1..28: items 0,1 give 1,2; items 2,3 give 7,8; items 4..7 give 3..6;
// items 8..27 give 9..28, so each object appears once. An out-of-range tab or item gives
// CSET_NO_OBJECT.
int32_t csetPaletteItemToObject(int32_t tab, int32_t item) {
    if (tab < 0 || tab >= CSET_TAB_COUNT || item < 0 || item >= itemCounts[tab]) return CSET_NO_OBJECT;
    if (tab == 0) {
        // The four straight pipes first.
        if (item < 2) return item + 1;
        if (item < 4) return item + 5;
        if (item < 8) return item - 1;
        return item + 1;
    }
    return firstObjects[tab] + item;
}

// Inverse of csetPaletteItemToObject, giving -1 for an object the tab does not hold; e.g. tab 0
// object 7 gives item 2 and object 4 gives item 5.
int32_t csetPaletteObjectToItem(int32_t tab, int32_t object) {
    if (tab == 0) {
        if (object == 1 || object == 2 || (object >= 9 && object <= 28)) return object - 1;
        if (object >= 3 && object <= 6) return object + 1;
        if (object == 7 || object == 8) return object - 5;
        return -1;
    }
    if (tab < 0 || tab >= CSET_TAB_COUNT) return -1;
    int32_t item = object - firstObjects[tab];
    return item >= 0 && item < itemCounts[tab] ? item : -1;
}

// ---- menu geometry ----

int32_t csetPaletteCellSize(int32_t tab) {
    // This and the two lookups below index with tab unchecked, so callers must pass 0..5. In every
    // tab a cell is 8 pixels larger than its face.
    static const int32_t sizes[CSET_TAB_COUNT] = {40, 40, 40, 20, 20, 24};
    return sizes[tab];
}

int32_t csetPaletteFaceSize(int32_t tab) {
    static const int32_t sizes[CSET_TAB_COUNT] = {32, 32, 32, 12, 12, 16};
    return sizes[tab];
}

// Each window is the grid of csetPaletteCell plus the 3-pixel margin on both sides: tab 0 is 4
// columns by 8 rows of 40, so 4*40+6 = 166 by 8*40+6 = 326; tab 2 has 10 columns, 406 wide; tab 3
// is one row of 8 cells of 20, 166 by 26.
void csetPaletteWindowSize(int32_t tab, int32_t* w, int32_t* h) {
    static const int32_t sizes[CSET_TAB_COUNT][2] = {{166, 326}, {326, 326}, {406, 326},
                                                     {166, 26},  {86, 86},   {102, 102}};
    *w = sizes[tab][0];
    *h = sizes[tab][1];
}

// Tab 0 skips the first four cells of column 0, so its 28 items fill 4 columns of 8. Tabs 1 and 2
// fill pairs of columns two cells per row, 16 cells per pair; tab 1 starts two cells in, so item 0
// gives r = 2, column 0, row 1. Tab 4 starts three cells in to fill a 4 by 4 grid; tab 5 fills 4
// by 4 from the first cell.
void csetPaletteCell(int32_t tab, int32_t item, int32_t* column, int32_t* row) {
    int32_t r;
    switch (tab) {
        case 0:
            r = item + 4;
            *column = r / 8;
            *row = r % 8;
            return;
        case 1:
        case 2:
            r = tab == 1 ? item + 2 : item;
            *column = 2 * (r / 16) + r % 2;
            *row = (r % 16) / 2;
            return;
        case 3:
            *column = item;
            *row = 0;
            return;
        case 4:
            r = item + 3;
            *column = r / 4;
            *row = r % 4;
            return;
        default:
            *column = item / 4;
            *row = item % 4;
            return;
    }
}

// For example tab 0 item 0 is column 0, row 4, giving a 40 by 40 rect at (3, 163).
void csetPaletteItemRect(int32_t tab, int32_t item, xoRect* out) {
    int32_t column, row, p = csetPaletteCellSize(tab);
    csetPaletteCell(tab, item, &column, &row);
    *out = xoRect{p * column + 3, p * row + 3, p, p};
}

// ---- faces ----

void csetDrawObjectFace(BITMAP* face, int32_t object, int32_t tileType) {
    // Tile objects (0..TILE_EXIT) are drawn as a one-layer square, an out-of-range tile-type
    // falling back to 0, and TILE_EMPTY stays black; obstacle objects get their picture centred;
    // any other number leaves the face black.
    if (!face) return;
    // Pictures keep their transparent pixels over a dark well.
    clear_to_color(face, black);
    if (object >= 0 && object <= TILE_EXIT) {
        SquareLayer layer = {};
        squareLayerSetKind(&layer, object);
        layer.tileType = tileType >= 0 && tileType < tileKindStateCount(object) ? tileType : 0;
        if (object != TILE_EMPTY) squareLayerDrawInCell(face, &layer, -1);
        return;
    }
    if (object < CSET_FIRST_OBSTACLE_OBJECT || object >= CSET_OBJECT_COUNT) return;
    BITMAP* picture = tileObstaclePicture(object - LEVEL_OBJECT_OBSTACLE_BASE);
    if (!picture) return;
    // e.g. a 16-pixel picture on a 32-pixel face lands at offset 8.
    draw_sprite(face, picture, face->w / 2 - picture->w / 2, face->h / 2 - picture->h / 2);
}

// A null button is ignored; a button without a face bitmap still gets the redraw message.
static void drawFaceOf(xoguiButton* button, int32_t object, int32_t tileType) {
    if (!button) return;
    xoguiPicture* face = xoguiButtonGetFace(button);
    csetDrawObjectFace(face ? xoguiPictureGetBitmap(face) : nullptr, object, tileType);
    xoguiButtonSendMessage(button, XOGUI_MSG_REDRAW);
}

xoError csetShowTabItem(int32_t tab, int32_t object, int32_t tileType) {
    if (tab < 0 || tab >= CSET_TAB_COUNT) return XO_ERR_SANITY;
    drawFaceOf(csetGui.buttons[CSET_BTN_TAB_FIRST + tab], object, tileType);
    return XO_OK;
}

// items must hold at least three objects, one for each pipe tab 0..2; the first failure stops the
// rest.
xoError csetShowPipeTabItems(const int32_t* items, int32_t tileType) {
    for (int32_t t = 0; t < 3; ++t) {
        xoError r = csetShowTabItem(t, items[t], tileType);
        if (r < 0) return r;
    }
    return XO_OK;
}

// ---- activation ----

xoError csetSelectPaletteObject(int32_t tab, int32_t object) {
    // An object the tab does not hold, or a missing button, gives XO_ERR_SANITY; the button is
    // activated with the tab as its argument.
    int32_t item = csetPaletteObjectToItem(tab, object);
    if (item < 0) return XO_ERR_SANITY;
    xoguiButton* b = csetGui.paletteItems[tab][item];
    if (!b) return XO_ERR_SANITY;
    return xoguiButtonActivate(b, tab, nullptr);
}

xoError csetActivateTab(int32_t tab) {
    if (tab < 0 || tab >= CSET_TAB_COUNT || !csetGui.buttons[CSET_BTN_TAB_FIRST + tab]) return XO_ERR_SANITY;
    return xoguiButtonActivate(csetGui.buttons[CSET_BTN_TAB_FIRST + tab], 0, nullptr);
}

xoError csetActivateTileType(int32_t tileType) {
    if (tileType < 0 || tileType >= CSET_TILE_TYPE_BUTTONS || !csetGui.tileTypeButtons[tileType]) return XO_ERR_SANITY;
    return xoguiButtonActivate(csetGui.tileTypeButtons[tileType], 0, nullptr);
}

xoError csetActivateLayer(int32_t layer) {
    if (layer < 0 || layer >= SQUARE_LAYER_COUNT || !csetGui.buttons[CSET_BTN_LAYER_FIRST + layer])
        return XO_ERR_SANITY;
    return xoguiButtonActivate(csetGui.buttons[CSET_BTN_LAYER_FIRST + layer], 0, nullptr);
}

// ---- menus ----

xoError csetOpenPaletteMenu(int32_t tab, int32_t tileType) {
    // Every item face is redrawn for the given tile-type before the dialog runs, so the menu shows
    // the type in use; tile objects also get exit circles and paths when those settings are on and
    // tileDefs is loaded, and each tooltip is rebuilt for the same type.
    if (tab < 0 || tab >= CSET_TAB_COUNT || !csetGui.paletteWindow[tab]) return XO_ERR_SANITY;
    for (int32_t i = 0; i < itemCounts[tab]; ++i) {
        xoguiButton* b = csetGui.paletteItems[tab][i];
        int32_t object = csetPaletteItemToObject(tab, i);
        drawFaceOf(b, object, tileType);
        if (object <= TILE_EXIT && tileDefs) {
            xoguiPicture* face = xoguiButtonGetFace(b);
            BITMAP* bmp = face ? xoguiPictureGetBitmap(face) : nullptr;
            if (bmp && showtileexitsinobjectselectionmenu) tileDrawExitCircles(tileDefs[object].exitMask, bmp, 0, 0, 3);
            if (bmp && showtilepathsinobjectselectionmenu) tileDrawPaths(tileDefs[object].paths, bmp, 0, 0);
        }
        b->base->tooltipText = csetObjectTooltip(object, tileType);
    }
    return xoguiRunDialog(csetGui.paletteWindow[tab], tab);
}

// n is how many states the object has, 0 for anything but a tile object; buttons 0..n-1 are
// enabled and show each state, the rest are disabled and blank. A tab other than 0..2 disables all
// of them. E.g. a tile with 4 states enables buttons 0 to 3.
xoError csetOpenTileTypeMenu(int32_t tab, int32_t object) {
    if (!csetGui.tileTypeWindow) return XO_ERR_SANITY;
    int32_t n = object >= 0 && object <= TILE_EXIT ? tileKindStateCount(object) : 0;
    for (int32_t k = 0; k < CSET_TILE_TYPE_BUTTONS; ++k) {
        xoguiButton* b = csetGui.tileTypeButtons[k];
        if (k < n && tab >= 0 && tab <= 2) {
            xoguiComponentEnable(b->base);
            drawFaceOf(b, object, k);
            b->base->tooltipText = csetObjectTooltip(object, k);
        } else {
            xoguiComponentDisable(b->base);
            drawFaceOf(b, TILE_EMPTY, 0);
            b->base->tooltipText = nullptr;
        }
    }
    return xoguiRunDialog(csetGui.tileTypeWindow, tab);
}
