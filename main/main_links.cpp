// Stand-ins for the parts of the settings, display, GUI, audio and file
// modules that are not there yet.
#include "main/main_links.h"

#include "shell/settings.h"


bool mainLinkGuiUp() { return false; }
void mainLinkReleaseDrawTarget() {}
void mainLinkErrorBox(const char*, const char*, int32_t, const char*, ...) {}
