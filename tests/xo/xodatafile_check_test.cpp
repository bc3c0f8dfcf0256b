// The datafile check passes every datafile the game ships and refuses
// damaged copies before Allegro's loader sees them.
#include <allegro.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/allegro_env.h"
#include "xo/xodatafile_layout.h"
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

// A socket bound at path; -1 when it cannot be made.
int bindSocket(const std::string& path) {
    sockaddr_un a;
    std::memset(&a, 0, sizeof a);
    if (path.size() >= sizeof a.sun_path) return -1;
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size());
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

xoError reported = XO_OK;
void noteReported(const char*, xoError e) { reported = e; }

// What stands where a datafile should is named: a pipe, a device or a
// socket is refused without being opened or waited on, a folder as a
// folder, a file too short to be a datafile or of another kind as damaged.
// A datafile packed as a whole is read through its packing.
TEST(DatafileCheck, WhatIsNoDatafileIsNamed) {
    pkTestStartAllegro();
    xoInitErrors();
    xoIoRegisterErrors();
    std::string dir = pkTestTempDir("datcheck_nodes");
    Bytes good = readAll(pkTestGameDir() + "/datfiles/pkglobal.dat");
    ASSERT_GT(good.size(), 8u);
    Bytes whole = packed(dir + "/lz", Bytes(good.begin() + 4, good.end()));
    ASSERT_FALSE(whole.empty());
    Bytes packedFile = {'s', 'l', 'h', '!'};
    packedFile.insert(packedFile.end(), whole.begin(), whole.end());
    writeAll(dir + "/packed.dat", packedFile);
    writeAll(dir + "/packed_cut.dat", Bytes(packedFile.begin(), packedFile.end() - 40));
    ASSERT_EQ(pkTestRun("mkdir '" + dir + "/folder.dat' && mkfifo '" + dir + "/pipe.dat'"), 0);
    writeAll(dir + "/empty.dat", Bytes());
    writeAll(dir + "/one.dat", Bytes{'s'});
    writeAll(dir + "/magic.dat", Bytes{'s', 'l', 'h', '?', 'A', 'L', 'L', '.', 0, 0, 0, 0});
    writeAll(dir + "/notall.dat", Bytes{'s', 'l', 'h', '.', 'A', 'L', 'X', '.', 0, 0, 0, 0});
    int sock = bindSocket(dir + "/socket.dat");
    ASSERT_GE(sock, 0);
    ASSERT_EQ(symlink((dir + "/pipe.dat").c_str(), (dir + "/topipe.dat").c_str()), 0);
    const struct {
        std::string path;
        xoError code;
    } table[] = {
        {dir + "/packed.dat", XO_OK},
        {dir + "/packed_cut.dat", XO_ERR_DAT_DAMAGED},
        {dir + "/folder.dat", XO_ERR_IO_ISDIR},
        {dir + "/pipe.dat", XO_ERR_IO_NOTREGULAR_READ},
        {dir + "/topipe.dat", XO_ERR_IO_NOTREGULAR_READ},
        {dir + "/socket.dat", XO_ERR_IO_NOTREGULAR_READ},
        {"/dev/zero", XO_ERR_IO_NOTREGULAR_READ},
        {"/dev/null", XO_ERR_IO_NOTREGULAR_READ},
        {dir + "/empty.dat", XO_ERR_DAT_DAMAGED},
        {dir + "/one.dat", XO_ERR_DAT_DAMAGED},
        {dir + "/magic.dat", XO_ERR_DAT_DAMAGED},
        {dir + "/notall.dat", XO_ERR_DAT_DAMAGED},
        {dir + "/missing.dat", XO_OK},  // the loader's to report
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        char why[512] = "";
        xoError r = xoCheckDatafile(row.path.c_str(), why, sizeof why);
        EXPECT_EQ(r, row.code) << why;
        if (r < 0) {
            EXPECT_NE(std::string(why).find(row.path), std::string::npos) << why;
        }
    }
    EXPECT_STREQ(xoGetErrorString(XO_ERR_IO_NOTREGULAR_READ),
                 "It's not a regular file but a pipe, a device or a socket - it cannot be read.");
    // The loader reports the same code, and a missing file as missing.
    xoSetDatafileErrorHandler(noteReported);
    DATAFILE* d = nullptr;
    EXPECT_EQ(xoLoadDatafile(&d, (dir + "/pipe.dat").c_str()), XO_ERR_IO_NOTREGULAR_READ);
    EXPECT_EQ(reported, XO_ERR_IO_NOTREGULAR_READ);
    EXPECT_EQ(xoLoadDatafile(&d, (dir + "/missing.dat").c_str()), XO_ERR_IO_NOENT);
    EXPECT_EQ(xoLoadDatafile(&d, (dir + "/packed.dat").c_str()), XO_OK);
    xoUnloadDatafile(d);
    xoSetDatafileErrorHandler(nullptr);
    close(sock);
    xoShutdownErrors();
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
