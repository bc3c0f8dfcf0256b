// Stage operations: not built yet.
#include "shell/stages.h"

xoError guiInit() { return XO_OK; }
void guiShutdown() {}
