// The layout check: a loaded datafile against the objects a stage reads.
#include "xo/xodatafile_layout.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "tests/support/allegro_env.h"
#include "xo/xofile.h"

namespace {

// Each row gives the first and last datafile index it covers, the Allegro object type, five
// numbers checked against that object, and the name used in messages. The tile row spans indices 2
// and 3, so both bitmaps are held to 32x32. The text row's 4 and 8 are the byte range a DATA
// object must fall in, as the "3 bytes long, not 4 to 8" case shows.
const xoDatafileObjects OBJECTS[] = {
    {0, 0, DAT_PALETTE, 0, 0, 0, 0, 0, "the palette"}, {1, 1, DAT_FONT, 0, 8, 0, 8, 0, "the font"},
    {2, 3, DAT_BITMAP, 32, 32, 32, 32, 0, "a tile"},   {4, 4, DAT_BITMAP, 1, 3, 64, 0, 3, "a strip"},
    {5, 5, DAT_SAMPLE, 1, 0, 0, 0, 0, "a sound"},      {6, 6, DAT_MIDI, 0, 0, 0, 0, 0, "a tune"},
    {7, 7, DAT_DATA, 4, 0, 8, 0, 0, "the text"},
};
// The path leads every refusal message, 8 is the number of objects the datafile must hold, and 7
// is the number of rows in OBJECTS. The 0 in the last field leaves refusals with
// XO_ERR_DAT_CONTENT, while a stage's own code placed there replaces it.
const xoDatafileLayout LAYOUT = {"datfiles/test.dat", 8, OBJECTS, 7, 0};

// A datafile in memory that fits LAYOUT, with room for one more object.
struct Fixture {
    PALETTE palette;
    // Two bitmaps, one for each index the tile row spans.
    BITMAP* tiles[2];
    BITMAP* strip;
    SAMPLE* sample;
    MIDI midi;
    // These four bytes pass the check for a track's end, while the three bytes of `unended` in the
    // test do not.
    unsigned char track[4] = {0x00, 0xFF, 0x2F, 0x00};
    char text[6] = "hello";
    // Eight objects, a terminator at 8, and a spare terminator at 9. A case can then turn index 8
    // into a ninth object and the array still ends.
    DATAFILE d[10];

    Fixture() {
        std::memset(palette, 0, sizeof palette);
        tiles[0] = create_bitmap_ex(8, 32, 32);
        tiles[1] = create_bitmap_ex(8, 32, 32);
        strip = create_bitmap_ex(8, 10, 30);
        sample = create_sample(8, 0, 11025, 100);
        std::memset(&midi, 0, sizeof midi);
        // A nonzero beat division; the "a tune without a division" case zeroes it to get a
        // refusal.
        midi.divisions = 96;
        midi.track[0].data = track;
        midi.track[0].len = 4;
        // Zeroing every entry before the objects are set leaves each unset field at zero and each
        // unset pointer null.
        std::memset(d, 0, sizeof d);
        set(0, DAT_PALETTE, palette, sizeof palette);
        set(1, DAT_FONT, font, 0);
        set(2, DAT_BITMAP, tiles[0], 0);
        set(3, DAT_BITMAP, tiles[1], 0);
        set(4, DAT_BITMAP, strip, 0);
        set(5, DAT_SAMPLE, sample, 0);
        set(6, DAT_MIDI, &midi, 0);
        set(7, DAT_DATA, text, sizeof text);
        d[8].type = DAT_END;
        // Keeps the array terminated after a case overwrites index 8.
        d[9].type = DAT_END;
    }
    // Frees only what the constructor created; the palette, font, tune and text are not allocated
    // here.
    ~Fixture() {
        destroy_bitmap(tiles[0]);
        destroy_bitmap(tiles[1]);
        destroy_bitmap(strip);
        destroy_sample(sample);
    }
    // Sets one entry's type, data pointer and byte size; a size of 0 is given for objects whose
    // size the check does not read from the entry.
    void set(int i, int type, void* dat, long size) {
        d[i].type = type;
        d[i].dat = dat;
        d[i].size = size;
    }
};

TEST(DatafileLayout, RefusesEveryObjectThatDoesNotFitWithItsReason) {
    pkTestStartAllegro();
    BITMAP* big = create_bitmap_ex(8, 40, 32);
    BITMAP* deep = create_bitmap_ex(16, 32, 32);
    BITMAP* uneven = create_bitmap_ex(8, 10, 31);
    SAMPLE* silent = create_sample(8, 0, 11025, 0);
    unsigned char unended[3] = {0x00, 0x90, 0x3C};
    // Each case damages a fresh fixture or a copy of the object rows and names a piece of text the
    // refusal must contain. The "info" case shows that an object of that type at index 8 is not
    // counted toward the 8.
    const struct {
        const char* name;
        std::function<void(Fixture&, xoDatafileObjects*)> damage;
        const char* reason;  // empty: it fits
    } cases[] = {
        {"fits", [](Fixture&, xoDatafileObjects*) {}, ""},
        {"an info object is not counted",
         [](Fixture& f, xoDatafileObjects*) { f.set(8, DAT_ID('i', 'n', 'f', 'o'), f.text, sizeof f.text); }, ""},
        {"an object too few", [](Fixture& f, xoDatafileObjects*) { f.d[7].type = DAT_END; },
         "has no object 7 (the text)"},
        {"an object too many", [](Fixture& f, xoDatafileObjects*) { f.set(8, DAT_DATA, f.text, sizeof f.text); },
         "has 9 objects, not 8"},
        {"a bitmap for a font", [](Fixture& f, xoDatafileObjects*) { f.set(1, DAT_BITMAP, f.tiles[0], 0); },
         "object 1 is not the font"},
        {"a tile too wide", [big](Fixture& f, xoDatafileObjects*) { f.d[3].dat = big; }, "a tile is 40x32 in 8 bits"},
        {"a tile in 16 bits", [deep](Fixture& f, xoDatafileObjects*) { f.d[2].dat = deep; }, "in 16 bits"},
        {"a strip without three looks", [uneven](Fixture& f, xoDatafileObjects*) { f.d[4].dat = uneven; },
         "divisible by 3"},
        {"a font of the wrong height", [](Fixture&, xoDatafileObjects* o) { o[1].minH = o[1].maxH = 10; },
         "the font is 8 pixels high, not 10"},
        {"an object without its data", [](Fixture& f, xoDatafileObjects*) { f.d[1].dat = nullptr; },
         "object 1 is not the font"},
        {"a sample without points", [silent](Fixture& f, xoDatafileObjects*) { f.d[5].dat = silent; },
         "holds 0 points"},
        {"a sample without a rate", [](Fixture& f, xoDatafileObjects*) { f.sample->freq = 0; }, "at 0 Hz"},
        {"a tune without a division", [](Fixture& f, xoDatafileObjects*) { f.midi.divisions = 0; },
         "a tune has no beat division"},
        {"a tune without events", [](Fixture& f, xoDatafileObjects*) { f.midi.track[0].len = 0; },
         "a tune has no beat division"},
        {"a track that never ends",
         [&unended](Fixture& f, xoDatafileObjects*) {
             f.midi.track[0].data = unended;
             f.midi.track[0].len = 3;
         },
         "a track without its end"},
        {"a text too short", [](Fixture& f, xoDatafileObjects*) { f.d[7].size = 3; },
         "the text is 3 bytes long, not 4 to 8"},
        {"a short palette", [](Fixture& f, xoDatafileObjects*) { f.d[0].size = 12; }, "fewer than 256 entries"},
        {"no datafile", [](Fixture& f, xoDatafileObjects*) { f.d[0].type = DAT_END; }, "has no object 0"},
    };
    // Each case gets its own Fixture and its own copy of OBJECTS, so damage from one case never
    // carries into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        xoDatafileObjects objects[7];
        std::memcpy(objects, OBJECTS, sizeof objects);
        c.damage(f, objects);
        // The layout copy points at the possibly altered rows instead of the shared OBJECTS array.
        xoDatafileLayout layout = LAYOUT;
        layout.objects = objects;
        char why[512] = "";
        xoError r = xoCheckDatafileObjects(f.d, &layout, why, sizeof why);
        // An empty reason means the datafile must pass; `why` is printed only if it does not.
        if (!*c.reason) {
            EXPECT_EQ(r, XO_OK) << why;
            continue;
        }
        EXPECT_EQ(r, XO_ERR_DAT_CONTENT);
        EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << why;
        // A refusal names the layout's path at its very start, not merely somewhere in the text.
        EXPECT_EQ(std::string(why).find("datfiles/test.dat"), 0u) << why;
    }
    // The stage's own code where it has one.
    Fixture f;
    // Removing the text makes the datafile one object short, so the check refuses it and must
    // return the layout's own failure code.
    f.d[7].type = DAT_END;
    xoDatafileLayout own = LAYOUT;
    own.failure = static_cast<xoError>(0x800022F0u);
    char why[512];
    EXPECT_EQ(xoCheckDatafileObjects(f.d, &own, why, sizeof why), own.failure);
    // A null datafile is refused with the general content code, because LAYOUT's failure field is
    // 0.
    EXPECT_EQ(xoCheckDatafileObjects(nullptr, &LAYOUT, why, sizeof why), XO_ERR_DAT_CONTENT);
    destroy_bitmap(big);
    destroy_bitmap(deep);
    destroy_bitmap(uneven);
    destroy_sample(silent);
}

// The handler's last report is kept here so the test can compare the path and code after each
// load.
std::string reportedPath;
xoError reportedCode = 0;
void record(const char* path, xoError code) {
    reportedPath = path;
    reportedCode = code;
}

// A whole datafile of the wrong kind is loaded, refused, freed and reported
// through the handler like any datafile that fails to load.
TEST(DatafileLayout, AnotherDatafileInPlaceIsReportedAndNothingIsKept) {
    pkTestStartAllegro();
    std::string dir = pkTestTempDir("layout");
    std::string path = dir + "/pkgame.dat";
    // A real datafile of a different kind is copied in under the name the layout expects, so the
    // file loads but cannot fit.
    ASSERT_EQ(pkTestRun("cp '" + pkTestGameDir() + "/datfiles/pktanim.dat' '" + path + "'"), 0);
    const xoDatafileObjects panel[] = {{0, 0, DAT_BITMAP, 640, 64, 640, 64, 0, "the panel"}};
    // A layout of one 640x64 bitmap; its path is filled in from the temp directory just below.
    xoDatafileLayout layout = {nullptr, 1, panel, 1, 0};
    layout.path = path.c_str();
    xoSetDatafileErrorHandler(record);
    // A non-null start value shows that a refused load writes null back, not that the pointer
    // stayed untouched.
    DATAFILE* data = reinterpret_cast<DATAFILE*>(1);
    EXPECT_EQ(xoLoadDatafileAs(&data, &layout), XO_ERR_DAT_CONTENT);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(reportedPath, path);
    EXPECT_EQ(reportedCode, XO_ERR_DAT_CONTENT);
    // A cut file is reported with the damaged-file code.
    ASSERT_EQ(pkTestRun("head -c 100 '" + pkTestGameDir() + "/datfiles/pktanim.dat' > '" + path + "'"), 0);
    EXPECT_EQ(xoLoadDatafileAs(&data, &layout), XO_ERR_DAT_DAMAGED);
    EXPECT_EQ(reportedCode, XO_ERR_DAT_DAMAGED);
    EXPECT_EQ(data, nullptr);
    // Clears the handler so later tests do not write into reportedPath and reportedCode.
    xoSetDatafileErrorHandler(nullptr);
    pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
