// The level and group information dialog: its number fields read back and
// tested against their ranges, and the start view kept inside the level.
#pragma once
#include <cstdint>

#include "level/levelgroup_info.h"
#include "xo/xoerror.h"

// The parameters as entered, each read in 64 bits so that no long number
// wraps into range; narrowed only when stored.
struct LevelParamsEntry {
    // Pocklets at start, target, release delay, duck constipation, time
    // limit, incubator eggs, hatch, lay, superfowl lay, speed.
    int64_t params[10];
    int64_t keys[LEVEL_KEY_COLOURS];  // green, red, blue, yellow
    int64_t tune;
    int64_t spritePoolSize;
};

// Leading white space, an optional sign, then digits; no digits reads 0.
// Beyond 64 bits it stays at the largest value of its sign.
int64_t csetParseNumber(const char* text);
void csetParseLevelParams(LevelParamsEntry* entry, const LevelDialogText* form);
// -1 when every value is in range (after any password warning); 0 after the
// box of the first value out of range.
int32_t csetValidateLevelParams(const LevelParamsEntry* entry, const LevelDialogText* form);
// Stores the validated values into the level.
void csetStoreLevelParams(Level* level, const LevelParamsEntry* entry);
// -1 when a value differs from what the level holds.
int32_t csetLevelParamsDiffer(const Level* level, const LevelParamsEntry* entry);

// Lowers the start view to the largest scroll position of the editor's view
// (the screen less the panel).
void csetClampStartView(Level* level);
