// Playing a level group from the title screen: choosing the file, the
// "Play group" dialog with its password, and the remembered passwords.
#pragma once
#include <cstdint>

#include "level/levelgroup.h"
#include "xo/xoerror.h"
#include "xogui/xogui.h"

constexpr int32_t FRONTEND_PASSWORD_SLOTS = 6;
constexpr int32_t FRONTEND_PASSWORD_SIZE = 39;  // 38 characters and the terminator

// The group being played (null when none) and its current level.
extern LevelGroup* frontendGroup;
extern Level* frontendLevel;
// Slot 0: the player's own or the command-line group; 1-5 the standard groups.
extern char frontendPasswordSlots[FRONTEND_PASSWORD_SLOTS][FRONTEND_PASSWORD_SIZE];
extern char* frontendCurrentPassword;
// The title of the last box group play showed (null before any).
extern const char* frontendLastBoxTitle;

// Action of the six group buttons and their keys: the user value picks the group.
xoError frontendOnGroupButton(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
// 1 when nothing was played.
xoError frontendChooseGroupFile(int32_t index);
xoError frontendPlayGroupFile(const char* path, int32_t slot);
// The group named on the command line, once: slot 0 gets its password (cut
// to the slot), the group is played and both pending values are emptied.
xoError frontendPlayCommandLineGroup();
// Copies text (null: empty) into a slot, cut to its room.
void frontendSetPassword(int32_t slot, const char* text);
// Frees the group being played, if any.
void frontendFreeGroup();
