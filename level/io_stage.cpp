// The IO start-up stage: registers the file and level-group result codes.
#include "level/stage.h"
#include "xo/xofile.h"

xoError ioInit() { return xoIoRegisterErrors(); }

void ioShutdown() { xoIoShutdown(); }
