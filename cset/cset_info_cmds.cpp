// The information, add-borders and crop commands.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cset/cset.h"
#include "cset/cset_boxes.h"
#include "cset/cset_cmds.h"
#include "cset/cset_info.h"
#include "cset/cset_info_dialog.h"
#include "level/levelresize.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/settings.h"
#include "xo/xogfx.h"
#include "xo/xoutil.h"

namespace {

// These are the labels put in the completeness fields of the information dialog.
const char* const COMPLETE = "Complete :-)";
const char* const INCOMPLETE = "Incomplete :-(";

// The cast to unsigned char keeps std::toupper defined for characters with the high bit set.
void upperCase(char* text) {
    for (; *text; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

// The dialog object's text colour is set to one of two palette indices, and the label matching
// that colour is returned.
const char* completeness(int32_t complete, DIALOG* d) {
    int32_t index = complete ? range_incubator_colour_1 + 4 : range_incubator_colour_2 + 4;
    d->fg = xoColourFromPaletteIndex(index, displayPaletteGlobal);
    return complete ? COMPLETE : INCOMPLETE;
}

// A null stored text counts as empty, so an empty entry against a missing text is no change.
bool same(const char* stored, const char* entered) { return std::strcmp(stored ? stored : "", entered) == 0; }

// The ten texts in the order they are stored: the group's, then the level's.
struct TextSlots {
    // field holds the addresses of the group's and level's pointers so they can be replaced;
    // entered holds the dialog's edit buffers.
    char** field[10];
    const char* entered[10];
};

TextSlots textSlots(LevelGroup* group, Level* level, const GroupDialogText* g, const LevelDialogText* l) {
    return TextSlots{{&group->name, &group->password, &group->author, &group->text, &group->finishedMessage,
                      &level->name, &level->password, &level->author, &level->text, &level->finishedMessage},
                     {g->name, g->password, g->author, g->text, g->finishedMessage, l->name, l->password, l->author,
                      l->text, l->finishedMessage}};
}

// Every changed text is copied first; only when all copies exist are they
// put in, so a failure leaves the group as it was.
xoError storeTexts(const TextSlots& slots) {
    // Copies start null, so the second loop puts in only the texts that differ. A failed copy
    // frees every copy made so far and returns before anything is replaced.
    char* copies[10] = {};
    for (int32_t i = 0; i < 10; ++i) {
        if (same(*slots.field[i], slots.entered[i])) continue;
        if (xoStrDup(&copies[i], slots.entered[i]) < 0) {
            for (char*& c : copies) xoStrFree(&c);
            return XO_ERR_NOMEM;
        }
    }
    for (int32_t i = 0; i < 10; ++i) {
        if (!copies[i]) continue;
        // The old text is freed only once its replacement exists.
        xoStrFree(slots.field[i]);
        *slots.field[i] = copies[i];
    }
    return XO_OK;
}

// The resize stands whatever the view does; the view's failure is told.
xoError afterResize(uint32_t state) {
    // The change state is raised and undo cleared whatever the view reset returns; only its error
    // is passed on.
    xoError r = csetResetViewForLevel();
    csetRaiseChangeState(state);
    csetUndoClear();
    return r;
}

void resizeFailed(xoError r) {
    csetTell(guiStyleError, "Oh dear!", "ERROR!", XOGUI_WINDOW_CENTRE, "Error resizing the level:\n%s",
             xoGetErrorString(r));
}

void tellNewSize(const Level* level) {
    csetTell(guiStyleNormal, "OK", "The size is...", XOGUI_WINDOW_CENTRE, "The new size is %d, %d",
             static_cast<int>(level->width), static_cast<int>(level->height));
}

}  // namespace

xoError csetCmdLevelGroupInfo(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    LevelGroup* group = csetState.group;
    Level* level = csetCurrentLevel();
    if (!group || !level) return XO_OK;

    // These are static because the dialog's pointers keep pointing into them after the command
    // returns.
    static GroupDialogText groupForm;
    static LevelDialogText levelForm;
    static char indexText[32], sizeText[32];
    groupTextsToDialog(&groupForm, group);
    levelToDialog(&levelForm, level, 0);
    csetInfoDialogAttach(&groupForm, &levelForm);
    csetInfoDialog[CSET_INFO_FILE_NAME].dp = csetState.fileName;
    csetInfoDialog[CSET_INFO_GROUP_COMPLETE].dp =
        const_cast<char*>(completeness(groupAllLevelsComplete(group), &csetInfoDialog[CSET_INFO_GROUP_COMPLETE]));
    // The level index is shown from 1: the first level, at index 0, reads "Level 1 of N".
    std::snprintf(indexText, sizeof indexText, "Level %u of %u", unsigned(groupIndexOfLevel(group, level) + 1),
                  unsigned(groupCountLevels(group)));
    std::snprintf(sizeText, sizeof sizeText, "X: %u, Y: %u", unsigned(level->width), unsigned(level->height));
    csetInfoDialog[CSET_INFO_LEVEL_INDEX].dp = indexText;
    csetInfoDialog[CSET_INFO_LEVEL_SIZE].dp = sizeText;
    csetInfoDialog[CSET_INFO_LEVEL_COMPLETE].dp =
        const_cast<char*>(completeness(levelIsComplete(level), &csetInfoDialog[CSET_INFO_LEVEL_COMPLETE]));

    LevelParamsEntry entry;
    // The dialog is shown again until it is cancelled or its values pass. Both passwords are
    // uppercased after every popup, before the answer is checked.
    for (;;) {
        int32_t answer = guiPopupAllegroDialog(csetInfoDialog, -1);
        upperCase(groupForm.password);
        upperCase(levelForm.password);
        if (answer != XOGUI_ID_AFFIRMATIVE) return XO_OK;
        csetParseLevelParams(&entry, &levelForm);
        // A nonzero result means every value is in range. On 0 the dialog reopens with the entered
        // text kept.
        if (csetValidateLevelParams(&entry, &levelForm)) break;
    }

    TextSlots slots = textSlots(group, level, &groupForm, &levelForm);
    // Nothing is stored when neither a number nor a text differs, so the change state is not
    // raised.
    bool changed = csetLevelParamsDiffer(level, &entry) != 0;
    for (int32_t i = 0; i < 10 && !changed; ++i) changed = !same(*slots.field[i], slots.entered[i]);
    if (!changed) return XO_OK;

    // Texts are stored before numbers; a failed copy returns with the group and level both
    // untouched.
    xoError r = storeTexts(slots);
    if (r < 0) return r;
    csetStoreLevelParams(level, &entry);
    csetRaiseChangeState(CSET_CHANGED);
    csetRefreshCompleteness();
    csetUndoClear();
    csetSetWindowTitle();
    return XO_OK;
}

xoError csetCmdAddBorders(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    Level* level = csetCurrentLevel();
    if (!level) return XO_OK;
    // Each buffer has room for the 5 characters its edit field takes plus the terminator, and is
    // reset to "0" every time.
    static char borders[4][6];  // top, bottom, left, right
    static char sizeText[32];
    for (auto& b : borders) std::strcpy(b, "0");
    std::snprintf(sizeText, sizeof sizeText, "X: %u, Y: %u", unsigned(level->width), unsigned(level->height));
    csetBordersDialogAttach(borders, sizeText);

    int64_t top, bottom, left, right, width, height;
    for (;;) {
        if (guiPopupAllegroDialog(csetBordersDialog, -1) != XOGUI_ID_AFFIRMATIVE) return XO_OK;
        top = csetParseNumber(borders[0]);
        bottom = csetParseNumber(borders[1]);
        left = csetParseNumber(borders[2]);
        right = csetParseNumber(borders[3]);
        if (top < 0 || bottom < 0 || left < 0 || right < 0) {
            csetTell(guiStyleError, "Doh!", "Oh dear!", XOGUI_WINDOW_CENTRE,
                     "Do not enter negative numbers for any of the border values.\nIf you wish to shrink the level, "
                     "use the 'Crop' feature instead.");
            continue;
        }
        // The sums are made in 64 bits on values parsed to 64 bits, so a huge entry cannot wrap
        // into range. For example, width 20 with left 5 and right 5 gives 30.
        width = int64_t(level->width) + left + right;
        height = int64_t(level->height) + top + bottom;
        if (width > int64_t(LEVEL_MAX_SIDE)) {
            csetTell(guiStyleError, "Doh!", "Oh dear!", XOGUI_WINDOW_CENTRE,
                     "The resulting level width will be greater than the maximum allowed which is %d.",
                     int(LEVEL_MAX_SIDE));
            continue;
        }
        if (height > int64_t(LEVEL_MAX_SIDE)) {
            csetTell(guiStyleError, "Doh!", "Oh dear!", XOGUI_WINDOW_CENTRE,
                     "The resulting level height will be greater than the maximum allowed which is %d.",
                     int(LEVEL_MAX_SIDE));
            continue;
        }
        break;
    }
    if (width == level->width && height == level->height) return XO_OK;

    // Each border fits in 32 bits here, since its sum with the size was checked against
    // LEVEL_MAX_SIDE.
    xoError r =
        levelAddBorders(&csetState.group->current, int32_t(left), int32_t(right), int32_t(top), int32_t(bottom));
    if (r < 0) {
        resizeFailed(r);
        return XO_OK;
    }
    // The resize works through the group's current pointer, so the level is fetched again rather
    // than kept from before.
    level = csetCurrentLevel();
    // The start view moves by the added squares in pixels, so the same squares stay in view. For
    // example, 2 left columns add 2 * SQUARE_SIZE to startViewX.
    if (left) level->startViewX += int32_t(left) * SQUARE_SIZE;
    if (top) level->startViewY += int32_t(top) * SQUARE_SIZE;
    csetClampStartView(level);
    r = afterResize(CSET_CHANGED);
    if (r < 0) return r;
    tellNewSize(level);
    return XO_OK;
}

xoError csetCmdCropLevel(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    Level* level = csetCurrentLevel();
    if (!level) return XO_OK;
    const SelectedArea s = csetState.selection;
    // A selection at -1 on either axis means nothing is selected.
    if (s.x == -1 || s.y == -1) {
        csetTell(guiStyleError, "OK", "Oops...", XOGUI_WINDOW_CENTRE,
                 "An area needs to be selected in order to be able to crop to the selection");
        return XO_OK;
    }
    if (s.w < 3) {
        csetTell(guiStyleError, "OK", "Oops...", XOGUI_WINDOW_CENTRE,
                 "Cropping to a width smaller than the mimimum width of %d is currently not supported", 3);
        return XO_OK;
    }
    if (s.h < 3) {
        csetTell(guiStyleError, "OK", "Oops...", XOGUI_WINDOW_CENTRE,
                 "Cropping to a height smaller than the mimimum height of %d is currently not supported", 3);
        return XO_OK;
    }
    if (uint32_t(s.w) == level->width && uint32_t(s.h) == level->height) return XO_OK;

    // The amount taken from each side comes from the selection. For example, width 20 with
    // selection x 4 and w 10 removes 4 on the left and 6 on the right.
    xoError r = levelCrop(&csetState.group->current, s.x, int32_t(level->width) - s.x - s.w, s.y,
                          int32_t(level->height) - s.y - s.h);
    if (r < 0) {
        resizeFailed(r);
        return XO_OK;
    }
    level = csetCurrentLevel();
    // The start view moves back by the removed columns and rows, but not below 0.
    if (s.x) level->startViewX = std::max(0, level->startViewX - s.x * SQUARE_SIZE);
    if (s.y) level->startViewY = std::max(0, level->startViewY - s.y * SQUARE_SIZE);
    csetClampStartView(level);
    // Cropping raises CSET_DRASTIC, which the change mark shows in red, where adding borders
    // raises CSET_CHANGED.
    r = afterResize(CSET_DRASTIC);
    if (r < 0) return r;
    tellNewSize(level);
    return XO_OK;
}
