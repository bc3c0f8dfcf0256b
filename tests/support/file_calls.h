// The test program's own open() and read() in front of the C library's, for
// the game's code and the graphics library's alike: opens of a watched name
// are counted and can be answered, and reads of it can behave as a regular
// file whose data never comes (as /proc/kmsg does for root): EAGAIN when
// the descriptor does not block, else a wait for ever. Include this in
// exactly one source of the program.
#pragma once
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace filecalls {

// Opens and reads of paths ending with this are watched; null for none.
inline const char* watched = nullptr;
inline std::atomic<int> opens{0};
// Called after each watched open that succeeded, with its path.
inline void (*afterOpen)(const char* path) = nullptr;
inline bool blockReads = false;
inline std::atomic<int> blockedReads{0};

inline bool isWatched(const char* path) {
    if (!watched || !path) return false;
    size_t n = std::strlen(path), w = std::strlen(watched);
    return n >= w && std::strcmp(path + n - w, watched) == 0;
}

inline bool fdWatched(int fd) {
    char link[64], target[PATH_MAX + 1];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, PATH_MAX);
    if (n <= 0) return false;
    target[n] = '\0';
    return isWatched(target);
}

inline int opened(const char* path, int fd) {
    if (fd >= 0 && isWatched(path)) {
        ++opens;
        if (afterOpen) afterOpen(path);
    }
    return fd;
}

}  // namespace filecalls

extern "C" int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, int) : 0;
    va_end(args);
    return filecalls::opened(path, static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode)));
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, int) : 0;
    va_end(args);
    return filecalls::opened(path, static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode)));
}

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    if (filecalls::blockReads && filecalls::fdWatched(fd)) {
        ++filecalls::blockedReads;
        if (fcntl(fd, F_GETFL) & O_NONBLOCK) {
            errno = EAGAIN;
            return -1;
        }
        // Signals with SA_RESTART restart a read like this one: it never ends.
        for (;;) pause();
    }
    return syscall(SYS_read, fd, buffer, size);
}
