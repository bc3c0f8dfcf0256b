// The level-group file dialogs the group commands use. Temporary: replaced by
// the level module's own header once it is on this branch.
#pragma once
#include <cstdint>

#include "level/levelgroup.h"
#include "xo/xoerror.h"

constexpr xoError LVG_SALVAGED = 0x10000000;
constexpr int32_t LVG_PATH_SIZE = 1024;

xoError lvgChooseFileToLoad(char* path, int32_t merge, const char* extensions);
xoError lvgLoadWithDialogs(LevelGroup** group, const char* path, int32_t merge, int32_t* version);
xoError lvgChooseFileToSave(char* path, int32_t split);
xoError lvgSaveWithDialogs(LevelGroup* group, const char* path, int32_t split);
xoError lvgMakeBackup(const char* path, const char* extension);
