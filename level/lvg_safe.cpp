#include "level/lvg_safe.h"

#include <allegro.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "level/lvg.h"
#include "xo/xofile.h"

namespace {

constexpr int32_t LVG_HEADER_BYTES = 10;       // magic, version, scheme, count, word
constexpr int32_t LVG_CHUNK_HEADER_BYTES = 8;  // stored size, expanded size
constexpr int32_t LVG_MAX_LINKS = 40;
constexpr char LVG_TEMP_SUFFIX[] = ".pksave";

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

int32_t bigEndian32(const unsigned char* b) {
    return static_cast<int32_t>((static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                                (static_cast<uint32_t>(b[2]) << 8) | b[3]);
}

// Reads exactly n bytes from the start of fd.
bool readHead(int fd, unsigned char* out, size_t n) {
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

xoError lvgSaveTarget(const char* path, std::string* target) {
    if (!path || !target || !*path) return XO_ERR_SANITY;
    std::string p = path;
    for (int32_t hops = 0; hops < LVG_MAX_LINKS; ++hops) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = p;
            return XO_OK;
        }
        std::vector<char> buffer(PATH_MAX + 1);
        xoClearErrno();
        ssize_t n = readlink(p.c_str(), buffer.data(), buffer.size());
        if (n < 0) return xoErrnoToFailure(XO_ERR_IO);
        if (static_cast<size_t>(n) >= buffer.size()) return XO_ERR_IO_NAMETOOLONG;
        std::string link(buffer.data(), static_cast<size_t>(n));
        if (link.empty()) return XO_ERR_IO_NOENT;
        if (link[0] != '/' && p.find('/') != std::string::npos) link = folderOf(p) + "/" + link;
        p = link;
    }
    return XO_ERR_IO_LOOP;
}

xoError lvgTempName(const std::string& target, std::string* temp) {
    if (!temp || target.empty()) return XO_ERR_SANITY;
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    long nameMax = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    const size_t suffix = sizeof LVG_TEMP_SUFFIX - 1;
    size_t room = static_cast<size_t>(nameMax) - suffix;
    if (folder.size() + suffix + 1 >= PATH_MAX) return XO_ERR_IO_NAMETOOLONG;
    room = std::min(room, static_cast<size_t>(PATH_MAX - 1) - folder.size() - suffix);
    if (name.size() > room) name.resize(room);
    if (name.empty()) name = "g";
    *temp = folder + name + LVG_TEMP_SUFFIX;
    return XO_OK;
}

xoError lvgSyncAndCheck(const char* path) {
    if (!path) return XO_ERR_SANITY;
    xoClearErrno();
    int fd = open(path, O_RDONLY);
    if (fd < 0) return xoErrnoToFailure(XO_ERR_IO);
    xoError r = XO_OK;
    struct stat st;
    unsigned char head[LVG_HEADER_BYTES + LVG_CHUNK_HEADER_BYTES];
    if (fsync(fd) != 0 || fstat(fd, &st) != 0) r = xoErrnoToFailure(XO_ERR_IO);
    int64_t stored = 0, expanded = 0;
    if (r >= 0) {
        if (!readHead(fd, head, sizeof head)) {
            r = XO_ERR_IO_EOF;
        } else {
            stored = bigEndian32(head + LVG_HEADER_BYTES);
            expanded = bigEndian32(head + LVG_HEADER_BYTES + 4);
            if (expanded < 0) expanded = -expanded;
            if (stored < 0 || st.st_size != static_cast<off_t>(sizeof head) + stored) r = XO_ERR_IO_EOF;
        }
    }
    close(fd);
    if (r < 0) return r;

    // Every byte the chunk claims must come back out of it.
    xoSerializer s = {nullptr, 0};
    r = lvgOpenRead(path, &s);
    if (r < 0) return r;
    unsigned char buffer[16384];
    int64_t total = 0;
    for (;;) {
        long n = pack_fread(buffer, static_cast<long>(sizeof buffer), s.file);
        if (n <= 0) break;
        total += n;
        if (n < static_cast<long>(sizeof buffer)) break;
    }
    bool bad = pack_ferror(s.file) != 0;
    xoError closed = lvgClose(&s);
    if (bad || total != expanded) return XO_ERR_IO_EOF;
    return closed;
}

void lvgSyncFolder(const std::string& path) {
    int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

xoError lvgWriteFailure(const char* temp, xoError failure) {
    if (!temp || (failure != XO_ERR_IO && failure != XO_ERR_IO_EOF)) return failure;
    // Allegro reports a failed write as EFAULT: write more to the file to
    // hear the system's own reason (a full disk, a quota, a size limit).
    int fd = open(temp, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return failure;
    static const char zeros[8192] = {0};
    xoError r = failure;
    xoClearErrno();
    for (int32_t i = 0; i < 16 && r == failure; ++i) {
        ssize_t n = write(fd, zeros, sizeof zeros);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) r = xoErrnoToFailure(failure);
    }
    if (r == failure && fsync(fd) != 0) r = xoErrnoToFailure(failure);
    close(fd);
    return r;
}
