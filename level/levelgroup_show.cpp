// The "Level info" box and the debug lines of levels and groups.
#include <algorithm>

#include "level/levelgroup_info.h"
#include "shell/debugtext.h"
#include "shell/guistyle.h"
#include "xogui/xoguimessagebox.h"
#include "xogui/xoguiwindow.h"

namespace {
// Null texts are shown as empty so the format calls always get a string.
const char* orEmpty(const char* text) { return text ? text : ""; }
}  // namespace

void levelShowInfoBox(const Level* level) {
    xoguiMessageBox(guiStyleNormal, "Press to continue!", "Level info", XOGUI_WINDOW_CENTRE,
                    "Name: %s\nPassword: %s\nBy: %s\n\n%s", orEmpty(level->name), orEmpty(level->password),
                    orEmpty(level->author), orEmpty(level->text));
}

// Returns the larger of the two debugTextPrintf results, then ends the line.
int32_t levelDebugPrint(const Level* level) {
    int32_t w = debugTextPrintf("Level name: %s", orEmpty(level->name));
    w = std::max(w, debugTextPrintf("Level size: X:%3d, Y:%3d ", static_cast<int>(level->width),
                                    static_cast<int>(level->height)));
    debugTextNewLine();
    return w;
}

int32_t groupDebugPrint(const LevelGroup* group) {
    // If there is no current level, or it is not in this group, LEVEL_NOT_FOUND leads to the fixed
    // value 0x8000 being shown.
    int32_t index = group->current ? groupIndexOfLevel(group, group->current) : LEVEL_NOT_FOUND;
    // Shown 1-based. Example: the third level, index 2, shows as 3.
    unsigned shown = index == LEVEL_NOT_FOUND ? 0x8000u : static_cast<unsigned>(index + 1);
    int32_t w = debugTextPrintf("Group text: %s", orEmpty(group->text));
    w = std::max(w, debugTextPrintf("Levels in group: %u ", static_cast<unsigned>(groupCountLevels(group))));
    w = std::max(w, debugTextPrintf("Current level # in group: %u ", shown));
    debugTextNewLine();
    return w;
}
