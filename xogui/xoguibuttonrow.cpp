// Rows of one, two or three buttons at the foot of a dialog.
#include "xogui/xoguibutton.h"
#include "xogui/xoguikeyshortcut.h"
#include "xogui/xoguimessagebox.h"
#include "xogui/xoguiwindow.h"

// One row button of the list's instance.
static xoError rowButton(xoguiList* list, int32_t x, int32_t y, const char* label, const char* tooltip, intptr_t id,
                         xoguiButton** out) {
    // The row needs the list's instance for its text colour. A list without an instance fails
    // before any button is created.
    if (!list->instance) return XOGUI_ERR_NOT_INITIALISED;
    xoguiButton* b = nullptr;
    // The button uses pointer button 0, toggle kind 0 and no action, with background -1. The row
    // id goes into userValue, and XOGUI_FLAG_CLOSES_DIALOG sets the component's closesDialog.
    xoError r = xoguiButtonCreateText(&b, list->instance, 0, 0, xoguiActionNone, id, label,
                                      list->instance->colourDialogBodyText, -1, x, y, 19, 4, tooltip, nullptr,
                                      XOGUI_FLAG_CLOSES_DIALOG);
    if (r < 0) return r;
    // The button joins the list only once it has been created. On a failure nothing is added and
    // *out is left as it was.
    xoguiListAddButton(list, b);
    *out = b;
    return XO_OK;
}

static xoError rowKey(xoguiList* list, xoguiButton* target, int32_t key) {
    xoguiKeyShortcut* k = nullptr;
    // The shortcut targets the button through the address of its base field and triggers on the
    // key being pressed.
    xoError r = xoguiKeyShortcutCreate(&k, list->instance, key, 0x1F, XOGUI_TRIGGER_PRESSED, -1, &target->base, 0, 0);
    if (r < 0) return r;
    xoguiListAddKeyShortcut(list, k);
    return XO_OK;
}

static xoError rowAffirmative(xoguiList* list, int32_t x, int32_t y, const char* label, const char* tooltip,
                              xoguiButton** out) {
    // Enter and keypad Enter both trigger the affirmative button. If a shortcut fails, the button
    // already added stays in the list.
    xoError r = rowButton(list, x, y, label, tooltip, XOGUI_ID_AFFIRMATIVE, out);
    if (r < 0) return r;
    r = rowKey(list, *out, KEY_ENTER);
    if (r < 0) return r;
    return rowKey(list, *out, KEY_ENTER_PAD);
}

xoError xoguiAddButtonRow1(xoguiList* list, int32_t x, int32_t y, const char* label, const char* tooltip) {
    xoguiButton* b = nullptr;
    return rowAffirmative(list, x, y, label, tooltip, &b);
}

xoError xoguiAddButtonRow2(xoguiList* list, int32_t x, int32_t y, const char* affirmative, const char* negative,
                           const char* affirmativeTooltip, const char* negativeTooltip) {
    xoguiButton* a = nullptr;
    xoError r = rowAffirmative(list, x, y, affirmative, affirmativeTooltip, &a);
    if (r < 0) return r;
    xoguiButton* n = nullptr;
    // The negative button starts 10 pixels past the first one's right edge. For example, x = 20
    // with a first button 60 wide puts it at 90. Escape triggers it.
    r = rowButton(list, x + a->base->rect->w + 10, y, negative, negativeTooltip, XOGUI_ID_NEGATIVE, &n);
    if (r < 0) return r;
    return rowKey(list, n, KEY_ESC);
}

xoError xoguiAddButtonRow3(xoguiList* list, int32_t x, int32_t y, const char* label1, const char* label2,
                           const char* label3, const char* tooltip1, const char* tooltipOthers) {
    xoguiButton* a = nullptr;
    xoError r = rowAffirmative(list, x, y, label1, tooltip1, &a);
    if (r < 0) return r;
    xoguiButton* m = nullptr;
    r = rowButton(list, x + a->base->rect->w + 10, y, label2, tooltipOthers, XOGUI_ID_MIDDLE, &m);
    if (r < 0) return r;
    xoguiButton* n = nullptr;
    // The third button's place follows the middle button's actual x and width. The middle button
    // gets no key shortcut, and a failure here leaves the first two buttons in the list.
    r = rowButton(list, m->base->rect->x + m->base->rect->w + 10, y, label3, tooltipOthers, XOGUI_ID_NEGATIVE, &n);
    if (r < 0) return r;
    return rowKey(list, n, KEY_ESC);
}
