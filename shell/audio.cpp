// Stage operations: not built yet.
#include "shell/stages.h"

xoError audioInit() { return XO_OK; }
void audioShutdown() {}
xoError soundInit() { return XO_OK; }
void soundShutdown() {}
xoError musicInit() { return XO_OK; }
void musicShutdown() {}
