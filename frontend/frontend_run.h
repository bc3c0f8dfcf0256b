// The front-end's run entry and the command-line group it starts with.
#pragma once
#include "xo/xoerror.h"

extern const char* frontendCommandLineGroup;
extern const char* frontendCommandLinePassword;

// Runs the title screen until the player leaves.
xoError frontendRun();
