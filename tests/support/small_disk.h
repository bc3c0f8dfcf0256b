// A tmpfs of a few kilobytes for the tests that fill a disk, mounted at a
// folder of the test's own.
#pragma once
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/support/allegro_env.h"

class SmallDisk {
public:
    ~SmallDisk() { unmount(); }
    // False where this system will not let the test mount one (that takes
    // root or CAP_SYS_ADMIN).
    bool mount(const std::string& at, int kilobytes) {
        path = at;
        mkdir(path.c_str(), 0700);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted;
    }
    // Before the folder it stands in is removed.
    void unmount() {
        if (mounted) umount2(path.c_str(), MNT_DETACH);
        mounted = false;
    }
    // Free bytes left on it.
    long long freeBytes() const {
        std::string out;
        pkTestRun("df -B1 --output=avail '" + path + "' | tail -1", &out);
        return std::atoll(out.c_str());
    }

    std::string path;

private:
    bool mounted = false;
};
