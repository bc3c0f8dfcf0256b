// Stand-ins for the screens that are not there yet.
#include "shell/screen_links.h"

const ScreenOps* screenLinkQuitTransitionOps() { return nullptr; }
const ScreenOps* screenLinkPreLevelOps() { return nullptr; }
const ScreenOps* screenLinkGameOps() { return nullptr; }
