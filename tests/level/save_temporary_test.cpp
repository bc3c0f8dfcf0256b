// Another writer in the save's folder swaps something in at a save's
// temporary name: no other file is written, the target stays as it was and
// the save fails with its own text. Groups, copies and pictures alike.
#include "level/lvg.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// What the other writer puts at the temporary's name.
enum Planted { LINK_TO_VICTIM, HARD_LINK_TO_VICTIM, FILE_OF_THEIR_OWN };

// This state is shared with plant, a plain function hook that has no other way to reach the test.
// point picks the hook point to act at, what picks what to plant, temp records the temporary's
// name, and done counts the swaps made.
struct Swap {
    int32_t point = -1;
    Planted what = LINK_TO_VICTIM;
    std::string dir, temp;
    int32_t done = 0;
};
Swap swap;

// Called at each hook point with the temporary's path, but acts only at swap.point. The thing is
// made under another name first; rename then moves it onto the temporary's name in one step,
// replacing whatever is there.
void plant(int32_t point, const char* temp) {
    if (point != swap.point) return;
    const std::string made = swap.dir + "/planted", victim = swap.dir + "/victim";
    bool ok = false;
    if (swap.what == LINK_TO_VICTIM) ok = symlink(victim.c_str(), made.c_str()) == 0;
    if (swap.what == HARD_LINK_TO_VICTIM) ok = link(victim.c_str(), made.c_str()) == 0;
    if (swap.what == FILE_OF_THEIR_OWN) ok = writeText(made, "theirs");
    // One step, as the other writer would: the temporary's name now holds it.
    if (ok && std::rename(made.c_str(), temp) == 0) {
        swap.temp = temp;
        ++swap.done;
    }
}

// readlink adds no terminator, so at most size - 1 bytes are read and the string is built from the
// returned length. A non-link or a failure gives n <= 0 and returns false.
bool isLinkTo(const std::string& path, const std::string& to) {
    char buffer[1024] = {};
    ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
    return n > 0 && std::string(buffer, static_cast<size_t>(n)) == to;
}

// Uses lstat, so a symlink is not counted even when it points at a plain file.
bool isPlainFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class SaveTemporaryTest : public ::testing::Test {
protected:
    // swap is global, so it is reset for each test. The group gets one 40 by 30 level with tile
    // kind 1 on a diagonal, where c % 30 wraps the row; the picture and the 30000-byte source are
    // filled with patterns.
    void SetUp() override {
        lvgTestStart();
        dir = pkTestTempDir("savetemp");
        swap = Swap();
        swap.dir = dir;
        ASSERT_EQ(groupCreate(&group), XO_OK);
        ASSERT_EQ(groupInitNew(group), XO_OK);
        Level* l = pkTestLevel(40, 30);
        for (int32_t c = 0; c < 40; ++c) pkTestPut(l, c, c % 30, 0, static_cast<TileKind>(1));
        groupAppendLevel(group, l);
        picture = create_bitmap_ex(8, 64, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) putpixel(picture, x, y, (x * 5 + y * 3) & 255);
        std::string source;
        for (int i = 0; i < 30000; ++i) source.push_back(static_cast<char>(i * 13 + 1));
        writeText(dir + "/source", source);
    }
    // The hook and the compression scheme are globals, reset here so no later test inherits them.
    void TearDown() override {
        xoSetSafeWriteHook(nullptr);
        compressionschemetouseforsaving = 0;
        destroy_bitmap(picture);
        groupFree(group);
        xoShutdownErrors();
        pkTestRun("rm -rf '" + dir + "'");
    }
    LevelGroup* group = nullptr;
    BITMAP* picture = nullptr;
    std::string dir;
};

// A captureless lambda converts to this function pointer. Each entry receives everything any
// writer needs and ignores the rest.
struct Writer {
    const char* what;
    xoError (*save)(LevelGroup* group, BITMAP* picture, const std::string& dir, const std::string& target);
};

const Writer WRITERS[] = {
    {"plain group",
     [](LevelGroup* g, BITMAP*, const std::string&, const std::string& target) {
         // Each writer sets the compression scheme itself, so the order of WRITERS does not
         // matter.
         compressionschemetouseforsaving = 0;
         return lvgSave(g, target.c_str());
     }},
    {"packed group",
     [](LevelGroup* g, BITMAP*, const std::string&, const std::string& target) {
         compressionschemetouseforsaving = 1;
         return lvgSave(g, target.c_str());
     }},
    {"copy", [](LevelGroup*, BITMAP*, const std::string& d,
                const std::string& target) { return xoCopySafely((d + "/source").c_str(), target.c_str()); }},
    {"picture",
     [](LevelGroup*, BITMAP* b, const std::string&, const std::string& target) {
         PALETTE pal = {};
         return xoSavePcx(b, target.c_str(), pal);
     }},
};

// 4 writers × 3 hook points × 3 planted kinds give 36 cases, each in a freshly made folder.
TEST_F(SaveTemporaryTest, ATemporarySwappedAtAnyPointFailsTheSaveAndWritesNothingElse) {
    const struct {
        int32_t point;
        const char* when;
    } points[] = {
        {XO_SAFE_MADE, "before the write"},
        {XO_SAFE_WRITTEN, "before the check"},
        {XO_SAFE_CHECKED, "before the rename"},
    };
    const struct {
        Planted what;
        const char* name;
    } planted[] = {
        {LINK_TO_VICTIM, "a link to the player's file"},
        {HARD_LINK_TO_VICTIM, "a second name of the player's file"},
        {FILE_OF_THEIR_OWN, "a file of their own"},
    };
    // Each case in a folder of its own, beside the copies' source.
    const std::string folder = dir + "/case", target = folder + "/target", victim = folder + "/victim";
    // The planted thing and the victim live in the case folder. The copy writer still reads its
    // source from dir, outside the folder that is wiped for each case.
    swap.dir = folder;
    xoSetSafeWriteHook(plant);
    for (const Writer& w : WRITERS) {
        for (const auto& p : points) {
            for (const auto& k : planted) {
                SCOPED_TRACE(std::string(w.what) + ", " + k.name + " " + p.when);
                pkTestRun("rm -rf '" + folder + "'");
                ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
                writeText(target, "the old target");
                writeText(victim, "the player's own file");
                swap.point = p.point;
                swap.what = k.what;
                swap.done = 0;
                EXPECT_EQ(w.save(group, picture, dir, target), XO_ERR_IO_TEMP_REPLACED);
                // The hook must have swapped exactly once; zero would mean the save never reached
                // that point.
                ASSERT_EQ(swap.done, 1) << "the hook ran once";
                EXPECT_EQ(readText(victim), "the player's own file");
                EXPECT_TRUE(isPlainFile(victim));
                EXPECT_EQ(readText(target), "the old target");
                EXPECT_TRUE(isPlainFile(target)) << "the target is no link";
                // What was planted is not the save's to remove.
                if (k.what == LINK_TO_VICTIM) EXPECT_TRUE(isLinkTo(swap.temp, victim));
                else EXPECT_EQ(readText(swap.temp), k.what == FILE_OF_THEIR_OWN ? "theirs" : "the player's own file");
                // A hard link reads as the victim's text because both names are the same file.
                // Once the planted thing is removed, only target and victim may remain, so the
                // failed save left no temporary of its own.
                std::remove(swap.temp.c_str());
                EXPECT_EQ(pkTestListing(folder), "target\nvictim\n") << "nothing else left";
            }
        }
    }
    EXPECT_STREQ(xoGetErrorString(XO_ERR_IO_TEMP_REPLACED),
                 "The save's temporary file was replaced by another file or a link while it was written, so nothing "
                 "was saved. Someone else can write in this folder: save somewhere only you can.");
}

// The same saves with nobody in the way still succeed and replace the target.
TEST_F(SaveTemporaryTest, WithoutASwapEachSaveReplacesItsTarget) {
    const std::string target = dir + "/target";
    for (const Writer& w : WRITERS) {
        SCOPED_TRACE(w.what);
        writeText(target, "the old target");
        ASSERT_EQ(w.save(group, picture, dir, target), XO_OK);
        EXPECT_NE(readText(target), "the old target");
        EXPECT_TRUE(isPlainFile(target));
        // A successful save leaves only source and target, with no temporary beside them.
        EXPECT_EQ(pkTestListing(dir), "source\ntarget\n");
    }
}

}  // namespace
