// Moving all levels of one group into another, and splitting a group.
#pragma once
#include <cstdint>

#include "level/levelgroup.h"

// Moves every level of other, in order, to just after the position (a
// level of the group, or groupAsPosition(group) for the front). Other is left
// empty; its record stays with the caller.
void groupMergeLevels(LevelGroup* group, LevelGroup* other, Level* position);
// A new group with the levels from index to the end, in order; the old
// group's current level is left for the caller to set.
xoError groupSplit(LevelGroup* group, LevelGroup** newGroup, int32_t index);
