// Checking a written level-group file before it replaces the old one.
#include "level/lvg_safe.h"

#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

#include "level/lvg.h"
#include "xo/xofile.h"

namespace {

constexpr int32_t LVG_HEADER_BYTES = 10;       // magic, version, scheme, count, word
constexpr int32_t LVG_CHUNK_HEADER_BYTES = 8;  // stored size, expanded size

// Joins four bytes, most significant first. A first byte of 0x80 or more gives a negative value,
// which the checks after the call have to handle.
int32_t bigEndian32(const unsigned char* b) {
    return static_cast<int32_t>((static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                                (static_cast<uint32_t>(b[2]) << 8) | b[3]);
}

// Reads exactly n bytes from the start of fd.
bool readHead(int fd, unsigned char* out, size_t n) {
    // Uses pread at absolute offsets, so the descriptor's file position is not moved. EINTR is
    // retried; a zero-byte read (end of file) or any other error returns false, leaving out partly
    // filled.
    size_t got = 0;
    while (got < n) {
        ssize_t r = pread(fd, out + got, n - got, static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

}  // namespace

// Syncs the file, then checks the 18-byte head against the file's length, then reads the whole
// chunk back through the level-group reader. Each failure returns as soon as it is found.
xoError lvgSyncAndCheck(int fd) {
    if (fd < 0) return XO_ERR_SANITY;
    xoClearErrno();
    xoError r = XO_OK;
    struct stat st;
    unsigned char head[LVG_HEADER_BYTES + LVG_CHUNK_HEADER_BYTES];
    // An fsync or fstat failure is turned into an error from errno, which was cleared just before
    // the calls.
    if (fsync(fd) != 0 || fstat(fd, &st) != 0) r = xoErrnoToFailure(XO_ERR_IO);
    int64_t stored = 0, expanded = 0;
    if (r >= 0) {
        if (!readHead(fd, head, sizeof head)) {
            r = XO_ERR_IO_EOF;
        } else {
            stored = bigEndian32(head + LVG_HEADER_BYTES);
            expanded = bigEndian32(head + LVG_HEADER_BYTES + 4);
            // A negative expanded size is compared by its magnitude.
            if (expanded < 0) expanded = -expanded;
            // The file must be exactly the head plus the stored bytes. For example, stored 1000
            // needs st_size 1018, so a truncated or overlong file fails.
            if (stored < 0 || st.st_size != static_cast<off_t>(sizeof head) + stored) r = XO_ERR_IO_EOF;
        }
    }
    if (r < 0) return r;

    // Every byte the chunk claims must come back out of it.
    xoSerializer s = {nullptr, 0};
    r = lvgOpenReadFrom(fd, &s);
    if (r < 0) return r;
    unsigned char buffer[16384];
    int64_t total = 0;
    for (;;) {
        // Reads 16384-byte blocks, counting the bytes, until a short or empty read.
        long n = pack_fread(buffer, static_cast<long>(sizeof buffer), s.file);
        if (n <= 0) break;
        total += n;
        if (n < static_cast<long>(sizeof buffer)) break;
    }
    bool bad = pack_ferror(s.file) != 0;
    xoError closed = lvgClose(&s);
    // The serializer is closed before the verdict, so it is closed on every path past the open. A
    // read error or a count different from the expanded size wins over the close result.
    if (bad || total != expanded) return XO_ERR_IO_EOF;
    return closed;
}
