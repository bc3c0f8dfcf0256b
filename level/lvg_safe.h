// The check a level-group file gets before it replaces the old one.
#pragma once

#include "xo/xoerror.h"

// Syncs a written level-group file to the disk and reads it back through
// its descriptor: the file must be as long as its chunk says and the chunk
// must give every byte it claims to hold.
xoError lvgSyncAndCheck(int fd);
