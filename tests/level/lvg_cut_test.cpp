// Packed level-group files that end before their data does, cut before the
// load or shrunk while it reads: each load ends with "End of file." and the
// levels read so far, never spins.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "level/lvg.h"
#include "shell/settings.h"
#include "tests/level/lvg_start.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/level_builder.h"

namespace {

using filebytes::Bytes;
using filebytes::readAll;
using filebytes::writeAll;

constexpr int LEVELS = 4;

class LvgCut : public ::testing::Test {
protected:
    void SetUp() override {
        lvgTestStart();
        path = pkTestTempDir("lvgcut") + "/group.lvg";
        compressionschemetouseforsaving = LVG_SCHEME_PACKED;
        // Large levels of scattered pipes, so the packed chunk is long and
        // its end falls inside the packer's stream.
        ASSERT_EQ(groupCreate(&group), XO_OK);
        ASSERT_EQ(groupInitNew(group), XO_OK);
        levelFree(groupFirstLevel(group));
        uint32_t seed = 12345;
        for (int i = 0; i < LEVELS; ++i) {
            Level* l = pkTestLevel(128, 128);
            ASSERT_NE(l, nullptr);
            for (int32_t r = 0; r < 128; ++r)
                for (int32_t c = 0; c < 128; ++c) {
                    seed = seed * 1103515245u + 12345u;
                    if ((seed >> 16) % 3 == 0) pkTestPut(l, c, r, 0, static_cast<TileKind>(1 + (seed >> 20) % 2));
                }
            groupAppendLevel(group, l);
        }
        ASSERT_EQ(lvgSave(group, path.c_str()), XO_OK);
        whole = readAll(path);
        ASSERT_GT(whole.size(), 20000u);
    }
    void TearDown() override {
        groupFree(group);
        xoShutdownErrors();
    }

    std::string path;
    LevelGroup* group = nullptr;
    Bytes whole;
};

// The header is 10 bytes, the chunk's two sizes 8 more.
constexpr size_t CHUNK_DATA = 18;

TEST_F(LvgCut, ACutAnywhereEndsWithEndOfFile) {
    for (int step = 0; step < 32; ++step) {
        size_t cut = CHUNK_DATA + (whole.size() - CHUNK_DATA) * static_cast<size_t>(step) / 32;
        writeAll(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        LevelGroup* loaded = nullptr;
        EXPECT_EQ(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), XO_ERR_IO_EOF) << "cut at " << cut;
        if (loaded) {
            EXPECT_LE(groupCountLevels(loaded), LEVELS);
            EXPECT_EQ(groupFixUp(loaded), XO_OK);
        }
        groupFree(loaded);
    }
    for (size_t cut = 0; cut < CHUNK_DATA; ++cut) {
        writeAll(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        LevelGroup* loaded = nullptr;
        EXPECT_LT(lvgLoad(&loaded, path.c_str(), nullptr, nullptr), 0) << "cut at " << cut;
        groupFree(loaded);
    }
}

// Runs `body` in a child with a deadline, so that a load that spins fails
// here and not by the runner's timeout: the child's exit status, or 128 +
// the signal that ended it. The child's failures print as they happen.
int inChildWithin(unsigned seconds, const std::function<void()>& body) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        alarm(seconds);
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// Far more than a load of these files takes.
constexpr unsigned LOAD_DEADLINE_SECONDS = 60;

// The file is cut after it was opened: the load reads the file as it was
// opened, to its end, without spinning on the bytes that went.
TEST_F(LvgCut, AFileThatShrinksWhileReadIsReadAsItWasOpened) {
    for (int step = 1; step < 16; step += 2) {
        size_t cut = whole.size() * static_cast<size_t>(step) / 16;
        const int status = inChildWithin(LOAD_DEADLINE_SECONDS, [&] {
            writeAll(path, whole);
            xoSerializer s = {nullptr, 0};
            ASSERT_EQ(lvgOpenRead(path.c_str(), &s), XO_OK);
            ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(cut)), 0);
            LevelGroup* loaded = nullptr;
            EXPECT_EQ(lvgSerializeGroup(&loaded, &s), XO_OK) << "cut at " << cut;
            EXPECT_EQ(lvgClose(&s), XO_OK);
            ASSERT_NE(loaded, nullptr);
            ASSERT_EQ(groupCountLevels(loaded), LEVELS) << "cut at " << cut;
            Level* last = groupLevelAt(loaded, LEVELS - 1);
            Level* wrote = groupLevelAt(group, LEVELS - 1);
            for (uint32_t c = 0; c < 128; ++c)
                ASSERT_EQ(squareKindAt(&last->rows[127][c], 0), squareKindAt(&wrote->rows[127][c], 0)) << c;
            groupFree(loaded);
        });
        if (status == 128 + SIGALRM)
            FAIL() << "cut at " << cut << ": the load had not ended after " << LOAD_DEADLINE_SECONDS << " s";
        ASSERT_EQ(status, 0) << "cut at " << cut << ": the load in the child failed (above)";
    }
}

}  // namespace
