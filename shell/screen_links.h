// The screen module's calls into the display, GUI, audio, settings and screens.
#pragma once
#include <cstdint>

#include "shell/screen.h"

void screenLinkBeginFrame();
void screenLinkEndFrame();
int32_t screenLinkPageCount();
void screenLinkRetargetGui();
// Yes/No box; -1 when confirmed.
int32_t screenLinkYesNo(const char* title, const char* verb, const char* object);

const ScreenOps* screenLinkDialogOps();
const ScreenOps* screenLinkQuitTransitionOps();
const ScreenOps* screenLinkPreLevelOps();
const ScreenOps* screenLinkGameOps();

// Debug text at the cursor; the pixel width of the line.
int32_t screenLinkDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void screenLinkDebugNewLine();
const char* screenLinkRenderingModeName();
int32_t screenLinkDirtyRectangles();

// The page count as the loop sees it (a test's fake included).
int32_t screenCurrentPageCount();
