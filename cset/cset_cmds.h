// Every command and handler the editor's controls reach, by the file that
// holds it. A command bound to a button or a key shortcut has the toolkit's
// action form: the component (button or key shortcut; csetUserValue gives its
// user value), the activation argument and the GUI event (pointer button,
// position, key, modifier set). csetIsRightForm tells its right-button form.
#pragma once
#include <cstdint>

#include "cset/cset.h"
#include "xogui/xogui.h"

struct Level;
struct LevelGroup;

// User value of a button or key shortcut component.
intptr_t csetUserValue(xoguiComponent* component);
// Pointer button 2, or the key pressed with Shift.
int32_t csetIsRightForm(const xoguiEventInfo* info);

// ---- screen commands (cset_commands.cpp) ----
xoError csetCmdTestLevel(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetKeySelectAll(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetKeySelectNone(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetKeyLevelStartView(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetKeySaveLevelImage(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
// Drop handler of the level buttons of the select-level and split dialogs:
// 0 handled, -1 not handled.
int32_t csetOnLevelListDragDrop(xoguiComponent* target, xoguiComponent* source, xoguiEventInfo* info);

// ---- undo ----
// Sets up an empty ring of size entries; 0x80000001 when that many would not
// fit the memory. Slots are made as entries come, so a ring costs memory
// only for what it has held.
xoError csetUndoAllocate(uint32_t size);
// The slots made so far: at most size, and at most twice the most entries
// held at once (64 before the first).
uint32_t csetUndoCapacity();
// Frees the ring (size 0).
void csetUndoRelease();
void csetUndoPush(UndoBuffer* buffer, const UndoEntry* entry);
// Records the square at (column, row) of the level with the editor's
// selection, current layer and last laid pipe, as an edit does before it
// changes the square.
void csetUndoRecord(UndoEntry* entry, const Level* level, int32_t column, int32_t row);
void csetUndoClear();
void csetApplyUndoEntry(UndoEntry* entry, Level* level);
xoError csetCmdUndo(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdRedo(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);

// ---- square edits and their commands ----
int32_t csetEditRemoveLayer(Level* level, int32_t column, int32_t row, int32_t layer);
int32_t csetEditClearObstacle(Level* level, int32_t column, int32_t row);
int32_t csetEditSetTileType(Level* level, int32_t column, int32_t row, int32_t layer, int32_t tileType);
int32_t csetEditNextTileType(Level* level, int32_t column, int32_t row, int32_t layer);
int32_t csetEditPlaceTile(Level* level, int32_t column, int32_t row, int32_t layer, int32_t object, int32_t tileType);
int32_t csetEditReplaceLayer(Level* level, int32_t column, int32_t row, int32_t layer, int32_t object,
                             int32_t tileType);
int32_t csetEditSetObstacle(Level* level, int32_t column, int32_t row, int32_t obstacle);
int32_t csetEditToggleInterchange(Level* level, int32_t column, int32_t row, int32_t layer);
int32_t csetEditFlipObstacle(Level* level, int32_t column, int32_t row, int32_t layer);
int32_t csetEditSwitchOrFlip(Level* level, int32_t column, int32_t row, int32_t layer);
int32_t csetEditSwapLayers(Level* level, int32_t column, int32_t row, int32_t a, int32_t b);
int32_t csetEditMoveLayer(Level* level, int32_t column, int32_t row, int32_t from, int32_t to);
int32_t csetEditToggleCorners(Level* level, int32_t column, int32_t row, int32_t cornerBit);
// The drawing edit of pointer button 1 on the current level: the layer
// changed, or 127.
int32_t csetDrawItemAt(int32_t column, int32_t row, int32_t layer, int32_t object, int32_t tileType);
xoError csetOnLayerButton(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetOnSquareCornersPanel(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdFlipOrSwitchSquare(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdRandomPosition(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
int32_t csetOnLayerDragDrop(xoguiComponent* target, xoguiComponent* source, xoguiEventInfo* info);

// ---- palette, tile-type and drawing tools ----
xoError csetOnPaletteTab(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetOnPaletteItemChosen(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetOnTileTypesButton(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetOnTileTypeChosen(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetOnEraserToggle(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetOnRandomTileToggle(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetOnBlocksPalette(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdRotateTileLeft(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdRotateTileRight(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdFlipTileVertically(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdFlipTileHorizontally(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
void csetEraserOff();
void csetRandomTileOff();
// The wheel's rotation of the current item; ninety: a 90-degree step.
xoError csetRotateItemLeft(int32_t ninety);
xoError csetRotateItemRight(int32_t ninety);
// The middle button's change of the current item: tab 2 takes the other
// kind of its interchange pair, tabs 3 and 5 reverse the item's direction.
void csetToggleCurrentItem();

// ---- keypad pipe drawing and fill ----
xoError csetKeyDrawPipe(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdFloodFillPipe(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);

// ---- clipboard ring ----
xoError csetCmdDeleteArea(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdCut(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdCopy(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdPasteOverwrite(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdPasteTransparent(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdBlosRotateLeft(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdBlosRotateRight(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdBlosFlipVertically(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdBlosFlipHorizontally(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
// Frees every block of the ring (stage shutdown); the ring stays usable.
void csetClipboardFree();

// ---- level and group information, borders, crop ----
xoError csetCmdLevelGroupInfo(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdAddBorders(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdCropLevel(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
// Turns the colours of the information, add-borders and password dialogs
// into pixel values with the global palette; called once by csetBuildGui.
void csetConvertInfoDialogColours();

// ---- group file and level-list commands ----
xoError csetCmdNewGroup(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdLoadOrMergeGroup(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdSaveGroup(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdSplitGroup(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdNewLevel(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdDeleteLevel(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdClearLevel(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdSelectLevel(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetCmdExit(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
// 0 saved, 1 cancelled or failed after a box, or a negative code.
xoError csetSaveGroup(int32_t saveAs);
// kind 1 exit, 2 load, 3 new group, other a general question: -1 go on, 0 abort.
int32_t csetConfirmUnsavedChanges(int32_t kind);
