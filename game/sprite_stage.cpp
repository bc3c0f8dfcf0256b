// Stage operations: not built yet.
#include "shell/stages.h"

xoError spritesInit() { return XO_OK; }
void spritesShutdown() {}
