// Temporary stand-ins for the commands the editor's controls call before
// their real files exist. Whoever implements one of these deletes its stub
// here in the same commit.
#include "cset/cset_cmds.h"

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
