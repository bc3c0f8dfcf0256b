// The screens of other modules that the front end runs.
#include "frontend/frontend_links.h"

#include "cset/cset.h"
#include "game/game_state.h"
#include "level/lvg.h"
#include "shell/guistyle.h"

xoError frontendLinkPlayLevel(Level* level, int32_t* won, int32_t* quit) { return gamePlayLevel(level, won, quit); }

void frontendLinkSetGroupTitle(const LevelGroup* group) { gameSetWindowTitle(group ? group->name : nullptr); }

xoError frontendLinkRunEditor() { return csetRun(); }

xoError frontendLinkChooseGroupFile(char* path, int32_t size) {
    if (!guiFileSelect("Select group of levels to load.", path, "lvg", size, 432, 280)) {
        path[0] = '\0';
        return XO_NOT_PERFORMED;
    }
    return XO_OK;
}

xoError frontendLinkLoadGroup(LevelGroup** group, const char* path) {
    xoError rc = lvgLoad(group, path, nullptr, nullptr);
    if (rc >= 0) return XO_OK;
    xoguiMessageBox(guiStyleError, "Oh dear!", "ERROR!", 0x10000, "Error loading level-group \"%s\":\n%s", path,
                    xoGetErrorString(rc));
    return XO_NOT_PERFORMED;
}
