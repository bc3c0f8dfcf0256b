// The editor's module state and the small helpers around it.
#include "cset/cset.h"
#include "cset/cset_cmds.h"
#include "xogui/xogui.h"

// The one editor state that every cset file reads and writes.
EditorState csetState;

void csetForgetLastLaidPipe() {
    csetState.lastLaidPipe.x = -1;
    csetState.lastLaidPipe.dirOfPrev = DIR_NONE;
}

// Gives 0 for a null component and for any type other than a button or key shortcut.
intptr_t csetUserValue(xoguiComponent* component) {
    if (!component) return 0;
    if (component->type == XOGUI_TYPE_BUTTON) return xoguiButtonFromComponent(component)->userValue;
    if (component->type == XOGUI_TYPE_KEYSHORTCUT) return xoguiKeyShortcutFromComponent(component)->userValue;
    return 0;
}

int32_t csetIsRightForm(const xoguiEventInfo* info) {
    if (!info) return 0;
    // Mouse button 2, or any key pressed with shift, counts as the right form; the result is -1
    // for yes and 0 for no.
    if (info->button == 2) return -1;
    return (info->key != 0 && (info->modifiers & XOGUI_MOD_SHIFT)) ? -1 : 0;
}
