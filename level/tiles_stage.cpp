// Stage operations: not built yet.
#include "shell/stages.h"

xoError tilesInit() { return XO_OK; }
void tilesShutdown() {}
