// The safe replacement of a file: its target behind links, a temporary of
// its own beside it, the write checked before the rename.
#include "xo/xofile_safe.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "xo/xofile.h"

namespace {

constexpr int32_t MAX_LINKS = 40;
constexpr char TEMP_SUFFIX[] = ".pksave";
// mkostemps fills these with letters and digits until the name is new.
constexpr char TEMP_UNIQUE[] = ".XXXXXX";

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

// The source, a regular file, copied into the temporary the safe write made;
// the copy takes the source's mode with the owner's write added.
xoError writeCopy(const char* temp, void* user) {
    const char* source = static_cast<const char*>(user);
    xoClearErrno();
    int in = open(source, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return xoErrnoToFailure(XO_ERR_IO);
    struct stat st;
    xoError r = XO_OK;
    if (fstat(in, &st) != 0) r = xoErrnoToFailure(XO_ERR_IO);
    else r = xoPlainFileKind(st.st_mode, XO_ERR_IO_NOTREGULAR);
    int out = -1;
    if (r >= 0) {
        out = open(temp, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        if (out < 0) r = xoErrnoToFailure(XO_ERR_IO);
    }
    if (r >= 0) r = xoApplyMode(out, (st.st_mode & 07777) | S_IWUSR);
    char buffer[16384];
    while (r >= 0) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) r = xoErrnoToFailure(XO_ERR_IO);
        if (n <= 0) break;
        if (!writeAllOf(out, buffer, static_cast<size_t>(n))) r = xoErrnoToFailure(XO_ERR_IO);
    }
    if (out >= 0 && close(out) != 0 && r >= 0) r = xoErrnoToFailure(XO_ERR_IO);
    close(in);
    return r;
}

// A copy must be as long as its source once it is on the disk.
xoError checkCopy(const char* temp, void* user) {
    xoClearErrno();
    int fd = open(temp, O_RDONLY);
    if (fd < 0) return xoErrnoToFailure(XO_ERR_IO);
    struct stat copy, source;
    xoError r = XO_OK;
    if (fsync(fd) != 0 || fstat(fd, &copy) != 0 || stat(static_cast<const char*>(user), &source) != 0)
        r = xoErrnoToFailure(XO_ERR_IO);
    else if (copy.st_size != source.st_size) r = XO_ERR_IO_EOF;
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

xoError xoMakeTemp(const std::string& target, std::string* temp, int* fd) {
    if (!temp || !fd || target.empty()) return XO_ERR_SANITY;
    *fd = -1;
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    long nameMax = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    const size_t suffix = sizeof TEMP_UNIQUE - 1 + sizeof TEMP_SUFFIX - 1;
    // Room for at least "g" and the suffix, in the name and in the path.
    if (static_cast<size_t>(nameMax) <= suffix || folder.size() + suffix + 1 >= PATH_MAX) return XO_ERR_IO_NAMETOOLONG;
    size_t room = static_cast<size_t>(nameMax) - suffix;
    room = std::min(room, static_cast<size_t>(PATH_MAX - 1) - folder.size() - suffix);
    if (name.size() > room) name.resize(room);
    if (name.empty()) name = "g";
    std::string made = folder + name + TEMP_UNIQUE + TEMP_SUFFIX;
    std::vector<char> buffer(made.begin(), made.end());
    buffer.push_back('\0');
    xoClearErrno();
    // Exclusive: nothing already there is opened, followed or removed.
    int opened = mkostemps(buffer.data(), static_cast<int>(sizeof TEMP_SUFFIX - 1), O_CLOEXEC);
    if (opened < 0) return xoErrnoToFailure(XO_ERR_IO);
    *temp = buffer.data();
    *fd = opened;
    return XO_OK;
}

int32_t xoNamesTemporary(const char* name) {
    if (!name) return 0;
    const size_t length = std::strlen(name), suffix = sizeof TEMP_SUFFIX - 2;  // without its dot
    if (length < suffix || strcasecmp(name + length - suffix, TEMP_SUFFIX + 1) != 0) return 0;
    return length == suffix || name[length - suffix - 1] == '.' ? -1 : 0;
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

xoError xoWriteFailure(const char* temp, xoError failure) {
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

xoError xoWriteSafely(const char* path, xoError (*write)(const char* temp, void* user),
                      xoError (*check)(const char* temp, void* user), void* user) {
    if (!path || !write || !check) return XO_ERR_SANITY;
    xoClearErrno();
    std::string target, temp;
    xoError named = xoSaveTarget(path, &target);
    if (named >= 0) named = xoCheckReplaceable(target);
    int fd = -1;
    if (named >= 0) named = xoMakeTemp(target, &temp, &fd);
    if (named < 0) return named;
    xoError r = xoApplyMode(fd, fileModeFor(target.c_str()));
    close(fd);

    if (r >= 0) r = write(temp.c_str(), user);
    if (r >= 0) r = check(temp.c_str(), user);
    // Something else may have been put in the target's place meanwhile.
    if (r >= 0) r = xoCheckReplaceable(target);
    if (r >= 0) {
        xoClearErrno();
        if (std::rename(temp.c_str(), target.c_str()) != 0) r = xoErrnoToFailure(XO_ERR_IO);
        else xoSyncFolder(target);
    }
    if (r < 0) {
        r = xoWriteFailure(temp.c_str(), r);
        std::remove(temp.c_str());
    }
    return r;
}

xoError xoCopySafely(const char* source, const char* destination) {
    if (!source || !destination) return XO_ERR_SANITY;
    xoClearErrno();
    struct stat st;
    if (stat(source, &st) != 0) return xoErrnoToFailure(XO_ERR_IO);
    // A pipe would wait for a writer, a device might never end.
    xoError kind = xoPlainFileKind(st.st_mode, XO_ERR_IO_NOTREGULAR);
    if (kind < 0) return kind;
    return xoWriteSafely(destination, writeCopy, checkCopy, const_cast<char*>(source));
}
