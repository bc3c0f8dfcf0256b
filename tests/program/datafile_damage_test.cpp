// Every datafile the game loads, damaged: cut, a byte flipped, object sizes
// and counts changed, a bitmap reshaped, an object zeroed, another datafile
// in its place. The real program runs on each variant and must end with its
// message and exit code -1 (or, where the damage leaves a well-formed file,
// start and be left as usual), never by a signal and never by hanging.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/program/input_lines.h"
#include "tests/program/program_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"

namespace {

int32_t get32(const std::string& b, size_t at) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
                                static_cast<unsigned char>(b[at + 3]));
}
void put32(std::string* b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<char>(static_cast<uint32_t>(v) >> (24 - 8 * i));
}
int32_t get16(const std::string& b, size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}
void put16(std::string* b, size_t at, int32_t v) {
    (*b)[at] = static_cast<char>(v >> 8);
    (*b)[at + 1] = static_cast<char>(v);
}

// The framing of an unpacked datafile as the game's are built: "slh." then
// "ALL.", the object count and the objects with their properties.
constexpr size_t COUNT_AT = 8;
struct Object {
    size_t start;  // first property or the type
    size_t sizes;  // stored and expanded size
    size_t data;
    int32_t size;
    std::string type;
};
std::vector<Object> objectsOf(const std::string& b) {
    std::vector<Object> out;
    if (b.size() < 12 || b.compare(0, 8, "slh.ALL.") != 0) return out;
    size_t at = 12;
    for (int32_t i = 0; i < get32(b, COUNT_AT); ++i) {
        Object o;
        o.start = at;
        while (b.compare(at, 4, "prop") == 0) at += 12 + static_cast<size_t>(get32(b, at + 8));
        o.type = b.substr(at, 4);
        o.sizes = at + 4;
        o.size = get32(b, o.sizes);
        o.data = at + 12;
        at = o.data + static_cast<size_t>(o.size);
        out.push_back(o);
    }
    return out;
}

struct Variant {
    std::string file, how, bytes;
    bool mayStart;  // the damage can leave a well-formed file the game plays with
};

struct Target {
    const char* file;
    const char* other;                // a datafile put in its place
    std::vector<const char*> stages;  // the stages that may refuse it
};

const Target targets[] = {
    {"pkglobal", "pkgame", {"global datafile"}},
    {"pksfx", "pkmusic", {"sound-effects"}},
    {"pkmusic", "pksfx", {"music"}},
    {"pksprite", "pktiles", {"sprites"}},
    {"pktiles", "pktanim", {"tiles"}},
    {"pktanim", "pktiles", {"tiles"}},
    {"pkfront", "pkcset", {"front-end", "credits-screen component"}},
    {"pkgame", "pkcset", {"game"}},
    {"pkcset", "pkgame", {"construction-set"}},
};

std::vector<Variant> variantsOf(const std::string& name, const std::string& whole, const std::string& other) {
    std::vector<Variant> out;
    std::vector<Object> objects = objectsOf(whole);
    if (objects.size() < 2) return out;
    const Object& first = objects.front();
    const Object& middle = objects[objects.size() / 2];
    out.push_back({name, "cut in the first object's header", whole.substr(0, first.sizes + 6), false});
    out.push_back({name, "cut one byte short", whole.substr(0, whole.size() - 1), false});
    std::string b = whole;
    b[middle.data + 2] = static_cast<char>(b[middle.data + 2] ^ 0xFF);
    out.push_back({name, "a byte of an object's header flipped", b, true});
    b = whole;
    put32(&b, middle.sizes, middle.size + 7);
    put32(&b, middle.sizes + 4, middle.size + 7);
    out.push_back({name, "an object's size raised", b, false});
    b = whole;
    put32(&b, COUNT_AT, static_cast<int32_t>(objects.size()) - 1);
    out.push_back({name, "the object count lowered", b, false});
    // Zeroed fonts, tunes, samples and palettes still frame correctly.
    if (first.type != "BMP ") {
        b = whole;
        for (int32_t i = 0; i < first.size; ++i) b[first.data + static_cast<size_t>(i)] = 0;
        out.push_back({name, "the first object zeroed", b, true});
    }
    // A palette marked as packed: plain bytes, or packed ones whose stored
    // size is wrong, unpack to a palette but leave the rest out of step.
    for (const Object& o : objects) {
        if (o.type != "PAL ") continue;
        b = whole;
        put32(&b, o.sizes + 4, -o.size);
        out.push_back({name, "a palette marked as packed", b, false});
        b = whole;
        b[o.data] = static_cast<char>(0xFF);
        put32(&b, o.sizes + 4, -o.size);
        out.push_back({name, "a palette marked as packed, its first byte all literals", b, false});
        break;
    }
    // A bitmap twice as wide and half as high still matches its own data.
    for (const Object& o : objects) {
        if (o.type != "BMP " || get16(whole, o.data + 4) % 2 != 0 || get16(whole, o.data + 2) * 2 > 32767) continue;
        b = whole;
        put16(&b, o.data + 2, get16(whole, o.data + 2) * 2);
        put16(&b, o.data + 4, get16(whole, o.data + 4) / 2);
        out.push_back({name, "a bitmap reshaped", b, name == "pksprite"});
        break;
    }
    // A sprite strip cut to its top row: too small for the built-in frames.
    if (name == "pksprite" && first.type == "BMP " && get16(whole, first.data) == 8) {
        b = whole;
        const int32_t w = get16(whole, first.data + 2);
        b.replace(first.data, static_cast<size_t>(first.size), whole.substr(first.data, 6 + static_cast<size_t>(w)));
        put16(&b, first.data + 4, 1);
        put32(&b, first.sizes, 6 + w);
        put32(&b, first.sizes + 4, 6 + w);
        out.push_back({name, "a strip one pixel high", b, false});
    }
    // The tile kinds' exits are text properties.
    size_t exits = whole.find(std::string("prop") + "EXIT", objects[1].start);
    if (exits != std::string::npos && exits < objects[1].sizes) {
        b = whole;
        b[exits + 12] = 'x';
        out.push_back({name, "a tile kind's exits garbled", b, false});
    }
    out.push_back({name, "another datafile in its place", other, false});
    return out;
}

const char* const DATAFILE_TEXTS[] = {
    "The datafile is truncated or damaged.", "The datafile does not hold the objects the game needs",
    "The sound-data file does not hold",     "The music-data file does not hold",
    "\" is damaged: its picture ",
};

// Runs one shard of variant folders one after another under an X server of
// its own; each folder gets the program's status in rc and output in out.txt.
void writeShardScript(const std::string& path, const std::vector<std::string>& folders) {
    std::ofstream s(path);
    s << inputlines::PRESS_AND_CLICK;
    for (const std::string& f : folders) {
        s << "cd '" << f << "/game'\n"
          << "TMPDIR='" << f << "' XDG_RUNTIME_DIR='" << f << "' timeout 60 ./pocklets > ../out.txt 2>&1 &\n"
          << "pk=$!\n"
          << "while kill -0 $pk 2>/dev/null; do\n"
          << "  w=$(xdotool search --onlyvisible --name Pocklets 2>/dev/null | head -1)\n"
          << "  if [ -n \"$w\" ]; then xdotool windowfocus $w 2>/dev/null; press Return; press Escape; fi\n"
          // Looks again for the window until the program has ended.
          << "  sleep 0.2\n"
          << "done\n"
          << "wait $pk; echo $? > ../rc\n";
    }
}

TEST(DatafileDamage, EveryDamagedDatafileEndsTheProgramWithAMessage) {
    if (!programdriver::haveXdotool()) GTEST_SKIP() << "needs xdotool";
    const std::string src = pkTestGameDir();
    const std::string dir = pkTestTempDir("datafile_damage");
    std::vector<Variant> variants;
    for (const Target& t : targets) {
        std::string whole = filebytes::readText(src + "/datfiles/" + t.file + ".dat");
        std::string other = filebytes::readText(src + "/datfiles/" + t.other + ".dat");
        ASSERT_FALSE(objectsOf(whole).empty()) << t.file;
        for (Variant& v : variantsOf(t.file, whole, other)) variants.push_back(std::move(v));
    }

    // Each variant in a folder of its own: the program linked in, every
    // other file of the game folder linked, the damaged datafile written.
    constexpr int SHARDS = 4;
    std::vector<std::string> shards[SHARDS];
    std::vector<std::string> folders;
    for (size_t i = 0; i < variants.size(); ++i) {
        std::string f = dir + "/v" + std::to_string(i);
        std::string game = f + "/game";
        ASSERT_EQ(pkTestRun("mkdir -p '" + game + "/datfiles' && { ln '" + src + "/pocklets' '" + game +
                            "/' 2>/dev/null || cp '" + src + "/pocklets' '" + game + "/'; } && for e in '" + src +
                            "'/*; do case \"${e##*/}\" in pocklets|pocklets.ini|datfiles) ;; *) ln -s \"$e\" '" + game +
                            "/' ;; esac; done && for e in '" + src + "'/datfiles/*.dat; do ln -s \"$e\" '" + game +
                            "/datfiles/'; done && rm '" + game + "/datfiles/" + variants[i].file + ".dat'"),
                  0);
        std::ofstream(game + "/datfiles/" + variants[i].file + ".dat", std::ios::binary) << variants[i].bytes;
        folders.push_back(f);
        shards[i % SHARDS].push_back(f);
    }
    std::string all;
    for (int s = 0; s < SHARDS; ++s) {
        std::string script = dir + "/shard" + std::to_string(s) + ".sh";
        writeShardScript(script, shards[s]);
        all += pkTestXvfbRun("1280x1024x24") + "sh '" + script + "' >/dev/null 2>&1 & ";
    }
    pkTestRun(all + "wait");

    std::map<std::string, int> outcomes;
    for (size_t i = 0; i < variants.size(); ++i) {
        const Variant& v = variants[i];
        const Target* t = nullptr;
        for (const Target& c : targets)
            if (v.file == c.file) t = &c;
        SCOPED_TRACE(v.file + ".dat, " + v.how);
        std::string rcText = filebytes::readText(folders[i] + "/rc"),
                    out = filebytes::readText(folders[i] + "/out.txt");
        ASSERT_FALSE(rcText.empty()) << "the run did not end";
        int rc = std::stoi(rcText);
        ASSERT_NE(rc, 124) << "the program hung:\n" << out;
        if (rc == 0 && v.mayStart) {
            EXPECT_NE(out.find("You've just left Pocklets"), std::string::npos) << out;
            ++outcomes["started and was left normally"];
            continue;
        }
        ASSERT_EQ(rc, 255) << "exit status " << rc << " (above 128: a signal)\n" << out;
        bool staged = false;
        for (const char* stage : t->stages)
            staged = staged ||
                     out.find(std::string("POCKLETS: Error setting up Pocklets ") + stage + ": ") != std::string::npos;
        EXPECT_TRUE(staged) << "no failure line of its stage:\n" << out;
        bool named = false;
        for (const char* text : DATAFILE_TEXTS) named = named || out.find(text) != std::string::npos;
        // Flipped or zeroed bytes may leave a file whose objects only their
        // own stage finds wrong, in its own words.
        if (!v.mayStart) {
            EXPECT_TRUE(named) << "the failure is not the datafile's:\n" << out;
        }
        // Before the GUI is up the datafile error callback writes its text out.
        if (v.file == "pkglobal" || v.file == "pksfx" || v.file == "pkmusic") {
            EXPECT_NE(out.find("Unable to load the datafile \"datfiles/" + v.file + ".dat\""), std::string::npos)
                << out;
        }
        ++outcomes["refused with exit code -1"];
    }
    for (const auto& o : outcomes) std::printf("%3d variants %s\n", o.second, o.first.c_str());
    std::printf("%3d variants in all\n", static_cast<int>(variants.size()));
    if (!HasFailure()) pkTestRun("rm -rf '" + dir + "'");
}

}  // namespace
