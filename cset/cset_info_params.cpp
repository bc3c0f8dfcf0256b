// Reading and checking the level parameters typed into the information dialog.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cset/cset.h"
#include "cset/cset_boxes.h"
#include "cset/cset_info.h"
#include "level/levelwindow.h"
#include "shell/guistyle.h"
#include "xo/xogfx.h"

namespace {

// Ties a slot of the parsed entry to the range it must lie in and to the message refused with when
// it does not; the message's two %d receive that range's low and high bounds.
struct Range {
    int32_t param;  // index into levelParamRanges
    const char* message;
};

// In the order they are tested; keys and tune come after the ten.
const Range PARAM_RANGES[10] = {
    {0, "An invalid value has been entered for the Number of Pocklets at Start. Must be a number between %d and %d."},
    {1, "An invalid value has been entered for the Target Number of Pocklets. Must be a number between %d and %d."},
    {2, "An invalid value has been entered for the Pocklet Release Delay. Must be a number between %d and %d."},
    {3, "An invalid value has been entered for the Duck constipation. Must be a number between %d and %d."},
    {4, "An invalid value has been entered for the Time limit. Must be a number between %d and %d."},
    {6, "An invalid value has been entered for the Maximum eggs in the incubator. Must be a number between %d and %d."},
    {7, "An invalid value has been entered for the Time to hatch an egg. Must be a number between %d and %d."},
    {8, "An invalid value has been entered for the Time to lay an egg. Must be a number between %d and %d."},
    {9,
     "An invalid value has been entered for the Time for a superfowl to lay an egg. Must be a number between %d and "
     "%d."},
    {5, "An invalid value has been entered for the Level Speed. Must be a number between %d and %d."},
};
// Indexed like entry->keys, so the key message can name the colour whose count is out of range.
const char* const KEY_NAMES[LEVEL_KEY_COLOURS] = {"green", "red", "blue", "yellow"};

// Both bounds are inclusive, and the test is done on 64-bit values so that huge typed numbers are
// caught before they are narrowed for storage.
bool outside(int64_t v, int64_t low, int64_t high) { return v < low || v > high; }

void refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The formatted text is cut to 511 characters, then passed on through "%s" so that any percent
// signs it contains are not read as format directives a second time.
void refuse(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    csetTell(guiStyleError, "Doh!", "Oh dear!", XOGUI_WINDOW_CENTRE, "%s", text);
}

// Only advises: callers carry on after it, whereas refuse goes with rejecting the values.
void warn(const char* text) { csetTell(guiStyleError, "OK", "Ahem!", XOGUI_WINDOW_CENTRE, "%s", text); }

// Index i must be 0 to 9, in the same order as the texts in csetParseLevelParams, because
// entry->params[i] is stored to and compared with the field returned here; no bounds check is
// made.
uint16_t* levelParam(Level* level, int32_t i) {
    uint16_t* fields[10] = {&level->pockletsAtStart,  &level->pockletTarget,
                            &level->releaseDelay,     &level->duckConstipation,
                            &level->timeLimit,        &level->maxIncubatorEggs,
                            &level->hatchTime,        &level->layTime,
                            &level->superfowlLayTime, &level->speed};
    return fields[i];
}

}  // namespace

// Skips leading white space, takes one optional sign, then reads decimal digits up to the first
// non-digit and ignores the rest, so "  -12x" gives -12 and a null or digitless text gives 0;
// results beyond the 64-bit range saturate.
int64_t csetParseNumber(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (std::isspace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint64_t value = 0;
    // A negative number may reach one more than INT64_MAX in magnitude, so that
    // "-9223372036854775808" can still be read.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; *p >= '0' && *p <= '9'; ++p) {
        unsigned digit = *p - '0';
        // Tests whether value*10+digit would pass limit without overflowing: for a positive text
        // at 922337203685477580, digit 7 gives exactly INT64_MAX, while digit 8 makes the test
        // true and the result saturates.
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    if (!negative) return static_cast<int64_t>(value);
    // A magnitude of 2^63 cannot be negated as an int64_t, so it maps straight to INT64_MIN.
    return value == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(value);
}

// Only converts the texts and checks nothing; csetValidateLevelParams has to pass the entry before
// csetStoreLevelParams narrows it.
void csetParseLevelParams(LevelParamsEntry* entry, const LevelDialogText* form) {
    const char* texts[10] = {
        form->pockletsAtStart,  form->pockletTarget, form->releaseDelay, form->duckConstipation, form->timeLimit,
        form->maxIncubatorEggs, form->hatchTime,     form->layTime,      form->superfowlLayTime, form->speed};
    for (int32_t i = 0; i < 10; ++i) entry->params[i] = csetParseNumber(texts[i]);
    for (int32_t i = 0; i < LEVEL_KEY_COLOURS; ++i) entry->keys[i] = csetParseNumber(form->keys[i]);
    entry->tune = csetParseNumber(form->tune);
    entry->spritePoolSize = csetParseNumber(form->spritePoolSize);
}

// Returns 0 at the first value out of range, after showing its message, in this order: the ten
// parameters, then tune, keys and pool size. Otherwise it returns -1; the password checks below
// can only warn and never reject.
int32_t csetValidateLevelParams(const LevelParamsEntry* entry, const LevelDialogText* form) {
    for (int32_t i = 0; i < 10; ++i) {
        const Range& r = PARAM_RANGES[i];
        const LevelRange& range = levelParamRanges[r.param];
        if (outside(entry->params[i], range.low, range.high)) {
            refuse(r.message, int(range.low), int(range.high));
            return 0;
        }
    }
    if (outside(entry->tune, LEVEL_TUNE_RANGE.low, LEVEL_TUNE_RANGE.high)) {
        refuse("An invalid value has been entered for the Tune Number. Must be a number between %u and %u.",
               unsigned(LEVEL_TUNE_RANGE.low), unsigned(LEVEL_TUNE_RANGE.high));
        return 0;
    }
    for (int32_t i = 0; i < LEVEL_KEY_COLOURS; ++i)
        if (outside(entry->keys[i], LEVEL_KEY_RANGE.low, LEVEL_KEY_RANGE.high)) {
            refuse("An invalid value has been entered for the number of %s keys. Must be a number between %d and %d.",
                   KEY_NAMES[i], int(LEVEL_KEY_RANGE.low), int(LEVEL_KEY_RANGE.high));
            return 0;
        }
    if (outside(entry->spritePoolSize, LEVEL_POOL_RANGE.low, LEVEL_POOL_RANGE.high)) {
        refuse("An invalid value has been entered for the Sprite pool size. Must be a number between %u and %u.",
               unsigned(LEVEL_POOL_RANGE.low), unsigned(LEVEL_POOL_RANGE.high));
        return 0;
    }

    // Without a group or a current level the password checks are skipped, yet the values are still
    // accepted.
    const LevelGroup* group = csetState.group;
    const Level* level = csetCurrentLevel();
    if (!group || !level) return -1;
    const char* password = form->password;
    if (level == groupFirstLevel(group)) {
        if (password[0])
            warn(
                "There is no point in entering a password for the first level in a group because to start playing "
                "a group at the first level, you just leave the password blank. The password will be ingored, "
                "unless you move the level further along the group.");
    } else if (!password[0]) {
        warn("Warning: This level has no password.\nOnly the first level should have no password.");
    } else {
        const Level* same = groupFindLevelByPassword(group, password);
        // Finding the edited level itself is fine; a warning is given only when the password
        // belongs to another level.
        if (same && same != level)
            warn("Warning: There is another level in this level-group that has the same password as this level.");
    }
    return -1;
}

// The casts drop high bits, so the entry must already have passed csetValidateLevelParams.
void csetStoreLevelParams(Level* level, const LevelParamsEntry* entry) {
    for (int32_t i = 0; i < 10; ++i) *levelParam(level, i) = static_cast<uint16_t>(entry->params[i]);
    for (int32_t i = 0; i < LEVEL_KEY_COLOURS; ++i) level->keys[i] = static_cast<int32_t>(entry->keys[i]);
    level->tune = static_cast<uint8_t>(entry->tune);
    level->spritePoolSize = static_cast<int32_t>(entry->spritePoolSize);
}

// Returns -1 as soon as any stored value differs from the entry and 0 only if all of them match;
// the const_cast exists only because levelParam takes a non-const level, and the fields are only
// read.
int32_t csetLevelParamsDiffer(const Level* level, const LevelParamsEntry* entry) {
    Level* l = const_cast<Level*>(level);
    for (int32_t i = 0; i < 10; ++i)
        if (*levelParam(l, i) != entry->params[i]) return -1;
    for (int32_t i = 0; i < LEVEL_KEY_COLOURS; ++i)
        if (level->keys[i] != entry->keys[i]) return -1;
    if (level->tune != entry->tune || level->spritePoolSize != entry->spritePoolSize) return -1;
    return 0;
}

// Clamps only from above, to the scroll limit for the level's size in pixels on a screen shortened
// by the panel height; start positions below zero are left as they are.
void csetClampStartView(Level* level) {
    int32_t maxX = 0, maxY = 0;
    viewScrollLimit(&maxX, &maxY, static_cast<int32_t>(level->width) * SQUARE_SIZE,
                    static_cast<int32_t>(level->height) * SQUARE_SIZE, xoGetScreenWidth(),
                    xoGetScreenHeight() - CSET_PANEL_HEIGHT);
    if (level->startViewX > maxX) level->startViewX = maxX;
    if (level->startViewY > maxY) level->startViewY = maxY;
}
