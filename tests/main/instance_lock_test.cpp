#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/allegro_env.h"

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        dir = pkTestTempDir("lock");
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
};

TEST_F(InstanceLockTest, HeldLockReadsAsExisting) {
    int32_t exists = 1;
    PlatformInstanceLock* a = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(exists, 0);
    PlatformInstanceLock* b = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(exists, -1);
    platformReleaseInstanceLock(b);
    // Another name is another lock.
    PlatformInstanceLock* c = platformCreateInstanceLock("Other", &exists);
    EXPECT_EQ(exists, 0);
    platformReleaseInstanceLock(c);
    platformReleaseInstanceLock(a);
    PlatformInstanceLock* d = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
    EXPECT_EQ(exists, 0);
    platformReleaseInstanceLock(d);
}

TEST_F(InstanceLockTest, UnusableDirectoryGivesNoLock) {
    setenv("XDG_RUNTIME_DIR", (dir + "/missing").c_str(), 1);
    int32_t exists = 0;
    EXPECT_EQ(platformCreateInstanceLock("Pocklets - Zindo Software", &exists), nullptr);
}

TEST_F(InstanceLockTest, FallsBackToTheTemporaryDirectory) {
    unsetenv("XDG_RUNTIME_DIR");
    std::string oldTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", dir.c_str(), 1);
    int32_t exists = 0;
    PlatformInstanceLock* a = platformCreateInstanceLock("Pocklets - Zindo Software", &exists);
    ASSERT_NE(a, nullptr);
    std::string out;
    pkTestRun("ls '" + dir + "'", &out);
    EXPECT_EQ(out.find("Pocklets_-_Zindo_Software-"), 0u) << out;
    platformReleaseInstanceLock(a);
    if (oldTmp.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", oldTmp.c_str(), 1);
}

}  // namespace
