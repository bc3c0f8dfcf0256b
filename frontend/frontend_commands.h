// The title screen's commands that are not group play, and the fixed colours
// the interlude screens get.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"
#include "xogui/xogui.h"

// Button actions and key-shortcut callbacks of the title screen.
xoError frontendCmdPlay(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError frontendCmdBack(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError frontendCmdEditor(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError frontendCmdCredits(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError frontendCmdAbout(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError frontendCmdSettings(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError frontendCmdHelp(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);
xoError frontendCmdExit(xoguiComponent* component, intptr_t argument, xoguiEventInfo* info);

// The colours both GUI styles and the library's dialogs get before the
// credits and the group-finished screen.
void frontendApplyFixedGuiColours();
