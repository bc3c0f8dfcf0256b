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

// The palette's bytes packed the way Allegro packs an object on its own:
// a packed file without its four-byte magic.
Bytes packed(const std::string& path, const Bytes& raw) {
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    if (!f) return Bytes();
    pack_fwrite(raw.data(), static_cast<long>(raw.size()), f);
    pack_fclose(f);
    Bytes all = readAll(path);
    return all.size() < 4 ? Bytes() : Bytes(all.begin() + 4, all.end());
}

// Allegro's loader goes on after the bytes it unpacked, whatever the stored
// size says: a packed object must be used up to its last stored byte.
TEST(DatafileCheck, PackedPaletteMustUnpackToItsStoredSize) {
    pkTestStartAllegro();
    std::string dir = pkTestTempDir("datcheck_packed");
    std::string copy = dir + "/damaged.dat";
    for (const char* name : {"pkglobal.dat", "pkfront.dat"}) {
        SCOPED_TRACE(name);
        Bytes good = readAll(pkTestGameDir() + "/datfiles/" + name);
        size_t at = firstObject(good);
        ASSERT_EQ(std::string(good.begin() + static_cast<long>(at), good.begin() + static_cast<long>(at) + 4), "PAL ");
        auto get = [&](size_t p) {
            return (uint32_t(good[p]) << 24) | (uint32_t(good[p + 1]) << 16) | (uint32_t(good[p + 2]) << 8) |
                   good[p + 3];
        };
        uint32_t size = get(at + 4);
        Bytes raw(good.begin() + static_cast<long>(at) + 12, good.begin() + static_cast<long>(at + 12 + size));
        Bytes lz = packed(dir + "/lz", raw);
        ASSERT_FALSE(lz.empty());
        auto withObject = [&](const Bytes& data, uint32_t stored, uint32_t expanded) {
            Bytes b(good.begin(), good.begin() + static_cast<long>(at) + 4);
            b.resize(b.size() + 8);
            put32(&b, at + 4, stored);
            put32(&b, at + 8, expanded);
            b.insert(b.end(), data.begin(), data.end());
            b.insert(b.end(), good.begin() + static_cast<long>(at + 12 + size), good.end());
            return b;
        };
        const uint32_t minus = static_cast<uint32_t>(-static_cast<int32_t>(size));
        // Properly packed, it passes.
        char why[512] = "";
        writeAll(copy, withObject(lz, static_cast<uint32_t>(lz.size()), minus));
        EXPECT_EQ(xoCheckDatafile(copy.c_str(), why, sizeof why), XO_OK) << why;
        struct Case {
            const char* how;
            Bytes data;
            uint32_t stored, expanded;
        };
        Bytes padded = lz;
        padded.push_back(0);
        const Case cases[] = {
            {"plain bytes marked as packed", raw, size, minus},
            {"packed, one stored byte too many", padded, static_cast<uint32_t>(padded.size()), minus},
            {"packed, one stored byte short", Bytes(lz.begin(), lz.end() - 1), static_cast<uint32_t>(lz.size() - 1),
             minus},
            {"packed, unpacking to more than it holds", lz, static_cast<uint32_t>(lz.size()), minus - 1},
            {"packed, claiming 2 GB", lz, static_cast<uint32_t>(lz.size()), 0x80000000u},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.how);
            EXPECT_TRUE(refused(copy, withObject(c.data, c.stored, c.expanded)));
        }
    }
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
