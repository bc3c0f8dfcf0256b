// The pre-level screen: an overlay over the title screen that shows each
// level's information, plays it and moves on through the group; and the
// two library dialogs of group play.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "frontend/groupplay.h"
#include "game/game_play.h"
#include "level/levelgroup_info.h"
#include "shell/screen.h"
#include "xo/xoerror.h"

constexpr int32_t PLAYGROUP_EDIT = 13;
constexpr int32_t PLAYGROUP_OBJECTS = 15;
constexpr int32_t PRELEVEL_OBJECTS = 32;
constexpr int32_t PRELEVEL_LINE_SIZE = 160;

// What the Play group dialog shows and edits; its fields point in here.
struct PlayGroupForm {
    GroupDialogText group;
    char count[12];
    char password[FRONTEND_PASSWORD_SIZE];
};
// What the pre-level dialog shows.
struct PreLevelForm {
    LevelDialogText level;
    char line[PRELEVEL_LINE_SIZE];
};

extern DIALOG playGroupDialog[PLAYGROUP_OBJECTS + 1];
extern DIALOG preLevelDialog[PRELEVEL_OBJECTS + 1];
extern PlayGroupForm playGroupForm;
extern PreLevelForm preLevelForm;

// Both dialogs' colours from palette indices to the palette's pixel values
// (again from the indices on every call).
void groupPlayConvertDialogColours(const RGB* palette);

void playGroupSetupDialog(const LevelGroup* group);
int32_t playGroupRunDialog();
void preLevelSetupDialog(const LevelGroup* group, const Level* level);
int32_t preLevelRunDialog();
// "Level %u of %u in group \"%s\"", cut to the buffer.
void preLevelFormatLine(char* buffer, int32_t size, const LevelGroup* group, const Level* level);

// Plays one level: on success *outcome tells how it ended. Tests put a script in
// place of the game; null restores it.
typedef xoError (*PreLevelPlayFn)(Level* level, GamePlayOutcome* outcome);
void preLevelSetPlayFn(PreLevelPlayFn fn);

extern const ScreenOps preLevelScreenOps;
xoError preLevelRun();
xoError preLevelEnter(ScreenNode* node);
xoError preLevelUpdate(ScreenNode* node, int32_t n);
xoError preLevelErase(ScreenNode* node);
xoError preLevelDraw(ScreenNode* node);
