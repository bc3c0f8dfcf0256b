// An Allegro packed-file chunk written straight into an open file, with no
// scratch file: the library's own chunk writer keeps one in the system's
// temporary folder, which a killed save leaves behind.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"

struct PACKFILE;

// Starts a chunk where `fd` stands, LZSS-packed or not. What is written to
// `chunk` reads back through Allegro's pack_fopen_chunk as the library's own
// chunks do. `fd` stays the caller's.
xoError xoChunkWriteOpen(int fd, int32_t packed, PACKFILE** chunk);
// Ends the chunk: its sizes are filled in before it and `fd` stands after it.
// The first failure of its writes, its flush or its sizes; the chunk is freed
// either way.
xoError xoChunkWriteClose(PACKFILE* chunk);
