// The level-list commands: split, new, delete, clear and select.
#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "cset/cset_boxes.h"
#include "cset/cset_cmds.h"
#include "cset/cset_group.h"
#include "level/lvg_dialogs.h"
#include "level/leveledit.h"
#include "level/levelmerge.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "xo/xoshown_name.h"

namespace {

// The change is made whatever the view does; the view's failure is told.
xoError afterListChange(uint32_t state) {
    xoError r = csetResetViewForLevel();
    csetRaiseChangeState(state);
    csetUndoClear();
    return r;
}

// When initialisation fails the half-made level is freed and *out set to null, so callers get a
// usable level or none.
xoError makeDefaultLevel(Level** out) {
    xoError r = levelCreate(out);
    if (r < 0) return r;
    r = levelInitDefaults(*out);
    if (r < 0) {
        levelFree(*out);
        *out = nullptr;
    }
    return r;
}

}  // namespace

// Takes a snapshot of the change state and the level order before a dialog that can reorder levels
// by dragging. At least one pointer is allocated, so an empty group still gets a block; if
// allocation fails, levels stays null and a later restore brings back only the change state.
void csetRememberLevelOrder(CsetLevelOrder* order) {
    order->changeState = csetState.changeState;
    order->count = groupCountLevels(csetState.group);
    order->levels = static_cast<Level**>(std::malloc(sizeof(Level*) * size_t(order->count ? order->count : 1)));
    if (!order->levels) {
        csetTell(guiStyleError, "OK", "Warning", XOGUI_WINDOW_CENTRE,
                 "Could not allocate memory to remember order of levels.\nIf re-arranging the level-order and "
                 "'Cancel' is pressed, the original order of the levels will not be restored.");
        return;
    }
    groupLevelsToArray(order->levels, csetState.group);
}

// Puts back both the order and the change state, which cancels any raise made during the dialog,
// and frees the snapshot.
void csetRestoreLevelOrder(CsetLevelOrder* order) {
    if (order->levels) groupLevelsFromArray(csetState.group, order->levels, order->count);
    csetForgetLevelOrder(order);
    csetSetChangeState(order->changeState);
}

// Each remembered order must end in either restore or forget, or the array leaks; setting it to
// null makes a second call harmless.
void csetForgetLevelOrder(CsetLevelOrder* order) {
    std::free(order->levels);
    order->levels = nullptr;
}

// Steps: refuse a group of one level, ask for confirmation if the file looks like a backup, then
// let the user pick the first level to move. After that it chooses a new file, makes the optional
// backup, splits and saves. Every failure or cancel puts the remembered order back.
xoError csetCmdSplitGroup(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    LevelGroup* group = csetState.group;
    if (!group) return XO_OK;
    if (groupCountLevels(group) <= 1) {
        csetTell(guiStyleError, "Mmm... ok", "This group has just one level", XOGUI_WINDOW_CENTRE,
                 "There is only one level in this group, so splitting it does not make sense.");
        return XO_OK;
    }
    if (ustricmp(get_extension(csetState.fileName), backupfileextension) == 0 &&
        !csetAskYesNo(guiStyleNormal, "Split group: Possible backup file", XOGUI_WINDOW_CENTRE,
                      "Warning: The file \"%s\" of the group you have chosen to split has the extension \"%s\" used "
                      "for backup files. This might mean that it's a backup file and there's probably a newer "
                      "version of the file around. Do you want to split this file?",
                      xoShownName(csetState.fileName), backupfileextension))
        return XO_OK;

    CsetLevelOrder order;
    csetRememberLevelOrder(&order);
    int32_t answer = XOGUI_ID_NEGATIVE, index = 0;
    xoError r = csetSplitDialog(&answer, &index, group);
    if (r < 0 || answer != XOGUI_ID_AFFIRMATIVE) {
        csetRestoreLevelOrder(&order);
        return r < 0 ? r : XO_OK;
    }
    // The index is the first level moved to the new group, so 0 would move all of them and leave
    // nothing behind.
    if (index == 0) {
        csetRestoreLevelOrder(&order);
        csetTell(guiStyleError, "OK", "The group cannot be split like this", XOGUI_WINDOW_CENTRE,
                 "There are no remaining levels in the existing group. The split will not take place.");
        return XO_OK;
    }

    // The chooser starts at the current file name and is asked again until another file is picked
    // or the user cancels.
    char path[LVG_PATH_SIZE + 1];
    csetCopyFileName(path, sizeof path);
    for (;;) {
        if (lvgChooseFileToSave(path, 1) != XO_OK) {
            csetRestoreLevelOrder(&order);
            return XO_OK;
        }
        if (!csetSameFile(path, csetState.fileName)) break;
        csetTell(guiStyleError, "OK", "Same filename as original.", XOGUI_WINDOW_CENTRE,
                 "You have chosen the same filename as the original. Please chose another filename.");
    }
    if (enablecsetbackups && lvgMakeBackup(path, backupfileextension) != XO_OK &&
        !csetAskContinueAbort(guiStyleError, "Skip backup confirmation", XOGUI_WINDOW_CENTRE | XOGUI_WINDOW_CRITICAL,
                              "The attempt to backup the file \"%s\" failed or did not take place. Continue with the "
                              "save?\n'Continue' saves the file without making a backup. 'Abort' aborts this "
                              "save-operation and does not save this group.",
                              xoShownName(path))) {
        csetRestoreLevelOrder(&order);
        return XO_OK;
    }

    LevelGroup* split = nullptr;
    // Moves the levels from the chosen index onward into split.
    r = groupSplit(group, &split, index);
    if (r < 0) {
        groupFree(split);  // still empty: no level moved
        csetRestoreLevelOrder(&order);
        return r;
    }
    r = lvgSaveWithDialogs(split, path, 1);
    if (r != XO_OK) {
        // When saving fails, the moved levels are appended again after the last remaining level,
        // and the restore that follows puts back the order remembered before the dialog. A
        // positive result counts as a cancel, not an error.
        groupMergeLevels(group, split, groupLastLevel(group));
        groupFree(split);
        csetRestoreLevelOrder(&order);
        return r < 0 ? r : XO_OK;
    }
    // The old current level may have moved to the new group, so the last level that remains
    // becomes current.
    group->current = groupLastLevel(group);
    // The split file is written: that is told even when the view fails.
    r = afterListChange(CSET_DRASTIC);
    csetTell(guiStyleNormal, "OK", "Split succeeded", XOGUI_WINDOW_CENTRE,
             "The group has successfully been split.\nThe %d split levels are now in \"%s\"\nThere are %d levels "
             "remaining in the current group.",
             groupCountLevels(split), xoShownName(path), groupCountLevels(group));
    // The split group is kept only for saving and for the count in the message. The order snapshot
    // is dropped without a restore, so any dragged order stays.
    groupFree(split);
    csetForgetLevelOrder(&order);
    return r < 0 ? r : XO_OK;
}

xoError csetCmdNewLevel(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    LevelGroup* group = csetState.group;
    if (!group) return XO_OK;
    if (groupCountLevels(group) >= GROUP_MAX_LEVELS) {
        csetTell(guiStyleError, "Oopsie", "Oh dear!", XOGUI_WINDOW_CENTRE,
                 "The maximium number of levels per group (%d) has been reached. No more can be added",
                 GROUP_MAX_LEVELS);
        return XO_OK;
    }
    Level* level = nullptr;
    xoError r = makeDefaultLevel(&level);
    if (r < 0) return r;
    // The new level goes after the current one, or at the end when none is current, and then
    // becomes current.
    if (group->current) groupInsertAfter(level, group->current);
    else groupAppendLevel(group, level);
    group->current = level;
    r = afterListChange(CSET_CHANGED);
    return r < 0 ? r : XO_OK;
}

xoError csetCmdDeleteLevel(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    LevelGroup* group = csetState.group;
    Level* level = csetCurrentLevel();
    if (!level) return XO_OK;
    if (!csetAskYesNo(guiStyleNormal, "Delete level confirmation", XOGUI_WINDOW_CENTRE,
                      "Delete this level: \n\"%s\"\nAre you sure?", level->name ? level->name : ""))
        return XO_OK;
    // The only level: its successor is made first, so a failure leaves it.
    Level* fresh = nullptr;
    // Deleting the only level would leave an empty group, so a default replacement is made first;
    // if that fails, the group is left untouched.
    if (groupCountLevels(group) == 1) {
        xoError r = makeDefaultLevel(&fresh);
        if (r < 0) return r;
    }
    // The predecessor is looked up while the level still exists. Deleting level 3 of 5 makes level
    // 2 current, and deleting the first level makes the new first level current.
    Level* before = groupPrevLevel(group, level);
    levelFree(level);
    if (fresh) groupAppendLevel(group, fresh);
    group->current = before ? before : groupFirstLevel(group);
    xoError r = afterListChange(CSET_DRASTIC);
    return r < 0 ? r : XO_OK;
}

xoError csetCmdClearLevel(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    Level* level = csetCurrentLevel();
    if (!level) return XO_OK;
    if (!csetAskYesNo(guiStyleNormal, "Clear level confirmation", XOGUI_WINDOW_CENTRE,
                      "Clear this level:\n\"%s\"\nAre you sure?", level->name ? level->name : ""))
        return XO_OK;
    levelClearAllSquares(level);
    xoError r = afterListChange(CSET_DRASTIC);
    return r < 0 ? r : XO_OK;
}

xoError csetCmdSelectLevel(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    LevelGroup* group = csetState.group;
    if (!group) return XO_OK;
    if (groupCountLevels(group) <= 1) {
        csetTell(guiStyleError, "OK", "This group has just one level", XOGUI_WINDOW_CENTRE,
                 "There is only one level in this group, so there is no point in trying to chose a level.");
        return XO_OK;
    }
    CsetLevelOrder order;
    csetRememberLevelOrder(&order);
    // The dialog opens on the current level, and index receives the level the user picks.
    int32_t answer = XOGUI_ID_NEGATIVE, index = groupIndexOfLevel(group, group->current);
    xoError r = csetSelectLevelDialog(&answer, &index, group);
    if (r < 0 || answer != XOGUI_ID_AFFIRMATIVE) {
        csetRestoreLevelOrder(&order);
        return r < 0 ? r : XO_OK;
    }
    // The snapshot is dropped, so an order changed by dragging is kept even when the current level
    // stays the same.
    csetForgetLevelOrder(&order);
    Level* chosen = groupLevelAt(group, index);
    if (chosen && chosen != group->current) {
        group->current = chosen;
        r = csetResetViewForLevel();
    }
    // The dialog may have raised the change state through drags or selection, and in that case the
    // undo history is cleared; r still carries the dialog's result if the view was not reset.
    if (csetState.changeState != CSET_SAVED) csetUndoClear();
    return r < 0 ? r : XO_OK;
}
