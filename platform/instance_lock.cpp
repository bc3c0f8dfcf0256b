// Single-instance lock through flock.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/debug_output.h"

struct PlatformInstanceLock {
    int fd;
};

namespace {

// A folder of this user's own that nobody else can write into (runtime
// folder), or even look into (the private folder).
bool folderIsOwnDirectory(const std::string& dir, mode_t forbidden) {
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & forbidden) == 0;
}

// The per-user folder in the temporary directory, made 0700 when missing.
// Empty when what is there is not a private folder of this user.
std::string privateFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    std::string dir = base + "/pocklets-" + std::to_string(static_cast<unsigned long>(getuid()));
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        platformOutputDebugString(("POCKLETS (main): ERROR: Cannot make the lock folder " + dir + ".\n").c_str());
        return std::string();
    }
    struct stat st;
    // Our own folder with loose modes is tightened; anything else is refused.
    if (lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) != 0)
        chmod(dir.c_str(), 0700);
    if (!folderIsOwnDirectory(dir, 077)) {
        platformOutputDebugString(
            ("POCKLETS (main): ERROR: The lock folder " + dir + " is not a private folder of this user.\n").c_str());
        return std::string();
    }
    return dir;
}

// The lock file: in $XDG_RUNTIME_DIR when that is a usable folder of the
// user, else in the private folder. Empty when there is nowhere safe.
std::string lockPath(const char* name) {
    std::string file;
    for (const char* c = name; *c; c++) {
        char ch = *c;
        bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-';
        file += plain ? ch : '_';
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && folderIsOwnDirectory(runtime, S_IWGRP | S_IWOTH))
        return std::string(runtime) + "/" + file + ".lock";
    std::string dir = privateFolder();
    if (dir.empty()) return dir;
    return dir + "/" + file + ".lock";
}

// Says why the lock file cannot be opened: a link or a folder in its place,
// or the system's reason.
void reportUnusable(const std::string& path, int error) {
    struct stat st;
    std::string why = std::strerror(error);
    const bool known = lstat(path.c_str(), &st) == 0;
    if (known && S_ISLNK(st.st_mode)) why = "it is a symbolic link, not a file";
    else if (known && S_ISDIR(st.st_mode)) why = "it is a folder, not a file";
    else if (known && !S_ISREG(st.st_mode)) why = "it is not a plain file";
    platformOutputDebugString(("POCKLETS (main): ERROR: Cannot use the lock file " + path + ": " + why +
                               ". Remove it, or set XDG_RUNTIME_DIR or TMPDIR to another folder.\n")
                                  .c_str());
}

}  // namespace

PlatformInstanceLock* platformCreateInstanceLock(const char* name, int32_t* alreadyExists) {
    *alreadyExists = 0;
    std::string path = lockPath(name);
    if (path.empty()) return nullptr;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        reportUnusable(path, errno);
        return nullptr;
    }
    PlatformInstanceLock* lock = static_cast<PlatformInstanceLock*>(std::malloc(sizeof(PlatformInstanceLock)));
    if (!lock) {
        close(fd);
        return nullptr;
    }
    lock->fd = fd;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            reportUnusable(path, errno);
            platformReleaseInstanceLock(lock);
            return nullptr;
        }
        platformOutputDebugString(
            ("POCKLETS (main): Pocklets is running already: another copy holds the lock " + path + ".\n").c_str());
        *alreadyExists = -1;
    }
    return lock;
}

void platformReleaseInstanceLock(PlatformInstanceLock* lock) {
    if (!lock) return;
    close(lock->fd);
    std::free(lock);
}
