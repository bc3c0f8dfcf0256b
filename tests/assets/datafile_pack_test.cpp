// The packed datafiles hold what the generator listed: for every line of a
// .datlist, the object at the line's index has its type, the name dat gives
// its file, exactly the line's properties and the data of the file itself.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"

namespace {

typedef std::map<std::string, std::string> Props;

struct Line {
    std::string type, file;
    Props props;
};

// Each line of the list reads as its type word, its file path, then KEY=value words into props; a
// word without '=' gets an empty value and a repeated key keeps its last value. A list that cannot
// be opened gives no lines, which the test's ASSERT_FALSE reports as "no list".
std::vector<Line> readList(const std::string& path) {
    std::vector<Line> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        Line l;
        words >> l.type >> l.file;
        for (std::string p; words >> p;) {
            size_t eq = p.find('=');
            l.props[p.substr(0, eq)] = eq == std::string::npos ? "" : p.substr(eq + 1);
        }
        lines.push_back(l);
    }
    return lines;
}

// dat names an object after its file: upper case, '.' as '_'.
std::string datName(const std::string& file) {
    // Only the file name counts, not its folders, so "art/egg.pcx" becomes "EGG_PCX".
    std::string n = std::filesystem::path(file).filename().string();
    for (char& c : n) c = c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

// Unpacks a four-byte datafile id, most significant byte first, into text, so ids compare and
// print readably in failures; DAT_ID('B','M','P',' ') gives "BMP ".
std::string propId(int type) {
    char id[5] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                  static_cast<char>(type), 0};
    return id;
}

// Pads the list's type word with spaces and cuts it to four characters before packing it, so "BMP"
// becomes "BMP " and a longer word loses its tail.
int datType(const std::string& type) {
    std::string t = (type + "    ").substr(0, 4);
    return DAT_ID(t[0], t[1], t[2], t[3]);
}

// Returns an empty string when the bitmaps match, otherwise the first difference. Depth is checked
// before the row compare, because only at 8 bits is a row exactly w bytes long.
std::string sameBitmap(const BITMAP* a, const BITMAP* b) {
    if (a->w != b->w || a->h != b->h) return "size differs";
    if (bitmap_color_depth(const_cast<BITMAP*>(a)) != 8 || bitmap_color_depth(const_cast<BITMAP*>(b)) != 8)
        return "not 8 bits a pixel";
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(a->line[y], b->line[y], a->w) != 0) return "row " + std::to_string(y) + " differs";
    return "";
}

// Compares r, g and b of all PAL_SIZE entries and nothing else in RGB.
std::string samePalette(const RGB* a, const RGB* b) {
    for (int i = 0; i < PAL_SIZE; ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return "colour " + std::to_string(i) + " differs";
    return "";
}

// Each glyph drawn alone, and the ranges the fonts cover.
std::string sameFont(FONT* a, FONT* b) {
    // Ranges are compared first so that each range index r names the same characters in both
    // fonts. Each glyph is then drawn in colour 1 on a zeroed bitmap one pixel wider than its
    // width. Both bitmaps take a's size, which is why the widths must already agree.
    if (get_font_ranges(a) != get_font_ranges(b)) return "ranges differ";
    if (text_height(a) != text_height(b)) return "height differs";
    for (int r = 0; r < get_font_ranges(a); ++r) {
        int first = get_font_range_begin(a, r), last = get_font_range_end(a, r);
        if (first != get_font_range_begin(b, r) || last != get_font_range_end(b, r)) return "a range differs";
        for (int c = first; c <= last; ++c) {
            char s[2] = {static_cast<char>(c), 0};
            if (text_length(a, s) != text_length(b, s)) return "glyph " + std::to_string(c) + " width differs";
            BITMAP* pa = create_bitmap_ex(8, text_length(a, s) + 1, text_height(a));
            BITMAP* pb = create_bitmap_ex(8, pa->w, pa->h);
            clear_to_color(pa, 0);
            clear_to_color(pb, 0);
            textout_ex(pa, a, s, 0, 0, 1, 0);
            textout_ex(pb, b, s, 0, 0, 1, 0);
            std::string diff = sameBitmap(pa, pb);
            destroy_bitmap(pa);
            destroy_bitmap(pb);
            if (!diff.empty()) return "glyph " + std::to_string(c) + ": " + diff;
        }
    }
    return "";
}

std::string sameSample(const SAMPLE* a, const SAMPLE* b) {
    if (a->bits != b->bits || a->stereo != b->stereo || a->freq != b->freq || a->len != b->len)
        return "format or length differs";
    // Byte count is frames times bytes a sample times channels: 1000 frames of 16-bit stereo give
    // 4000 bytes. The formats match by now, so the count also fits b.
    size_t bytes = a->len * static_cast<size_t>(a->bits / 8) * (a->stereo ? 2 : 1);
    return std::memcmp(a->data, b->data, bytes) == 0 ? "" : "samples differ";
}

std::string sameMidi(const MIDI* a, const MIDI* b) {
    if (a->divisions != b->divisions) return "divisions differ";
    for (int t = 0; t < MIDI_TRACKS; ++t) {
        if (a->track[t].len != b->track[t].len) return "track " + std::to_string(t) + " length differs";
        // An empty track is not passed to memcmp, since its data pointer need not be valid.
        if (a->track[t].len > 0 && std::memcmp(a->track[t].data, b->track[t].data, a->track[t].len) != 0)
            return "track " + std::to_string(t) + " differs";
    }
    return "";
}

// What differs between the object and the file it was packed from; empty
// when they are the same.
std::string sameData(const DATAFILE& obj, const Line& line) {
    // The source file is loaded again with Allegro's loader for the object's type and compared
    // field by field. diff starts as "cannot load the file", so a loader that fails reports that.
    // A palette object is checked against the palette that comes with its PCX, and the bitmap
    // itself is thrown away.
    const char* file = line.file.c_str();
    PALETTE pal;
    std::string diff = "cannot load the file";
    switch (obj.type) {
        case DAT_BITMAP:
            if (BITMAP* b = load_pcx(file, pal)) {
                diff = sameBitmap(static_cast<BITMAP*>(obj.dat), b);
                destroy_bitmap(b);
            }
            break;
        case DAT_PALETTE:
            if (BITMAP* b = load_pcx(file, pal)) {
                diff = samePalette(static_cast<RGB*>(obj.dat), pal);
                destroy_bitmap(b);
            }
            break;
        case DAT_FONT:
            if (FONT* f = load_font(file, pal, nullptr)) {
                diff = sameFont(static_cast<FONT*>(obj.dat), f);
                destroy_font(f);
            }
            break;
        case DAT_SAMPLE:
            if (SAMPLE* s = load_sample(file)) {
                diff = sameSample(static_cast<SAMPLE*>(obj.dat), s);
                destroy_sample(s);
            }
            break;
        case DAT_MIDI:
            if (MIDI* m = load_midi(file)) {
                diff = sameMidi(static_cast<MIDI*>(obj.dat), m);
                destroy_midi(m);
            }
            break;
        case DAT_DATA: {
            // Raw data must match in size and bytes; when the file is empty memcmp is skipped,
            // since its buffer may have no storage.
            filebytes::Bytes bytes = filebytes::readAll(line.file);
            bool same = obj.size == static_cast<long>(bytes.size()) &&
                        (bytes.empty() || std::memcmp(obj.dat, bytes.data(), bytes.size()) == 0);
            diff = same ? "" : "bytes differ";
            break;
        }
        default: diff = "unexpected type";
    }
    return diff;
}

// Each datafile of the game folder against the list it was packed from.
TEST(DatafilePack, EveryObjectIsItsListLine) {
    pkTestStartAllegro();
    int datafiles = 0;
    // Only the game folder's .dat files are checked, and a stem that still has an extension is
    // skipped, so "x.y.dat" is left out. Each list is looked for as assets_out/<stem>.datlist in
    // the build folder.
    for (const auto& entry : std::filesystem::directory_iterator(pkTestGameDir() + "/datfiles")) {
        std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".dat" || std::filesystem::path(name).has_extension()) continue;
        SCOPED_TRACE(name);
        ++datafiles;
        std::vector<Line> lines = readList(std::string(POCKLETS_BINARY_DIR) + "/assets_out/" + name + ".datlist");
        ASSERT_FALSE(lines.empty()) << "no list";
        DATAFILE* dat = load_datafile(entry.path().c_str());
        ASSERT_NE(dat, nullptr);
        size_t count = 0;
        while (dat[count].type != DAT_END) ++count;
        EXPECT_EQ(count, lines.size());
        for (size_t i = 0; i < count && i < lines.size(); ++i) {
            const DATAFILE& obj = dat[i];
            const Line& line = lines[i];
            SCOPED_TRACE("object " + std::to_string(i) + " " + line.file);
            EXPECT_EQ(propId(obj.type), propId(datType(line.type)));
            // dat adds NAME itself, so the expected set gets it too. The object's properties run
            // up to DAT_END, with a null list meaning none, and the maps must be equal, so any
            // extra or missing property fails.
            Props expected = line.props, got;
            expected["NAME"] = datName(line.file);
            for (const DATAFILE_PROPERTY* p = obj.prop; p && p->type != DAT_END; ++p) got[propId(p->type)] = p->dat;
            EXPECT_EQ(got, expected);
            EXPECT_EQ(sameData(obj, line), "");
        }
        unload_datafile(dat);
    }
    // Without this check, a folder with no datafiles would pass without testing anything.
    EXPECT_GT(datafiles, 0);
}

}  // namespace
