// Hostile level-group files: sizes in chunk headers and records that the
// data cannot back. Each must end in a result, never a crash or a hang.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "level/lvg.h"
#include "tests/level/lvg_testtiles.h"
#include "tests/support/allegro_env.h"

namespace {

typedef std::vector<unsigned char> Bytes;

const Bytes HEADER7 = {'l', 'V', 0, 7, 0, 0, 0, 1, 0, 1};

Bytes join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(LvgHostile, ImpossibleSizes) {
    pkTestStartAllegro();
    lvgtest::installTiles();
    std::string path = pkTestTempDir("lvghostile") + "/bad.lvg";
    // Group texts as four empty strings, a finished message and no extra data.
    const Bytes groupStart = {0, 0, 0, 0, 0, 0};
    // A level: five empty texts, parameters, keys, pool; then a size, the
    // start view, the board offsets and the reserved byte.
    Bytes level = {0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) level.insert(level.end(), {0, 10});
    level.push_back(0);  // tune
    for (int i = 0; i < 4; ++i) level.insert(level.end(), {0, 0, 0, 0});
    level.insert(level.end(), {0, 0, 8, 0});  // pool
    struct {
        const char* what;
        Bytes bytes;
        xoError code;
    } table[] = {
        {"chunk claims 2 GB", join(HEADER7, {0x7f, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0, 0, 0}), XO_ERR_IO_EOF},
        {"packed chunk claims 2 GB", join(HEADER7, {0xff, 0xff, 0xff, 0xf0, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff}), -1},
        {"level of 2^32-1 by 2^32-1",
         join(join(join(HEADER7, {0, 0, 1, 0, 0, 0, 1, 0}), groupStart),
              join(level, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 9, 5, 0})),
         XO_ERR_LVG_CORRUPT},
        {"level of 128 by 128 with no squares",
         join(join(join(HEADER7, {0, 0, 1, 0, 0, 0, 1, 0}), groupStart),
              join(level, {0, 0, 0, 128, 0, 0, 0, 128, 0, 0, 0, 0, 0, 0, 0, 0, 9, 5, 0})),
         XO_ERR_IO_EOF},
        {"65535 levels in a version-6 file",
         Bytes{'l', 'V', 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0, 0}, XO_ERR_IO_EOF},
    };
    for (const auto& row : table) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(row.bytes.data(), 1, row.bytes.size(), f);
        std::fclose(f);
        LevelGroup* group = nullptr;
        xoError r = lvgLoad(&group, path.c_str(), nullptr, nullptr);
        if (row.code == -1) EXPECT_LT(r, 0) << row.what;
        else EXPECT_EQ(r, row.code) << row.what;
        if (group) {
            EXPECT_EQ(groupFixUp(group), XO_OK) << row.what;
            for (Level* l = groupFirstLevel(group); l; l = groupNextLevel(group, l)) {
                EXPECT_LE(l->width, 128u);
                EXPECT_LE(l->height, 128u);
            }
        }
        groupFree(group);
    }
}
