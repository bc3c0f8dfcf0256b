// Growing a level by borders and cutting it down by cropping. Both replace
// the level record in its group's list and update the pointer they are
// given; any other pointer to the old record is stale afterwards.
#pragma once
#include <cstdint>

#include "level/level.h"

xoError levelAddBorders(Level** level, int32_t left, int32_t right, int32_t top, int32_t bottom);
xoError levelCrop(Level** level, int32_t left, int32_t right, int32_t top, int32_t bottom);

// Detached copies (links null) with every other field copied.
xoError levelCopyWithBorders(Level** copy, const Level* level, int32_t left, int32_t right, int32_t top,
                             int32_t bottom);
xoError levelCopyCropped(Level** copy, const Level* level, int32_t left, int32_t right, int32_t top, int32_t bottom);
