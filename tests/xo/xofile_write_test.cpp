// Safe writes under hostile conditions: what lies at a temporary's name, two
// saves of one file at once, the longest names, the file-size limit and a
// full disk for copies and pictures.
#include "xo/xofile.h"
#include "xo/xofile_safe.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/process_end.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"
#include "tests/support/socket_file.h"

namespace {

using filebytes::readText;
using filebytes::writeText;

// What stands at a name: its type, where a link points, a file's bytes.
std::string standing(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) {
        char to[512] = {};
        ssize_t n = readlink(path.c_str(), to, sizeof to - 1);
        return "link to " + std::string(to, n > 0 ? static_cast<size_t>(n) : 0);
    }
    if (S_ISDIR(st.st_mode)) return "folder of " + pkTestListing(path);
    if (S_ISFIFO(st.st_mode)) return "pipe";
    if (S_ISSOCK(st.st_mode)) return "socket";
    return "file " + readText(path);
}

std::string bytesOf(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(i * 131 + 7));
    return s;
}

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        xoInitErrors();
        xoIoRegisterErrors();
        dir = pkTestTempDir("filewrite");
    }
    void TearDown() override {
        disk.unmount();
        xoShutdownErrors();
        pkTestRun("rm -rf '" + dir + "'");
    }
    std::string dir;
    SmallDisk disk;
};

// Whatever lies at the names temporaries once had is neither removed nor
// written through, and does not stop the save.
TEST_F(FileWriteTest, WhatLiesAtATemporarysNameIsLeftAlone) {
    const std::string target = dir + "/group.lvg", source = dir + "/source";
    writeText(source, bytesOf(20000));
    writeText(dir + "/outside", "not the group's");
    struct Thing {
        const char* what;
        bool (*make)(const std::string& path, const std::string& dir);
    };
    const Thing things[] = {
        {"file",
         [](const std::string& p, const std::string&) {
             writeText(p, "a player's file");
             return true;
         }},
        {"pipe", [](const std::string& p, const std::string&) { return mkfifo(p.c_str(), 0600) == 0; }},
        {"socket", [](const std::string& p, const std::string&) { return socketfile::make(p); }},
        {"folder", [](const std::string& p, const std::string&) { return mkdir(p.c_str(), 0700) == 0; }},
        {"link",
         [](const std::string& p, const std::string& d) { return symlink((d + "/outside").c_str(), p.c_str()) == 0; }},
        {"dangling link",
         [](const std::string& p, const std::string& d) { return symlink((d + "/none").c_str(), p.c_str()) == 0; }},
    };
    for (const Thing& t : things) {
        SCOPED_TRACE(t.what);
        std::vector<std::string> names = {target + ".pksave", target + ".pkcopy", target + ".pksave.pkcopy"};
        for (const std::string& name : names) ASSERT_TRUE(t.make(name, dir)) << name;
        std::vector<std::string> before;
        for (const std::string& name : names) before.push_back(standing(name));
        writeText(target, "old");
        const std::string listed = pkTestListing(dir);
        ASSERT_EQ(xoCopySafely(source.c_str(), target.c_str()), XO_OK);
        EXPECT_TRUE(readText(target) == bytesOf(20000)) << "the copy is whole";
        ASSERT_EQ(xoCopySafely(source.c_str(), target.c_str()), XO_OK) << "and again over itself";
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(standing(names[i]), before[i]) << names[i];
        EXPECT_EQ(standing(dir + "/outside"), "file not the group's");
        EXPECT_EQ(pkTestListing(dir), listed) << "no temporary left beside them";
        for (const std::string& name : names) pkTestRun("rm -rf '" + name + "'");
    }
}

// Two saves of one file at once, here one inside the other's write: each
// has its own temporary, neither removes the other's, both succeed, and the
// one that ends last is the file.
struct Nested {
    std::string target, inner;
    xoError innerResult = XO_OK;
    ino_t innerFile = 0, outerFile = 0;
};

ino_t fileOf(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

xoError writeWord(int fd, const char* word) {
    size_t n = std::strlen(word);
    return write(fd, word, n) == static_cast<ssize_t>(n) ? XO_OK : XO_ERR_IO;
}

xoError checkWord(int fd, const char* word) {
    char buffer[16] = {};
    ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    return n > 0 && std::strcmp(buffer, word) == 0 ? XO_OK : XO_ERR_IO_EOF;
}

xoError writeInner(int fd, void* user) {
    static_cast<Nested*>(user)->innerFile = fileOf(fd);
    return writeWord(fd, "inner");
}

xoError writeOuter(int fd, void* user) {
    Nested* n = static_cast<Nested*>(user);
    n->outerFile = fileOf(fd);
    xoError r = writeWord(fd, "outer");
    n->innerResult = xoWriteSafely(
        n->target.c_str(), writeInner, [](int fd, void*) { return checkWord(fd, "inner"); }, n);
    return r;
}

xoError checkOuter(int fd, void*) { return checkWord(fd, "outer"); }

TEST_F(FileWriteTest, TwoSavesOfOneFileAtOnceBothSucceed) {
    Nested n;
    n.target = dir + "/group.lvg";
    writeText(n.target, "old");
    EXPECT_EQ(xoWriteSafely(n.target.c_str(), writeOuter, checkOuter, &n), XO_OK);
    EXPECT_EQ(n.innerResult, XO_OK);
    EXPECT_NE(n.innerFile, n.outerFile) << "each has a temporary of its own";
    EXPECT_EQ(readText(n.target), "outer");
    EXPECT_EQ(pkTestListing(dir), "group.lvg\n");
}

// A temporary beside the longest names still fits: a backup of a name of
// 242 to 255 characters is made, and only it.
TEST_F(FileWriteTest, TheLongestNamesAreCopied) {
    long most = pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 20);
    const std::string source = dir + "/g.lvg";
    writeText(source, bytesOf(30000));
    for (long length = most - 13; length <= most; ++length) {
        SCOPED_TRACE(length);
        const std::string name = std::string(static_cast<size_t>(length) - 4, 'n') + ".bak";
        const std::string backup = dir + "/" + name;
        EXPECT_EQ(xoCopySafely(source.c_str(), backup.c_str()), XO_OK);
        EXPECT_EQ(xoCopySafely(source.c_str(), backup.c_str()), XO_OK) << "and over the old backup";
        EXPECT_TRUE(readText(backup) == bytesOf(30000)) << "the copy is whole";
        EXPECT_EQ(pkTestListing(dir), "g.lvg\n" + name + "\n");
        std::remove(backup.c_str());
    }
}

// Runs `body` in a child under a file-size limit of `limit` bytes, with the
// signals set up as the game sets them; the child's exit status, or 128 + the
// signal that ended it.
int underSizeLimit(rlim_t limit, int (*body)(const std::string& dir), const std::string& dir) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        platformHoldEndSignals();
        platformEndPromptly();
        struct rlimit none = {0, 0}, cut = {limit, limit};
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &cut);
        _exit(body(dir));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// A 16 KB picture as a PCX file; 0 when it was written.
int savePicture(const std::string& path, int colour) {
    BITMAP* b = create_bitmap_ex(8, 256, 64);
    if (!b) return 1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) putpixel(b, x, y, (x * 7 + y * 13 + colour) & 255);
    PALETTE pal = {};
    xoError r = xoSavePcx(b, path.c_str(), pal);
    destroy_bitmap(b);
    return r == XO_OK ? 0 : r == XO_ERR_IO_TOOBIG ? 3 : r == XO_ERR_IO_NOSPC ? 4 : 5;
}

// The game ignores the file-size signal: a copy or a picture past the limit
// fails as "File is too big", leaves the old file whole and nothing beside it.
TEST_F(FileWriteTest, AFileSizeLimitFailsTheWriteAndEndsNothing) {
    writeText(dir + "/group.lvg", bytesOf(40000));
    writeText(dir + "/group.bak", "the old backup");
    ASSERT_EQ(savePicture(dir + "/pklvimxx.pcx", 1), 0);
    const std::string picture = readText(dir + "/pklvimxx.pcx");
    ASSERT_GT(picture.size(), 8192u);
    const std::string listed = pkTestListing(dir);
    int status = underSizeLimit(
        4096,
        [](const std::string& d) {
            xoError r = xoCopySafely((d + "/group.lvg").c_str(), (d + "/group.bak").c_str());
            if (r != XO_ERR_IO_TOOBIG) return 2;
            return savePicture(d + "/pklvimxx.pcx", 2);
        },
        dir);
    EXPECT_EQ(status, 3) << "0 saved, 2 the copy did not fail as too big, 3 the picture did, 128+ killed by a signal";
    EXPECT_EQ(readText(dir + "/group.bak"), "the old backup");
    EXPECT_TRUE(readText(dir + "/pklvimxx.pcx") == picture) << "the earlier picture is whole";
    EXPECT_EQ(pkTestListing(dir), listed);
    EXPECT_STREQ(xoGetErrorString(XO_ERR_IO_TOOBIG), "File is too big.");
}

// A picture that fills the disk says so and leaves the earlier picture whole.
TEST_F(FileWriteTest, APictureOnAFullDiskKeepsTheEarlierOne) {
    if (!disk.mount(dir + "/disk", 64)) GTEST_SKIP() << "cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)";
    const std::string path = disk.path + "/pklvimxx.pcx";
    ASSERT_EQ(savePicture(path, 1), 0);
    const std::string picture = readText(path);
    // Leave less room than one more picture needs, at a few points of it.
    for (size_t spare : {size_t(0), size_t(4096), picture.size() / 2}) {
        SCOPED_TRACE(spare);
        long long fill = disk.freeBytes() - static_cast<long long>(spare);
        // Where the count is a page off, head fills the disk all the same.
        pkTestRun("head -c " + std::to_string(fill > 0 ? fill : 0) + " /dev/zero > '" + disk.path +
                  "/filler' 2>/dev/null");
        EXPECT_EQ(savePicture(path, 2), 4) << "fails as no more space";
        EXPECT_TRUE(readText(path) == picture) << "the earlier picture is whole";
        EXPECT_EQ(pkTestListing(disk.path), "filler\npklvimxx.pcx\n");
        std::remove((disk.path + "/filler").c_str());
    }
    EXPECT_EQ(std::string(xoGetErrorString(XO_ERR_IO_NOSPC)).rfind("No more space", 0), 0u);
}

}  // namespace
