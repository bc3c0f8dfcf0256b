// Stand-ins for the screens that are not there yet.
#include "shell/screen_links.h"

#include "frontend/prelevel.h"

const ScreenOps* screenLinkQuitTransitionOps() { return nullptr; }
const ScreenOps* screenLinkPreLevelOps() { return &preLevelScreenOps; }
const ScreenOps* screenLinkGameOps() { return nullptr; }
