// The Play group and pre-level dialogs.
#include <cstdio>
#include <cstring>

#include "frontend/prelevel.h"
#include "shell/guistyle.h"

// The dialogs' dp fields point into these two forms, so the forms hold the text the dialogs show.
PlayGroupForm playGroupForm;
PreLevelForm preLevelForm;

namespace {

// Palette indices; groupPlayConvertDialogColours turns them into pixel values.
constexpr int LABEL_FG = 1, FIELD_FG = 9, BODY_BG = 11;

// Label and value pairs of the pre-level dialog: right-aligned label, value beside it.
#define PK_PAIR(x, y, label)                                                                      \
    {d_rtext_proc, x, y, 0, 12, LABEL_FG, BODY_BG, 0, 0, 0, 0, (void*)label, nullptr, nullptr}, { \
        d_text_proc, x + 7, y, 0, 12, FIELD_FG, BODY_BG, 0, 0, 0, 0, nullptr, nullptr, nullptr    \
    }

// Object indices matter, since playGroupSetupDialog fills 4 (name), 6 (author), 8 (count), 9 (text
// box) and 13 (PLAYGROUP_EDIT, at most 38 characters). Object 14 is the yield entry and 15 the
// null terminator, which makes the PLAYGROUP_OBJECTS + 1 entries.
const DIALOG PLAYGROUP_TEMPLATE[PLAYGROUP_OBJECTS + 1] = {
    {d_shadow_box_proc, 0, 0, 584, 340, LABEL_FG, BODY_BG, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_button_proc, 80, 296, 100, 24, LABEL_FG, BODY_BG, 0, D_EXIT, 0, 0, (void*)"Play group", nullptr, nullptr},
    {d_button_proc, 280, 296, 80, 24, LABEL_FG, BODY_BG, 0, D_EXIT, 0, 0, (void*)"Cancel", nullptr, nullptr},
    {d_ctext_proc, 292, 24, 0, 12, LABEL_FG, BODY_BG, 0, 0, 0, 0, (void*)"Choose a level in this group", nullptr,
     nullptr},
    {d_text_proc, 46, 56, 0, 12, FIELD_FG, BODY_BG, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 46, 68, 0, 12, LABEL_FG, BODY_BG, 0, 0, 0, 0, (void*)"By:", nullptr, nullptr},
    {d_text_proc, 78, 68, 0, 12, FIELD_FG, BODY_BG, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 46, 88, 0, 12, LABEL_FG, BODY_BG, 0, 0, 0, 0, (void*)"Number of levels in group:", nullptr, nullptr},
    {d_text_proc, 226, 88, 0, 12, FIELD_FG, BODY_BG, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_textbox_proc, 16, 112, 552, 64, 1, 10, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 46, 202, 0, 12, LABEL_FG, BODY_BG, 0, 0, 0, 0,
     (void*)"Enter password to choose a level in this group.", nullptr, nullptr},
    {d_text_proc, 46, 210, 0, 12, LABEL_FG, BODY_BG, 0, 0, 0, 0, (void*)"Or leave blank to play the first level.",
     nullptr, nullptr},
    {d_box_proc, 46, 222, 332, 12, LABEL_FG, 128, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_edit_proc, 48, 224, 328, 9, 1, 36, 0, 0, FRONTEND_PASSWORD_SIZE - 1, 0, nullptr, nullptr, nullptr},
    {d_yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

// Objects 0-10 are the frame, buttons, title, name, password, author, the level line and the text
// box. Each PK_PAIR adds two objects: a label right-aligned at x and its value 7 pixels to the
// right. The ten pairs take 11-30 with values at 12, 14, ..., 30, in the order
// preLevelSetupDialog's values array uses; then come the yield entry at 31 and the terminator at
// 32.
const DIALOG PRELEVEL_TEMPLATE[PRELEVEL_OBJECTS + 1] = {
    {d_shadow_box_proc, 0, 0, 584, 340, LABEL_FG, BODY_BG, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_button_proc, 80, 296, 100, 24, LABEL_FG, BODY_BG, 0, D_EXIT, 0, 0, (void*)"Play level", nullptr, nullptr},
    {d_button_proc, 230, 296, 180, 24, LABEL_FG, BODY_BG, 0, D_EXIT, 0, 0, (void*)"Back to title-screen", nullptr,
     nullptr},
    {d_ctext_proc, 292, 24, 0, 12, LABEL_FG, BODY_BG, 0, 0, 0, 0, (void*)"Play Level", nullptr, nullptr},
    {d_text_proc, 46, 56, 0, 12, FIELD_FG, BODY_BG, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 46, 68, 0, 12, LABEL_FG, BODY_BG, 0, 0, 0, 0, (void*)"Password:", nullptr, nullptr},
    {d_text_proc, 126, 68, 0, 12, FIELD_FG, BODY_BG, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 46, 80, 0, 12, LABEL_FG, BODY_BG, 0, 0, 0, 0, (void*)"By:", nullptr, nullptr},
    {d_text_proc, 78, 80, 0, 12, FIELD_FG, BODY_BG, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 78, 96, 0, 12, LABEL_FG, BODY_BG, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_textbox_proc, 16, 120, 552, 64, 1, 10, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    PK_PAIR(252, 218, "Number of pocklets at start:"),
    PK_PAIR(252, 226, "Target number of pocklets:"),
    PK_PAIR(486, 218, "Pocklet release delay:"),
    PK_PAIR(486, 226, "Duck constipation:"),
    PK_PAIR(316, 262, "Time limit:"),
    PK_PAIR(252, 240, "Maximum number of eggs in incubator:"),
    PK_PAIR(252, 248, "Time to hatch egg:"),
    PK_PAIR(486, 240, "Time to lay egg:"),
    PK_PAIR(486, 248, "Time to lay egg (superfowl):"),
    PK_PAIR(316, 204, "Level-speed:"),
    {d_yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};
#undef PK_PAIR

}  // namespace

DIALOG playGroupDialog[PLAYGROUP_OBJECTS + 1];
DIALOG preLevelDialog[PRELEVEL_OBJECTS + 1];

namespace {

// The dialogs start as their templates, colours as palette indices.
struct DialogStart {
    // A static object whose constructor copies both templates into the editable arrays during
    // static initialisation, before any setup runs.
    DialogStart() {
        std::memcpy(playGroupDialog, PLAYGROUP_TEMPLATE, sizeof playGroupDialog);
        std::memcpy(preLevelDialog, PRELEVEL_TEMPLATE, sizeof preLevelDialog);
    }
} dialogStart;

// Each colour is restored from the template before converting, so a second conversion, such as for
// another palette, starts again from palette indices rather than from pixel values. The loop stops
// at the template's null-proc terminator.
void convertFromTemplate(DIALOG* dialog, const DIALOG* templ, const RGB* palette) {
    for (int32_t k = 0; templ[k].proc; k++) {
        dialog[k].fg = templ[k].fg;
        dialog[k].bg = templ[k].bg;
    }
    guiConvertDialogColours(dialog, palette);
}

}  // namespace

void groupPlayConvertDialogColours(const RGB* palette) {
    convertFromTemplate(playGroupDialog, PLAYGROUP_TEMPLATE, palette);
    convertFromTemplate(preLevelDialog, PRELEVEL_TEMPLATE, palette);
}

void playGroupSetupDialog(const LevelGroup* group) {
    PlayGroupForm& f = playGroupForm;
    groupTextsToDialog(&f.group, group);
    // Twelve bytes hold any 32-bit unsigned count: up to 10 digits and the terminator.
    std::snprintf(f.count, sizeof f.count, "%u", static_cast<unsigned>(groupCountLevels(group)));
    DIALOG* d = playGroupDialog;
    d[4].dp = f.group.name;
    d[6].dp = f.group.author;
    d[8].dp = f.count;
    d[9].dp = f.group.text;
    // In an Allegro text box d1 holds the line count and d2 the scroll offset; zeroing them stops
    // a previous group's long text from leaving the box scrolled.
    d[9].d1 = 0;
    d[9].d2 = 0;
    d[PLAYGROUP_EDIT].dp = f.password;
    // At most 38 characters, with the cursor placed after any remembered password.
    d[PLAYGROUP_EDIT].d1 = FRONTEND_PASSWORD_SIZE - 1;
    d[PLAYGROUP_EDIT].d2 = static_cast<int>(strlen(f.password));
}

// The edit field's index, PLAYGROUP_EDIT, is passed where the pre-level dialog passes -1.
int32_t playGroupRunDialog() { return guiPopupAllegroDialog(playGroupDialog, PLAYGROUP_EDIT); }

void preLevelFormatLine(char* buffer, int32_t size, const LevelGroup* group, const Level* level) {
    // Nothing is written when size is zero or less.
    if (size <= 0) return;
    // The level's index is shown counting from 1: the third level of 12 in group "X" reads Level 3
    // of 12 in group "X".
    std::snprintf(buffer, static_cast<size_t>(size), "Level %u of %u in group \"%s\"",
                  static_cast<unsigned>(groupIndexOfLevel(group, level) + 1),
                  static_cast<unsigned>(groupCountLevels(group)), group->name ? group->name : "");
}

void preLevelSetupDialog(const LevelGroup* group, const Level* level) {
    PreLevelForm& f = preLevelForm;
    levelToDialog(&f.level, level, 1);
    // A level with no duck egg taps shows the duck constipation value blank.
    if (levelCountDuckEggTaps(level) == 0) f.level.duckConstipation[0] = '\0';
    preLevelFormatLine(f.line, sizeof f.line, group, level);
    LevelDialogText& t = f.level;
    DIALOG* d = preLevelDialog;
    d[4].dp = t.name;
    d[6].dp = t.password;
    d[8].dp = t.author;
    d[9].dp = f.line;
    d[10].dp = t.text;
    d[10].d1 = 0;
    d[10].d2 = 0;
    char* values[] = {t.pockletsAtStart,  t.pockletTarget, t.releaseDelay, t.duckConstipation, t.timeLimit,
                      t.maxIncubatorEggs, t.hatchTime,     t.layTime,      t.superfowlLayTime, t.speed};
    // The ten values go to the odd-numbered objects 12-30 that follow their labels.
    for (int32_t k = 0; k < 10; k++) d[12 + 2 * k].dp = values[k];
}

// -1 is passed where the Play group dialog passes its edit field's index.
int32_t preLevelRunDialog() { return guiPopupAllegroDialog(preLevelDialog, -1); }
