// Reading a whole file once into memory, and Allegro readers over memory.
#include "xo/xofile_read.h"

#include <allegro.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/process_end.h"
#include "xo/xofile.h"

namespace {

constexpr size_t READ_PIECE = size_t(1) << 20;

// A reading position over bytes; a chunk knows the file it was opened in.
struct MemoryFile {
    unsigned char* p;
    int64_t n, at;
    bool owned;
    PACKFILE* parent;
};

int mfClose(void* u) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    if (m->owned) std::free(m->p);
    delete m;
    return 0;
}
int mfGetc(void* u) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    return m->at < m->n ? m->p[m->at++] : EOF;
}
int mfUngetc(int c, void* u) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    if (m->at == 0) return EOF;
    --m->at;
    return c;
}
long mfFread(void* buffer, long size, void* u) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    int64_t k = size < m->n - m->at ? size : m->n - m->at;
    if (k <= 0) return 0;
    std::memcpy(buffer, m->p + m->at, static_cast<size_t>(k));
    m->at += k;
    return static_cast<long>(k);
}
int mfPutc(int, void*) { return EOF; }
long mfFwrite(AL_CONST void*, long, void*) { return 0; }
int mfFseek(void* u, int offset) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    if (offset < 0 || offset > m->n - m->at) return -1;
    m->at += offset;
    return 0;
}
int mfFeof(void* u) {
    MemoryFile* m = static_cast<MemoryFile*>(u);
    return m->at >= m->n;
}
int mfFerror(void*) { return 0; }
const PACKFILE_VTABLE MEMORY_VTABLE = {mfClose, mfGetc, mfUngetc, mfFread, mfPutc, mfFwrite, mfFseek, mfFeof, mfFerror};

PACKFILE* openView(unsigned char* data, int64_t size, bool owned, PACKFILE* parent) {
    MemoryFile* m = new (std::nothrow) MemoryFile{data, size, 0, owned, parent};
    PACKFILE* f = m ? pack_fopen_vtable(&MEMORY_VTABLE, m) : nullptr;
    if (f) return f;
    if (owned) std::free(data);
    delete m;
    errno = ENOMEM;
    return nullptr;
}

// A regular file that would block (as some of /proc do) is waited on, and
// the wait ends at once with an end signal.
void waitReadable(int fd, bool again) {
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {platformEndSignalWakeFd(), POLLIN, 0}};
    // A file that says it is readable and then would block again is not
    // waited on: only the end signal and time then.
    if (again) fds[0].fd = -1;
    poll(fds, fds[1].fd >= 0 ? 2 : 1, again ? 20 : 200);
}

xoError readAll(int fd, int64_t expected, xoBytes* out) {
    int64_t room = expected + 1;
    if (room < 4096) room = 4096;
    if (room > XO_READ_MOST_BYTES + 1) room = XO_READ_MOST_BYTES + 1;
    unsigned char* data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(room)));
    if (!data) return XO_ERR_NOMEM;
    int64_t got = 0;
    bool blocked = false;
    xoError r = XO_OK;
    for (;;) {
        if (got == room) {
            if (room > XO_READ_MOST_BYTES) {
                r = XO_ERR_IO_TOOBIG;
                break;
            }
            int64_t more = room * 2 > XO_READ_MOST_BYTES + 1 ? XO_READ_MOST_BYTES + 1 : room * 2;
            unsigned char* grown = static_cast<unsigned char*>(std::realloc(data, static_cast<size_t>(more)));
            if (!grown) {
                r = XO_ERR_NOMEM;
                break;
            }
            data = grown;
            room = more;
        }
        size_t want = static_cast<size_t>(room - got) < READ_PIECE ? static_cast<size_t>(room - got) : READ_PIECE;
        ssize_t n = read(fd, data + got, want);
        // Only a read that waits is cut short by the end: a file of the
        // disk is read to its end, as the check of a save reads its own.
        const bool waits = n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK);
        if (waits && platformEndSignal()) {
            r = XO_ERR_ENDED;
            break;
        }
        if (n < 0 && errno == EINTR) continue;
        if (waits) {
            waitReadable(fd, blocked);
            blocked = true;
            continue;
        }
        blocked = false;
        if (n < 0) r = xoErrnoToFailure(XO_ERR_IO);
        if (n <= 0) break;
        got += n;
    }
    if (r < 0) {
        std::free(data);
        return r;
    }
    *out = {data, got};
    return XO_OK;
}

}  // namespace

void xoFreeBytes(xoBytes* bytes) {
    if (!bytes) return;
    std::free(bytes->data);
    *bytes = {nullptr, 0};
}

xoError xoReadPlainFile(const char* path, xoBytes* out, xoError notAFile) {
    if (!path || !out) return XO_ERR_SANITY;
    *out = {nullptr, 0};
    xoClearErrno();
    // A device is not even opened: opening one can have effects of its own,
    // and a socket cannot be opened at all.
    xoError r = xoCheckPlainFile(path, notAFile);
    if (r < 0) return r;
    // Not blocking: a named pipe put there since would wait for a writer.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return xoErrnoToFailure(XO_ERR_IO);
    struct stat st;
    if (fstat(fd, &st) != 0) r = xoErrnoToFailure(XO_ERR_IO);
    else r = xoPlainFileKind(st.st_mode, notAFile);
    if (r >= 0 && st.st_size > XO_READ_MOST_BYTES) r = XO_ERR_IO_TOOBIG;
    if (r >= 0) r = readAll(fd, st.st_size, out);
    close(fd);
    return r;
}

PACKFILE* xoOpenMemoryFile(unsigned char* data, int64_t size, bool owned) {
    return openView(data, size, owned, nullptr);
}

PACKFILE* xoOpenChunk(PACKFILE* f, int pack) {
    if (!f) return nullptr;
    if (f->is_normal_packfile) return pack_fopen_chunk(f, pack);
    // A memory file is only read: the sizes first, as the library writes them.
    MemoryFile* m = static_cast<MemoryFile*>(f->userdata);
    // Sizes cut short give an empty chunk: its first read meets the end.
    if (m->n - m->at < 8) {
        m->at = m->n;
        return openView(m->p + m->at, 0, false, f);
    }
    pack_mgetl(f);  // the stored size: the library reads on to the data's end
    int64_t size = static_cast<int32_t>(pack_mgetl(f));
    const int64_t left = m->n - m->at;
    if (size >= 0) {
        if (size > left) size = left;
        PACKFILE* chunk = openView(m->p + m->at, size, false, f);
        if (chunk) m->at += size;
        return chunk;
    }
    // Packed: at most what the bytes left can unpack to, as the library's
    // reader stops where they end.
    xoUnpacked out;
    if (xoUnpackUpTo(m->p + m->at, left, -size, &out, false) < 0) {
        errno = ENOMEM;
        return nullptr;
    }
    m->at += out.used;
    return openView(out.bytes.data, out.bytes.size, true, f);
}

PACKFILE* xoCloseChunk(PACKFILE* chunk) {
    if (!chunk) return nullptr;
    if (chunk->is_normal_packfile) return pack_fclose_chunk(chunk);
    PACKFILE* parent = static_cast<MemoryFile*>(chunk->userdata)->parent;
    pack_fclose(chunk);
    return parent;
}

xoError xoUnpackUpTo(const unsigned char* data, int64_t stored, int64_t most, xoUnpacked* out, bool probe) {
    *out = {{nullptr, 0}, 0, false};
    // A match of two bytes gives at most 18: nothing packs tighter than that.
    int64_t cap = most < stored * 9 + 64 ? most : stored * 9 + 64;
    if (cap > XO_READ_MOST_BYTES) cap = XO_READ_MOST_BYTES;
    if (cap < 0) cap = 0;
    int64_t room = stored * 4 > int64_t(1) << 16 ? stored * 4 : int64_t(1) << 16;
    if (room > cap) room = cap;
    PACKFILE* f = openView(const_cast<unsigned char*>(data), stored, false, nullptr);
    unsigned char* buffer = f ? static_cast<unsigned char*>(std::malloc(static_cast<size_t>(room) + 1)) : nullptr;
    LZSS_UNPACK_DATA* state = buffer ? create_lzss_unpack_data() : nullptr;
    xoError r = state ? XO_OK : XO_ERR_NOMEM;
    int64_t size = 0;
    while (r >= 0) {
        if (size == room) {
            if (room == cap) break;
            const int64_t more = room * 2 < cap ? room * 2 : cap;
            unsigned char* grown = static_cast<unsigned char*>(std::realloc(buffer, static_cast<size_t>(more) + 1));
            if (!grown) {
                r = XO_ERR_NOMEM;
                break;
            }
            buffer = grown;
            room = more;
        }
        const int want = static_cast<int>(room - size);
        const int got = lzss_read(f, state, want, buffer + size);
        if (got > 0) size += got;
        if (got < want) break;
    }
    if (r >= 0) {
        // Stored bytes left, or, full up, one byte more to unpack: the
        // stream had more to give.
        out->used = static_cast<MemoryFile*>(f->userdata)->at;
        unsigned char extra;
        out->more = probe && (out->used < stored || (size == cap && lzss_read(f, state, 1, &extra) > 0));
        out->bytes = {buffer, size};
    } else {
        std::free(buffer);
    }
    if (state) free_lzss_unpack_data(state);
    if (f) pack_fclose(f);
    return r;
}

bool xoUnpackBytes(const unsigned char* data, int64_t stored, int64_t expanded, xoBytes* out, bool* noMemory) {
    *out = {nullptr, 0};
    *noMemory = false;
    if (expanded < 0 || expanded > XO_READ_MOST_BYTES || expanded > stored * 9 + 64) return false;
    xoUnpacked u;
    if (xoUnpackUpTo(data, stored, expanded, &u, true) < 0) {
        *noMemory = true;
        return false;
    }
    // The library goes on from where the unpacking stopped, not from the
    // stored size: bytes left over would be read as what follows.
    if (u.bytes.size != expanded || u.more) {
        xoFreeBytes(&u.bytes);
        return false;
    }
    *out = u.bytes;
    return true;
}
