// Choosing a file to save a level-group to, the backup before a save and
// saving with its error box.
#include <allegro.h>

#include <cstring>
#include <vector>

#include "level/lvg.h"
#include "level/lvg_dialogs.h"
#include "level/lvg_dialogs_common.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "xo/xofile.h"
#include "xo/xoshown_name.h"
#include "xo/xofile_safe.h"

// Loops like the load chooser: cancel empties the path and returns XO_NOT_PERFORMED, and a failed
// existence test returns XO_NOT_PERFORMED. Answering No to overwriting an existing file, or to
// saving under the backup extension, reopens the selector with the same path.
xoError lvgChooseFileToSave(char* path, int32_t split) {
    const char* message =
        split ? "Select new group of levels to split off from current group." : "Select group of levels to save.";
    for (;;) {
        if (!guiFileSelect(message, path, "lvg", LVG_PATH_SIZE, LVG_SELECTOR_WIDTH, LVG_SELECTOR_HEIGHT)) {
            path[0] = '\0';
            return XO_NOT_PERFORMED;
        }
        int32_t exists = 0;
        if (!lvgTestChosenFile(path, &exists, "already",
                               "The file cannot be saved at this location. Try saving elsewhere instead.",
                               LVG_BOX_CRITICAL))
            return XO_NOT_PERFORMED;
        if (exists && !lvgBoxYesNo(guiStyleNormal, "Overwrite existing file confirmation", LVG_BOX_CRITICAL,
                                   "The file \"%s\" already exists. Overwrite?", xoShownName(path)))
            continue;
        if (lvgHasExtension(path, backupfileextension) &&
            !lvgBoxYesNo(guiStyleNormal, "Not a backup file", LVG_BOX_CENTRE,
                         "Warning: The file \"%s\" you have chosen has the extension \"%s\" used for backup files. It "
                         "is not recommended to save files with the extension used for backup files. Save to this "
                         "file?",
                         xoShownName(path), backupfileextension))
            continue;
        return XO_OK;
    }
}

namespace {
// The save function lvgSaveWithDialogs calls. lvgDialogsSetSaver replaces it, and null restores
// lvgSave.
LvgSaveFn saver = lvgSave;
}

void lvgDialogsSetSaver(LvgSaveFn fn) { saver = fn ? fn : lvgSave; }

// The progress window spans the save and the error box. Any negative result gets exactly one box
// and becomes XO_NOT_PERFORMED; any other result becomes XO_OK.
xoError lvgSaveWithDialogs(LevelGroup* group, const char* path, int32_t split) {
    lvgProgressOpen(split ? "Splitting..." : "Saving...", "Saving...");
    xoError r = saver(group, path);
    xoError result = XO_OK;
    if (r < 0) {
        lvgProgressError();
        lvgBox(guiStyleError, "Oh dear!", "ERROR!", LVG_BOX_CRITICAL, "Error saving level-group \"%s\"%s:\n%s",
               xoShownName(path), split ? " while attempting to split" : "", xoGetErrorString(r));
        result = XO_NOT_PERFORMED;
    }
    lvgProgressClose();
    return result;
}

// replace_extension writes at most room bytes, so a long path can come out cut short. The result
// is then rebuilt by hand and compared. For "levels/a.lvg" with "bak", get_extension points at
// offset 9; the dot at 8 makes the stem 8, and out must be exactly "levels/a.bak" (12 characters).
// A room of 10 cuts the name, the length test fails and the result is XO_NOT_PERFORMED.
xoError lvgFormBackupName(char* out, int32_t room, const char* path, const char* extension) {
    if (room <= 0) return XO_NOT_PERFORMED;
    replace_extension(out, path, extension, room);
    // Only the whole stem, a dot and the whole extension will do: a cut name
    // could be some other file.
    const char* old = get_extension(path);
    size_t stem = static_cast<size_t>(old - path);
    if (stem > 0 && path[stem - 1] == '.') --stem;
    size_t length = std::strlen(extension);
    if (std::strlen(out) != stem + 1 + length || std::strncmp(out, path, stem) != 0 || out[stem] != '.' ||
        std::strcmp(out + stem + 1, extension) != 0)
        return XO_NOT_PERFORMED;
    return XO_OK;
}

// Copies the existing file to the same stem with the backup extension before it is overwritten. A
// file that does not exist yet needs no backup and gives XO_OK. Every box here is a warning and
// every failure is XO_NOT_PERFORMED; the return value alone tells the caller whether a backup was
// made.
xoError lvgMakeBackup(const char* path, const char* extension) {
    if (lvgHasExtension(path, extension)) {
        lvgBox(guiStyleError, "OK", "File has same file-extension as backup files", LVG_BOX_CRITICAL,
               "Warning: The file \"%s\" you are about to save has the extension \"%s\" which is the extension used "
               "for backup files. The backup will be skipped. It is recommended you save this file as a file with a "
               "different file-extension.",
               xoShownName(path), extension);
        return XO_NOT_PERFORMED;
    }
    int32_t exists = 0;
    xoError r = xoFileExists(path, &exists);
    if (r < 0) {
        lvgBox(guiStyleError, "Continue", "ERROR!", LVG_BOX_CRITICAL, "Error checking to see if backup exists:\n%s",
               xoGetErrorString(r));
        return XO_NOT_PERFORMED;
    }
    if (!exists) return XO_OK;
    // Room for a path of the choosers' size with the extension put on it.
    std::vector<char> name(LVG_PATH_SIZE + std::strlen(extension) + 1);
    // The check on the formed name keeps a cut-off name from overwriting some other file as a
    // backup.
    if (lvgFormBackupName(name.data(), static_cast<int32_t>(name.size()), path, extension) != XO_OK) {
        lvgBox(guiStyleError, "Continue", "ERROR!", LVG_BOX_CRITICAL,
               "Error making a backup (this error could involve either the level-file or the backup-file):\n%s",
               "The name of the backup-file would be too long, so no backup was made.");
        return XO_NOT_PERFORMED;
    }
    // xoCopySafely's error is shown with both names, since either file could be at fault.
    r = xoCopySafely(path, name.data());
    if (r < 0) {
        lvgBox(guiStyleError, "Continue", "ERROR!", LVG_BOX_CRITICAL,
               "Error making a backup of \"%s\" as \"%s\" (this error could involve either the level-file or the "
               "backup-file):\n%s",
               xoShownName(path), xoShownName(name.data()), xoGetErrorString(r));
        return XO_NOT_PERFORMED;
    }
    return XO_OK;
}
