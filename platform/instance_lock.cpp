// Single-instance lock through flock.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

struct PlatformInstanceLock {
    int fd;
};

// The directory for the lock: per-user when there is one.
static std::string lockPath(const char* name) {
    std::string file;
    for (const char* c = name; *c; c++) {
        char ch = *c;
        bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-';
        file += plain ? ch : '_';
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return std::string(runtime) + "/" + file + ".lock";
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp && *tmp ? tmp : "/tmp";
    return dir + "/" + file + "-" + std::to_string(static_cast<unsigned long>(getuid())) + ".lock";
}

PlatformInstanceLock* platformCreateInstanceLock(const char* name, int32_t* alreadyExists) {
    *alreadyExists = 0;
    std::string path = lockPath(name);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    PlatformInstanceLock* lock = static_cast<PlatformInstanceLock*>(std::malloc(sizeof(PlatformInstanceLock)));
    if (!lock) {
        close(fd);
        return nullptr;
    }
    lock->fd = fd;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            platformReleaseInstanceLock(lock);
            return nullptr;
        }
        *alreadyExists = -1;
    }
    return lock;
}

void platformReleaseInstanceLock(PlatformInstanceLock* lock) {
    if (!lock)
        return;
    close(lock->fd);
    std::free(lock);
}
