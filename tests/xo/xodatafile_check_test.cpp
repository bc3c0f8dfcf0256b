// The datafile check passes every datafile the game ships and refuses
// damaged copies before Allegro's loader sees them.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/allegro_env.h"
#include "xo/xofile.h"
#include "tests/support/file_bytes.h"

namespace {

using filebytes::Bytes;

using filebytes::readAll;

using filebytes::writeAll;

void put32(Bytes* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// Offset of the first object's type, past the file magic, datafile magic,
// count and the object's properties.
size_t firstObject(const Bytes& b) {
    size_t at = 12;
    auto get = [&](size_t p) {
        return (uint32_t(b[p]) << 24) | (uint32_t(b[p + 1]) << 16) | (uint32_t(b[p + 2]) << 8) | b[p + 3];
    };
    while (get(at) == static_cast<uint32_t>(DAT_PROPERTY)) at += 12 + get(at + 8);
    return at;
}

bool refused(const std::string& path, const Bytes& b) {
    writeAll(path, b);
    char why[512] = "";
    return xoCheckDatafile(path.c_str(), why, sizeof why) < 0 && why[0] != 0;
}

TEST(DatafileCheck, ShippedFilesPassAndDamagedCopiesAreRefused) {
    pkTestStartAllegro();
    std::string dir = pkTestTempDir("datcheck");
    std::string copy = dir + "/damaged.dat";
    const char* names[] = {"pkglobal.dat", "pksfx.dat", "pkmusic.dat", "pktiles.dat", "pktanim.dat", "pksprite.dat"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string path = pkTestGameDir() + "/datfiles/" + name;
        Bytes good = readAll(path);
        ASSERT_GT(good.size(), 100u);
        char why[512];
        EXPECT_EQ(xoCheckDatafile(path.c_str(), why, sizeof why), XO_OK);
        // Cut anywhere inside the objects.
        for (size_t cut : {size_t(12), size_t(20), good.size() / 3, good.size() / 2, good.size() - 1}) {
            Bytes b(good.begin(), good.begin() + static_cast<long>(cut));
            EXPECT_TRUE(refused(copy, b)) << "cut at " << cut;
        }
        size_t at = firstObject(good);
        // The object's sizes changed.
        for (uint32_t size : {0u, 3u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            Bytes b = good;
            put32(&b, at + 4, size);
            EXPECT_TRUE(refused(copy, b)) << "stored size " << size;
            b = good;
            put32(&b, at + 8, size);
            EXPECT_TRUE(refused(copy, b)) << "expanded size " << size;
        }
        // The object count changed.
        Bytes b = good;
        put32(&b, 8, 0x7FFFFFFF);
        EXPECT_TRUE(refused(copy, b));
        // The object's own header zeroed or inflated (a 40000 x 40000 bitmap,
        // a font of no ranges, a sample or tune longer than its data).
        bool palette = good[at] == 'P' && good[at + 1] == 'A';  // a zeroed palette is still a palette
        for (uint32_t v : {0u, 0x9C409C40u, 0x7FFF7FFFu}) {
            if (palette && v == 0) continue;
            b = good;
            put32(&b, at + 12, v);
            put32(&b, at + 16, v);
            EXPECT_TRUE(refused(copy, b)) << std::hex << v;
        }
    }
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
