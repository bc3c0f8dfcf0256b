// Stage operations: not built yet.
#include "shell/stages.h"

xoError displayInit() { return XO_OK; }
void displayShutdown() {}
