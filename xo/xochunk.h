// Closing a written chunk into its parent file.
#pragma once

struct PACKFILE;

// pack_fclose_chunk, except that once a write into the parent has failed
// the rest of the chunk is dropped instead of tried byte by byte. Returns
// the parent, null when the close itself failed.
PACKFILE* xoCloseWrittenChunk(PACKFILE* chunk);
