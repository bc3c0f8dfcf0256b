// The screen module's calls into the GUI and the screens of other modules.
#pragma once
#include <cstdint>

#include "shell/screen.h"

void screenLinkRetargetGui();
// Yes/No box; -1 when confirmed.
int32_t screenLinkYesNo(const char* title, const char* verb, const char* object);

const ScreenOps* screenLinkDialogOps();
const ScreenOps* screenLinkQuitTransitionOps();
const ScreenOps* screenLinkPreLevelOps();
const ScreenOps* screenLinkGameOps();

// The page count as the loop sees it (a test's fake included).
int32_t screenCurrentPageCount();
