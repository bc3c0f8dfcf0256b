// A packed-file chunk written in place: two sizes, then the body, the sizes
// filled in at the end.
#include "xo/xochunk_write.h"

#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <sys/types.h>
#include <unistd.h>

#include "xo/xofile.h"
#include "xo/xofile_safe.h"

namespace {

// Stored size, then expanded size (negative when packed), most significant byte first.
constexpr int32_t SIZES_BYTES = 8;

struct ChunkWriter {
    int fd;
    off_t start;  // where the sizes go
    int32_t packed;
    PACKFILE* body;  // Allegro's writer of the body; its magic number lands on the second size
    int64_t given;   // bytes written to the chunk
};

ChunkWriter* writerOf(void* user) { return static_cast<ChunkWriter*>(user); }

int chunkClose(void* user) {
    ChunkWriter* w = writerOf(user);
    int r = w->body ? pack_fclose(w->body) : 0;
    delete w;
    return r;
}
int chunkGetc(void*) { return EOF; }
int chunkUngetc(int, void*) { return EOF; }
long chunkRead(void*, long, void*) { return 0; }
int chunkPutc(int c, void* user) {
    ChunkWriter* w = writerOf(user);
    int r = pack_putc(c, w->body);
    if (r != EOF) ++w->given;
    return r;
}
long chunkWrite(const void* p, long n, void* user) {
    ChunkWriter* w = writerOf(user);
    long r = pack_fwrite(p, n, w->body);
    if (r > 0) w->given += r;
    return r;
}
int chunkSeek(void*, int) { return -1; }
int chunkEof(void* user) { return pack_feof(writerOf(user)->body); }
int chunkError(void* user) { return pack_ferror(writerOf(user)->body); }

const PACKFILE_VTABLE CHUNK_VTABLE = {chunkClose, chunkGetc, chunkUngetc, chunkRead, chunkPutc,
                                      chunkWrite, chunkSeek, chunkEof,    chunkError};

bool writeAt(int fd, const unsigned char* bytes, size_t n, off_t at) {
    while (n > 0) {
        ssize_t done = pwrite(fd, bytes, n, at);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        n -= static_cast<size_t>(done);
        at += done;
    }
    return true;
}

void putBig32(unsigned char* out, uint32_t v) {
    out[0] = static_cast<unsigned char>(v >> 24);
    out[1] = static_cast<unsigned char>(v >> 16);
    out[2] = static_cast<unsigned char>(v >> 8);
    out[3] = static_cast<unsigned char>(v);
}

}  // namespace

xoError xoChunkWriteOpen(int fd, int32_t packed, PACKFILE** chunk) {
    if (fd < 0 || !chunk) return XO_ERR_SANITY;
    *chunk = nullptr;
    xoClearErrno();
    off_t start = lseek(fd, 0, SEEK_CUR);
    if (start < 0) return xoErrnoToFailure(XO_ERR_IO);
    // The stored size's place; Allegro's writer starts with its 4-byte magic
    // number, in the place of the expanded size.
    const unsigned char zeros[SIZES_BYTES / 2] = {0, 0, 0, 0};
    if (!writeAt(fd, zeros, sizeof zeros, start) || lseek(fd, start + SIZES_BYTES / 2, SEEK_SET) < 0)
        return xoErrnoToFailure(XO_ERR_IO);
    ChunkWriter* w = new ChunkWriter{fd, start, packed, nullptr, 0};
    xoError r = xoPackOnDescriptor(fd, packed ? F_WRITE_PACKED : F_WRITE_NOPACK, &w->body);
    if (r >= 0) {
        *chunk = pack_fopen_vtable(&CHUNK_VTABLE, w);
        if (!*chunk) r = xoErrnoToFailure(XO_ERR_NOMEM);
    }
    if (!*chunk) chunkClose(w);
    return r;
}

xoError xoChunkWriteClose(PACKFILE* chunk) {
    if (!chunk) return XO_ERR_SANITY;
    ChunkWriter* w = writerOf(pack_get_userdata(chunk));
    xoClearErrno();
    xoError r = pack_ferror(w->body) ? xoErrnoToFailure(XO_ERR_IO) : XO_OK;
    // The last of the body goes out with the close; a failed flush leaves the system's reason.
    int closed = pack_fclose(w->body);
    w->body = nullptr;
    if (closed != 0 && r >= 0) r = xoErrnoToFailure(closed == EOF ? XO_ERR_IO_EOF : XO_ERR_IO);
    off_t end = r >= 0 ? lseek(w->fd, 0, SEEK_CUR) : -1;
    if (r >= 0 && end < 0) r = xoErrnoToFailure(XO_ERR_IO);
    const int64_t stored = end - (w->start + SIZES_BYTES);
    if (r >= 0 && (stored < 0 || stored > INT32_MAX || w->given > INT32_MAX)) r = XO_ERR_IO_TOOBIG;
    if (r >= 0) {
        unsigned char sizes[SIZES_BYTES];
        putBig32(sizes, static_cast<uint32_t>(stored));
        const int64_t expanded = w->packed ? -w->given : w->given;
        putBig32(sizes + 4, static_cast<uint32_t>(static_cast<int32_t>(expanded)));
        xoClearErrno();
        if (!writeAt(w->fd, sizes, sizeof sizes, w->start)) r = xoErrnoToFailure(XO_ERR_IO);
    }
    pack_fclose(chunk);
    return r;
}
