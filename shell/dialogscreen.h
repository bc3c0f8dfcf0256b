// The dialog screen: a toolkit dialog window running on the screen stack.
#pragma once
#include "shell/screen.h"

struct xoguiWindow;

// Its node's user data is the dialog's xoguiRunParams.
extern const ScreenOps dialogScreenOps;

xoError dialogScreenEnter(ScreenNode* node);
void dialogScreenLeave(ScreenNode* node);
// The dialog of window ends: it goes from the screen at once, with the
// screens below it drawn again on every page, and its loop ends after the
// update that runs. Nothing for a window no dialog screen runs.
void dialogScreenEndWindow(xoguiWindow* window);
xoError dialogScreenUpdate(ScreenNode* node, int32_t n);
xoError dialogScreenErase(ScreenNode* node);
xoError dialogScreenDraw(ScreenNode* node);
