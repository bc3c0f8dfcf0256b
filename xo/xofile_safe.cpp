// The safe replacement of a file: its target behind links, a temporary of
// its own beside it, written, checked and renamed through the descriptor
// that made it.
#include "xo/xofile_safe.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>  // _pack_fdopen: Allegro's packed file on an open file

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "xo/xofile.h"

namespace {

constexpr int32_t MAX_LINKS = 40;

void (*gHook)(int32_t point, const char* temp) = nullptr;

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Mode for a new file: the old file's, else what a plain create would give.
mode_t fileModeFor(const char* path) {
    struct stat st;
    if (stat(path, &st) == 0) return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes all of `n` bytes, through interruptions and short writes.
bool writeAllOf(int fd, const char* bytes, size_t n) {
    while (n > 0) {
        ssize_t done = write(fd, bytes, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

// The source, a regular file, copied into the temporary the safe write made.
xoError writeCopy(int out, void* user) {
    const char* source = static_cast<const char*>(user);
    xoClearErrno();
    int in = open(source, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return xoErrnoToFailure(XO_ERR_IO);
    struct stat st;
    xoError r = XO_OK;
    if (fstat(in, &st) != 0) r = xoErrnoToFailure(XO_ERR_IO);
    else r = xoPlainFileKind(st.st_mode, XO_ERR_IO_NOTREGULAR);
    char buffer[16384];
    while (r >= 0) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) r = xoErrnoToFailure(XO_ERR_IO);
        if (n <= 0) break;
        if (!writeAllOf(out, buffer, static_cast<size_t>(n))) r = xoErrnoToFailure(XO_ERR_IO);
    }
    close(in);
    return r;
}

// A copy must be as long as its source once it is on the disk.
xoError checkCopy(int fd, void* user) {
    xoClearErrno();
    struct stat copy, source;
    if (fsync(fd) != 0 || fstat(fd, &copy) != 0 || stat(static_cast<const char*>(user), &source) != 0)
        return xoErrnoToFailure(XO_ERR_IO);
    return copy.st_size == source.st_size ? XO_OK : XO_ERR_IO_EOF;
}

struct Bytes {
    const char* data;
    size_t size;
};

xoError writeBytes(int fd, void* user) {
    const Bytes* b = static_cast<const Bytes*>(user);
    xoClearErrno();
    return writeAllOf(fd, b->data, b->size) ? XO_OK : xoErrnoToFailure(XO_ERR_IO);
}

xoError checkBytes(int fd, void* user) {
    xoClearErrno();
    struct stat st;
    if (fsync(fd) != 0 || fstat(fd, &st) != 0) return xoErrnoToFailure(XO_ERR_IO);
    return static_cast<size_t>(st.st_size) == static_cast<const Bytes*>(user)->size ? XO_OK : XO_ERR_IO_EOF;
}

void reached(int32_t point, const std::string& temp) {
    if (gHook) gHook(point, temp.c_str());
}

// `mode` is the new file's, or -1 for the old file's.
xoError writeSafely(const char* path, int32_t mode, xoError (*write)(int fd, void* user),
                    xoError (*check)(int fd, void* user), void* user) {
    if (!path || !write || !check) return XO_ERR_SANITY;
    xoClearErrno();
    std::string target, temp;
    xoError named = xoSaveTarget(path, &target);
    if (named >= 0) named = xoCheckReplaceable(target);
    int fd = -1;
    if (named >= 0) named = xoMakeTemp(target, &temp, &fd);
    if (named < 0) return named;
    xoRemoveLeftovers(target);

    reached(XO_SAFE_MADE, temp);
    xoError r = write(fd, user);
    reached(XO_SAFE_WRITTEN, temp);
    if (r >= 0) r = check(fd, user);
    reached(XO_SAFE_CHECKED, temp);
    if (r >= 0) r = xoApplyMode(fd, mode < 0 ? fileModeFor(target.c_str()) : static_cast<unsigned>(mode));
    // Something else may have been put in the target's place meanwhile.
    if (r >= 0) r = xoCheckReplaceable(target);
    // The rename moves whatever the name holds: only the file written.
    if (r >= 0 && !xoStillOurs(fd, temp)) r = XO_ERR_IO_TEMP_REPLACED;
    if (r >= 0) {
        xoClearErrno();
        if (std::rename(temp.c_str(), target.c_str()) != 0) {
            r = xoErrnoToFailure(XO_ERR_IO);
        } else {
            xoSyncFolder(target);
            // Replaced between the look and the rename: the target is not what was written.
            if (!xoStillOurs(fd, target)) r = XO_ERR_IO_TEMP_REPLACED;
            close(fd);
            return r;
        }
    }
    r = xoWriteFailure(fd, r);
    if (xoStillOurs(fd, temp)) unlink(temp.c_str());
    close(fd);
    return r;
}

}  // namespace

xoError xoSaveTarget(const char* path, std::string* target) {
    if (!path || !target || !*path) return XO_ERR_SANITY;
    std::string p = path;
    for (int32_t hops = 0; hops < MAX_LINKS; ++hops) {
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

xoError xoCheckReplaceable(const std::string& target) {
    struct stat st;
    // What cannot be looked at is left to the write, which says why.
    if (target.empty() || lstat(target.c_str(), &st) != 0) return XO_OK;
    return xoPlainFileKind(st.st_mode, XO_ERR_IO_NOTREGULAR);
}

xoError xoApplyMode(int fd, unsigned mode) {
    xoClearErrno();
    if (fchmod(fd, static_cast<mode_t>(mode)) == 0) return XO_OK;
    // The file was just made by us: a refusal is the file system's, which
    // keeps no modes (FAT, many network shares).
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS) {
        xoClearErrno();
        return XO_OK;
    }
    return xoErrnoToFailure(XO_ERR_IO);
}

void xoSyncFolder(const std::string& path) {
    int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

xoError xoWriteFailure(int fd, xoError failure) {
    if (fd < 0 || (failure != XO_ERR_IO && failure != XO_ERR_IO_EOF)) return failure;
    // Allegro reports a failed write as EFAULT: write more to the file to
    // hear the system's own reason (a full disk, a quota, a size limit).
    if (lseek(fd, 0, SEEK_END) < 0) return failure;
    static const char zeros[8192] = {0};
    xoError r = failure;
    xoClearErrno();
    for (int32_t i = 0; i < 16 && r == failure; ++i) {
        ssize_t n = ::write(fd, zeros, sizeof zeros);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) r = xoErrnoToFailure(failure);
    }
    if (r == failure && fsync(fd) != 0) r = xoErrnoToFailure(failure);
    return r;
}

xoError xoPackOnDescriptor(int fd, const char* mode, PACKFILE** file) {
    if (fd < 0 || !mode || !file) return XO_ERR_SANITY;
    *file = nullptr;
    xoClearErrno();
    int second = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (second < 0) return xoErrnoToFailure(XO_ERR_IO);
    if (mode[0] == 'r' && lseek(second, 0, SEEK_SET) != 0) {
        xoError r = xoErrnoToFailure(XO_ERR_IO);
        close(second);
        return r;
    }
    *file = _pack_fdopen(second, mode);
    if (*file) return XO_OK;
    xoError r = xoErrnoToFailure(XO_ERR_IO);
    close(second);
    return r;
}

xoError xoWriteSafely(const char* path, xoError (*write)(int fd, void* user), xoError (*check)(int fd, void* user),
                      void* user) {
    return writeSafely(path, -1, write, check, user);
}

xoError xoCopySafely(const char* source, const char* destination) {
    if (!source || !destination) return XO_ERR_SANITY;
    xoClearErrno();
    struct stat st;
    if (stat(source, &st) != 0) return xoErrnoToFailure(XO_ERR_IO);
    // A pipe would wait for a writer, a device might never end.
    xoError kind = xoPlainFileKind(st.st_mode, XO_ERR_IO_NOTREGULAR);
    if (kind < 0) return kind;
    const int32_t mode = static_cast<int32_t>((st.st_mode & 07777) | S_IWUSR);
    return writeSafely(destination, mode, writeCopy, checkCopy, const_cast<char*>(source));
}

xoError xoWriteBytesSafely(const char* path, const void* bytes, size_t size) {
    if (!bytes && size > 0) return XO_ERR_SANITY;
    Bytes b = {static_cast<const char*>(bytes), size};
    return writeSafely(path, -1, writeBytes, checkBytes, &b);
}

void xoSetSafeWriteHook(void (*hook)(int32_t point, const char* temp)) { gHook = hook; }
