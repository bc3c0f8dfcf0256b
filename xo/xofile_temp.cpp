// The temporaries of safe writes: made exclusively and locked while their
// save runs, told apart from what replaced them, and the leftovers of killed
// saves removed.
#include "xo/xofile_safe.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "xo/xofile.h"

namespace {

constexpr char TEMP_SUFFIX[] = ".pksave";
// mkostemps fills these with letters and digits until the name is new.
constexpr char TEMP_UNIQUE[] = ".XXXXXX";
constexpr size_t UNIQUE_LETTERS = sizeof TEMP_UNIQUE - 2;

// Where a temporary of `target` goes: its folder ("" for the working one,
// else ending in '/') and the start of its name, the target's name cut to fit
// the file system with the suffixes.
xoError tempStem(const std::string& target, std::string* folder, std::string* stem) {
    size_t slash = target.rfind('/');
    *folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    long nameMax = pathconf(folder->empty() ? "." : folder->c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    const size_t suffix = sizeof TEMP_UNIQUE - 1 + sizeof TEMP_SUFFIX - 1;
    // Room for at least "g" and the suffix, in the name and in the path.
    if (static_cast<size_t>(nameMax) <= suffix || folder->size() + suffix + 1 >= PATH_MAX) return XO_ERR_IO_NAMETOOLONG;
    size_t room = static_cast<size_t>(nameMax) - suffix;
    room = std::min(room, static_cast<size_t>(PATH_MAX - 1) - folder->size() - suffix);
    if (name.size() > room) name.resize(room);
    if (name.empty()) name = "g";
    *stem = name;
    return XO_OK;
}

bool isLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The name of a temporary mkostemps made from `stem`, and nothing else.
bool namesTempOf(const char* name, const std::string& stem) {
    const size_t length = std::strlen(name), suffix = sizeof TEMP_SUFFIX - 1;
    if (length != stem.size() + 1 + UNIQUE_LETTERS + suffix) return false;
    if (std::strncmp(name, stem.c_str(), stem.size()) != 0 || name[stem.size()] != '.') return false;
    for (size_t i = stem.size() + 1; i < stem.size() + 1 + UNIQUE_LETTERS; ++i)
        if (!isLetterOrDigit(name[i])) return false;
    return std::strcmp(name + length - suffix, TEMP_SUFFIX) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int openFolder(const std::string& folder) {
    return open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Removes `name` in the folder when it is a regular file of ours that no
// running save holds locked.
void removeIfLeftOver(int folder, const char* name) {
    struct stat seen, held;
    if (fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)) return;
    if (seen.st_uid != geteuid()) return;
    int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    // Where locks are not kept a held temporary cannot be told from a dead
    // one: the refusal leaves both.
    if (fstat(fd, &held) == 0 && sameFile(seen, held) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(seen, held))
        unlinkat(folder, name, 0);
    close(fd);
}

}  // namespace

xoError xoMakeTemp(const std::string& target, std::string* temp, int* fd) {
    if (!temp || !fd || target.empty()) return XO_ERR_SANITY;
    *fd = -1;
    std::string folder, stem;
    xoError r = tempStem(target, &folder, &stem);
    if (r < 0) return r;
    std::string made = folder + stem + TEMP_UNIQUE + TEMP_SUFFIX;
    std::vector<char> buffer(made.begin(), made.end());
    buffer.push_back('\0');
    // Shared with other saves' making, never with a sweep for leftovers: none
    // can take the new file for one before it is locked. A sweep under way
    // goes on; the file is locked a moment later.
    int folderFd = openFolder(folder);
    if (folderFd >= 0) flock(folderFd, LOCK_SH | LOCK_NB);
    xoClearErrno();
    // Exclusive: nothing already there is opened, followed or removed.
    int opened = mkostemps(buffer.data(), static_cast<int>(sizeof TEMP_SUFFIX - 1), O_CLOEXEC);
    r = opened < 0 ? xoErrnoToFailure(XO_ERR_IO) : XO_OK;
    // Held for as long as the descriptor is open, and let go when the
    // process ends however it ends.
    if (opened >= 0) flock(opened, LOCK_EX | LOCK_NB);
    if (folderFd >= 0) close(folderFd);
    if (r < 0) return r;
    xoClearErrno();
    *temp = buffer.data();
    *fd = opened;
    return XO_OK;
}

void xoRemoveLeftovers(const std::string& target) {
    std::string folder, stem;
    if (target.empty() || tempStem(target, &folder, &stem) < 0) return;
    int folderFd = openFolder(folder);
    if (folderFd < 0) return;
    // Not while another save is making its temporary, nor beside another sweep.
    if (flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
        close(folderFd);
        xoClearErrno();
        return;
    }
    int listFd = dup(folderFd);
    DIR* list = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!list && listFd >= 0) close(listFd);
    std::vector<std::string> names;
    while (list) {
        struct dirent* entry = readdir(list);
        if (!entry) break;
        if (namesTempOf(entry->d_name, stem)) names.push_back(entry->d_name);
    }
    if (list) closedir(list);
    for (const std::string& name : names) removeIfLeftOver(folderFd, name.c_str());
    close(folderFd);
    xoClearErrno();
}

int32_t xoStillOurs(int fd, const std::string& temp) {
    struct stat open, named;
    if (fd < 0 || temp.empty() || fstat(fd, &open) != 0 || lstat(temp.c_str(), &named) != 0) return 0;
    return S_ISREG(named.st_mode) && sameFile(open, named) ? -1 : 0;
}

int32_t xoNamesTemporary(const char* name) {
    if (!name) return 0;
    const size_t length = std::strlen(name), suffix = sizeof TEMP_SUFFIX - 2;  // without its dot
    if (length < suffix || strcasecmp(name + length - suffix, TEMP_SUFFIX + 1) != 0) return 0;
    return length == suffix || name[length - suffix - 1] == '.' ? -1 : 0;
}
