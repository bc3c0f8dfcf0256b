// A save removes what killed saves of the same file left beside it: its own
// kind of temporary that no running save holds. Nothing else goes, whatever
// its name.
#include "level/lvg.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "shell/settings.h"
#include "tests/level/lvg_start.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/level_builder.h"
#include "xo/xofile.h"
#include "xo/xofile_safe.h"

namespace {

using filebytes::readText;
using filebytes::writeText;

// Uses lstat, so a symlink counts as present on its own; stat would look at its target instead.
bool present(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A child that holds a lock on `path` until `release` is closed, as a
// running game's save holds its temporary.
struct Holder {
    // pid is -1 when no child holds the lock; release is the write end of the pipe the child waits
    // on.
    pid_t pid = -1;
    int release = -1;
};

// Two pipes are used: the child reports on ready whether it opened and locked the file, then
// blocks reading wait until that pipe closes. The parent closes the ends it does not use, so
// closing release is the only thing that ends the child's wait. A failure leaves pid at -1, which
// the test asserts against.
Holder holdInAnotherProcess(const std::string& path) {
    int ready[2], wait[2];
    Holder h;
    if (pipe(ready) != 0 || pipe(wait) != 0) return h;
    h.pid = fork();
    if (h.pid == 0) {
        close(ready[0]);
        close(wait[1]);
        int fd = open(path.c_str(), O_RDWR);
        // A flock lock belongs to the open file, so this exclusive lock stands against any other
        // open of the same path, the save's included.
        char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        char c;
        while (read(wait[0], &c, 1) > 0) {}
        _exit(0);
    }
    close(ready[1]);
    close(wait[0]);
    char ok = 'n';
    if (h.pid < 0 || read(ready[0], &ok, 1) != 1 || ok != 'y') h.pid = -1;
    close(ready[0]);
    h.release = wait[1];
    return h;
}

// Closing the write end makes the child's read return 0, so the child exits and its lock goes with
// it; waitpid then reaps it. Resetting the holder makes a second call do nothing.
void letGo(Holder* h) {
    if (h->release >= 0) close(h->release);
    if (h->pid > 0) waitpid(h->pid, nullptr, 0);
    *h = Holder();
}

class SaveLeftoversTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, an empty new group, a 16 by 16 picture and a
    // 5000-byte source file for the copy writer.
    void SetUp() override {
        lvgTestStart();
        dir = pkTestTempDir("leftovers");
        ASSERT_EQ(groupCreate(&group), XO_OK);
        ASSERT_EQ(groupInitNew(group), XO_OK);
        picture = create_bitmap_ex(8, 16, 16);
        clear_to_color(picture, 3);
        writeText(dir + "/source", std::string(5000, 's'));
    }
    void TearDown() override {
        destroy_bitmap(picture);
        groupFree(group);
        xoShutdownErrors();
        pkTestRun("rm -rf '" + dir + "'");
    }
    // Writer 0 saves the group, writer 1 copies the source, and any other writer saves the
    // picture.
    xoError save(int32_t writer, const std::string& target) {
        PALETTE pal = {};
        if (writer == 0) return lvgSave(group, target.c_str());
        if (writer == 1) return xoCopySafely((dir + "/source").c_str(), target.c_str());
        return xoSavePcx(picture, target.c_str(), pal);
    }
    LevelGroup* group = nullptr;
    BITMAP* picture = nullptr;
    std::string dir;
};

// For target group.lvg, the listed names that go are the target's name, a dot, six letters or
// digits, and .pksave. Names with five or seven characters in the middle, a dash, an upper-case
// suffix, extra or missing parts, or another base name stay.
TEST_F(SaveLeftoversTest, OnlyTheUnheldTemporariesOfTheSameFileGo) {
    enum Kind { PLAIN, HELD_HERE, HELD_ELSEWHERE, LINK, FOLDER, PIPE, SOMEONE_ELSES };
    const struct {
        const char* name;
        Kind kind;
        bool goes;
    } entries[] = {
        {"group.lvg.Ab3xYz.pksave", PLAIN, true},
        {"group.lvg.000000.pksave", PLAIN, true},
        {"group.lvg.Ab3xY.pksave", PLAIN, false},
        {"group.lvg.Ab3xYzz.pksave", PLAIN, false},
        {"group.lvg.Ab-xYz.pksave", PLAIN, false},
        {"group.lvg.Ab3xYz.PKSAVE", PLAIN, false},
        {"group.lvg.Ab3xYz.pksave.bak", PLAIN, false},
        {"group.lvg.pksave", PLAIN, false},
        {"other.lvg.Ab3xYz.pksave", PLAIN, false},
        {"agroup.lvg.Ab3xYz.pksave", PLAIN, false},
        {"group.Ab3xYz.pksave", PLAIN, false},
        {"group.lvg.Qw3rty.pksave", HELD_HERE, false},
        {"group.lvg.Zx9vbn.pksave", HELD_ELSEWHERE, false},
        {"group.lvg.Lnk123.pksave", LINK, false},
        {"group.lvg.Dir123.pksave", FOLDER, false},
        {"group.lvg.Fif123.pksave", PIPE, false},
        {"group.lvg.Oth123.pksave", SOMEONE_ELSES, false},
    };
    const char* writers[] = {"group", "copy", "picture"};
    const std::string folder = dir + "/f", target = folder + "/group.lvg", victim = dir + "/victim";
    for (int32_t w = 0; w < 3; ++w) {
        SCOPED_TRACE(writers[w]);
        pkTestRun("rm -rf '" + folder + "'");
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        writeText(target, "old");
        // The link entry points at the victim, so the victim's text staying the same shows the
        // save neither wrote nor removed through the link.
        writeText(victim, "the player's own file");
        int heldHere = -1;
        Holder elsewhere;
        bool someoneElse = false;
        for (const auto& e : entries) {
            const std::string path = folder + "/" + e.name;
            if (e.kind == LINK) ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
            else if (e.kind == FOLDER) ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
            else if (e.kind == PIPE) ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            else ASSERT_TRUE(writeText(path, "left by a save"));
            if (e.kind == HELD_HERE) {
                // The lock is taken through a second open in this same process; because the lock
                // belongs to that open, it still stands against the save's own open.
                heldHere = open(path.c_str(), O_RDONLY);
                ASSERT_EQ(flock(heldHere, LOCK_EX | LOCK_NB), 0);
            }
            if (e.kind == HELD_ELSEWHERE) {
                elsewhere = holdInAnotherProcess(path);
                ASSERT_GT(elsewhere.pid, 0);
            }
            // Only root can give a file away; elsewhere the row is a plain file that stays.
            if (e.kind == SOMEONE_ELSES) someoneElse = chown(path.c_str(), 65534, 65534) == 0;
        }
        // All three writers run, each in a fresh folder with the same entries.
        EXPECT_EQ(save(w, target), XO_OK);
        for (const auto& e : entries) {
            if (e.kind == SOMEONE_ELSES && !someoneElse) continue;
            EXPECT_EQ(present(folder + "/" + e.name), !e.goes) << e.name;
        }
        EXPECT_EQ(readText(victim), "the player's own file");
        EXPECT_NE(readText(target), "old");
        // Closing the descriptor drops this process's lock, and letGo ends the other process's
        // lock.
        close(heldHere);
        letGo(&elsewhere);
        // Once let go, a held temporary is a leftover like any other.
        EXPECT_EQ(save(w, target), XO_OK);
        EXPECT_FALSE(present(folder + "/group.lvg.Qw3rty.pksave"));
        EXPECT_FALSE(present(folder + "/group.lvg.Zx9vbn.pksave"));
    }
}

// A name cut to make room for the temporary's suffixes: its leftovers are
// found by the cut name, and those of a shorter name are not.
TEST_F(SaveLeftoversTest, TheLeftoversOfTheLongestNameAreFoundByItsCutName) {
    // If NAME_MAX is 255, name is 251 n's plus .lvg, 255 characters. cut keeps the first 241, and
    // cut plus .Ab3xYz.pksave (14 characters) is again 255. The shorter name drops one leading n,
    // so it belongs to another file and stays. A limit above 20 keeps both substr lengths
    // positive.
    long most = pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 20);
    const std::string name = std::string(static_cast<size_t>(most) - 4, 'n') + ".lvg";
    const std::string cut = name.substr(0, static_cast<size_t>(most) - 14);
    const std::string target = dir + "/" + name, left = dir + "/" + cut + ".Ab3xYz.pksave",
                      shorter = dir + "/" + cut.substr(1) + ".Ab3xYz.pksave";
    writeText(left, "left by a save");
    writeText(shorter, "left by a save of another file");
    ASSERT_EQ(save(0, target), XO_OK);
    EXPECT_FALSE(present(left));
    EXPECT_TRUE(present(shorter));
}

}  // namespace
