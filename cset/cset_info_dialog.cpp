// The dialogs of the information, add-borders and password commands.
#include "cset/cset_info_dialog.h"

#include "cset/cset_cmds.h"
#include "shell/display.h"
#include "shell/guistyle.h"

namespace {

// These are palette indices, turned into the display's colours once by
// csetConvertInfoDialogColours.
constexpr int TEXT = 4, BACK = 1, EDIT_BACK = 162, HIGHLIGHT = 6;

// clang-format off
#define CSET_SHADOW(w, h) {d_shadow_box_proc, 0, 0, w, h, TEXT, BACK, 0, 0, 0, 0, nullptr, nullptr, nullptr}
// D_EXIT makes each button close the dialog when pressed.
#define CSET_BUTTON(x, y, label) \
    {d_button_proc, x, y, 80, 24, TEXT, BACK, 0, D_EXIT, 0, 0, const_cast<char*>(label), nullptr, nullptr}
#define CSET_TEXT(x, y, fg, label) \
    {d_text_proc, x, y, 0, 0, fg, BACK, 0, 0, 0, 0, const_cast<char*>(label), nullptr, nullptr}
#define CSET_RTEXT(right, y, fg, label) \
    {d_rtext_proc, right, y, 0, 0, fg, BACK, 0, 0, 0, 0, const_cast<char*>(label), nullptr, nullptr}
#define CSET_CTEXT(centre, y, fg, label) \
    {d_ctext_proc, centre, y, 0, 0, fg, BACK, 0, 0, 0, 0, const_cast<char*>(label), nullptr, nullptr}
#define CSET_BOX(x, y, w, h) {d_box_proc, x, y, w, h, TEXT, EDIT_BACK, 0, 0, 0, 0, nullptr, nullptr, nullptr}
// Allegro's d_edit_proc takes its maximum text length from d1 and its cursor position from d2.
#define CSET_EDIT(x, y, w, chars) {d_edit_proc, x, y, w, 9, TEXT, EDIT_BACK, 0, 0, chars, 0, nullptr, nullptr, nullptr}
// While the dialog runs, the yield object gives up processor time on each pass.
#define CSET_IDLE {d_yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}
// A null proc ends each object array.
#define CSET_END {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}

// A row of the text part: label right-aligned at 133, frame box and edit field.
#define CSET_TEXT_ROW(y, label, chars) \
    CSET_RTEXT(133, y, TEXT, label), CSET_BOX(137, (y) - 2, 446, 12), CSET_EDIT(139, y, 442, chars)
// A number field: label with its right edge at r, 52 by 12 box, 48 by 9 edit.
#define CSET_NUMBER(r, y, fg, label, chars) \
    CSET_RTEXT(r, y, fg, label), CSET_BOX((r) + 4, (y) - 2, 52, 12), CSET_EDIT((r) + 6, y, 48, chars)
// A border field: centred label, 36 by 12 box, 32 by 9 edit of 5 characters.
#define CSET_BORDER(cx, cy, ex, ey, label) \
    CSET_CTEXT(cx, cy, TEXT, label), CSET_BOX((ex) - 2, (ey) - 2, 36, 12), CSET_EDIT(ex, ey, 32, 5)

// clang-format on
}  // namespace

// csetInfoDialogAttach finds fields by position. Each label, box and edit triple starts at its
// CSET_INFO_ index, with the edit 2 objects on, so reordering objects would point the fields at
// the wrong buffers. The empty texts are filled in by csetCmdLevelGroupInfo.
DIALOG csetInfoDialog[CSET_INFO_OBJECTS + 1] = {
    CSET_SHADOW(614, 350),
    CSET_BUTTON(120, 317, "OK"),
    CSET_BUTTON(324, 317, "Cancel"),
    CSET_TEXT(2, 2, HIGHLIGHT, ""),
    CSET_RTEXT(610, 12, TEXT, ""),
    CSET_TEXT_ROW(32, "Group Name:", 78),
    CSET_TEXT_ROW(46, "Group Password:", 38),
    CSET_TEXT_ROW(60, "Group Authour:", 78),
    CSET_TEXT_ROW(74, "Group Text:", 850),
    CSET_TEXT_ROW(88, "Group finished msg:", 2047),
    {d_box_proc, 8, 112, 598, 198, TEXT, BACK, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    CSET_TEXT(10, 116, TEXT, ""),
    CSET_RTEXT(603, 116, TEXT, ""),
    CSET_CTEXT(307, 116, HIGHLIGHT, ""),
    CSET_TEXT_ROW(136, "Level Name:", 78),
    CSET_TEXT_ROW(150, "Level Password:", 38),
    CSET_TEXT_ROW(164, "Level Authour:", 78),
    CSET_TEXT_ROW(178, "Level Text:", 850),
    CSET_TEXT_ROW(192, "Level finished msg:", 850),
    CSET_NUMBER(259, 220, TEXT, "Number of Pocklets at Start:", 5),
    CSET_NUMBER(259, 234, TEXT, "Target Number of Pocklets:", 5),
    CSET_NUMBER(543, 220, TEXT, "Pocklet Release Delay (ticks):", 5),
    CSET_NUMBER(543, 234, TEXT, "Duck constipation (ticks):", 5),
    CSET_NUMBER(421, 206, TEXT, "Time limit (seconds):", 5),
    CSET_NUMBER(259, 248, TEXT, "Maximum number of eggs in incubator:", 5),
    CSET_NUMBER(259, 262, TEXT, "Time to hatch egg (ticks):", 5),
    CSET_NUMBER(543, 248, TEXT, "Time to lay egg (ticks):", 5),
    CSET_NUMBER(543, 262, TEXT, "Time to lay superfowl egg (ticks):", 5),
    CSET_NUMBER(218, 206, TEXT, "Level-speed (ticks per second):", 5),
    CSET_NUMBER(537, 206, TEXT, "Tune #:", 5),
    CSET_TEXT(10, 276, TEXT, "Keys:"),
    // Each key's label in a deep shade of its colour, readable on white.
    CSET_NUMBER(98, 276, 45, "Green:", 10),
    CSET_NUMBER(218, 276, 22, "Red:", 10),
    CSET_NUMBER(338, 276, 6, "Blue:", 10),
    CSET_NUMBER(458, 276, 62, "Yellow:", 10),
    CSET_RTEXT(351, 294, TEXT, "Sprite pool size (default is 2048):"),
    CSET_BOX(355, 292, 84, 12),
    CSET_EDIT(357, 294, 80, 10),
    CSET_IDLE,
    CSET_END,
};

// The four border fields run top, bottom, left, right, the same order as the buffers and the parse
// in csetCmdAddBorders.
DIALOG csetBordersDialog[CSET_BORDERS_OBJECTS + 1] = {
    CSET_SHADOW(250, 180),
    CSET_BUTTON(35, 147, "OK"),
    CSET_BUTTON(135, 147, "Cancel"),
    CSET_CTEXT(125, 8, TEXT, "Add borders to this level"),
    CSET_RTEXT(100, 20, TEXT, "Existing size:"),
    CSET_TEXT(107, 20, HIGHLIGHT, ""),
    CSET_BORDER(125, 42, 109, 57, "Top"),
    CSET_BORDER(125, 106, 109, 121, "Bottom"),
    CSET_BORDER(30, 64, 14, 79, "Left"),
    CSET_BORDER(220, 64, 204, 79, "Right"),
    CSET_IDLE,
    CSET_END,
};

// This dialog has no yield object before its end marker.
DIALOG csetPasswordDialogObjects[CSET_PASSWORD_OBJECTS + 1] = {
    CSET_SHADOW(564, 180),
    CSET_BUTTON(35, 147, "OK"),
    CSET_BUTTON(135, 147, "Cancel"),
    CSET_TEXT(2, 2, HIGHLIGHT, ""),
    CSET_CTEXT(257, 18, TEXT, "In order to load/merge this group, you must enter the password."),
    CSET_TEXT(10, 64, TEXT, "Enter the group-password to proceed."),
    CSET_BOX(10, 77, 436, 12),
    CSET_EDIT(12, 79, 432, 38),
    CSET_END,
};

// Indexing 3 * i + 2 picks the edit object of each triple. The number fields are attached in the
// order their rows are listed. Resetting d2 puts each edit cursor at the start.
void csetInfoDialogAttach(GroupDialogText* group, LevelDialogText* level) {
    char* groupTexts[5] = {group->name, group->password, group->author, group->text, group->finishedMessage};
    char* levelTexts[5] = {level->name, level->password, level->author, level->text, level->finishedMessage};
    for (int32_t i = 0; i < 5; ++i) {
        csetInfoDialog[CSET_INFO_GROUP_FIELDS + 3 * i + 2].dp = groupTexts[i];
        csetInfoDialog[CSET_INFO_LEVEL_FIELDS + 3 * i + 2].dp = levelTexts[i];
    }
    char* numbers[11] = {level->pockletsAtStart,
                         level->pockletTarget,
                         level->releaseDelay,
                         level->duckConstipation,
                         level->timeLimit,
                         level->maxIncubatorEggs,
                         level->hatchTime,
                         level->layTime,
                         level->superfowlLayTime,
                         level->speed,
                         level->tune};
    for (int32_t i = 0; i < 11; ++i) csetInfoDialog[CSET_INFO_NUMBER_FIELDS + 3 * i + 2].dp = numbers[i];
    for (int32_t i = 0; i < LEVEL_KEY_COLOURS; ++i)
        csetInfoDialog[CSET_INFO_KEY_FIELDS + 3 * i + 2].dp = level->keys[i];
    csetInfoDialog[CSET_INFO_POOL_FIELD + 2].dp = level->spritePoolSize;
    for (DIALOG* d = csetInfoDialog; d->proc; ++d)
        if (d->proc == d_edit_proc) d->d2 = 0;
}

// The border buffers go into the edit objects, 2 objects into each triple, with their cursors
// reset to the start.
void csetBordersDialogAttach(char (*borders)[6], char* sizeText) {
    csetBordersDialog[CSET_BORDERS_SIZE].dp = sizeText;
    for (int32_t i = 0; i < 4; ++i) {
        csetBordersDialog[CSET_BORDERS_FIELDS + 3 * i + 2].dp = borders[i];
        csetBordersDialog[CSET_BORDERS_FIELDS + 3 * i + 2].d2 = 0;
    }
}

// The static flag makes the conversion happen once per run, however often this is called.
void csetConvertInfoDialogColours() {
    static bool converted = false;
    if (converted) return;
    converted = true;
    guiConvertDialogColours(csetInfoDialog, displayPaletteGlobal);
    guiConvertDialogColours(csetBordersDialog, displayPaletteGlobal);
    guiConvertDialogColours(csetPasswordDialogObjects, displayPaletteGlobal);
}
