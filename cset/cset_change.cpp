// The change state: its marks, the window title and the unsaved rule.
#include <cstdio>

#include "cset/cset.h"
#include "cset/cset_gui.h"
#include "shell/settings.h"
#include "xo/xogfx.h"

// Maps a change state to the mark shown after the group name in the window title. It returns
// nothing when saved, then "+", "*" and "*!" for the listed states, and "?" for any other value.
const char* csetChangeMark(uint32_t state) {
    switch (state) {
        case CSET_SAVED: return "";
        case CSET_OTHER_LEVEL: return "+";
        case CSET_CHANGED: return "*";
        case CSET_DRASTIC: return "*!";
        default: return "?";
    }
}

static char windowTitle[CSET_FILE_NAME_MAX];

void csetSetWindowTitle() {
    const char* name = csetState.group && csetState.group->name ? csetState.group->name : "";
    std::snprintf(windowTitle, sizeof windowTitle, "Pocklets constructionset - %s%s", name,
                  csetChangeMark(csetState.changeState));
    xoSetWindowTitlef("%s", windowTitle);
}

const char* csetWindowTitle() { return windowTitle; }

int32_t csetIsChanged(uint32_t state) { return state != CSET_SAVED ? -1 : 0; }

// With this setting on, the "+" state no longer counts as unsaved, so only "*" and "*!" lead to a
// save prompt. Returns -1 for unsaved and 0 otherwise.
int32_t csetIsUnsaved(uint32_t state) {
    if (donotprompttosaveunsavedwhengroupchangedslightly)
        return state == CSET_CHANGED || state == CSET_DRASTIC ? -1 : 0;
    return csetIsChanged(state);
}

void csetSetChangeState(uint32_t state) {
    csetState.changeState = state;
    csetSetWindowTitle();
    csetShowChangeState(state);
}

// Keeps the numerically larger of the new and current states, so a lesser change never lowers the
// mark. For example, "*!" stays when a plain change follows it.
void csetRaiseChangeState(uint32_t state) {
    csetSetChangeState(state > csetState.changeState ? state : csetState.changeState);
}
