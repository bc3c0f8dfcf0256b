// Toolkit instances: their defaults and fields.
#include <cstdlib>

#include "xogui/xoguicore.h"

// On success *out owns the instance, which is released with xoguiInstanceFree; on failure *out is
// left untouched.
xoError xoguiInstanceCreate(xoguiInstance** out) {
    if (!out) return XO_ERR_SANITY;
    xoguiInstance* instance = static_cast<xoguiInstance*>(std::calloc(1, sizeof(xoguiInstance)));
    if (!instance) return XO_ERR_NOMEM;
    xoguiInstanceSetDefaults(instance);
    *out = instance;
    return XO_OK;
}

// Every field is overwritten, so earlier settings are lost. Then the three non-zero defaults are
// set: one page, tooltips on (-1, the true value flags here use) and a tooltip delay of 115.
void xoguiInstanceSetDefaults(xoguiInstance* instance) {
    *instance = xoguiInstance{};
    instance->pageCount = 1;
    instance->tooltipsEnabled = -1;
    instance->tooltipDelay = 115;
}

// Pairs with the calloc in xoguiInstanceCreate and frees only the instance block.
void xoguiInstanceFree(xoguiInstance* instance) { std::free(instance); }

void xoguiCancelDrag(xoguiInstance* instance) {
    // Accepts null. With dragSource cleared, xoguiDragUpdate moves nothing, xoguiDropTest reports
    // no drop and xoguiListIsStill stops seeing a drag.
    if (instance) instance->dragSource = nullptr;
}

// Each use defines a plain setter and getter for one field, with no checks; instance must not be
// null.
#define XOGUI_FIELD(Name, field, Type)                                                    \
    void xoguiSet##Name(xoguiInstance* instance, Type value) { instance->field = value; } \
    Type xoguiGet##Name(const xoguiInstance* instance) { return instance->field; }

XOGUI_FIELD(Target, target, BITMAP*)
XOGUI_FIELD(PageCount, pageCount, int32_t)
XOGUI_FIELD(CurrentPage, currentPage, int32_t)
XOGUI_FIELD(ColourControlsMedium, colourControlsMedium, int32_t)
XOGUI_FIELD(ColourControlsLight, colourControlsLight, int32_t)
XOGUI_FIELD(ColourControlsDark, colourControlsDark, int32_t)
XOGUI_FIELD(ColourControlsLightVery, colourControlsLightVery, int32_t)
XOGUI_FIELD(ColourControlsDarkVery, colourControlsDarkVery, int32_t)
XOGUI_FIELD(ColourDialogBodyText, colourDialogBodyText, int32_t)
XOGUI_FIELD(ColourTitleBar, colourTitleBar, int32_t)
XOGUI_FIELD(ColourTitleBarText, colourTitleBarText, int32_t)
XOGUI_FIELD(ColourTooltipBackground, colourTooltipBackground, int32_t)
XOGUI_FIELD(ColourTooltipBorder, colourTooltipBorder, int32_t)
XOGUI_FIELD(ColourTooltipText, colourTooltipText, int32_t)
XOGUI_FIELD(Font, font, FONT*)
XOGUI_FIELD(RunDialogHook, runDialogHook, xoguiRunDialogHook)
XOGUI_FIELD(OpenWindowHook, openWindowHook, xoguiWindowHook)
XOGUI_FIELD(CloseWindowHook, closeWindowHook, xoguiWindowHook)
XOGUI_FIELD(EndDialogHook, endDialogHook, xoguiWindowHook)
XOGUI_FIELD(TooltipsEnabled, tooltipsEnabled, int32_t)
XOGUI_FIELD(TooltipDelay, tooltipDelay, uint32_t)
