// Stage operations: not built yet.
#include "shell/stages.h"

xoError globalDataLoad() { return XO_OK; }
void globalDataUnload() {}
