// Reading a whole file once into memory, and Allegro readers over memory.
// What the game checks is what it then loads: the file is opened and read
// once, and every later reader works on those bytes.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"

struct PACKFILE;

// Bytes of the heap, owned: free them with xoFreeBytes.
struct xoBytes {
    unsigned char* data;
    int64_t size;
};
void xoFreeBytes(xoBytes* bytes);

// Far beyond any file of the game, small enough to hold in memory.
constexpr int64_t XO_READ_MOST_BYTES = int64_t(256) << 20;

// The whole regular file at path, read from one open up to the end it
// really has, into the heap: a limit on the size of files written does not
// count here. A folder is XO_ERR_IO_ISDIR, a pipe, device or socket
// `notAFile`, neither read; more than XO_READ_MOST_BYTES is
// XO_ERR_IO_TOOBIG, no memory XO_ERR_NOMEM. A read that would wait (a
// regular file of /proc, say) waits only until an end signal came: then
// XO_ERR_ENDED.
xoError xoReadPlainFile(const char* path, xoBytes* out, xoError notAFile);

// A reading PACKFILE over size bytes at data; with `owned` it frees them
// (xoFreeBytes) once closed. Null when it cannot be made (the bytes are
// freed then as well when owned).
PACKFILE* xoOpenMemoryFile(unsigned char* data, int64_t size, bool owned);

// pack_fopen_chunk and pack_fclose_chunk, for memory files too: the chunk
// at f's position, plain or packed, read from its two sizes as the library
// reads it. Null (with errno set) when it cannot be made.
PACKFILE* xoOpenChunk(PACKFILE* f, int pack);
// Closes the chunk; its parent, or null.
PACKFILE* xoCloseChunk(PACKFILE* chunk);

// What xoUnpackUpTo unpacked, and how many stored bytes it read for it.
struct xoUnpacked {
    xoBytes bytes;
    int64_t used;
    bool more;  // with probe: stored bytes left over, or more to unpack than allowed
};
// The library's LZSS stream of `stored` bytes at data, unpacked to at most
// `most` bytes (and never more than XO_READ_MOST_BYTES, or than the stored
// bytes can hold). XO_ERR_NOMEM when no memory was there.
xoError xoUnpackUpTo(const unsigned char* data, int64_t stored, int64_t most, xoUnpacked* out, bool probe);
// Unpacks `expanded` bytes of the library's LZSS stream of `stored` bytes
// at data into out (which is sized to them). False when the stream does not
// unpack to exactly that many bytes from all of its stored bytes, or no
// memory was there (*noMemory then).
bool xoUnpackBytes(const unsigned char* data, int64_t stored, int64_t expanded, xoBytes* out, bool* noMemory);
