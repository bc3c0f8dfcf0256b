// TEMPORARY stand-ins for the level-group file dialogs, close enough to
// drive the group commands: the selector, the overwrite and backup-name
// questions, loading, saving with its error box, and the backup copy.
// Deleted when the real ones reach this branch.
#include <allegro.h>

#include <cstring>

#include "cset/cset_lvg_dialogs.h"
#include "level/lvg.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "xo/xofile.h"
#include "xogui/xogui.h"

// Compares the path's extension with the given one, ignoring case.
static bool hasExtension(const char* path, const char* extension) {
    return ustricmp(get_extension(path), extension) == 0;
}

// Opens the file selector again until an existing file is chosen, confirming any file with the
// backup extension. A missing file shows a box and reopens the selector. Cancelling, or a failed
// existence check, empties path and returns XO_NOT_PERFORMED.
xoError lvgChooseFileToLoad(char* path, int32_t merge, const char* extensions) {
    const char* message =
        merge ? "Select group of levels to merge into the current group." : "Select group of levels to load.";
    for (;;) {
        if (!guiFileSelect(message, path, extensions, LVG_PATH_SIZE, 432, 280)) {
            path[0] = '\0';
            return XO_NOT_PERFORMED;
        }
        int32_t exists = 0;
        if (xoFileExists(path, &exists) < 0) {
            path[0] = '\0';
            return XO_NOT_PERFORMED;
        }
        if (!exists) {
            xoguiMessageBox(guiStyleError, "Oopsie", "Oh damnation!", XOGUI_WINDOW_CENTRE,
                            "The file \"%s\" does not exist.", path);
            continue;
        }
        if (hasExtension(path, backupfileextension) &&
            !xoguiMessageBoxYesNo(guiStyleNormal, "Possible backup file", XOGUI_WINDOW_CENTRE, "%s this file?",
                                  merge ? "Merge" : "Load"))
            continue;
        return XO_OK;
    }
}

// A missing file gives XO_ERR_IO_NOENT without a box. A load failure shows its box and returns
// XO_NOT_PERFORMED. The version read is passed out even when loading fails.
xoError lvgLoadWithDialogs(LevelGroup** group, const char* path, int32_t, int32_t* version) {
    int32_t exists = 0;
    xoError r = xoFileExists(path, &exists);
    if (r < 0) return r;
    if (!exists) return XO_ERR_IO_NOENT;
    int32_t v = 0;
    r = lvgLoad(group, path, &v, nullptr);
    if (version) *version = v;
    if (r >= 0) return XO_OK;
    xoguiMessageBox(guiStyleError, "Oh dear!", "ERROR!", XOGUI_WINDOW_CENTRE, "Error loading level-group \"%s\":\n%s",
                    path, xoGetErrorString(r));
    return XO_NOT_PERFORMED;
}

// Uses the same loop as loading but for saving. An existing file needs an overwrite confirmation,
// and a name with the backup extension needs one too. Declining either reopens the selector.
xoError lvgChooseFileToSave(char* path, int32_t split) {
    const char* message =
        split ? "Select new group of levels to split off from current group." : "Select group of levels to save.";
    for (;;) {
        if (!guiFileSelect(message, path, "lvg", LVG_PATH_SIZE, 432, 280)) {
            path[0] = '\0';
            return XO_NOT_PERFORMED;
        }
        int32_t exists = 0;
        if (xoFileExists(path, &exists) < 0) {
            path[0] = '\0';
            return XO_NOT_PERFORMED;
        }
        if (exists && !xoguiMessageBoxYesNo(guiStyleNormal, "Overwrite existing file confirmation",
                                            XOGUI_WINDOW_CENTRE | XOGUI_WINDOW_CRITICAL,
                                            "The file \"%s\" already exists. Overwrite?", path))
            continue;
        if (hasExtension(path, backupfileextension) &&
            !xoguiMessageBoxYesNo(guiStyleNormal, "Not a backup file", XOGUI_WINDOW_CENTRE, "Save to this file?"))
            continue;
        return XO_OK;
    }
}

// A save failure is shown in a box, naming the split when split is set, and becomes
// XO_NOT_PERFORMED.
xoError lvgSaveWithDialogs(LevelGroup* group, const char* path, int32_t split) {
    xoError r = lvgSave(group, path);
    if (r >= 0) return XO_OK;
    xoguiMessageBox(guiStyleError, "Oh dear!", "ERROR!", XOGUI_WINDOW_CENTRE | XOGUI_WINDOW_CRITICAL,
                    "Error saving level-group \"%s\"%s:\n%s", path, split ? " while attempting to split" : "",
                    xoGetErrorString(r));
    return XO_NOT_PERFORMED;
}

// Copies the file to the same name with the backup extension. A path that already has that
// extension is skipped after a box. A file that does not exist yet needs no backup and gives
// XO_OK.
xoError lvgMakeBackup(const char* path, const char* extension) {
    if (hasExtension(path, extension)) {
        xoguiMessageBox(guiStyleError, "OK", "File has same file-extension as backup files",
                        XOGUI_WINDOW_CENTRE | XOGUI_WINDOW_CRITICAL, "The backup will be skipped.");
        return XO_NOT_PERFORMED;
    }
    int32_t exists = 0;
    if (xoFileExists(path, &exists) < 0) return XO_NOT_PERFORMED;
    if (!exists) return XO_OK;
    // The extra bytes leave room for a backup extension longer than the path's own;
    // replace_extension is bounded by the buffer size.
    char backup[LVG_PATH_SIZE + 16];
    replace_extension(backup, path, extension, sizeof backup);
    return xoCopyFile(path, backup) < 0 ? XO_NOT_PERFORMED : XO_OK;
}
