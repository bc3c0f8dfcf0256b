// A level group: an ordered list of levels with texts of its own.
#pragma once
#include <cstdint>

#include "level/level.h"

constexpr uint16_t GROUP_UNSET_WORD = 0xffff;
constexpr int32_t GROUP_UNSET_EXTRA = -1;
constexpr int32_t GROUP_MAX_LEVELS = 255;
extern const char* const GROUP_DEFAULT_FINISHED_MESSAGE;

struct LevelGroup {
    // Sentinel of the levels' circular list: an empty group links to itself.
    union {
        struct {
            Level* first;
            Level* last;
        };
        xoList head;
    };
    uint16_t groupWord;
    char* name;
    char* author;
    char* text;
    char* password;
    char* finishedMessage;
    Level* current;
    int32_t extraLength;
    uint8_t* extraData;
};

xoError groupCreate(LevelGroup** group);
void groupFree(LevelGroup* group);

// Positions are levels or the group itself.
void groupInsertBefore(Level* position, Level* level);
void groupInsertAfter(Level* level, Level* position);
// The group as a position: before it is the end, after it the front.
void groupInsertBefore(LevelGroup* group, Level* level);
void groupInsertAfter(Level* level, LevelGroup* group);
inline Level* groupAsPosition(LevelGroup* group) { return reinterpret_cast<Level*>(&group->head); }
void groupReplaceLevel(Level* oldLevel, Level* newLevel);
void groupSwapLevels(Level* a, Level* b);
void groupMoveLevel(Level* level, Level* position, int32_t after);
void groupLevelsToArray(Level** array, LevelGroup* group);
void groupLevelsFromArray(LevelGroup* group, Level** array, int32_t n);
// Appends a detached level at the end.
inline void groupAppendLevel(LevelGroup* group, Level* level) { groupInsertBefore(group, level); }

int32_t groupCountLevels(const LevelGroup* group);
int32_t groupIndexOfLevel(const LevelGroup* group, const Level* level);
Level* groupLevelAt(const LevelGroup* group, int32_t index);
Level* groupFirstLevel(const LevelGroup* group);
Level* groupLastLevel(const LevelGroup* group);
Level* groupNextLevel(const LevelGroup* group, const Level* level);
Level* groupPrevLevel(const LevelGroup* group, const Level* level);
Level* groupFindLevelByPassword(const LevelGroup* group, const char* text);

xoError groupDefaultTexts(LevelGroup* group);
xoError groupInitNew(LevelGroup* group);
xoError groupFixUp(LevelGroup* group);
int32_t groupAllLevelsComplete(const LevelGroup* group);
