// The instance lock and its folder.
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/allegro_env.h"

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        dir = pkTestTempDir("lock");
        // Pointing the runtime folder at a fresh folder for each test keeps each test's lock files
        // apart from any other run and from other tests.
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
};

TEST_F(InstanceLockTest, HeldLockReadsAsExisting) {
    // exists starts at 1, so the check below proves the call wrote 0 and did not just leave the
    // value alone.
    int32_t exists = 1;
    PlatformInstanceLock* a = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(exists, 0);
    // A second create with the same name, from the same process, still returns an object, but
    // reports the lock as held with exists set to -1.
    PlatformInstanceLock* b = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(exists, -1);
    platformReleaseInstanceLock(b);
    // Another name is another lock.
    PlatformInstanceLock* c = platformCreateInstanceLock("Other", &exists);
    // A different name reads as free even while the first lock is still held.
    EXPECT_EQ(exists, 0);
    platformReleaseInstanceLock(c);
    platformReleaseInstanceLock(a);
    // Once a is released, the same name reads as free again.
    PlatformInstanceLock* d = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
    EXPECT_EQ(exists, 0);
    platformReleaseInstanceLock(d);
}

// Without a usable runtime folder the lock lives in a private per-user
// folder of the temporary directory; the game still starts.
class PrivateFolderTest : public InstanceLockTest {
protected:
    std::string oldTmp;
    std::string priv;
    void SetUp() override {
        InstanceLockTest::SetUp();
        // getenv gives null when TMPDIR is unset; the empty string stands for that case, so
        // TearDown unsets it again.
        oldTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        // Pointing TMPDIR at the test folder makes the fallback folder land where the test can
        // inspect it.
        setenv("TMPDIR", dir.c_str(), 1);
        // This is the folder the fallback is expected to use, the user id in decimal after
        // "pocklets-"; for uid 1000 it is dir + "/pocklets-1000".
        priv = dir + "/pocklets-" + std::to_string(static_cast<unsigned long>(getuid()));
    }
    void TearDown() override {
        if (oldTmp.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", oldTmp.c_str(), 1);
    }
    // The lock is taken and held (a second try sees it) in the private folder.
    void expectLockInPrivateFolder(const char* why) {
        int32_t exists = 1;
        PlatformInstanceLock* a = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
        ASSERT_NE(a, nullptr) << why;
        EXPECT_EQ(exists, 0) << why;
        PlatformInstanceLock* b = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
        ASSERT_NE(b, nullptr) << why;
        EXPECT_EQ(exists, -1) << why;
        platformReleaseInstanceLock(b);
        struct stat st;
        // lstat does not follow links, so a symbolic link in the folder's place fails the S_ISDIR
        // check instead of passing as its target.
        ASSERT_EQ(lstat(priv.c_str(), &st), 0) << why;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << why;
        // Masking with 0777 drops the file-type bits, so the folder must end up with exactly
        // owner-only access.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << why;
        EXPECT_EQ(st.st_uid, getuid()) << why;
        // The expected file name shows the lock name's spaces turned into underscores, with
        // ".lock" appended.
        ASSERT_EQ(lstat((priv + "/Pocklets_-_Zindo_Software.lock").c_str(), &st), 0) << why;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << why;
        platformReleaseInstanceLock(a);
    }
};

TEST_F(PrivateFolderTest, NoRuntimeFolderSetUsesThePrivateFolder) {
    unsetenv("XDG_RUNTIME_DIR");
    expectLockInPrivateFolder("XDG_RUNTIME_DIR unset");
    // A runtime folder that is set but empty must be treated the same as an unset one.
    setenv("XDG_RUNTIME_DIR", "", 1);
    expectLockInPrivateFolder("XDG_RUNTIME_DIR empty");
    // Nothing lands in the temporary directory itself, where others could reach it.
    EXPECT_EQ(pkTestListing(dir), "pocklets-" + std::to_string(static_cast<unsigned long>(getuid())) + "\n");
}

TEST_F(PrivateFolderTest, MissingOrOpenRuntimeFolderFallsBack) {
    setenv("XDG_RUNTIME_DIR", (dir + "/missing").c_str(), 1);
    expectLockInPrivateFolder("a runtime folder that does not exist");
    std::string open = dir + "/open";
    // mkdir's mode is reduced by the umask, so chmod is what makes the folder really writable by
    // everyone.
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    expectLockInPrivateFolder("a runtime folder others can write into");
    // The lock must have gone to the private folder, not into the open runtime folder.
    EXPECT_EQ(pkTestListing(open), "") << "nothing is made in a folder others can write into";
}

TEST_F(PrivateFolderTest, OwnFolderWithLooseModesIsTightened) {
    unsetenv("XDG_RUNTIME_DIR");
    // The folder exists with our uid but mode 0777; expectLockInPrivateFolder then requires 0700,
    // so the lock call must tighten it rather than refuse it.
    ASSERT_EQ(mkdir(priv.c_str(), 0700), 0);
    ASSERT_EQ(chmod(priv.c_str(), 0777), 0);
    expectLockInPrivateFolder("our own folder left at 0777");
}

TEST_F(PrivateFolderTest, PlantedFolderIsRefused) {
    unsetenv("XDG_RUNTIME_DIR");
    // Another user's link in its place, to a folder they control.
    std::string elsewhere = dir + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    // The private folder's path is taken by a link to a folder outside it.
    ASSERT_EQ(symlink(elsewhere.c_str(), priv.c_str()), 0);
    int32_t exists = 0;
    EXPECT_EQ(platformCreateInstanceLock("Pocklets - Zindo Software", &exists), nullptr) << "a link is refused";
    EXPECT_EQ(pkTestListing(elsewhere), "") << "nothing is made through the link";
    // unlink removes only the link, leaving the target folder, so the next case starts with
    // nothing at priv.
    ASSERT_EQ(unlink(priv.c_str()), 0);

    // A plain file in its place.
    std::ofstream(priv) << "x";
    EXPECT_EQ(platformCreateInstanceLock("Pocklets - Zindo Software", &exists), nullptr) << "a file is refused";
    ASSERT_EQ(unlink(priv.c_str()), 0);

    // A folder of another user (only root can make one to test with).
    if (geteuid() != 0) GTEST_SKIP() << "making another user's folder needs root";
    ASSERT_EQ(mkdir(priv.c_str(), 0700), 0);
    // The folder is made and then handed to another uid and gid, which needs root; the lock call
    // must refuse it because it is not owned by the test's user.
    ASSERT_EQ(chown(priv.c_str(), 65534, 65534), 0);
    EXPECT_EQ(platformCreateInstanceLock("Pocklets - Zindo Software", &exists), nullptr)
        << "another user's folder is refused";
    EXPECT_EQ(pkTestListing(priv), "");
}

}  // namespace

namespace {

// A link or a folder where the lock file belongs stops the start, with a
// line naming what is in the way.
TEST_F(InstanceLockTest, LinkOrFolderInTheLockFilesPlaceIsNamed) {
    // With the runtime folder usable, the lock file sits directly in it under the derived file
    // name.
    const std::string lock = dir + "/Pocklets_-_Zindo_Software.lock";
    std::ofstream(dir + "/target") << "x";
    const struct {
        const char* what;
        bool folder;
        const char* said;
    } cases[] = {
        {"a link", false, "it is a symbolic link, not a file"},
        {"a folder", true, "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case puts a different non-file at the lock path and expects its own wording in the
        // message.
        if (c.folder) ASSERT_EQ(mkdir(lock.c_str(), 0700), 0);
        else ASSERT_EQ(symlink((dir + "/target").c_str(), lock.c_str()), 0);
        int32_t exists = 0;
        testing::internal::CaptureStderr();
        PlatformInstanceLock* l = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(l, nullptr);
        // l is null here; the call is left in so a lock that was wrongly created is still
        // released.
        platformReleaseInstanceLock(l);
        EXPECT_NE(err.find("Cannot use the lock file " + lock + ": " + c.said), std::string::npos) << err;
        // The obstacle is removed after each case so the next case and the held-lock check below
        // start from an empty path.
        ASSERT_EQ(c.folder ? rmdir(lock.c_str()) : unlink(lock.c_str()), 0);
    }
    // A held lock says that another copy runs.
    int32_t exists = 0;
    PlatformInstanceLock* a = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
    ASSERT_NE(a, nullptr);
    testing::internal::CaptureStderr();
    PlatformInstanceLock* b = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exists, -1);
    // The message names the full path of the lock file that is already held.
    EXPECT_NE(err.find("Pocklets is running already: another copy holds the lock " + lock), std::string::npos) << err;
    platformReleaseInstanceLock(b);
    platformReleaseInstanceLock(a);
}

}  // namespace
