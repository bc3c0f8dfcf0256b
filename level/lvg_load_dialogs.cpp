// Choosing a level-group file to load or merge, and loading it with its
// error boxes and the salvage offer.
#include <allegro.h>
#include <sys/stat.h>

#include <new>

#include "level/lvg.h"
#include "level/lvg_dialogs.h"
#include "level/lvg_dialogs_common.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xofile.h"
#include "xo/xoshown_name.h"

// Shows the file selector until a usable file is picked or the user cancels, and keeps the path
// between rounds. Cancelling empties the path and returns XO_NOT_PERFORMED. A failed existence
// test also returns XO_NOT_PERFORMED, after lvgTestChosenFile has told the failure and emptied the
// path. A missing file or a folder gets a box and then the selector again. A file with the backup
// extension is returned as XO_OK only after a Yes; a No reopens the selector.
xoError lvgChooseFileToLoad(char* path, int32_t merge, const char* extensions) {
    const char* message =
        merge ? "Select group of levels to merge into the current group." : "Select group of levels to load.";
    for (;;) {
        if (!guiFileSelect(message, path, extensions, LVG_PATH_SIZE, LVG_SELECTOR_WIDTH, LVG_SELECTOR_HEIGHT)) {
            path[0] = '\0';
            return XO_NOT_PERFORMED;
        }
        int32_t exists = 0;
        if (!lvgTestChosenFile(path, &exists, "actually", "The existing level-group has been kept.", LVG_BOX_CENTRE))
            return XO_NOT_PERFORMED;
        struct stat st;
        // Runs only when the existence test said no, so a folder the test counts as absent gets
        // the folder box instead of the missing-file box. If stat fails, the code falls through to
        // the missing-file box.
        if (!exists && stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
            lvgBox(guiStyleError, "Oopsie", "Oh damnation!", LVG_BOX_CENTRE,
                   "\"%s\" is a folder, not a level-group file.", xoShownName(path));
            continue;
        }
        if (!exists) {
            lvgBox(guiStyleError, "Oopsie", "Oh damnation!", LVG_BOX_CENTRE, "The file \"%s\" does not exist.",
                   xoShownName(path));
            continue;
        }
        // Without the backup extension the choice is accepted at once, with no question asked.
        if (!lvgHasExtension(path, backupfileextension)) return XO_OK;
        if (lvgBoxYesNo(guiStyleNormal, "Possible backup file", LVG_BOX_CENTRE,
                        "Warning: The file \"%s\" you have chosen has the extension \"%s\" used for backup files. This "
                        "might mean that it's a backup file and there's probably a newer version of the file around. "
                        "%s this file?",
                        xoShownName(path), backupfileextension, merge ? "Merge" : "Load"))
            return XO_OK;
    }
}

namespace {

// The load function lvgLoadWithDialogs calls. lvgDialogsSetLoader replaces it, and passing null
// puts lvgLoad back.
LvgLoadFn loader = lvgLoad;

// The box for a failed load; 1, or the salvage notice when the user had the
// partly read group put right.
xoError reportFailure(LevelGroup** group, const char* path, int32_t merge, xoError failure, int32_t version,
                      int32_t scheme) {
    const char* verb = merge ? "merge" : "load";
    const char* gerund = merge ? "merging" : "loading";
    const char* message = xoGetErrorString(failure);
    // Out of memory is told before the salvage offer, so no salvage is tried even when a partly
    // read group exists; *group is left as it is for the caller.
    if (failure == XO_ERR_NOMEM) {
        lvgBox(guiStyleError, "Oh dear!", "ERROR!", LVG_BOX_CENTRE,
               "Error: Out of memory when attempting to %s level-group \"%s\"\nPlease try this again with more free "
               "memory.\nThe existing level-group has been kept.",
               verb, xoShownName(path));
        return XO_NOT_PERFORMED;
    }
    // A non-null *group after a failure is the partly read group. Cancel returns XO_NOT_PERFORMED
    // and leaves that group in *group.
    if (*group) {
        if (!lvgBoxOkCancel(guiStyleError, "ERROR!", LVG_BOX_CENTRE,
                            "Error %s level-group \"%s\" (LVG version %u):\n%s\nPress OK to attempt to salvage the "
                            "parts of the level that can be salvaged (if this fails, the existing group will be "
                            "kept).\nPress CANCEL to abort the operation and keep the existing group.",
                            gerund, xoShownName(path), static_cast<unsigned>(version), message))
            return XO_NOT_PERFORMED;
        // A negative result from groupFixUp means the salvage failed. The user then gets its error
        // box, and the result is XO_NOT_PERFORMED.
        xoError fixed = groupFixUp(*group);
        if (fixed < 0) {
            lvgBox(guiStyleError, "Oh dear!", "ERROR!", LVG_BOX_CENTRE,
                   "The following error occured when attempting to salvage level-group \"%s\":\n%s\nPlease try this "
                   "again with more free memory.\nThe existing level-group has been kept.",
                   xoShownName(path), xoGetErrorString(fixed));
            return XO_NOT_PERFORMED;
        }
        lvgBox(guiStyleNormal, "OK", "Group partially salvaged", LVG_BOX_CENTRE,
               "%d levels were salvaged from level-group \"%s\".\nNote that not all the salvaged levels may be "
               "completely salvaged. Please check the levels.",
               static_cast<int>(groupCountLevels(*group)), xoShownName(path));
        // LVG_SALVAGED lets the caller tell a salvaged group from a clean load. It is the only
        // result here that is neither XO_OK nor a failure.
        return LVG_SALVAGED;
    }
    // With no partial group, a version from the future and an unknown compression scheme each get
    // a box that names the number read from the file. Every other failure gets the plain box with
    // the error string.
    if (failure == XO_ERR_LVG_FUTURE)
        lvgBox(guiStyleError, "Oh dear!", "ERROR! File-format from the future detected!", LVG_BOX_CENTRE,
               "Error %s level-group \"%s\":\n%s\nThe file you just tried to %s has LVG version %u, but this version "
               "of Pocklets only supports LVG versions up to %u. Get a more up to date version of Pocklets.",
               gerund, xoShownName(path), message, verb, static_cast<unsigned>(version),
               static_cast<unsigned>(LVG_VERSION));
    else if (failure == XO_ERR_LVG_SCHEME)
        lvgBox(guiStyleError, "Oh dear!", "ERROR! File-format with unknown compression scheme detected!",
               LVG_BOX_CENTRE,
               "Error %s level-group \"%s\":\n%s\nThe file you just tried to %s (which uses LVG version %u), uses "
               "compression-scheme #%u which is not supported. Get a version of Pocklets which supports this "
               "compresson scheme (a more up to date version).",
               gerund, xoShownName(path), message, verb, static_cast<unsigned>(version), static_cast<unsigned>(scheme));
    else
        lvgBox(guiStyleError, "Oh dear!", "ERROR!", LVG_BOX_CENTRE, "Error %s level-group \"%s\":\n%s", gerund,
               xoShownName(path), message);
    return XO_NOT_PERFORMED;
}

}  // namespace

// Checks the arguments and that the file exists before any window opens. A missing file therefore
// returns XO_ERR_IO_NOENT with no box at all.
xoError lvgLoadWithDialogs(LevelGroup** group, const char* path, int32_t merge, int32_t* version) {
    if (!group || !path) return XO_ERR_SANITY;
    int32_t exists = 0;
    xoError r = xoFileExists(path, &exists);
    if (r < 0) return r;
    if (!exists) return XO_ERR_IO_NOENT;
    lvgProgressOpenCounted(merge ? "Merging..." : "Loading...", "Loading...");
    // The progress callback is removed again right after the load, whatever the outcome. It is
    // only in place while this load runs.
    lvgSetLoadProgress(lvgProgressLevel);
    // The boxes name the file's own version even when the caller wants none.
    int32_t fileVersion = 0, scheme = 0;
    try {
        r = loader(group, path, &fileVersion, &scheme);
    } catch (const std::bad_alloc&) {
        r = XO_ERR_NOMEM;  // told as the game's own code tells it
    }
    lvgSetLoadProgress(nullptr);
    // The version is written even when the load failed, since the reader may have got that far.
    if (version) *version = fileVersion;
    // Told to end: no boxes, the partly read group is the caller's to free.
    if (r >= 0 || r == SCREEN_ERR_ENDED) {
        lvgProgressClose();
        // Any non-negative load result is flattened to XO_OK, while SCREEN_ERR_ENDED is passed
        // through unchanged.
        return r >= 0 ? XO_OK : r;
    }
    // The window is put into its error state before the box and closed only after reportFailure
    // returns.
    lvgProgressError();
    xoError result = reportFailure(group, path, merge, r, fileVersion, scheme);
    lvgProgressClose();
    return result;
}

// A null argument restores lvgLoad, so the loader is never left null.
void lvgDialogsSetLoader(LvgLoadFn fn) { loader = fn ? fn : lvgLoad; }
