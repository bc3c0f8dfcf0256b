// The entry's calls into the settings, display, GUI, audio and file modules.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"


// Message boxes in the error style; false when the GUI style is not there.
bool mainLinkGuiUp();
void mainLinkReleaseDrawTarget();
void mainLinkErrorBox(const char* button, const char* title, int32_t flags, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
