// Stage operations: not built yet.
#include "shell/stages.h"

xoError frontendInit() { return XO_OK; }
void frontendShutdown() {}
xoError creditsInit() { return XO_OK; }
void creditsShutdown() {}
xoError groupFinishedInit() { return XO_OK; }
void groupFinishedShutdown() {}
