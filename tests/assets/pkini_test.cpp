// The build's settings writer: the game folder's pocklets.ini is written
// whole or not at all, and a file that cannot be written fails the build
// with the reason.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"

namespace {

using filebytes::readText;
using filebytes::writeText;

const std::string PKINI = std::string(POCKLETS_BINARY_DIR) + "/assets/pkini";
const std::string TABLE = std::string(POCKLETS_SOURCE_DIR) + "/shell/settings.def";

struct PkiniRun {
    int status = -1;  // exit code; -1 when it did not exit
    std::string said;
};

// pkini TABLE out, under a limit on the size of the files it writes (none
// for 0), with the limit failing its writes as a full disk would.
PkiniRun runPkini(const std::string& table, const std::string& out, rlim_t limit) {
    PkiniRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        if (limit > 0) {
            struct rlimit l = {limit, limit};
            setrlimit(RLIMIT_FSIZE, &l);
        }
        execl(PKINI.c_str(), PKINI.c_str(), table.c_str(), out.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(pipeEnds[1]);
    char buffer[1024];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.said.append(buffer, (size_t)n);
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

class PkiniTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        dir = pkTestTempDir("pkini");
        shipped = readText(pkTestGameDir() + "/pocklets.ini");
        ASSERT_GT(shipped.size(), 40000u) << "the game folder's pocklets.ini";
    }
    void TearDown() override {
        disk.unmount();
        pkTestRun("rm -rf '" + dir + "'");
    }
    std::string dir, shipped;
    SmallDisk disk;
};

// Limits that stop the library's own writes of the settings (the keys
// alone are some 14 KB), and ones that stop the file with its comments
// (some 43 KB) part way or a byte before its end.
TEST_F(PkiniTest, AWriteLimitFailsWithItsReasonAndLeavesTheOldFileOrNone) {
    const std::string out = dir + "/pocklets.ini";
    const rlim_t limits[] = {1, 4096, 14000, 20000, 30000, shipped.size() - 1};
    const std::string old = "# an older settings file\n[DISPLAY]\nrenderingtype = 2\n";
    for (bool oldFile : {true, false}) {
        for (rlim_t limit : limits) {
            SCOPED_TRACE(std::to_string(limit) + (oldFile ? " over an old file" : " with no file"));
            if (oldFile) writeText(out, old);
            PkiniRun run = runPkini(TABLE, out, limit);
            EXPECT_EQ(run.status, 1) << run.said;
            EXPECT_NE(run.said.find("pkini: " + out + " was not written"), std::string::npos) << run.said;
            EXPECT_NE(run.said.find("File is too big."), std::string::npos) << run.said;
            if (oldFile) {
                const std::string now = readText(out);
                EXPECT_TRUE(now == old) << "the old file is whole, not " << now.size() << " bytes";
            } else {
                EXPECT_FALSE(exists(out)) << "no file rather than a cut one";
            }
            EXPECT_EQ(pkTestListing(dir), oldFile ? "pocklets.ini\n" : "") << "nothing else is left";
            std::remove(out.c_str());
        }
    }
    // Without a limit the old file is replaced by the game folder's.
    writeText(out, old);
    PkiniRun run = runPkini(TABLE, out, 0);
    EXPECT_EQ(run.status, 0) << run.said;
    EXPECT_EQ(run.said, "");
    EXPECT_TRUE(readText(out) == shipped);
    EXPECT_EQ(pkTestListing(dir), "pocklets.ini\n");
}

// A full disk, with room for a few keys or for the keys without their
// comments: the old file stays, with nothing beside it; given room, the
// next build writes it.
TEST_F(PkiniTest, AFullDiskFailsWithItsReasonAndLeavesTheOldFile) {
    if (!disk.mount(dir + "/disk", 64)) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string out = disk.path + "/pocklets.ini", filler = disk.path + "/filler";
    const std::string old = shipped.substr(0, 20000) + "\n";
    writeText(out, old);
    for (long long room : {4096, 16384}) {
        SCOPED_TRACE(room);
        writeText(filler, std::string(static_cast<size_t>(disk.freeBytes() - room), 'x'));
        PkiniRun run = runPkini(TABLE, out, 0);
        EXPECT_EQ(run.status, 1) << run.said;
        EXPECT_NE(run.said.find("pkini: " + out + " was not written"), std::string::npos) << run.said;
        EXPECT_NE(run.said.find("No more space on the device"), std::string::npos) << run.said;
        EXPECT_TRUE(readText(out) == old) << "the old file is whole, not " << readText(out).size() << " bytes";
        EXPECT_EQ(pkTestListing(disk.path), "filler\npocklets.ini\n");
        std::remove(filler.c_str());
    }
    PkiniRun run = runPkini(TABLE, out, 0);
    EXPECT_EQ(run.status, 0) << run.said;
    EXPECT_TRUE(readText(out) == shipped);
}

// Without its table the file would lose every comment: no file is written.
TEST_F(PkiniTest, AMissingTableFailsAndWritesNothing) {
    const std::string out = dir + "/pocklets.ini";
    PkiniRun run = runPkini(dir + "/none.def", out, 0);
    EXPECT_EQ(run.status, 1) << run.said;
    EXPECT_NE(run.said.find("pkini: the settings table " + dir + "/none.def cannot be read"), std::string::npos)
        << run.said;
    EXPECT_FALSE(exists(out));
}

}  // namespace
