// Stand-ins for the parts of the GUI and the screens
// that are not there yet.
#include "shell/screen_links.h"

void screenLinkRetargetGui() {}
int32_t screenLinkYesNo(const char*, const char*, const char*) { return 0; }

const ScreenOps* screenLinkDialogOps() { return nullptr; }
const ScreenOps* screenLinkQuitTransitionOps() { return nullptr; }
const ScreenOps* screenLinkPreLevelOps() { return nullptr; }
const ScreenOps* screenLinkGameOps() { return nullptr; }
