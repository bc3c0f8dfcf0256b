// Stage operations: not built yet.
#include "shell/stages.h"

xoError ioInit() { return XO_OK; }
void ioShutdown() {}
