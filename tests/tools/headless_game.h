// Brings up what headless play needs (settings, global data, the recolour
// map, tiles, sprites) without a window, a timer or sound.
#pragma once
#include <string>

#include "level/levelgroup.h"
#include "xo/xoerror.h"

// Runs in the game folder dir (datfiles/ beneath it); the working directory
// is changed to it. Allegro must already be installed with SYSTEM_NONE.
xoError headlessGameStart(const std::string& gameDir);
void headlessGameStop();

// Loads a group; *level is its level n (counting from 1), null when it has
// fewer levels.
xoError headlessLoadLevel(const std::string& path, int32_t n, LevelGroup** group, Level** level);
