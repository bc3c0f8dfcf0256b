// Writing and copying a file safely: a temporary name beside it, checks, then the rename.
#include "xo/xofile_safe.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "xo/xofile.h"

namespace {

constexpr int32_t MAX_LINKS = 40;
constexpr char TEMP_SUFFIX[] = ".pksave";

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

xoError writeCopy(const char* temp, void* user) { return xoCopyFile(static_cast<const char*>(user), temp); }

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
    if (S_ISDIR(st.st_mode)) return XO_ERR_IO_ISDIR;
    if (!S_ISREG(st.st_mode)) return XO_ERR_IO_NOTREGULAR;
    return XO_OK;
}

xoError xoTempName(const std::string& target, std::string* temp) {
    if (!temp || target.empty()) return XO_ERR_SANITY;
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    long nameMax = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    const size_t suffix = sizeof TEMP_SUFFIX - 1;
    size_t room = static_cast<size_t>(nameMax) - suffix;
    if (folder.size() + suffix + 1 >= PATH_MAX) return XO_ERR_IO_NAMETOOLONG;
    room = std::min(room, static_cast<size_t>(PATH_MAX - 1) - folder.size() - suffix);
    if (name.size() > room) name.resize(room);
    if (name.empty()) name = "g";
    *temp = folder + name + TEMP_SUFFIX;
    return XO_OK;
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
    if (named >= 0) named = xoTempName(target, &temp);
    if (named < 0) return named;
    int fd = xoCreateFresh(temp.c_str(), 0600);
    if (fd < 0) return xoErrnoToFailure(XO_ERR_IO);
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
    return xoWriteSafely(destination, writeCopy, checkCopy, const_cast<char*>(source));
}
