// Saving the settings file: whole or not at all, through a write limit and
// a save killed part way, with the old file's own lines kept.
#include <gtest/gtest.h>

#include <allegro.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/settings.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "xo/xofile.h"
#include "xo/xofile_safe.h"

namespace {

using filebytes::readText;
using filebytes::writeText;

const char* const OLD = "# the player's note\n[DISPLAY]\nrenderingtype = 2\n\n[MINE]\nkept = 5\n";

class SettingsSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        xoInitErrors();
        xoIoRegisterErrors();
        dir = pkTestTempDir("settingssave");
        path = dir + "/pocklets.ini";
        settingsRestoreDefaults();
        writeText(path, OLD);
    }
    void TearDown() override {
        override_config_file(nullptr);
        settingsRestoreDefaults();
        xoShutdownErrors();
        pkTestRun("rm -rf '" + dir + "'");
    }
    // The size of the file a save writes now.
    size_t savedSize() {
        std::string text;
        EXPECT_EQ(settingsFileText(path.c_str(), &text), XO_OK);
        return text.size();
    }
    std::string dir, path;
};

// Limits from the first byte to the last: each save fails with the limit's
// reason and leaves the old file as it was. Without a limit the save keeps the old file's own
// lines, and the file stays the library's configuration.
TEST_F(SettingsSaveTest, AWriteLimitFailsTheSaveAndLeavesTheOldFile) {
    const size_t size = savedSize();
    ASSERT_GT(size, 14000u);
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    for (rlim_t limit : {rlim_t(1), rlim_t(4096), rlim_t(size / 2), rlim_t(size - 1)}) {
        SCOPED_TRACE(limit);
        struct rlimit cut = old;
        cut.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
        xoError r = settingsSaveFile(path.c_str());
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_EQ(r, XO_ERR_IO_TOOBIG);
        const std::string now = readText(path);
        EXPECT_TRUE(now == OLD) << "the old file is whole, not " << now.size() << " bytes";
        EXPECT_EQ(pkTestListing(dir), "pocklets.ini\n");
    }
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(settingsSaveFile(path.c_str()), XO_OK);
    const std::string text = readText(path);
    EXPECT_EQ(text.size(), size);
    EXPECT_NE(text.find("\n# the player's note\n[DISPLAY]\nrenderingtype = 4\n"), std::string::npos);
    EXPECT_NE(text.find("\n[MINE]\nkept = 5\n"), std::string::npos);
    EXPECT_NE(text.find("\ntune006settings = "), std::string::npos);
    EXPECT_STREQ(get_config_string("MINE", "kept", "none"), "5");
    EXPECT_EQ(pkTestListing(dir), "pocklets.ini\n");
}

int gKillAt = -1;

void killAt(int32_t point, const char*) {
    if (point == gKillAt) raise(SIGKILL);
}

// A save killed part way through its writes, or at each step of the safe
// write, leaves the old file; the next save removes
// what the killed one left and writes the whole file.
TEST_F(SettingsSaveTest, AKilledSaveLeavesTheOldFile) {
    const size_t size = savedSize();
    struct Kill {
        const char* what;
        rlim_t limit;  // killed by the limit's signal; 0 for none
        int point;     // killed at this step of the safe write; -1 for none
    } kills[] = {
        {"at 4 KB", 4096, -1},
        {"a byte short of the end", size - 1, -1},
        {"once the temporary is made", 0, XO_SAFE_MADE},
        {"once it is written", 0, XO_SAFE_WRITTEN},
        {"once it is checked", 0, XO_SAFE_CHECKED},
    };
    for (const Kill& k : kills) {
        SCOPED_TRACE(k.what);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            struct rlimit none = {0, 0};
            setrlimit(RLIMIT_CORE, &none);
            if (k.limit > 0) {
                struct rlimit limit = {k.limit, k.limit};
                setrlimit(RLIMIT_FSIZE, &limit);
                std::signal(SIGXFSZ, SIG_DFL);
            }
            gKillAt = k.point;
            xoSetSafeWriteHook(killAt);
            settingsSaveFile(path.c_str());
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
        const std::string now = readText(path);
        EXPECT_TRUE(now == OLD) << "the old file is whole, not " << now.size() << " bytes";
    }
    ASSERT_EQ(settingsSaveFile(path.c_str()), XO_OK);
    EXPECT_EQ(readText(path).size(), size);
    EXPECT_EQ(pkTestListing(dir), "pocklets.ini\n") << "no temporary is left";
}

}  // namespace
