// Stand-ins for the parts of the display, GUI, audio, settings and screens
// that are not there yet.
#include "shell/screen_links.h"

void screenLinkBeginFrame() {}
void screenLinkEndFrame() {}
int32_t screenLinkPageCount() { return 1; }
void screenLinkRetargetGui() {}
int32_t screenLinkYesNo(const char*, const char*, const char*) { return 0; }

const ScreenOps* screenLinkDialogOps() { return nullptr; }
const ScreenOps* screenLinkQuitTransitionOps() { return nullptr; }
const ScreenOps* screenLinkPreLevelOps() { return nullptr; }
const ScreenOps* screenLinkGameOps() { return nullptr; }

int32_t screenLinkDebugPrintf(const char*, ...) { return 0; }
void screenLinkDebugNewLine() {}
const char* screenLinkRenderingModeName() { return ""; }
int32_t screenLinkDirtyRectangles() { return 0; }
