// The levels start-up stage: the redraw grid the level views share.
#include "level/redrawgrid.h"
#include "level/stage.h"

xoError levelsInit() { return redrawGridInit(); }

void levelsShutdown() { redrawGridShutdown(); }
