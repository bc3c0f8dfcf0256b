// The select-level and split dialogs: the group's levels as a grid of small
// pictures that can be chosen and rearranged by dragging.
#include <allegro.h>

#include "cset/cset_cmds.h"
#include "cset/cset_group.h"
#include "cset/cset_gui.h"
#include "level/levelgroup_info.h"
#include "shell/guistyle.h"
#include "shell/settings.h"

namespace {

// Sixteen level pictures per grid row; each picture is FACE_W by FACE_H pixels inside its button.
constexpr int32_t PER_ROW = 16;
constexpr int32_t FACE_W = 22, FACE_H = 15;

// Holds what differs between the select and split dialogs: the toggle kind passed when buttons are
// created, extra spacing between cells, the click action, the button labels and tips, the body
// text and the title.
struct LevelDialogKind {
    int32_t toggleKind;
    int32_t extra;
    xoguiButtonAction action;
    const char* affirmative;
    const char* negative;
    const char* affirmativeTip;
    const char* negativeTip;
    const char* text;
    const char* title;
};

const LevelDialogKind SELECT = {
    -1,
    0,
    csetOnLevelListSelect,
    "Select",
    "Cancel",
    "Select the level to work on",
    "Go back to the existing level",
    "Select the level to edit.\nThe level-order can also be rearranged by dragging the levels (left mouse-button "
    "exchanges, right mouse-button shuffles).",
    "Select level"};
// A zero toggleKind gives 4-pixel padding and 3 extra pixels of spacing, so 26-by-19 buttons sit
// on a 29-by-22 grid. The gaps between them leave room for the split outline.
const LevelDialogKind SPLIT = {
    0,
    3,
    csetOnSplitLevelChosen,
    "Split",
    "Cancel",
    "Split the level",
    "Do not split the level",
    "Split level-group\nChoose the first level that will be moved to the new level-group.\nThe levels in the new "
    "group will be saved to the new file, and the existing group will only contain levels not in the new group.\nThe "
    "level-order can also be rearranged by dragging the levels (left mouse-button exchanges, right mouse-button "
    "shuffles)",
    "Split level-group"};

// The split dialog while it runs: its window, and the button framed.
xoguiWindow* splitWindow = nullptr;
// Where the drawn outline currently begins, so it can be erased before a new one is drawn; both
// variables are set only while the split dialog runs.
xoguiComponent* splitMarked = nullptr;

// Creates one button per level in group order, with the level's index as its user value. For
// example, in the select dialog (8-pixel padding) level 17 sits at column 1, row 1, x 30, y 23,
// size 30 by 23. *bottom ends at the lowest edge, which places the buttons below the grid.
xoError buildLevelGrid(xoguiList* list, LevelGroup* group, const LevelDialogKind& kind, int32_t* bottom) {
    int32_t d = kind.toggleKind ? 8 : 4;
    int32_t i = 0;
    *bottom = 0;
    for (Level* l = groupFirstLevel(group); l; l = groupNextLevel(group, l), ++i) {
        xoRect r = {(i % PER_ROW) * (d + kind.extra + FACE_W), (i / PER_ROW) * (d + kind.extra + FACE_H), d + FACE_W,
                    d + FACE_H};
        xoguiButton* b = nullptr;
        xoError e = xoguiButtonCreate(&b, list->instance, &r, 1, kind.toggleKind, kind.action, i, nullptr, -1, FACE_W,
                                      FACE_H, csetLevelName(l), csetOnLevelListDragDrop, 0);
        if (e < 0) return e;
        xoguiListAddButton(list, b);
        csetShowLevelOverview(b, l);
        *bottom = r.y + r.h;
    }
    return XO_OK;
}

xoError addLevelInfoButton(xoguiList* list, int32_t y) {
    xoguiButton* b = nullptr;
    xoError r = xoguiButtonCreateText(
        &b, list->instance, 0, 0, csetOnLevelListInfo, 0, "Level info", list->instance->colourDialogBodyText, -1, 300,
        y, 20, 5, "Shows the info for the level currently selected in the level-select dialog.", nullptr, 0);
    if (r < 0) return r;
    xoguiListAddButton(list, b);
    xoguiKeyShortcut* k = nullptr;
    r = xoguiKeyShortcutCreate(&k, list->instance, KEY_I, 0x1F, XOGUI_TRIGGER_PRESSED, -1, &b->base, 0, 0);
    if (r < 0) return r;
    xoguiListAddKeyShortcut(list, k);
    return XO_OK;
}

// No activated component, or a component that is not a button or key shortcut, counts as a cancel.
int32_t answerOf(const xoguiComponent* c) {
    if (!c) return XOGUI_ID_NEGATIVE;
    if (c->type == XOGUI_TYPE_BUTTON)
        return static_cast<int32_t>(xoguiButtonFromComponent(const_cast<xoguiComponent*>(c))->userValue);
    if (c->type == XOGUI_TYPE_KEYSHORTCUT)
        return static_cast<int32_t>(xoguiKeyShortcutFromComponent(const_cast<xoguiComponent*>(c))->userValue);
    return XOGUI_ID_NEGATIVE;
}

// The index pointer is the run argument, so each button action writes the chosen level into it.
// The answer comes from the last component activated while the dialog ran, and the window and list
// are freed on every path.
xoError runLevelDialog(int32_t* answer, int32_t* index, LevelGroup* group, const LevelDialogKind& kind, int32_t start) {
    *answer = XOGUI_ID_NEGATIVE;
    xoguiList list;
    xoError r = xoguiListInit(&list, guiStyleNormal);
    if (r < 0) return r;
    xoguiWindow* window = nullptr;
    int32_t bottom = 0;
    r = buildLevelGrid(&list, group, kind, &bottom);
    if (r >= 0)
        r = xoguiAddButtonRow2(&list, 0, bottom + 10, kind.affirmative, kind.negative, kind.affirmativeTip,
                               kind.negativeTip);
    // Kinds are compared by address, so only the SELECT and SPLIT objects themselves choose a
    // branch.
    if (r >= 0 && &kind == &SELECT) r = addLevelInfoButton(&list, bottom + 10);
    if (r >= 0)
        r = xoguiDialogCreate(&window, &list, kind.text, guiStyleNormal, black, -1, 0, 0, 9, 9, kind.title,
                              XOGUI_WINDOW_CENTRE);
    if (r < 0) {
        if (window) xoguiWindowFree(window);
        xoguiListDestroy(&list);
        return r;
    }
    *index = start;
    // start must be a valid level-button index; callers pass 0 or higher, and split passes at
    // least 1.
    xoguiComponent* first = xoguiListGetAt(&list, start);
    if (&kind == &SPLIT) {
        splitWindow = window;
        splitMarked = nullptr;
        // Called with no argument so that only the outline is drawn; *index already holds start.
        csetOnSplitLevelChosen(first, 0, nullptr);
    } else {
        xoguiButtonActivate(xoguiButtonFromComponent(first), 0, nullptr);
    }
    // Cleared so that preselecting the first button does not count as the user's answer.
    list.lastActivated = nullptr;
    r = xoguiRunDialog(window, reinterpret_cast<intptr_t>(index));
    *answer = answerOf(list.lastActivated);
    // Cleared before the window is freed, so a later marker call does nothing instead of drawing
    // into a freed bitmap.
    splitWindow = nullptr;
    splitMarked = nullptr;
    xoguiWindowFree(window);
    xoguiListDestroy(&list);
    return r < 0 ? r : XO_OK;
}

// Level buttons come first with user values 0, 1, 2 and so on; counting stops at the first
// component that is not a button with the next value.
int32_t countLevelButtons(const xoguiList* list) {
    int32_t n = 0;
    for (xoguiComponent* c = xoguiListGetAt(list, 0);
         c && c->type == XOGUI_TYPE_BUTTON && xoguiButtonFromComponent(c)->userValue == n; c = xoguiListGetAt(list, n))
        ++n;
    return n;
}

// One outline, inset pixels outside the cells of buttons from..to-1 of the
// list: each cell's side is drawn where its neighbour in the range is missing.
void drawOutline(BITMAP* target, const xoguiList* list, int32_t from, int32_t to, int32_t out, int32_t colour) {
    for (int32_t i = from; i < to; ++i) {
        const xoRect* r = xoguiListGetAt(list, i)->rect;
        int32_t x1 = r->x - out, y1 = r->y - out, x2 = r->x + r->w - 1 + out, y2 = r->y + r->h - 1 + out;
        // Left and right neighbours count only within the same row; up and down are PER_ROW apart.
        // For the range 14 to 19, cell 15 ends row 0, so its right side is drawn, and cell 16 has
        // no cell above it in range, so its top is drawn.
        bool leftIn = i % PER_ROW != 0 && i - 1 >= from;
        bool rightIn = i % PER_ROW != PER_ROW - 1 && i + 1 < to;
        bool upIn = i - PER_ROW >= from;
        bool downIn = i + PER_ROW < to;
        // Lines reach across the gaps towards neighbours inside the range.
        const xoRect* prev = leftIn ? xoguiListGetAt(list, i - 1)->rect : nullptr;
        // Where a neighbour is inside the range, the line is stretched to that neighbour's edge so
        // that it bridges the gap between cells.
        int32_t gx = prev ? prev->x + prev->w : x1;
        int32_t hx = rightIn ? xoguiListGetAt(list, i + 1)->rect->x : x2;
        int32_t gy = upIn ? xoguiListGetAt(list, i - PER_ROW)->rect->y + r->h : y1;
        int32_t hy = downIn ? xoguiListGetAt(list, i + PER_ROW)->rect->y : y2;
        if (!upIn) hline(target, gx, y1, hx, colour);
        if (!downIn) hline(target, gx, y2, hx, colour);
        if (!leftIn) vline(target, x1, gy, hy, colour);
        if (!rightIn) vline(target, x2, gy, hy, colour);
    }
}

}  // namespace

// Draws two nested outlines, 1 pixel out in yellow and 2 pixels out in red, around the levels from
// first to last. A non-zero erase draws them again in the medium controls colour to remove them.
void csetDrawSplitMarker(xoguiComponent* first, xoguiComponent* last, int32_t erase) {
    if (!splitWindow || !first || !last || !first->list) return;
    const xoguiList* list = first->list;
    int32_t from = static_cast<int32_t>(xoguiButtonFromComponent(first)->userValue);
    int32_t to = static_cast<int32_t>(xoguiButtonFromComponent(last)->userValue) + 1;
    int32_t medium = xoguiGetColourControlsMedium(list->instance);
    drawOutline(splitWindow->bitmap, list, from, to, 1, erase ? medium : yellow);
    drawOutline(splitWindow->bitmap, list, from, to, 2, erase ? medium : red);
}

xoError csetSelectLevelDialog(int32_t* answer, int32_t* index, LevelGroup* group) {
    int32_t start = groupIndexOfLevel(group, group->current);
    // If the current level is not found, the dialog opens on the first level.
    if (start == LEVEL_NOT_FOUND) start = 0;
    return runLevelDialog(answer, index, group, SELECT, start);
}

xoError csetSplitDialog(int32_t* answer, int32_t* firstIndex, LevelGroup* group) {
    int32_t start = groupIndexOfLevel(group, group->current);
    // Index 0 would move every level and be refused, so the split starts at the second level at
    // the earliest.
    if (start == LEVEL_NOT_FOUND || start == 0) start = 1;
    return runLevelDialog(answer, firstIndex, group, SPLIT, start);
}

xoError csetOnLevelListSelect(xoguiComponent* component, intptr_t argument, xoguiEventInfo*) {
    int32_t i = static_cast<int32_t>(csetUserValue(component));
    if (!argument) return XO_OK;
    *reinterpret_cast<int32_t*>(argument) = i;
    // Choosing a level other than the current one raises the change state; a restore on Cancel
    // undoes this.
    if (groupLevelAt(csetState.group, i) != csetState.group->current) csetRaiseChangeState(CSET_OTHER_LEVEL);
    return XO_OK;
}

// Shows the level that was last selected, whose index the dialog argument holds.
xoError csetOnLevelListInfo(xoguiComponent*, intptr_t argument, xoguiEventInfo*) {
    if (!argument) return XO_OK;
    Level* level = groupLevelAt(csetState.group, *reinterpret_cast<int32_t*>(argument));
    if (level) levelShowInfoBox(level);
    return XO_OK;
}

xoError csetOnSplitLevelChosen(xoguiComponent* component, intptr_t argument, xoguiEventInfo*) {
    if (!component || !component->list) return XO_OK;
    const xoguiList* list = component->list;
    int32_t n = countLevelButtons(list);
    if (n <= 0) return XO_OK;
    xoguiComponent* last = xoguiListGetAt(list, n - 1);
    // The old outline is erased before the new one is drawn from the clicked level to the last
    // level, so that only one is ever visible.
    if (splitMarked) csetDrawSplitMarker(splitMarked, last, -1);
    csetDrawSplitMarker(component, last, 0);
    splitMarked = component;
    if (splitWindow) xoguiWindowSendMessage(splitWindow, 0);
    if (argument) *reinterpret_cast<int32_t*>(argument) = static_cast<int32_t>(csetUserValue(component));
    return XO_OK;
}
