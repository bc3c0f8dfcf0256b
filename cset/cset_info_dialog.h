// The Allegro dialogs of the information, add-borders and password commands.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "level/levelgroup_info.h"

constexpr int32_t CSET_INFO_OBJECTS = 89;
constexpr int32_t CSET_BORDERS_OBJECTS = 19;
constexpr int32_t CSET_PASSWORD_OBJECTS = 8;

// Object numbers the commands fill in.
constexpr int32_t CSET_INFO_FILE_NAME = 3;
constexpr int32_t CSET_INFO_GROUP_COMPLETE = 4;
constexpr int32_t CSET_INFO_GROUP_FIELDS = 5;  // five rows of label, box, edit
constexpr int32_t CSET_INFO_LEVEL_INDEX = 21;
constexpr int32_t CSET_INFO_LEVEL_COMPLETE = 22;
constexpr int32_t CSET_INFO_LEVEL_SIZE = 23;
constexpr int32_t CSET_INFO_LEVEL_FIELDS = 24;
constexpr int32_t CSET_INFO_NUMBER_FIELDS = 39;  // eleven of label, box, edit
constexpr int32_t CSET_INFO_KEY_FIELDS = 73;     // four
constexpr int32_t CSET_INFO_POOL_FIELD = 85;
constexpr int32_t CSET_BORDERS_SIZE = 5;
constexpr int32_t CSET_BORDERS_FIELDS = 6;  // top, bottom, left, right: label, box, edit
constexpr int32_t CSET_PASSWORD_PATH = 3;
constexpr int32_t CSET_PASSWORD_EDIT = 7;

extern DIALOG csetInfoDialog[CSET_INFO_OBJECTS + 1];
extern DIALOG csetBordersDialog[CSET_BORDERS_OBJECTS + 1];
extern DIALOG csetPasswordDialogObjects[CSET_PASSWORD_OBJECTS + 1];

// Points the edit fields at the forms and sets the fixed texts.
void csetInfoDialogAttach(GroupDialogText* group, LevelDialogText* level);
// Border texts: top, bottom, left, right.
void csetBordersDialogAttach(char (*borders)[6], char* sizeText);
