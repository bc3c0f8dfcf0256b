// Title bars: the dragging strip at the top of a dialog.
#pragma once
#include "xogui/xoguicore.h"

struct xoguiTitleBar {
    xoguiComponent* base;
    BITMAP* bitmap;
};

xoError xoguiTitleBarCreate(xoguiTitleBar** out, xoguiInstance* instance, const xoRect* rect, const char* title);
xoguiTitleBar* xoguiTitleBarFromComponent(xoguiComponent* component);
