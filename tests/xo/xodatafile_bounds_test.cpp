// Each bound of the datafile walk, at the bound and one past it: the bytes
// there are, the object count, the nesting and the unpacking budget. Every
// file is walked to check it and walked to load it; both come to the same
// verdict for the same reason, and a loaded file holds all its objects.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "xo/xodatafile_bytes.h"
#include "xo/xodatafile_layout.h"
#include "xo/xofile.h"

namespace {

using filebytes::Bytes;

void be32(Bytes* b, int64_t v) {
    for (int i = 0; i < 4; ++i) b->push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (24 - 8 * i)));
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An object's framing: its type, stored and expanded sizes, then its data.
Bytes object(const std::string& type, const Bytes& data, int64_t stored, int64_t expanded) {
    Bytes b = text(type);
    be32(&b, stored);
    be32(&b, expanded);
    return b + data;
}
Bytes raw(const Bytes& data) {
    return object("DATA", data, static_cast<int64_t>(data.size()), static_cast<int64_t>(data.size()));
}
Bytes property(const Bytes& value, int64_t size) {
    Bytes b = text("propNAME");
    be32(&b, size);
    return b + value;
}
// A list of objects as a datafile holds them: the count, then the objects.
Bytes list(int64_t count, const Bytes& objects) {
    Bytes b;
    be32(&b, count);
    return b + objects;
}
Bytes datafile(const Bytes& objects) { return text("slh.ALL.") + objects; }

// The library's LZSS stream of these bytes: a packed file without its magic.
Bytes lzss(const std::string& scratch, const Bytes& bytes) {
    PACKFILE* f = pack_fopen(scratch.c_str(), F_WRITE_PACKED);
    if (!f) return Bytes();
    pack_fwrite(bytes.data(), static_cast<long>(bytes.size()), f);
    pack_fclose(f);
    const Bytes all = filebytes::readAll(scratch);
    return all.size() < 4 ? Bytes() : Bytes(all.begin() + 4, all.end());
}

// A datafile nested `depth` deep, one raw object at the bottom.
Bytes nested(int depth) {
    Bytes inner = list(1, raw(text("deep")));
    for (int d = 0; d < depth; ++d) {
        inner = list(1, object("FILE", inner, static_cast<int64_t>(inner.size()), static_cast<int64_t>(inner.size())));
    }
    return datafile(inner);
}

int32_t objectsIn(const DATAFILE* d) {
    int32_t n = 0;
    while (d && d[n].type != DAT_END) ++n;
    return n;
}

TEST(DatafileBounds, EachBoundHoldsAtItsValueAndRefusesOnePast) {
    pkTestStartAllegro();
    xoInitErrors();
    ASSERT_EQ(xoIoRegisterErrors(), XO_OK);
    const std::string dir = pkTestTempDir("datafile_bounds");

    const Bytes five = text("abcde");
    // Twelve bytes make the least object: its type and two sizes.
    const Bytes empties = raw({}) + raw({}) + raw({});
    // Two packed objects, of 3000 and 1000 bytes unpacked.
    const Bytes big(3000, 'x'), small(1000, 'y');
    const Bytes bigLz = lzss(dir + "/lz", big), smallLz = lzss(dir + "/lz", small);
    ASSERT_FALSE(bigLz.empty());
    ASSERT_FALSE(smallLz.empty());
    const Bytes packedPair = list(2, object("DATA", bigLz, static_cast<int64_t>(bigLz.size()), -3000) +
                                         object("DATA", smallLz, static_cast<int64_t>(smallLz.size()), -1000));
    const int64_t pairBytes = 4000;
    // The same pair in a file packed as a whole, whose unpacking counts too.
    const Bytes inner = text("ALL.") + packedPair;
    const Bytes wholeLz = lzss(dir + "/lz", inner);
    const Bytes wholePacked = text("slh!") + wholeLz;
    const int64_t wholeBytes = static_cast<int64_t>(inner.size()) + pairBytes;
    const xoDatafileBounds normal = XO_DATAFILE_BOUNDS;
    const int32_t deepest = normal.nesting;

    const struct {
        const char* how;
        Bytes bytes;
        xoDatafileBounds bounds;
        int32_t objects;     // at the top, when it loads
        const char* reason;  // in why when refused; null when it loads
    } cases[] = {
        {"an object's data to the file's last byte", datafile(list(1, raw(five))), normal, 1, nullptr},
        {"an object's stored size one past the file's end", datafile(list(1, object("DATA", five, 6, 6))), normal, 0,
         "(size)"},
        {"an object's expanded size one more than its stored", datafile(list(1, object("DATA", five, 5, 6))), normal, 0,
         "(size)"},
        {"a property to the file's last byte, the object after it missing", datafile(list(1, property(five, 5))),
         normal, 0, "(size)"},
        {"a property one past the file's end", datafile(list(1, property(five, 6))), normal, 0, "(property)"},
        {"a property before its object", datafile(list(1, property(five, 5) + raw(five))), normal, 1, nullptr},
        {"as many objects as twelve bytes each can be", datafile(list(3, empties)), normal, 3, nullptr},
        {"one object more than twelve bytes each can be", datafile(list(4, empties)), normal, 0, "(object count)"},
        {"a negative object count", datafile(list(-1, empties)), normal, 0, "(object count)"},
        {"datafiles nested as deep as they may", nested(deepest), normal, 1, nullptr},
        {"datafiles nested one deeper", nested(deepest + 1), normal, 0, "(nesting)"},
        {"packed objects unpacking to the budget", datafile(packedPair), {pairBytes, deepest}, 2, nullptr},
        {"packed objects unpacking to one byte past the budget",
         datafile(packedPair),
         {pairBytes - 1, deepest},
         0,
         "(packed data)"},
        {"a file packed as a whole with its packed objects, to the budget",
         wholePacked,
         {wholeBytes, deepest},
         2,
         nullptr},
        {"the same, to one byte past the budget", wholePacked, {wholeBytes - 1, deepest}, 0, "(packed data)"},
        {"a file packed as a whole unpacking to one byte past the budget",
         wholePacked,
         {static_cast<int64_t>(inner.size()) - 1, deepest},
         0,
         "is not a datafile"},
    };
    const std::string path = dir + "/bounds.dat";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        filebytes::writeAll(path, c.bytes);
        xoDatafileBytes data;
        char why[512] = "";
        xoError r = xoReadDatafileBytes(path.c_str(), &data, why, sizeof why, c.bounds);
        if (r >= 0) {
            char checked[512] = "", loaded[512] = "";
            r = xoWalkDatafileBytes(&data, path.c_str(), false, nullptr, checked, sizeof checked, c.bounds);
            DATAFILE* made = reinterpret_cast<DATAFILE*>(1);
            const xoError load =
                xoWalkDatafileBytes(&data, path.c_str(), false, &made, loaded, sizeof loaded, c.bounds);
            EXPECT_EQ(load, r);
            EXPECT_STREQ(loaded, checked);
            if (load >= 0) {
                EXPECT_EQ(objectsIn(made), c.objects);
                unload_datafile(made);
            } else {
                EXPECT_EQ(made, nullptr);
            }
            std::snprintf(why, sizeof why, "%s", checked);
            xoFreeBytes(&data.bytes);
        }
        if (!c.reason) {
            EXPECT_EQ(r, XO_OK) << why;
        } else {
            EXPECT_EQ(r, XO_ERR_DAT_DAMAGED);
            EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << why;
        }
    }
    // The game's own load sees the same: the budget it walks with is the
    // whole read's.
    filebytes::writeAll(path, wholePacked);
    DATAFILE* d = nullptr;
    ASSERT_EQ(xoLoadDatafile(&d, path.c_str()), XO_OK);
    ASSERT_EQ(objectsIn(d), 2);
    EXPECT_EQ(d[0].size, 3000);
    EXPECT_EQ(static_cast<const char*>(d[1].dat)[999], 'y');
    xoUnloadDatafile(d);
    xoShutdownErrors();
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
