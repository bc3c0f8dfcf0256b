// Saving the group and the question that guards unsaved changes.
#include <algorithm>
#include <cstring>

#include "cset/cset_boxes.h"
#include "cset/cset_cmds.h"
#include "cset/cset_group.h"
#include "level/lvg_dialogs.h"
#include "level/lvg.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "xo/xoshown_name.h"

namespace {

// Texts for one situation. The question and the retry each hold one %s, which is filled with the
// group name from groupName().
struct ConfirmTexts {
    const char* title;
    const char* question;
    const char* retryTitle;
    const char* retry;
};

// Kinds 1, 2 and 3 of csetConfirmUnsavedChanges select the first three rows: exit, load and new
// group. Any other kind falls back to the last, generic row.
const ConfirmTexts CONFIRM[4] = {
    {"Exit confirmation",
     "You are about to exit and there are unsaved changes in the group \"%s\". Do you want to save the group?\n'Yes' "
     "exits and saves the group. 'No' exits and does not save the group, 'Cancel' cancels the exit.",
     "Save of existing group cancelled or failed when trying to exit!",
     "When trying to exit, the save either failed or was cancelled, and there are still unsaved changes in the group "
     "\"%s\".\nDo you want to make another attempt to save the group (possibly in a different location)?\n'Yes' "
     "makes another attempt to save the group and exit. 'No' exits and does not save the group, 'Cancel' cancels the "
     "exit."},
    {"Load group confirmation",
     "Loading a group will erase the existing group \"%s\" with unsaved changes which has not been saved since the "
     "last change. Do you want to save the existing group?\n'Yes' saves the existing group before the new group is "
     "loaded. 'No' loads the new group in without saving the existing group, 'Cancel' cancels the load.",
     "Save of existing group cancelled or failed when trying to load a group in!",
     "When trying to load a group, the save of the existing group either failed or was cancelled, and there are still "
     "unsaved changes in the existing group \"%s\". Do you want to make another attempt to save the existing group "
     "(possibly in a different location)?\n'Yes' makes another attempt to save the existing group before the new "
     "group is loaded. 'No' loads the new group in without saving the existing group, 'Cancel' cancels the load."},
    {"Create new group confirmation",
     "Creating a new group will erase the existing group \"%s\" with unsaved changes which has not been saved since "
     "the last change. Do you want to save the existing group?\n'Yes' saves the existing group before the new group "
     "is created. 'No' creates the new group without saving the existing group, 'Cancel' cancels the creation of the "
     "new group.",
     "Save of existing group cancelled or failed when trying to create a new group!",
     "When trying to create a new group, the save of the existing group either failed or was cancelled, and there "
     "are still unsaved changes in the existing group \"%s\". Do you want to make another attempt to save the "
     "existing group (possibly in a different location)?\n'Yes' makes another attempt to save the existing group "
     "before the new group is created. 'No' creates the new group without saving the existing group, 'Cancel' "
     "cancels the creation of the new group."},
    {"Confirmation",
     "There are unsaved changes in \"%s\". Do you want to save? (note, this dislog should only be seen if there's a "
     "programing error somewhere)",
     "Save of existing group cancelled or failed",
     "The save of \"%s\" either failed or was cancelled. Do you want to make another attempt to save? (note, this "
     "dislog should only be seen if there's a programing error somewhere)"},
};

// Shared by every question in this file: the box is centred and raised with the critical flag.
constexpr uint32_t ASK_FLAGS = XOGUI_WINDOW_CENTRE | XOGUI_WINDOW_CRITICAL;

// Gives an empty string when there is no group or the group has no name, so the %s in the texts
// always receives a valid pointer.
const char* groupName() { return csetState.group && csetState.group->name ? csetState.group->name : ""; }

}  // namespace

// Returns 0 only when the user answers No to either the first question or a retry. Every other
// outcome returns -1: no unsaved changes, Cancel or any other answer, or a successful save.
int32_t csetConfirmUnsavedChanges(int32_t kind) {
    if (!csetIsUnsaved(csetState.changeState)) return -1;
    // Example: kind 2 selects CONFIRM[1], the load texts; kind 0 or kind 7 selects CONFIRM[3].
    const ConfirmTexts& t = CONFIRM[kind >= 1 && kind <= 3 ? kind - 1 : 3];
    int32_t answer = csetAskYesNoCancel(guiStyleNormal, t.title, ASK_FLAGS, t.question, groupName());
    // The first pass saves with saveAs 0, which keeps the current file unless csetSaveGroup
    // decides otherwise. Each later pass uses -1, which makes csetSaveGroup open the file chooser.
    for (int32_t saveAs = 0;; saveAs = -1) {
        if (answer == XOGUI_ID_NEGATIVE) return 0;
        if (answer != XOGUI_ID_AFFIRMATIVE) return -1;
        // Any result other than XO_OK counts as a failure and leads to the retry question. That
        // includes the 1 that csetTakeFileName returns for an over-long chosen path.
        if (csetSaveGroup(saveAs) == XO_OK) return -1;
        answer = csetAskYesNoCancel(guiStyleError, t.retryTitle, ASK_FLAGS, t.retry, groupName());
    }
}

// Adopts path as the group's file name. A path longer than CSET_FILE_NAME_MAX characters is
// refused with a message and returns 1, and the stored name is left unchanged.
int32_t csetTakeFileName(const char* path) {
    size_t n = std::strlen(path);
    if (n > size_t(CSET_FILE_NAME_MAX)) {
        csetTell(guiStyleError, "OK", "File name too long", XOGUI_WINDOW_CENTRE,
                 "The path of the chosen file is longer than %d characters, so the group cannot use it.",
                 int(CSET_FILE_NAME_MAX));
        return 1;
    }
    // Copies n + 1 bytes so the terminator comes along. With n at most CSET_FILE_NAME_MAX, this is
    // at most CSET_FILE_NAME_MAX + 1 bytes.
    std::memcpy(csetState.fileName, path, n + 1);
    return 0;
}

void csetCopyFileName(char* out, size_t size) {
    // A zero size writes nothing, not even a terminator.
    if (size == 0) return;
    // The length is bounded by both the output room and the stored buffer, so reading stops inside
    // fileName even if it holds no terminator. Example: size 5 with a stored name of 12 characters
    // gives n = 4, so only the first four characters plus '\0' are written.
    size_t n = strnlen(csetState.fileName, std::min(size - 1, sizeof csetState.fileName - 1));
    std::memcpy(out, csetState.fileName, n);
    out[n] = '\0';
}

// saveAs nonzero forces the file chooser. A path the chooser picks is adopted only after the write
// succeeds. On success the change state becomes CSET_SAVED. Any early return leaves both the file
// name and the change state as they were.
xoError csetSaveGroup(int32_t saveAs) {
    LevelGroup* group = csetState.group;
    // Without a group there is nothing to save.
    if (!group) return XO_ERR_SANITY;
    char path[LVG_PATH_SIZE + 1];
    csetCopyFileName(path, sizeof path);
    bool chosen = false;
    // The chooser also opens when lvgIsDefaultLevelDir reports the current path. Any nonzero
    // chooser result is returned as it stands.
    if (saveAs || lvgIsDefaultLevelDir(path)) {
        xoError r = lvgChooseFileToSave(path, 0);
        if (r) return r;
        chosen = true;
    } else if (csetState.changeState == CSET_DRASTIC) {
        int32_t answer = csetAskYesNoCancel(
            guiStyleNormal, "Saving with drastic changes confirmation", ASK_FLAGS,
            "The group has changed drastically since the last save. You might want to consider saving to a different "
            "file. Do you want to save to the existing file \"%s\"? If you chose 'No', you will be asked to choose "
            "another file to save to.",
            xoShownName(path));
        // The negative answer gives up without saving. The middle answer opens the chooser. Any
        // other answer falls through and saves to the existing path.
        if (answer == XOGUI_ID_NEGATIVE) return XO_NOT_PERFORMED;
        if (answer == XOGUI_ID_MIDDLE) {
            xoError r = lvgChooseFileToSave(path, 0);
            if (r) return r;
            chosen = true;
        }
    }
    // A chosen path that is too long is refused here, before anything is written. csetTakeFileName
    // shows the message and its 1 becomes the result.
    if (chosen && std::strlen(path) > size_t(CSET_FILE_NAME_MAX)) return csetTakeFileName(path);
    // Short-circuit order: a backup is tried only when enablecsetbackups is set. The
    // continue/abort question appears only when lvgMakeBackup does not return XO_OK. Only Abort
    // stops the save.
    if (enablecsetbackups && lvgMakeBackup(path, backupfileextension) != XO_OK &&
        !csetAskContinueAbort(guiStyleError, "Skip backup confirmation", ASK_FLAGS,
                              "The attempt to backup the file \"%s\" failed or did not take place. Continue with the "
                              "save?\n'Continue' saves the file without making a backup. 'Abort' aborts this "
                              "save-operation and does not save this group.",
                              xoShownName(path)))
        return XO_NOT_PERFORMED;
    xoError r = lvgSaveWithDialogs(group, path, 0);
    // A failed write returns before the name or the state changes, so the group still counts as
    // unsaved.
    if (r) return r;
    if (chosen) csetTakeFileName(path);
    csetSetChangeState(CSET_SAVED);
    return XO_OK;
}

xoError csetCmdSaveGroup(xoguiComponent* component, intptr_t, xoguiEventInfo*) {
    // The Save As row of the group menu carries user value 1, which maps to saveAs -1. Any other
    // value saves normally with 0.
    xoError r = csetSaveGroup(csetUserValue(component) == 1 ? -1 : 0);
    // Negative errors are passed on. Non-negative results, such as the 1 for an over-long name,
    // are reported to the GUI as XO_OK.
    return r < 0 ? r : XO_OK;
}
