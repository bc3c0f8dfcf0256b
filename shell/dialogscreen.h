// The dialog screen: a toolkit dialog window running on the screen stack.
#pragma once
#include "shell/screen.h"

// Its node's user data is the dialog's xoguiRunParams.
extern const ScreenOps dialogScreenOps;

xoError dialogScreenEnter(ScreenNode* node);
void dialogScreenLeave(ScreenNode* node);
xoError dialogScreenUpdate(ScreenNode* node, int32_t n);
xoError dialogScreenErase(ScreenNode* node);
xoError dialogScreenDraw(ScreenNode* node);
