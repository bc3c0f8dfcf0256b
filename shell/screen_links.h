// The screen module's view of screens of other modules.
#pragma once
#include <cstdint>

#include "shell/screen.h"

const ScreenOps* screenLinkQuitTransitionOps();
const ScreenOps* screenLinkPreLevelOps();
const ScreenOps* screenLinkGameOps();

// The page count as the loop sees it (a test's fake included).
int32_t screenCurrentPageCount();
