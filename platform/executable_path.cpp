// The running executable's full path.
#include "platform/executable_path.h"

#include <allegro.h>

#include <cerrno>
#include <climits>
#include <vector>

#include <unistd.h>

int platformExecutablePath(std::string* path) {
    if (!path) return -1;
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n >= 0) {
        // A path of PATH_MAX bytes or more cannot be opened by name.
        if (static_cast<size_t>(n) >= PATH_MAX) return -1;
        path->assign(buffer.data(), static_cast<size_t>(n));
        return 0;
    }
    if (errno == ENAMETOOLONG) return -1;
    // Without /proc the library's own look-up is all there is.
    get_executable_name(buffer.data(), static_cast<int>(buffer.size()));
    if (!buffer[0]) return -1;
    path->assign(buffer.data());
    return 0;
}
