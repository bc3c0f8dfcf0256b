// Closing a written chunk into its parent file.
#include "xo/xochunk.h"

#include <allegro.h>

namespace {

// Allegro copies a closed chunk into its parent a byte at a time and goes on
// after a failed write: a full disk is then asked again for every byte left.
// While the copy runs, the parent's writes end at its first failure.
const PACKFILE_VTABLE* parentOps = nullptr;
PACKFILE_VTABLE stoppingOps;

int putcUntilFailed(int c, void* userdata) {
    if (parentOps->pf_ferror(userdata)) return EOF;
    return parentOps->pf_putc(c, userdata);
}

long fwriteUntilFailed(const void* p, long n, void* userdata) {
    if (parentOps->pf_ferror(userdata)) return 0;
    return parentOps->pf_fwrite(p, n, userdata);
}

}  // namespace

PACKFILE* xoCloseWrittenChunk(PACKFILE* chunk) {
    const bool writing = chunk && (chunk->normal.flags & PACKFILE_FLAG_WRITE);
    // A packed chunk writes through a file of its own: the copy goes into the
    // outermost file.
    PACKFILE* parent = writing ? chunk->normal.parent : nullptr;
    while (parent && parent->normal.parent) parent = parent->normal.parent;
    if (!parent || parentOps) return pack_fclose_chunk(chunk);
    parentOps = parent->vtable;
    stoppingOps = *parentOps;
    stoppingOps.pf_putc = putcUntilFailed;
    stoppingOps.pf_fwrite = fwriteUntilFailed;
    parent->vtable = &stoppingOps;
    PACKFILE* closed = pack_fclose_chunk(chunk);
    parent->vtable = parentOps;
    parentOps = nullptr;
    return closed;
}
