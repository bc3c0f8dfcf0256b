// Screen-level commands: test the level, select all or none, the start
// view, the level picture, and reordering levels by dragging level buttons.
#include "cset/cset.h"
#include "cset/cset_boxes.h"
#include "cset/cset_cmds.h"
#include "cset/cset_extern.h"
#include "cset/cset_gui.h"
#include "level/leveldraw.h"
#include "level/levelbitmap.h"
#include "level/levelwindow.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"

// The right-button form only shows a box, and an incomplete level is refused. With
// savegroupbeforetest set and unsaved changes, the group is saved first. A negative result is
// returned, and 1 (cancelled, or failed after its box) gives up the test.
xoError csetCmdTestLevel(xoguiComponent*, intptr_t, xoguiEventInfo* info) {
    if (csetIsRightForm(info)) {
        csetTell(guiStyleError, "What a pity!", "Waaaah!", XOGUI_WINDOW_CENTRE, "Debug mode is not yet implemented");
        return XO_OK;
    }
    if (!csetState.light.bComplete) {
        csetTell(guiStyleError, "OK. What am I waiting for!", "Incomplete level.", XOGUI_WINDOW_CENTRE,
                 "Level not complete!\nCan't be tested 'till complete.\nCompleteness needed.");
        return XO_OK;
    }
    if (savegroupbeforetest && csetIsUnsaved(csetState.changeState)) {
        xoError r = csetSaveGroup(0);
        if (r < 0) return r;
        if (r > 0) return XO_OK;
        screenResetTicks();
    }
    gameSetWindowTitle(csetState.group->name);
    // The view's scroll is kept across play and set again once the editor screen is restored.
    int32_t scrollX, scrollY;
    viewGetScroll(&scrollX, &scrollY);
    GamePlayOutcome outcome = GAME_OUTCOME_RUNNING;
    xoError r = gamePlayLevel(csetCurrentLevel(), &outcome);
    if (r < 0) return r;
    csetRestoreScreen();
    viewSetScroll(scrollX, scrollY);
    Level* level = csetCurrentLevel();
    SquareGrid grid = levelGrid(level);
    // After play the whole level picture is drawn again from its squares.
    if (levelBitmap) levelDrawSquares(&grid, levelBitmap, 0, 0, grid.width, grid.height);
    return XO_OK;
}

xoError csetKeySelectAll(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    Level* level = csetCurrentLevel();
    if (!level) return XO_OK;
    // A pipe laid before is no longer where the keypad would continue.
    csetForgetLastLaidPipe();
    return csetSetSelection(0, 0, static_cast<int32_t>(level->width), static_cast<int32_t>(level->height));
}

xoError csetKeySelectNone(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    xoError r = csetSetSelection(-1, -1, 0, 0);
    csetForgetLastLaidPipe();
    return r;
}

// Without Ctrl, scrolls to the level's stored start view. With Ctrl, stores the current scroll as
// the start view. That counts as a change of the level: it clears the undo ring and updates the
// title.
xoError csetKeyLevelStartView(xoguiComponent*, intptr_t, xoguiEventInfo* info) {
    Level* level = csetCurrentLevel();
    if (!level) return XO_OK;
    if (!info || !(info->modifiers & XOGUI_MOD_CTRL)) {
        viewScrollTo(level->startViewX, level->startViewY);
        return XO_OK;
    }
    viewGetScroll(&level->startViewX, &level->startViewY);
    csetRaiseChangeState(CSET_CHANGED);
    csetRefreshCompleteness();
    csetUndoClear();
    csetSetWindowTitle();
    return XO_OK;
}

xoError csetKeySaveLevelImage(xoguiComponent*, intptr_t, xoguiEventInfo*) {
    levelSaveImage();
    return XO_OK;
}

// ---- level order by drag and drop ----

static void showLevelButton(xoguiComponent* c, Level* level) {
    c->tooltipText = csetLevelName(level);
    csetShowLevelOverview(xoguiButtonFromComponent(c), level);
}

// Handles one level button dropped on another. Pointer button 1 swaps the two levels. Button 2
// moves the source before or after the target, by the half of the target it was dropped on.
// Returns -1 unless both are buttons of the same list whose user values name levels of the group.
int32_t csetOnLevelListDragDrop(xoguiComponent* target, xoguiComponent* source, xoguiEventInfo* info) {
    LevelGroup* group = csetState.group;
    if (!group || !target || !source || !target->list || !info) return -1;
    int32_t n = groupCountLevels(group);
    bool found = false;
    // The source must be among the first n entries of the target's list, where n is the number of
    // levels.
    for (int32_t i = 0; i < n && !found; ++i) found = xoguiListGetAt(target->list, i) == source;
    if (!found || target->type != XOGUI_TYPE_BUTTON || source->type != XOGUI_TYPE_BUTTON) return -1;
    int32_t s = static_cast<int32_t>(xoguiButtonFromComponent(source)->userValue);
    int32_t t = static_cast<int32_t>(xoguiButtonFromComponent(target)->userValue);
    Level* sourceLevel = groupLevelAt(group, s);
    Level* targetLevel = groupLevelAt(group, t);
    if (!sourceLevel || !targetLevel) return -1;
    if (info->button == 1) {
        groupSwapLevels(sourceLevel, targetLevel);
        xoguiListCloseTooltips(target->list);
        showLevelButton(target, groupLevelAt(group, t));
        showLevelButton(source, groupLevelAt(group, s));
    } else if (info->button == 2) {
        // Button 2 moves the source after the target when dropped at x 50 or more on a 100-wide
        // button. place is the index the source would end at. For s 2, t 5 it is 5 after and 4
        // before. For s 2, t 3 dropped before, place is 2, so the drop changes nothing.
        int32_t after = info->x >= target->rect->w / 2 ? -1 : 0;
        int32_t place = after ? (s < t ? t : t + 1) : (s < t ? t - 1 : t);
        if (place == s) return 0;
        groupMoveLevel(sourceLevel, targetLevel, after);
        xoguiListCloseTooltips(target->list);
        // Only buttons between the two indices show other levels after a move, so only those are
        // refreshed.
        int32_t from = s < t ? s : t, to = s < t ? t : s;
        for (int32_t i = from; i <= to; ++i) {
            xoguiComponent* c = xoguiListGetAt(target->list, i);
            if (c) showLevelButton(c, groupLevelAt(group, i));
        }
    } else {
        return -1;
    }
    csetRaiseChangeState(CSET_CHANGED);
    return 0;
}
