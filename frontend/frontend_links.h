// The front end's view of screens of other modules.
#pragma once
#include <cstdint>

#include "game/game_play.h"
#include "level/levelgroup.h"
#include "xo/xoerror.h"

// Plays one level on the game screen; on success *outcome (when not null)
// tells how it ended.
xoError frontendLinkPlayLevel(Level* level, GamePlayOutcome* outcome);
// The window title naming the group being played.
void frontendLinkSetGroupTitle(const LevelGroup* group);
// Asks for an existing group file to load: 0 chosen, 1 cancelled.
xoError frontendLinkChooseGroupFile(char* path, int32_t size);
// Loads a group, telling the user of failures: 0, the salvage notice, 1
// when nothing usable was loaded (a partial group is left to free).
xoError frontendLinkLoadGroup(LevelGroup** group, const char* path);
// Runs the construction set: the hook its stage sets at its start; nothing
// happens while it is null.
extern xoError (*frontendEditorRun)();
xoError frontendLinkRunEditor();
