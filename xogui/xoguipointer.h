// Pointer passes: tooltips, drag and drop, event information.
#pragma once
#include "xogui/xoguicore.h"

// Opens a text window just below and right of x, y, moved back inside the screen when it would
// cross the right or bottom edge.
xoError xoguiTooltipOpen(xoguiWindow** tooltip, xoguiInstance* instance, int32_t x, int32_t y, const char* text);
// Sets *tooltip to null before closing, so calling again does nothing.
void xoguiTooltipClose(xoguiWindow** tooltip);
// Also resets each component's tooltip countdown.
void xoguiListCloseTooltips(xoguiList* list);
// These three act only on components whose tooltip is open.
void xoguiListRestoreTooltipBackgrounds(xoguiList* list);
void xoguiListSaveTooltipBackgrounds(xoguiList* list);
void xoguiListBlitTooltips(xoguiList* list);

void xoguiDragUpdate(xoguiInstance* instance);
void xoguiDragEnd(xoguiInstance* instance);
xoError xoguiDragStart(xoguiComponent* component);
int32_t xoguiDropTest(xoguiComponent* component);

void xoguiEventInfoClear(xoguiEventInfo* info);
void xoguiEventInfoFill(xoguiEventInfo* info, const xoguiComponent* component, int32_t x, int32_t y, int32_t button);
