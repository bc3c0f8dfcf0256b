// The palette state: tabs, items, the tile-type, eraser and random tile, and
// turning and mirroring the current item.
#include "cset/cset_cmds.h"
#include "cset/cset_edit.h"
#include "cset/cset_gui.h"
#include "level/leveledit.h"
#include "level/tiles.h"

namespace {

// Without built controls the activations answer 0x8000029a: the state set
// here stands for what their handlers would have set.
xoError unlessUnbuilt(xoError r) { return r == XO_ERR_SANITY ? XO_OK : r; }

// The item last chosen on the palette tab now showing.
int32_t currentItem() { return csetState.items[csetState.paletteTab]; }

// Keeps the tile type only while it is below the object's state count. Otherwise it resets to 0
// through csetUseTileType, so the control follows. For example, type 3 on an object with 2 states
// becomes 0.
void resetTileTypeFor(int32_t object) {
    if (csetState.tileType >= tileKindStateCount(object)) csetUseTileType(0);
}

}  // namespace

// The layer state changes only for a valid layer number, whatever the activation returned.
xoError csetUseLayer(int32_t layer) {
    xoError r = csetActivateLayer(layer);
    if (layer >= 0 && layer < SQUARE_LAYER_COUNT) csetState.currentLayer = layer;
    return unlessUnbuilt(r);
}

// On any answer other than the sanity error, the tab control's own handler is left to update the
// tab, tile type, eraser and random tile.
xoError csetUseTab(int32_t tab) {
    xoError r = csetActivateTab(tab);
    if (r == XO_ERR_SANITY && tab >= 0 && tab < CSET_TAB_COUNT) {
        csetState.paletteTab = tab;
        resetTileTypeFor(csetState.items[tab]);
        csetEraserOff();
        csetRandomTileOff();
    }
    return unlessUnbuilt(r);
}

// Only a non-negative tile type is stored; there is no upper check against the item's state count
// here.
xoError csetUseTileType(int32_t tileType) {
    xoError r = csetActivateTileType(tileType);
    if (r == XO_ERR_SANITY && tileType >= 0) csetState.tileType = tileType;
    return unlessUnbuilt(r);
}

// On the sanity answer the state is set through csetChooseItem, but only when the object has a
// place on that tab's palette. A negative lookup leaves the state unchanged.
xoError csetUseItem(int32_t tab, int32_t object) {
    xoError r = csetSelectPaletteObject(tab, object);
    if (r == XO_ERR_SANITY && csetPaletteObjectToItem(tab, object) >= 0)
        return unlessUnbuilt(csetChooseItem(tab, object));
    return unlessUnbuilt(r);
}

// A tab out of range is ignored with XO_OK. The tile type is reset before showing the item, so the
// shown item never gets a type it lacks.
xoError csetChooseItem(int32_t tab, int32_t object) {
    if (tab < 0 || tab >= CSET_TAB_COUNT) return XO_OK;
    csetState.items[tab] = object;
    resetTileTypeFor(object);
    return csetShowTabItem(tab, object, csetState.tileType);
}

// Without a component the tab number comes from the argument. A right-form event also opens that
// tab's palette menu with the current tile type; an error from the menu returns before the eraser
// and random tile are turned off.
xoError csetOnPaletteTab(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info) {
    const int32_t t = static_cast<int32_t>(component ? csetUserValue(component) : argument);
    if (t < 0 || t >= CSET_TAB_COUNT) return XO_OK;
    csetState.paletteTab = t;
    resetTileTypeFor(csetState.items[t]);
    if (info && csetIsRightForm(info)) {
        xoError r = csetOpenPaletteMenu(t, csetState.tileType);
        if (r < 0) return r;
    }
    csetEraserOff();
    csetRandomTileOff();
    return XO_OK;
}

// The argument is the tab. The component's user value is a palette position, converted to an
// object, and any object outside 0 to LEVEL_OBJECT_LAST is ignored.
xoError csetOnPaletteItemChosen(xoguiComponent* component, intptr_t argument, xoguiEventInfo*) {
    const int32_t tab = static_cast<int32_t>(argument);
    if (tab < 0 || tab >= CSET_TAB_COUNT || !component) return XO_OK;
    const int32_t object = csetPaletteItemToObject(tab, static_cast<int32_t>(csetUserValue(component)));
    if (object < 0 || object > LEVEL_OBJECT_LAST) return XO_OK;
    return unlessUnbuilt(csetChooseItem(tab, object));
}

// With a key, KEY_0_PAD means middle and KEY_5_PAD means left; with no key, buttons 3 and 1 mean
// the same. Button 2 without a key opens the tile-type menu for the current item. Middle steps the
// tile type of the selected square on the current layer; left steps the palette's tile type.
xoError csetOnTileTypesButton(xoguiComponent*, intptr_t, xoguiEventInfo* info) {
    if (!info) return XO_OK;
    const bool middle = info->key ? info->key == KEY_0_PAD : info->button == 3;
    const bool left = info->key ? info->key == KEY_5_PAD : info->button == 1;
    if (!info->key && info->button == 2) return csetOpenTileTypeMenu(csetState.paletteTab, currentItem());
    if (middle) {
        Level* level = csetCurrentLevel();
        if (!level || !csetHasSelection()) return XO_OK;
        // The selection's x is the column and its y is the row.
        const int32_t c = csetState.selection.x, r = csetState.selection.y, l = csetState.currentLayer;
        if (l < 0 || l >= SQUARE_LAYER_COUNT) return XO_OK;
        const SquareLayer* layer = &level->rows[r][c].layers[l];
        const int32_t next = tileKindNextState(squareLayerKind(layer), layer->tileType);
        // Edits the level only when the next state differs, but the square is redrawn either way.
        if (next != layer->tileType) csetEditSetTileType(level, c, r, l, next);
        csetShowSquare(level, c, r);
    } else if (left) {
        const int32_t t = tileKindNextState(currentItem(), csetState.tileType);
        if (t != csetState.tileType) {
            csetState.tileType = t;
            return unlessUnbuilt(csetShowPipeTabItems(csetState.items, t));
        }
    }
    return XO_OK;
}

// Takes the component's user value, or the argument when there is no component, with no range
// check.
xoError csetOnTileTypeChosen(xoguiComponent* component, intptr_t argument, xoguiEventInfo*) {
    csetState.tileType = static_cast<int32_t>(component ? csetUserValue(component) : argument);
    return unlessUnbuilt(csetShowPipeTabItems(csetState.items, csetState.tileType));
}

namespace {

// Gives -1 or 0 from a button's toggled flag; for any other caller, the argument decides.
int32_t toggledState(xoguiComponent* component, intptr_t argument) {
    if (component && component->type == XOGUI_TYPE_BUTTON) return xoguiButtonFromComponent(component)->toggled ? -1 : 0;
    return argument ? -1 : 0;
}

}  // namespace

// The eraser and the random tile exclude each other: turning one on turns the other off.
xoError csetOnEraserToggle(xoguiComponent* component, intptr_t argument, xoguiEventInfo*) {
    csetState.bEraser = toggledState(component, argument);
    if (csetState.bEraser && csetState.bRandomTile) csetRandomTileOff();
    return XO_OK;
}

xoError csetOnRandomTileToggle(xoguiComponent* component, intptr_t argument, xoguiEventInfo*) {
    csetState.bRandomTile = toggledState(component, argument);
    if (csetState.bRandomTile && csetState.bEraser) csetEraserOff();
    return XO_OK;
}

void csetEraserOff() {
    csetState.bEraser = 0;
    csetSetEraserToggle(0);
}

void csetRandomTileOff() {
    csetState.bRandomTile = 0;
    csetSetRandomTileToggle(0);
}

xoError csetOnBlocksPalette(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }

namespace {

// The current item through a kind map (tile tabs) or a direction map
// (obstacle tabs); the item itself where the tab has no such change.
int32_t mappedItem(TileKindMap kinds, DirectionMap directions) {
    const int32_t tab = csetState.paletteTab, item = currentItem();
    int32_t mapped = item;
    if (tab <= 2) mapped = tileApplyKindMap(item, kinds);
    else if (tab == 3 || tab == 5)
        mapped = LEVEL_OBJECT_OBSTACLE_BASE + obstacleMapDirection(item - LEVEL_OBJECT_OBSTACLE_BASE, directions);
    // A kind the tables cannot turn stays as it is.
    return csetPaletteObjectToItem(tab, mapped) >= 0 ? mapped : item;
}

// After choosing the mirrored item on a tile tab (0 to 2), the mirror may also change the tile
// type. It is applied only when tileKindFlipState reports a change.
xoError flipItem(TileKindMap kinds, DirectionMap directions) {
    const int32_t item = mappedItem(kinds, directions);
    xoError r = csetUseItem(csetState.paletteTab, item);
    if (r < 0) return r;
    int32_t type = csetState.tileType;
    if (csetState.paletteTab <= 2 && tileKindFlipState(&type, item)) return csetUseTileType(type);
    return XO_OK;
}

}  // namespace

xoError csetRotateItem(TileKindMap kinds, DirectionMap directions) {
    // Tab 4 is never turned.
    if (csetState.paletteTab == 4) return XO_OK;
    return csetUseItem(csetState.paletteTab, mappedItem(kinds, directions));
}

// A nonzero ninety turns by 90 degrees; zero turns by 45.
xoError csetRotateItemLeft(int32_t ninety) {
    return ninety ? csetRotateItem(tileKindRotate90Acw, directionRotate90Acw)
                  : csetRotateItem(tileKindRotate45Acw, directionRotate45Acw);
}

xoError csetRotateItemRight(int32_t ninety) {
    return ninety ? csetRotateItem(tileKindRotate90Cw, directionRotate90Cw)
                  : csetRotateItem(tileKindRotate45Cw, directionRotate45Cw);
}

// The right form of the command turns by 90 degrees, the plain form by 45.
xoError csetCmdRotateTileLeft(xoguiComponent*, intptr_t, xoguiEventInfo* info) {
    return csetRotateItemLeft(csetIsRightForm(info));
}

xoError csetCmdRotateTileRight(xoguiComponent*, intptr_t, xoguiEventInfo* info) {
    return csetRotateItemRight(csetIsRightForm(info));
}

xoError csetFlipItemVertically() { return flipItem(tileKindMirrorUpDown, directionMirrorUpDown); }
xoError csetFlipItemHorizontally() { return flipItem(tileKindMirrorLeftRight, directionMirrorLeftRight); }

xoError csetCmdFlipTileVertically(xoguiComponent*, intptr_t, xoguiEventInfo*) { return csetFlipItemVertically(); }
xoError csetCmdFlipTileHorizontally(xoguiComponent*, intptr_t, xoguiEventInfo*) { return csetFlipItemHorizontally(); }

// Tab 2 swaps the item with its pair, while tabs 3 and 5 point the obstacle the opposite way. The
// null kind map is never reached, because mappedItem uses kinds only on tabs 0 to 2. The result of
// csetUseItem is dropped.
void csetToggleCurrentItem() {
    const int32_t tab = csetState.paletteTab;
    int32_t item = currentItem();
    if (tab == 2) tileKindTogglePair(&item);
    else if (tab == 3 || tab == 5) item = mappedItem(nullptr, directionOpposite);
    csetUseItem(tab, item);
}
