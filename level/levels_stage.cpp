// Stage operations: not built yet.
#include "shell/stages.h"

xoError levelsInit() { return XO_OK; }
void levelsShutdown() {}
