// Stage operations: not built yet.
#include "shell/stages.h"

xoError gameInit() { return XO_OK; }
void gameShutdown() {}
