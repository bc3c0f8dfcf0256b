// The screens of other modules that the front end runs.
#include "frontend/frontend_links.h"

#include "game/game.h"
#include "level/lvg_dialogs.h"

// The call goes straight to gamePlayLevel, so its result and *outcome are the game's own.
xoError frontendLinkPlayLevel(Level* level, GamePlayOutcome* outcome) { return gamePlayLevel(level, outcome); }

// A null group passes a null name to gameSetWindowTitle.
void frontendLinkSetGroupTitle(const LevelGroup* group) { gameSetWindowTitle(group ? group->name : nullptr); }

// The editor's stage sets this hook at its start; until then it stays null.
xoError (*frontendEditorRun)() = nullptr;

// Returns XO_OK without running anything while no editor hook is set.
xoError frontendLinkRunEditor() { return frontendEditorRun ? frontendEditorRun() : XO_OK; }

xoError frontendLinkChooseGroupFile(char* path, int32_t size) {
    // lvgChooseFileToLoad is not told the buffer's size, so a buffer smaller than LVG_PATH_SIZE is
    // refused before the dialog opens.
    if (size < LVG_PATH_SIZE) return XO_NOT_PERFORMED;
    return lvgChooseFileToLoad(path, 0, "lvg");
}

xoError frontendLinkLoadGroup(LevelGroup** group, const char* path) {
    return lvgLoadWithDialogs(group, path, 0, nullptr);
}
