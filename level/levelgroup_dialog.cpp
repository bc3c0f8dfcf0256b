// A group's and a level's fields as the information dialog shows them.
#include <cstdio>
#include <cstring>

#include "level/levelgroup_info.h"

namespace {

// Copies at most N - 1 characters and always terminates. A null text becomes an empty field.
// Example: N = 6 with "1234567" gives "12345".
template <size_t N>
void cutInto(char (&field)[N], const char* text) {
    size_t n = text ? strnlen(text, N - 1) : 0;
    if (n) std::memcpy(field, text, n);
    field[n] = '\0';
}

// Numbers that do not fit their field are cut like texts.
template <size_t N>
void numberInto(char (&field)[N], const char* format, long long value) {
    // 32 bytes hold any long long in decimal, so the number is formatted in full here and only
    // then cut to the field.
    char wide[32];
    std::snprintf(wide, sizeof wide, format, value);
    cutInto(field, wide);
}

}  // namespace

void groupTextsToDialog(GroupDialogText* form, const LevelGroup* group) {
    cutInto(form->name, group->name);
    cutInto(form->password, group->password);
    cutInto(form->author, group->author);
    cutInto(form->text, group->text);
    cutInto(form->finishedMessage, group->finishedMessage);
}

void levelToDialog(LevelDialogText* form, const Level* level, int32_t minutes) {
    cutInto(form->name, level->name);
    cutInto(form->password, level->password);
    cutInto(form->author, level->author);
    cutInto(form->text, level->text);
    cutInto(form->finishedMessage, level->finishedMessage);
    // Example: pockletsAtStart 123456 in a field of 6 shows as "12345".
    numberInto(form->pockletsAtStart, "%llu", level->pockletsAtStart);
    numberInto(form->pockletTarget, "%llu", level->pockletTarget);
    numberInto(form->releaseDelay, "%llu", level->releaseDelay);
    numberInto(form->duckConstipation, "%llu", level->duckConstipation);
    if (minutes) {
        char wide[32];
        // Minutes, then seconds padded to two digits. Example: 125 becomes "2:05".
        std::snprintf(wide, sizeof wide, "%d:%02d", level->timeLimit / 60, level->timeLimit % 60);
        cutInto(form->timeLimit, wide);
    } else numberInto(form->timeLimit, "%llu", level->timeLimit);
    numberInto(form->maxIncubatorEggs, "%llu", level->maxIncubatorEggs);
    numberInto(form->hatchTime, "%llu", level->hatchTime);
    numberInto(form->layTime, "%llu", level->layTime);
    numberInto(form->superfowlLayTime, "%llu", level->superfowlLayTime);
    for (int32_t i = 0; i < LEVEL_KEY_COLOURS; ++i) numberInto(form->keys[i], "%lld", level->keys[i]);
    numberInto(form->speed, "%llu", level->speed);
    numberInto(form->tune, "%llu", level->tune);
    // Passing through uint32_t makes a negative value print as its unsigned 32-bit form. Example:
    // -1 prints as 4294967295, which fits the 17-byte field.
    numberInto(form->spritePoolSize, "%llu",
               static_cast<unsigned long long>(static_cast<uint32_t>(level->spritePoolSize)));
}
