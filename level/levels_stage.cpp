// The levels start-up stage: levels and groups need nothing set up.
#include "shell/stages.h"

xoError levelsInit() { return XO_OK; }

void levelsShutdown() {}
