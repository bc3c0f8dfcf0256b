// The user's side of the level-group file: choosing files, the progress
// window, the error boxes, the salvage offer, backups and the level picture.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "level/levelgroup.h"
#include "xo/xoerror.h"
#include "xogui/xogui.h"

// A damaged group was partly recovered.
constexpr xoError LVG_SALVAGED = 0x10000000;
// The file-name buffers handed to the choosers.
constexpr int32_t LVG_PATH_SIZE = 1024;
constexpr int32_t LVG_SELECTOR_WIDTH = 432;
constexpr int32_t LVG_SELECTOR_HEIGHT = 280;
// Where the level picture always goes, relative to the working directory.
extern const char* const LEVEL_IMAGE_FILE;

// 0 chosen, 1 cancelled (the path is then empty). merge picks the wording.
xoError lvgChooseFileToLoad(char* path, int32_t merge, const char* extensions);
// 0 loaded, 1 failed or declined (the user has been told), LVG_SALVAGED, or
// a negative code when the file's existence cannot be tested or it does not
// exist (nothing shown). *group must be empty on entry; on any result but 0
// and LVG_SALVAGED it may hold a partly read group, which the caller frees.
// version (may be null) receives the file's version.
xoError lvgLoadWithDialogs(LevelGroup** group, const char* path, int32_t merge, int32_t* version);
// 0 chosen, 1 cancelled (the path is then empty). split picks the wording.
xoError lvgChooseFileToSave(char* path, int32_t split);
// 0 saved, 1 failed (the user has been told).
xoError lvgSaveWithDialogs(LevelGroup* group, const char* path, int32_t split);
// 0 when a backup was made or there was nothing to back up, 1 when it was
// skipped or failed (the user has been told).
xoError lvgMakeBackup(const char* path, const char* extension);
// The level bitmap with the global palette to LEVEL_IMAGE_FILE; 0 or 1.
xoError levelSaveImage();
// 0, or 1 after an error box.
xoError pcxLoadWithDialog(BITMAP** out, const char* path);

// The backup name for path: 0, or 1 when it does not fit the buffer.
xoError lvgFormBackupName(char* out, int32_t room, const char* path, const char* extension);

// What loads the file; tests put a failing one in place. null restores lvgLoad.
typedef xoError (*LvgLoadFn)(LevelGroup** group, const char* path, int32_t* version, int32_t* scheme);
void lvgDialogsSetLoader(LvgLoadFn fn);
// What writes the file; tests put a slow or failing one in place. null restores lvgSave.
typedef xoError (*LvgSaveFn)(LevelGroup* group, const char* path);
void lvgDialogsSetSaver(LvgSaveFn fn);

// The last box these dialogs showed, as the user read it (tests look at it
// while the box runs).
struct LvgBoxRecord {
    xoguiInstance* style;
    char title[160];
    char text[XOGUI_MESSAGE_MAX];
    int32_t count;  // boxes shown so far
};
extern LvgBoxRecord lvgLastBox;
