// Text forms of a group and a level for the information dialog, the
// "Level info" box and the debug lines.
#pragma once
#include <cstdint>

#include "level/levelgroup.h"

struct GroupDialogText {
    char name[79];
    char password[39];
    char author[79];
    char text[851];
    char finishedMessage[2048];
};

struct LevelDialogText {
    char name[79];
    char password[39];
    char author[79];
    char text[851];
    char finishedMessage[851];
    char pockletsAtStart[6];
    char pockletTarget[6];
    char releaseDelay[6];
    char duckConstipation[6];
    char timeLimit[12];
    char maxIncubatorEggs[6];
    char hatchTime[6];
    char layTime[6];
    char superfowlLayTime[6];
    char keys[LEVEL_KEY_COLOURS][11];
    char speed[6];
    char tune[6];
    char spritePoolSize[17];
};

// Texts cut to their room less one, always terminated.
void groupTextsToDialog(GroupDialogText* form, const LevelGroup* group);
// minutes non-zero: the time limit as "m:ss".
void levelToDialog(LevelDialogText* form, const Level* level, int32_t minutes);

void levelShowInfoBox(const Level* level);
int32_t levelDebugPrint(const Level* level);
int32_t groupDebugPrint(const LevelGroup* group);
