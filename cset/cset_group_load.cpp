// Loading, merging and starting groups, leaving the editor, and telling
// whether two paths name one file.
#include <allegro.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cset/cset_boxes.h"
#include "cset/cset_cmds.h"
#include "cset/cset_group.h"
#include "cset/cset_info_dialog.h"
#include "level/lvg_dialogs.h"
#include "level/levelmerge.h"
#include "level/lvg.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xofile.h"
#include "xo/xoshown_name.h"

namespace {

// Compares the path's extension with the backup extension, ignoring case.
bool hasBackupExtension(const char* path) { return ustricmp(get_extension(path), backupfileextension) == 0; }

// The resolved form of a path whose file may not exist yet: its directory
// resolved, its own name kept.
std::string resolved(const char* path) {
    char buffer[PATH_MAX];
    // realpath succeeds only for a path that exists. For a new file the directory part is resolved
    // instead and the name is appended.
    if (realpath(path, buffer)) return buffer;
    std::string p(path);
    size_t slash = p.find_last_of('/');
    // Example: "new.lvg" resolves "." and "/new.lvg" resolves "/". If the directory does not
    // resolve either, the path is returned as given.
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (realpath(dir.c_str(), buffer)) return std::string(buffer) + "/" + name;
    return p;
}

// Asks for the password until it is given; -1 given, 0 refused.
int32_t askPassword(const LevelGroup* loaded, const char* path) {
    // Holds 39 bytes, the room csetPasswordDialog allows. It starts empty and keeps the last
    // typing between tries.
    char typed[39] = "";
    for (;;) {
        if (csetPasswordDialog(path, typed) != XOGUI_ID_AFFIRMATIVE) {
            csetTell(guiStyleError, "OK.", "Not loaded/merged.", XOGUI_WINDOW_CENTRE,
                     "Because you did not enter the group password, the group \"%s\" could not be loaded/merged.",
                     loaded->name ? loaded->name : "");
            return 0;
        }
        // Compared ignoring case; a wrong password shows a box and the loop asks again.
        if (xoStrEqualNoCase(typed, loaded->password)) return -1;
        csetTell(guiStyleError, "OK.", "Wrong password.", XOGUI_WINDOW_CENTRE,
                 "The group-password you entered was wrong. Please try again.");
    }
}

}  // namespace

int32_t csetSameFile(const char* a, const char* b) {
    struct stat sa, sb;
    // The device-and-inode test needs both files to exist. If either stat fails, the resolved
    // paths are compared as strings.
    if (stat(a, &sa) == 0 && stat(b, &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? -1 : 0;
    return resolved(a) == resolved(b) ? -1 : 0;
}

int32_t csetPasswordDialog(const char* path, char* buffer) {
    // The shared dialog objects point at path and buffer without copying them, so both must live
    // until the dialog returns. d2 puts the edit cursor at the end of the text already there.
    csetPasswordDialogObjects[CSET_PASSWORD_PATH].dp = const_cast<char*>(path);
    csetPasswordDialogObjects[CSET_PASSWORD_EDIT].dp = buffer;
    csetPasswordDialogObjects[CSET_PASSWORD_EDIT].d2 = static_cast<int>(std::strlen(buffer));
    return guiPopupAllegroDialog(csetPasswordDialogObjects, CSET_PASSWORD_EDIT);
}

xoError csetLoadOrMergeGroup(int32_t merge) {
    LevelGroup* group = csetState.group;
    // Merging into a current file that has the backup extension needs a yes before any file is
    // chosen.
    if (merge && hasBackupExtension(csetState.fileName) &&
        !csetAskYesNo(guiStyleNormal, "Merge group: Possible backup file", XOGUI_WINDOW_CENTRE,
                      "Warning: The file \"%s\" of the group you have chosen to merge into has the extension \"%s\" "
                      "used for backup files. This might mean that it's a backup file and there's probably a newer "
                      "version of the file around. Do you want to merge into this file?",
                      xoShownName(csetState.fileName), backupfileextension))
        return XO_NOT_PERFORMED;

    std::string filter = "lvg";
    // When the setting allows, the backup extension is added to the load filter after a ';'.
    if (csetloaddialogshowbakfiles) filter += std::string(";") + backupfileextension;
    char path[LVG_PATH_SIZE + 1];
    csetCopyFileName(path, sizeof path);
    xoError r = lvgChooseFileToLoad(path, merge, filter.c_str());
    if (r) return r;
    // An empty path ends here with XO_OK and nothing changed.
    if (!path[0]) return XO_OK;
    // For a load, an over-long name stops here with csetTakeFileName's 0 or 1, and no file is
    // read.
    if (!merge && std::strlen(path) > size_t(CSET_FILE_NAME_MAX)) return csetTakeFileName(path);
    // The unsaved-changes check comes only for a load, and only after the file dialog.
    if (!merge && !csetConfirmUnsavedChanges(2)) return XO_NOT_PERFORMED;

    LevelGroup* loaded = nullptr;
    int32_t version = 0;
    r = lvgLoadWithDialogs(&loaded, path, merge, &version);
    const bool salvaged = r == LVG_SALVAGED;
    if (r != XO_OK && !salvaged) {
        groupFree(loaded);
        return r;
    }
    if (loaded->password && loaded->password[0]) {
        // Files of version 6 or older only show the password; newer ones must have it typed in.
        if (version <= 6) {
            csetTell(guiStyleNormal, "OK. I'll bear that in mind.", "Just a friendly warning.", XOGUI_WINDOW_CENTRE,
                     "From now on, you will be required to enter the group-password if you want to load or merge "
                     "this level into the construction-set. As you've just tried to load a file using a version of "
                     "the file-format older than when entering the group-password became a requirement, here is a "
                     "reminder of the password.\n\n%s\n\nOnce you save this level, you must enter the password to "
                     "load it in the construction-set (unless you clear the password-field (which means there's no "
                     "password)).",
                     loaded->password);
        } else if (!askPassword(loaded, path)) {
            groupFree(loaded);
            return XO_NOT_PERFORMED;
        }
    }

    if (merge) {
        int32_t have = groupCountLevels(group), more = groupCountLevels(loaded);
        // The sum is checked before groupMergeLevels, so a refused merge leaves the current group
        // untouched.
        if (have + more > GROUP_MAX_LEVELS) {
            csetTell(guiStyleError, "Oopsie", "Oh dear!", XOGUI_WINDOW_CENTRE,
                     "These groups have toomany levels to merge. The maximum number of levels per group is %d.\n"
                     "Group \"%s\" has %d levels, and Group \"%s\" has %d levels.\nThe groups will not be merged",
                     GROUP_MAX_LEVELS, group->name, have, loaded->name, more);
            groupFree(loaded);
            return XO_NOT_PERFORMED;
        }
        groupMergeLevels(group, loaded, group->current);
        csetRaiseChangeState(salvaged ? CSET_DRASTIC : CSET_CHANGED);
        csetTell(guiStyleNormal, "OK", "Merge succeeded", XOGUI_WINDOW_CENTRE,
                 "The %d levels of the merged group \"%s\" have successfully been merged into the current group "
                 "\"%s\" (which now contains %d levels) after the current level.",
                 more, loaded->name, group->name, groupCountLevels(group));
        // Freed only after the message, which still reads loaded->name.
        groupFree(loaded);
    } else {
        // A file of no levels is given a fresh one: the editor always has a
        // current level. Without memory for it the old group stays.
        const bool empty = !groupFirstLevel(loaded);
        if (empty) {
            r = groupFixUp(loaded);
            if (r < 0) {
                groupFree(loaded);
                return r;
            }
        }
        // A group without a current level starts at its first one.
        if (!loaded->current) loaded->current = groupFirstLevel(loaded);
        // The new group is installed before the old one is freed, so csetState.group never holds a
        // freed group.
        csetState.group = loaded;
        groupFree(group);
        csetTakeFileName(path);
        // CSET_SAVED is set first for a clean load, then CSET_CHANGED is raised when an empty file
        // was given a fresh level.
        if (salvaged) csetRaiseChangeState(CSET_DRASTIC);
        else csetSetChangeState(CSET_SAVED);
        if (empty) csetRaiseChangeState(CSET_CHANGED);
        r = csetResetViewForLevel();
    }
    // Undo is cleared after both merge and load, even when resetting the view failed.
    csetUndoClear();
    // Only a negative r is passed on; any other value becomes XO_OK.
    return r < 0 ? r : XO_OK;
}

xoError csetCmdLoadOrMergeGroup(xoguiComponent* component, intptr_t, xoguiEventInfo*) {
    // A user value of 1 on the component selects merge.
    xoError r = csetLoadOrMergeGroup(csetUserValue(component) == 1 ? -1 : 0);
    return r < 0 ? r : XO_OK;
}

xoError csetNewGroup() {
    if (!csetConfirmUnsavedChanges(3)) return XO_NOT_PERFORMED;
    // The new group first: the old one goes only once it exists.
    LevelGroup* fresh = nullptr;
    xoError r = groupCreate(&fresh);
    if (r >= 0) r = groupInitNew(fresh);
    if (r < 0) {
        groupFree(fresh);
        return r;
    }
    LevelGroup* old = csetState.group;
    csetState.group = fresh;
    groupFree(old);
    // The file name is reset to the default level directory.
    lvgDefaultLevelDir(csetState.fileName);
    csetRaiseChangeState(CSET_DRASTIC);
    csetUndoClear();
    r = csetResetViewForLevel();
    return r < 0 ? r : XO_OK;
}

xoError csetCmdNewGroup(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    xoError r = csetNewGroup();
    return r < 0 ? r : XO_OK;
}

xoError csetCmdExit(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    // Declining the unsaved-changes prompt keeps the editor open and still returns XO_OK.
    if (!csetConfirmUnsavedChanges(1)) return XO_OK;
    ScreenNode* top = screenTop();
    if (!top) return XO_OK;
    // Marks the editor's screen done when it is on top; otherwise the screen just below the top is
    // marked done instead.
    if (top->ops == &csetScreenOps) top->done = -1;
    else if (top->below) top->below->done = -1;
    return XO_OK;
}
