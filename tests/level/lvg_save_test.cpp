// Saving a level group never destroys the old file: full disks, a file-size
// limit, links and long names.
#include "level/lvg.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <climits>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "xo/xofile_safe.h"
#include "shell/settings.h"
#include "tests/level/lvg_start.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"
#include "tests/support/level_builder.h"

namespace {

using filebytes::Bytes;

using filebytes::readAll;

// A group of `levels` levels of width x height squares of varied pipes,
// corners and obstacles (so that packing still leaves them large).
LevelGroup* makeGroup(int levels, uint32_t width, uint32_t height, uint32_t seed) {
    LevelGroup* g = nullptr;
    if (groupCreate(&g) < 0 || groupInitNew(g) < 0) return nullptr;
    levelFree(groupFirstLevel(g));
    for (int i = 0; i < levels; ++i) {
        Level* l = pkTestLevel(width, height);
        if (!l) {
            groupFree(g);
            return nullptr;
        }
        for (uint32_t r = 0; r < height; ++r) {
            for (uint32_t c = 0; c < width; ++c) {
                seed = seed * 1103515245u + 12345u;
                Square* sq = &l->rows[r][c];
                pkTestPutSquare(sq, 0, TILE_PIPE_LEFT_RIGHT, static_cast<int32_t>((seed >> 8) & 3));
                sq->flags = static_cast<int32_t>((seed >> 12) & 15);
                sq->obstacle = static_cast<Obstacle>((seed >> 16) % 38);
            }
        }
        groupInsertBefore(g, l);
    }
    g->current = groupFirstLevel(g);
    return g;
}

class LvgSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        lvgTestStart();
        dir = pkTestTempDir("lvgsave");
        compressionschemetouseforsaving = 0;
    }
    void TearDown() override {
        disk.unmount();
        if (!oldTemp.empty()) setenv("TEMP", oldTemp.c_str(), 1);
        else unsetenv("TEMP");
        compressionschemetouseforsaving = 0;
        xoShutdownErrors();
        pkTestRun("rm -rf '" + dir + "'");
    }

    // One save that must either succeed completely or leave `path` as `before`.
    void expectSavedOrUntouched(LevelGroup* g, const std::string& path, const Bytes& before, int* failures) {
        xoError r = lvgSave(g, path.c_str());
        if (r < 0) {
            ++*failures;
            EXPECT_EQ(readAll(path), before) << "a failed save leaves the old file";
        } else {
            LevelGroup* loaded = nullptr;
            EXPECT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), XO_OK) << "a reported save is whole";
            if (loaded) {
                EXPECT_EQ(groupCountLevels(loaded), groupCountLevels(g));
            }
            groupFree(loaded);
        }
    }

    std::string dir, oldTemp = std::getenv("TEMP") ? std::getenv("TEMP") : "";
    SmallDisk disk;
};

TEST_F(LvgSaveTest, FullDiskLeavesTheOldGroup) {
    if (!disk.mount(dir + "/disk", 256)) GTEST_SKIP() << "cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)";
    std::string path = disk.path + "/group.lvg";
    LevelGroup* small = makeGroup(1, 20, 13, 1);
    ASSERT_EQ(lvgSave(small, path.c_str()), XO_OK);
    Bytes before = readAll(path);
    ASSERT_FALSE(before.empty());
    // Six levels of 128 x 128 are about 980 KB plain and still more than the
    // disk packed: it fills mid-file.
    LevelGroup* big = makeGroup(6, 128, 128, 2);
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme);
        compressionschemetouseforsaving = scheme;
        EXPECT_LT(lvgSave(big, path.c_str()), 0);
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(pkTestListing(disk.path), "group.lvg\n") << "no temporary file left";
    }
    groupFree(big);
    groupFree(small);
}

// A refused save says why in the system's words: a full disk, a read-only
// folder, a folder the user may not write into. The old file stays.
TEST_F(LvgSaveTest, RefusedSaveSaysWhy) {
    if (!disk.mount(dir + "/disk", 256)) GTEST_SKIP() << "cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)";
    std::string path = disk.path + "/group.lvg";
    LevelGroup* small = makeGroup(1, 20, 13, 1);
    LevelGroup* big = makeGroup(6, 128, 128, 2);
    ASSERT_EQ(lvgSave(small, path.c_str()), XO_OK);
    Bytes before = readAll(path);
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme);
        compressionschemetouseforsaving = scheme;
        xoError r = lvgSave(big, path.c_str());
        EXPECT_EQ(r, XO_ERR_IO_NOSPC) << xoGetErrorString(r);
        EXPECT_EQ(readAll(path), before);
    }
    compressionschemetouseforsaving = 0;
    ASSERT_EQ(mount(nullptr, disk.path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    xoError r = lvgSave(small, path.c_str());
    EXPECT_EQ(r, XO_ERR_IO_ROFS) << xoGetErrorString(r);
    EXPECT_EQ(readAll(path), before);
    ASSERT_EQ(mount(nullptr, disk.path.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
    // Another user's folder: only a process that can become that user tries it.
    if (geteuid() == 0) {
        ASSERT_EQ(chmod(disk.path.c_str(), 0755), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            _exit(lvgSave(small, path.c_str()) == XO_ERR_IO_NOPERMISSION ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(readAll(path), before);
    }
    for (xoError e : {XO_ERR_IO_NOSPC, XO_ERR_IO_ROFS, XO_ERR_IO_NOPERMISSION})
        EXPECT_EQ(std::string(xoGetErrorString(e)).find("Unknown"), std::string::npos);
    groupFree(big);
    groupFree(small);
}

TEST_F(LvgSaveTest, DiskFillingAtEveryPointOfTheFile) {
    if (!disk.mount(dir + "/disk", 384)) GTEST_SKIP() << "cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)";
    std::string path = disk.path + "/group.lvg";
    LevelGroup* small = makeGroup(1, 10, 10, 3);
    ASSERT_EQ(lvgSave(small, path.c_str()), XO_OK);
    Bytes before = readAll(path);
    // About 100 KB left; groups from well below to well above that, in steps
    // finer than a page, so the disk fills in the last flush as well as mid-file.
    long long spare = disk.freeBytes() - 100 * 1024;
    ASSERT_GT(spare, 0);
    ASSERT_EQ(pkTestRun("head -c " + std::to_string(spare) + " /dev/zero > '" + disk.path + "/filler'"), 0);
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme);
        compressionschemetouseforsaving = scheme;
        int failures = 0;
        for (uint32_t height = 60; height <= 100; height += 2) {
            SCOPED_TRACE(height);
            LevelGroup* g = makeGroup(1, 128, height, height);
            expectSavedOrUntouched(g, path, before, &failures);
            groupFree(g);
            if (!readAll(path).empty() && readAll(path) != before) {
                // A save that fitted: put the old group back for the next step.
                ASSERT_EQ(lvgSave(small, path.c_str()), XO_OK);
                before = readAll(path);
            }
            EXPECT_EQ(pkTestListing(disk.path), "filler\ngroup.lvg\n");
        }
        if (scheme == 0) {
            EXPECT_GT(failures, 0) << "the sweep reaches a full disk";
        }
        EXPECT_LT(failures, 21) << "the sweep starts where the group fits";
    }
    groupFree(small);
}

// A save writes nothing into the temporary folder, whichever variable names
// it: one too small for the group does not stop the save.
TEST_F(LvgSaveTest, AFullTemporaryFolderDoesNotStopASave) {
    if (!disk.mount(dir + "/disk", 64)) GTEST_SKIP() << "cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)";
    std::vector<std::pair<const char*, std::string>> kept;
    for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
        kept.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
        setenv(name, disk.path.c_str(), 1);
    }
    std::string path = dir + "/group.lvg";
    LevelGroup* small = makeGroup(1, 20, 13, 4);
    ASSERT_EQ(lvgSave(small, path.c_str()), XO_OK);
    LevelGroup* big = makeGroup(2, 128, 128, 5);
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme);
        compressionschemetouseforsaving = scheme;
        EXPECT_EQ(lvgSave(big, path.c_str()), XO_OK);
        EXPECT_GT(readAll(path).size(), 65536u);
        LevelGroup* loaded = nullptr;
        EXPECT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), XO_OK);
        EXPECT_EQ(groupCountLevels(loaded), 2);
        groupFree(loaded);
        EXPECT_EQ(pkTestListing(disk.path), "");
    }
    for (const auto& k : kept) {
        if (k.second.empty()) unsetenv(k.first);
        else setenv(k.first, k.second.c_str(), 1);
    }
    groupFree(big);
    groupFree(small);
}

// The same without a mount: a file-size limit stops the writes mid-file.
TEST_F(LvgSaveTest, FileSizeLimitLeavesTheOldGroup) {
    std::string path = dir + "/group.lvg";
    LevelGroup* small = makeGroup(1, 20, 13, 6);
    ASSERT_EQ(lvgSave(small, path.c_str()), XO_OK);
    Bytes before = readAll(path);
    LevelGroup* big = makeGroup(2, 128, 128, 7);
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    for (rlim_t limit : {rlim_t(40000), rlim_t(150000), rlim_t(300000)}) {
        for (int scheme : {0, 1}) {
            SCOPED_TRACE(std::to_string(limit) + " scheme " + std::to_string(scheme));
            compressionschemetouseforsaving = scheme;
            struct rlimit cut = old;
            cut.rlim_cur = limit;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
            xoError r = lvgSave(big, path.c_str());
            setrlimit(RLIMIT_FSIZE, &old);
            if (scheme == 0 || limit < 100000) {
                EXPECT_LT(r, 0) << "the plain group is 330 KB";
            }
            if (r < 0) {
                EXPECT_EQ(readAll(path), before);
            }
            EXPECT_EQ(pkTestListing(dir), "group.lvg\n");
            if (r >= 0) {
                ASSERT_EQ(lvgSave(small, path.c_str()), XO_OK);
                before = readAll(path);
            }
        }
    }
    std::signal(SIGXFSZ, oldHandler);
    groupFree(big);
    groupFree(small);
}

// Backups take the save's path: through links, whole or not at all.
TEST_F(LvgSaveTest, ABackupIsWrittenThroughALinkAndLeavesNoTemporary) {
    LevelGroup* g = makeGroup(3, 20, 13, 5);
    const std::string source = dir + "/group.lvg";
    ASSERT_EQ(lvgSave(g, source.c_str()), XO_OK);
    mkdir((dir + "/old").c_str(), 0700);
    std::ofstream(dir + "/old/group.bak") << "older";
    ASSERT_EQ(symlink("old/group.bak", (dir + "/group.bak").c_str()), 0);
    ASSERT_EQ(xoCopySafely(source.c_str(), (dir + "/group.bak").c_str()), XO_OK);
    struct stat st;
    ASSERT_EQ(lstat((dir + "/group.bak").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(readAll(dir + "/old/group.bak"), readAll(source));
    EXPECT_EQ(pkTestListing(dir + "/old"), "group.bak\n");
    // A source that cannot be read leaves the old backup and no temporary.
    EXPECT_LT(xoCopySafely((dir + "/missing.lvg").c_str(), (dir + "/group.bak").c_str()), 0);
    EXPECT_EQ(readAll(dir + "/old/group.bak"), readAll(source));
    EXPECT_EQ(pkTestListing(dir + "/old"), "group.bak\n");
    groupFree(g);
}

TEST_F(LvgSaveTest, SavingThroughALinkWritesItsFile) {
    LevelGroup* g = makeGroup(1, 20, 13, 8);
    mkdir((dir + "/real").c_str(), 0700);
    std::string file = dir + "/real/group.lvg";
    ASSERT_EQ(lvgSave(g, file.c_str()), XO_OK);
    // A relative link to a relative link.
    ASSERT_EQ(symlink("real/group.lvg", (dir + "/one.lvg").c_str()), 0);
    ASSERT_EQ(symlink("one.lvg", (dir + "/two.lvg").c_str()), 0);
    LevelGroup* other = makeGroup(2, 20, 13, 9);
    ASSERT_EQ(lvgSave(other, (dir + "/two.lvg").c_str()), XO_OK);
    struct stat st;
    ASSERT_EQ(lstat((dir + "/two.lvg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    ASSERT_EQ(lstat((dir + "/one.lvg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    LevelGroup* loaded = nullptr;
    ASSERT_EQ(lvgLoad(&loaded, file.c_str(), nullptr, nullptr), XO_OK);
    EXPECT_EQ(groupCountLevels(loaded), 2) << "the file behind the links holds the new group";
    groupFree(loaded);
    EXPECT_EQ(pkTestListing(dir + "/real"), "group.lvg\n");
    // A link loop is refused.
    ASSERT_EQ(symlink("loop.lvg", (dir + "/loop.lvg").c_str()), 0);
    EXPECT_EQ(lvgSave(g, (dir + "/loop.lvg").c_str()), XO_ERR_IO_LOOP);
    groupFree(other);
    groupFree(g);
}

// A save killed while it writes (here by the file-size limit's signal)
// leaves the old file and its temporary, a name of its own, and nothing in
// the temporary folder. The next save removes that temporary and touches
// neither the player's files nor a link left in the temporaries' old place.
TEST_F(LvgSaveTest, TheNextSaveRemovesTheTemporaryOfAKilledSave) {
    LevelGroup* small = makeGroup(1, 20, 13, 11);
    LevelGroup* big = makeGroup(6, 64, 64, 12);
    std::string path = dir + "/group.lvg";
    ASSERT_EQ(lvgSave(small, path.c_str()), XO_OK);
    Bytes before = readAll(path);
    std::FILE* f = std::fopen((dir + "/group.lvg.backup").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("the player's own copy", f);
    std::fclose(f);
    const std::string scratch = pkTestTempDir("lvgsavescratch");
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme);
        compressionschemetouseforsaving = scheme;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (const char* name : {"TEMP", "TMP", "TMPDIR"}) setenv(name, scratch.c_str(), 1);
            struct rlimit none = {0, 0}, limit = {16384, 16384};
            setrlimit(RLIMIT_CORE, &none);
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
            lvgSave(big, path.c_str());
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed";
        EXPECT_EQ(pkTestListing(scratch), "") << "nothing left in the temporary folder";
    }
    std::string left;
    pkTestRun("cd '" + dir + "' && ls -A | grep -x 'group\\.lvg\\.[A-Za-z0-9]\\{6\\}\\.pksave'", &left);
    // The second killed save removed what the first left.
    EXPECT_EQ(std::count(left.begin(), left.end(), '\n'), 1) << pkTestListing(dir);
    // The names in byte order, whatever the locale sorts by.
    auto names = [&](std::vector<std::string> list) {
        std::sort(list.begin(), list.end());
        std::string out;
        for (const std::string& n : list) out += n + "\n";
        return out;
    };
    auto listed = [&] {
        std::string out;
        pkTestRun("LC_ALL=C ls -A '" + dir + "'", &out);
        return out;
    };
    EXPECT_EQ(readAll(path), before);
    ASSERT_EQ(lvgSave(small, path.c_str()), XO_OK);
    EXPECT_EQ(listed(), names({"group.lvg", "group.lvg.backup"})) << "the killed saves' temporaries are gone";
    // A link where the temporary once was is neither removed nor written through.
    std::string outside = dir + "/outside";
    f = std::fopen(outside.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not the group's", f);
    std::fclose(f);
    ASSERT_EQ(symlink(outside.c_str(), (dir + "/group.lvg.pksave").c_str()), 0);
    ASSERT_EQ(lvgSave(big, path.c_str()), XO_OK);
    EXPECT_EQ(listed(), names({"group.lvg", "group.lvg.backup", "group.lvg.pksave", "outside"}));
    EXPECT_EQ(readAll(outside), Bytes({'n', 'o', 't', ' ', 't', 'h', 'e', ' ', 'g', 'r', 'o', 'u', 'p', '\'', 's'}));
    pkTestRun("rm -rf '" + scratch + "'");
    groupFree(big);
    groupFree(small);
}

TEST_F(LvgSaveTest, LongestNameSaves) {
    LevelGroup* g = makeGroup(1, 20, 13, 10);
    long most = pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 10);
    std::string name = std::string(static_cast<size_t>(most) - 4, 'n') + ".lvg";
    std::string path = dir + "/" + name;
    ASSERT_EQ(lvgSave(g, path.c_str()), XO_OK);
    ASSERT_EQ(lvgSave(g, path.c_str()), XO_OK) << "and replaces itself";
    EXPECT_EQ(pkTestListing(dir), name + "\n");
    LevelGroup* loaded = nullptr;
    EXPECT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), XO_OK);
    groupFree(loaded);
    groupFree(g);
}

// A folder `length` characters long (slash-separated parts of up to 200)
// below dir, made level by level.
std::string makeFolderOfLength(const std::string& dir, size_t length) {
    std::string folder = dir;
    while (folder.size() < length) {
        size_t part = std::min<size_t>(200, length - folder.size() - 1);
        if (part == 0) part = 1;
        folder += "/" + std::string(part, 'p');
        if (mkdir(folder.c_str(), 0700) != 0) return "";
    }
    return folder;
}

// Paths as long as the system allows: a whole path of PATH_MAX - 1 saves and
// replaces itself; where no temporary name fits beside the file the save is
// refused with the name-too-long error and the old file is left as it was.
TEST_F(LvgSaveTest, LongestPathSaves) {
    LevelGroup* g = makeGroup(2, 20, 13, 10);
    const std::string name = std::string(96, 'n') + ".lvg";
    std::string folder = makeFolderOfLength(dir, PATH_MAX - 1 - 1 - name.size());
    ASSERT_FALSE(folder.empty());
    std::string path = folder + "/" + name;
    ASSERT_EQ(path.size(), static_cast<size_t>(PATH_MAX - 1));
    ASSERT_EQ(lvgSave(g, path.c_str()), XO_OK);
    ASSERT_EQ(lvgSave(g, path.c_str()), XO_OK) << "and replaces itself";
    EXPECT_EQ(pkTestListing(folder), name + "\n");
    LevelGroup* loaded = nullptr;
    EXPECT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), XO_OK);
    EXPECT_EQ(groupCountLevels(loaded), 2);
    groupFree(loaded);

    // Three characters of name in a folder of PATH_MAX - 5: the shortest
    // temporary name ("g.XXXXXX.pksave") cannot be made beside it.
    ASSERT_EQ(mkdir((dir + "/t").c_str(), 0700), 0);
    std::string tight = makeFolderOfLength(dir + "/t", PATH_MAX - 1 - 1 - 3);
    ASSERT_FALSE(tight.empty());
    std::string small = tight + "/g.x";
    {
        FILE* f = std::fopen(small.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("old contents", f);
        std::fclose(f);
    }
    EXPECT_EQ(lvgSave(g, small.c_str()), XO_ERR_IO_NAMETOOLONG);
    EXPECT_EQ(std::string(xoGetErrorString(XO_ERR_IO_NAMETOOLONG)).find("Unknown"), std::string::npos);
    EXPECT_EQ(pkTestListing(tight), "g.x\n");
    std::string contents;
    pkTestRun("cat '" + small + "'", &contents);
    EXPECT_EQ(contents, "old contents");
    // A path past the limit is no valid name at all.
    EXPECT_LT(lvgSave(g, (tight + "/" + std::string(40, 'z')).c_str()), 0);
    groupFree(g);
}

}  // namespace

// The process's write calls so far; -1 where the system does not count them.
long long writeCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

// A full disk ends the save at the first failed write: the rest of the group
// is not offered to the disk a byte at a time.
TEST_F(LvgSaveTest, FullDiskStopsTheSaveAtTheFirstFailedWrite) {
    if (writeCalls() < 0) GTEST_SKIP() << "the system does not count write calls";
    if (!disk.mount(dir + "/disk", 200)) GTEST_SKIP() << "cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)";
    LevelGroup* big = makeGroup(120, 64, 48, 7);
    ASSERT_NE(big, nullptr);
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme);
        compressionschemetouseforsaving = scheme;
        const std::string roomy = dir + "/roomy.lvg";
        ASSERT_EQ(lvgSave(big, roomy.c_str()), XO_OK);
        struct stat st;
        ASSERT_EQ(stat(roomy.c_str(), &st), 0);
        ASSERT_GT(st.st_size, 4 * 200 * 1024) << "the group is well beyond the disk";
        const std::string path = disk.path + "/group.lvg";
        const long long before = writeCalls();
        EXPECT_EQ(lvgSave(big, path.c_str()), XO_ERR_IO_NOSPC);
        const long long calls = writeCalls() - before;
        // A whole save of the group writes in buffers of 4 KB: one call per
        // byte left after the failure would be hundreds of times more.
        EXPECT_LT(calls, 2 * st.st_size / 4096 + 100) << "of " << st.st_size << " bytes";
        EXPECT_EQ(pkTestListing(disk.path), "") << "no temporary file left";
    }
    groupFree(big);
}
