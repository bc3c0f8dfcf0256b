// Stage operations: not built yet.
#include "shell/stages.h"

xoError csetInit() { return XO_OK; }
void csetShutdown() {}
