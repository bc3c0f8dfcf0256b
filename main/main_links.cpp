// Stand-ins for the parts of the settings, display, GUI, audio and file
// modules that are not there yet.
#include "main/main_links.h"

xoError mainLinkSettingsLoad() { return XO_OK; }
void mainLinkSettingsValidate() {}
void mainLinkApplyVistaWorkaround() {}
bool mainLinkFpsMeasurement() { return false; }
int32_t mainLinkVirtualButtons() { return 0; }
bool mainLinkForceDisableAcquire() { return false; }
void mainLinkStopAllSounds() {}

bool mainLinkGuiUp() { return false; }
void mainLinkReleaseDrawTarget() {}
void mainLinkErrorBox(const char*, const char*, int32_t, const char*, ...) {}
