// The title screen's commands: stand-ins until the screens behind them land.
#include "frontend/frontend_commands.h"

xoError frontendCmdPlay(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError frontendCmdBack(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError frontendCmdEditor(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError frontendCmdCredits(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError frontendCmdAbout(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError frontendCmdSettings(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError frontendCmdHelp(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
xoError frontendCmdExit(xoguiComponent*, intptr_t, xoguiEventInfo*) { return XO_OK; }
void frontendApplyFixedGuiColours() {}
