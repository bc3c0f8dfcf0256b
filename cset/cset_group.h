// The group commands' shared steps: the level-list dialogs, remembering the
// level order, and the editor's file name.
#pragma once
#include <cstddef>
#include <cstdint>

#include "cset/cset.h"
#include "xogui/xogui.h"

// The select-level and split dialogs: the answer (XOGUI_ID_AFFIRMATIVE or
// not) and the chosen level's index; a negative code when they cannot be built.
xoError csetSelectLevelDialog(int32_t* answer, int32_t* index, LevelGroup* group);
xoError csetSplitDialog(int32_t* answer, int32_t* firstIndex, LevelGroup* group);
xoError csetOnLevelListSelect(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetOnLevelListInfo(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError csetOnSplitLevelChosen(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
// Frames the levels from first to last (erase: draws the frame in the
// background colour).
void csetDrawSplitMarker(xoguiComponent* first, xoguiComponent* last, int32_t erase);

// The group's level pointers in list order with the change state; restoring
// rebuilds the list from them (when they were had) and puts the state back.
struct CsetLevelOrder {
    Level** levels;  // null when the array could not be had
    int32_t count;
    uint32_t changeState;
};
void csetRememberLevelOrder(CsetLevelOrder* order);
void csetRestoreLevelOrder(CsetLevelOrder* order);
void csetForgetLevelOrder(CsetLevelOrder* order);

xoError csetLoadOrMergeGroup(int32_t merge);
xoError csetNewGroup();
// The chosen path becomes the file name; 0, or 1 after a box when it does
// not fit.
int32_t csetTakeFileName(const char* path);
// Copies the file name into out (size bytes), cut to fit and always ended.
void csetCopyFileName(char* out, size_t size);
// -1 when both name the same file: the same device and inode for files that
// exist, else the same resolved path.
int32_t csetSameFile(const char* a, const char* b);
// The password dialog of a protected group: its answer; the text in buffer
// (39 characters of room).
int32_t csetPasswordDialog(const char* path, char* buffer);
