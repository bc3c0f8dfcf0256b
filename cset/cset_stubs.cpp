// Temporary stand-ins for the commands the editor's controls call before
// their real files exist. Whoever implements one of these deletes its stub
// here in the same commit.
#include "cset/cset_cmds.h"

int32_t csetEditRemoveLayer(Level*, int32_t , int32_t , int32_t ) { return 127; }
int32_t csetEditClearObstacle(Level*, int32_t , int32_t ) { return 0; }
int32_t csetEditSetTileType(Level*, int32_t , int32_t , int32_t , int32_t ) { return 127; }
int32_t csetEditNextTileType(Level*, int32_t , int32_t , int32_t ) { return 127; }
int32_t csetEditPlaceTile(Level*, int32_t , int32_t , int32_t , int32_t , int32_t ) { return 127; }
int32_t csetEditReplaceLayer(Level*, int32_t , int32_t , int32_t , int32_t , int32_t ) { return 127; }
int32_t csetEditSetObstacle(Level*, int32_t , int32_t , int32_t ) { return 0; }
int32_t csetEditToggleInterchange(Level*, int32_t , int32_t , int32_t ) { return 127; }
int32_t csetEditFlipObstacle(Level*, int32_t , int32_t , int32_t ) { return 127; }
int32_t csetEditSwitchOrFlip(Level*, int32_t , int32_t , int32_t ) { return 127; }
int32_t csetEditSwapLayers(Level*, int32_t , int32_t , int32_t , int32_t ) { return 127; }
int32_t csetEditMoveLayer(Level*, int32_t , int32_t , int32_t , int32_t ) { return 127; }
int32_t csetEditToggleCorners(Level*, int32_t , int32_t , int32_t ) { return 0; }
int32_t csetDrawItemAt(int32_t , int32_t , int32_t , int32_t , int32_t ) { return 127; }
xoError csetOnLayerButton(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetOnSquareCornersPanel(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdFlipOrSwitchSquare(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdRandomPosition(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
int32_t csetOnLayerDragDrop(xoguiComponent*, xoguiComponent*, xoguiEventInfo*) { return -1; }
xoError csetOnPaletteTab(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetOnPaletteItemChosen(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetOnTileTypesButton(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetOnTileTypeChosen(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetOnEraserToggle(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetOnRandomTileToggle(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetOnBlocksPalette(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdRotateTileLeft(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdRotateTileRight(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdFlipTileVertically(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdFlipTileHorizontally(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
void csetEraserOff() {}
void csetRandomTileOff() {}
xoError csetRotateItemLeft(int32_t ) { return XO_OK; }
xoError csetRotateItemRight(int32_t ) { return XO_OK; }
void csetToggleCurrentItem() {}
xoError csetKeyDrawPipe(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdFloodFillPipe(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdDeleteArea(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdCut(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdCopy(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdPasteOverwrite(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdPasteTransparent(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdBlosRotateLeft(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdBlosRotateRight(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdBlosFlipVertically(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdBlosFlipHorizontally(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
void csetClipboardFree() {}
xoError csetCmdLevelGroupInfo(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdAddBorders(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdCropLevel(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
void csetConvertInfoDialogColours() {}
xoError csetCmdNewGroup(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdLoadOrMergeGroup(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdSaveGroup(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdSplitGroup(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdNewLevel(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdDeleteLevel(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdClearLevel(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdSelectLevel(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetCmdExit(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError csetSaveGroup(int32_t ) { return XO_OK; }
int32_t csetConfirmUnsavedChanges(int32_t ) { return -1; }
