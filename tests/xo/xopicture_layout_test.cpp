// Pictures made by hand, whole and damaged, through xoLoadBitmap: every
// well-formed one comes back with its pixels, and every damaged one is
// refused before the library's decoder could write past its bitmap.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "xo/xofile.h"
#include "xo/xopicture_layout.h"

namespace {

using filebytes::Bytes;

void le16(Bytes* b, uint32_t v) {
    b->push_back(static_cast<unsigned char>(v));
    b->push_back(static_cast<unsigned char>(v >> 8));
}
void le32(Bytes* b, uint32_t v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A Windows BMP: its 54-byte header, `colours` palette entries, then data.
Bytes bmp(uint32_t w, uint32_t h, uint32_t bits, uint32_t compression, uint32_t colours, const Bytes& data) {
    Bytes b = {'B', 'M'};
    le32(&b, static_cast<uint32_t>(54 + colours * 4 + data.size()));
    le32(&b, 0);
    le32(&b, 54 + colours * 4);
    le32(&b, 40);
    le32(&b, w);
    le32(&b, h);
    le16(&b, 1);
    le16(&b, bits);
    le32(&b, compression);
    for (int i = 0; i < 5; ++i) le32(&b, 0);
    for (uint32_t c = 0; c < colours; ++c) le32(&b, c * 0x010101u);
    return b + data;
}

// An OS/2 BMP of 8 bits with a two-colour palette.
Bytes os2Bmp(uint32_t w, uint32_t h, const Bytes& data) {
    Bytes b = {'B', 'M'};
    le32(&b, static_cast<uint32_t>(32 + data.size()));
    le32(&b, 0);
    le32(&b, 32);
    le32(&b, 12);
    le16(&b, w);
    le16(&b, h);
    le16(&b, 1);
    le16(&b, 8);
    b.insert(b.end(), {0, 0, 0, 255, 255, 255});
    return b + data;
}

// A TGA: its 18-byte header, a map of `colours` 24-bit entries when mapped.
Bytes tga(uint32_t type, uint32_t mapType, uint32_t colours, uint32_t w, uint32_t h, uint32_t bits, const Bytes& data) {
    Bytes b = {0, static_cast<unsigned char>(mapType), static_cast<unsigned char>(type)};
    le16(&b, 0);
    le16(&b, colours);
    b.push_back(mapType ? 24 : 0);
    le16(&b, 0);
    le16(&b, 0);
    le16(&b, w);
    le16(&b, h);
    b.push_back(static_cast<unsigned char>(bits));
    b.push_back(0x20);  // top row first
    for (uint32_t c = 0; c < colours * 3; ++c) b.push_back(static_cast<unsigned char>(c));
    return b + data;
}

// A PCX of 8-bit planes: `planes` of them, `perLine` bytes a plane's row.
Bytes pcx(uint32_t xmax, uint32_t ymax, uint32_t planes, uint32_t perLine, const Bytes& data) {
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    b[8] = static_cast<unsigned char>(xmax);
    b[9] = static_cast<unsigned char>(xmax >> 8);
    b[10] = static_cast<unsigned char>(ymax);
    b[11] = static_cast<unsigned char>(ymax >> 8);
    b[65] = static_cast<unsigned char>(planes);
    b[66] = static_cast<unsigned char>(perLine);
    b[67] = static_cast<unsigned char>(perLine >> 8);
    return b + data;
}

Bytes filled(size_t n, unsigned char v) { return Bytes(n, v); }

class PictureLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        dir = pkTestTempDir("picture_layout");
    }
    void TearDown() override { pkTestRun("rm -rf '" + dir + "'"); }
    // The file written under name, loaded; null when refused (code in *r).
    BITMAP* load(const std::string& name, const Bytes& bytes, xoError* r) {
        const std::string path = dir + "/" + name;
        filebytes::writeAll(path, bytes);
        BITMAP* b = reinterpret_cast<BITMAP*>(1);
        *r = xoLoadBitmap(&b, path.c_str());
        if (*r < 0) {
            EXPECT_EQ(b, nullptr);
        }
        return *r < 0 ? nullptr : b;
    }
    std::string dir;
};

// Each packed and unusual layout the decoders read, at its bounds: runs that
// end on the row's last pixel, a move within the bitmap, the widest side.
TEST_F(PictureLayoutTest, WellFormedPicturesLoadWithTheirPixels) {
    struct Pixel {
        int x, y, colour;
    };
    const Bytes rle8 = {4, 5, 0, 0,                    // bottom row: four of colour 5
                        0, 3, 1, 2, 3, 0,              // top row: 1 2 3 as they are, padded to a word
                        1, 7, 0, 1};                   // and one 7; the end
    const Bytes rle8Moved = {0, 2, 1, 1, 2, 9, 0, 1};  // one right and one up, then two of 9
    const Bytes rle4 = {4, 0xAB, 0, 0, 0, 4, 0x12, 0x34, 0, 1};
    const struct {
        const char* name;
        Bytes bytes;
        int w, h;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"rle8.bmp", bmp(4, 2, 8, 1, 16, rle8), 4, 2, {{0, 1, 5}, {3, 1, 5}, {0, 0, 1}, {2, 0, 3}, {3, 0, 7}}},
        {"rle8_moved.bmp", bmp(4, 2, 8, 1, 16, rle8Moved), 4, 2, {{0, 1, 0}, {1, 0, 9}, {2, 0, 9}, {3, 0, 0}}},
        {"rle4.bmp", bmp(4, 2, 4, 2, 16, rle4), 4, 2, {{0, 1, 10}, {1, 1, 11}, {0, 0, 1}, {3, 0, 4}}},
        {"os2.bmp", os2Bmp(2, 1, {1, 0, 0, 0}), 2, 1, {{0, 0, 1}, {1, 0, 0}}},
        {"widest.bmp",
         bmp(XO_PICTURE_MOST_SIDE, 1, 8, 0, 0, filled(XO_PICTURE_MOST_SIDE, 6)),
         XO_PICTURE_MOST_SIDE,
         1,
         {{XO_PICTURE_MOST_SIDE - 1, 0, 6}}},
        {"mapped_rle.tga",
         tga(9, 1, 2, 4, 2, 8, {0x83, 1, 0x03, 0, 1, 0, 1}),
         4,
         2,
         {{0, 0, 1}, {3, 0, 1}, {0, 1, 0}, {1, 1, 1}}},
        {"grey_rle.tga", tga(11, 0, 0, 3, 1, 8, {0x81, 200, 0x00, 7}), 3, 1, {{0, 0, 200}, {2, 0, 7}}},
        {"highest.tga",
         tga(3, 0, 0, 1, XO_PICTURE_MOST_SIDE, 8, filled(XO_PICTURE_MOST_SIDE, 3)),
         1,
         XO_PICTURE_MOST_SIDE,
         {{0, XO_PICTURE_MOST_SIDE - 1, 3}}},
        {"runs.pcx",
         pcx(3, 1, 1, 4, {0xC4, 8, 0xC2, 1, 2, 0xC1, 3}),
         4,
         2,
         {{0, 0, 8}, {3, 0, 8}, {2, 1, 2}, {3, 1, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xoError r;
        BITMAP* b = load(c.name, c.bytes, &r);
        ASSERT_EQ(r, XO_OK);
        EXPECT_EQ(b->w, c.w);
        EXPECT_EQ(b->h, c.h);
        for (const Pixel& p : c.pixels) EXPECT_EQ(getpixel(b, p.x, p.y), p.colour) << p.x << "," << p.y;
        destroy_bitmap(b);
    }
    // True colour: RLE at 24 bits, bit fields of 5-6-5 at 16.
    xoError r;
    BITMAP* b = load("true_rle.tga", tga(10, 0, 0, 2, 1, 24, {0x81, 0x10, 0x20, 0x30}), &r);
    ASSERT_EQ(r, XO_OK);
    EXPECT_EQ(getpixel(b, 1, 0), makecol_depth(bitmap_color_depth(b), 0x30, 0x20, 0x10));
    destroy_bitmap(b);
    Bytes fields;
    le32(&fields, 0xF800);
    le32(&fields, 0x07E0);
    le32(&fields, 0x001F);
    le16(&fields, 0xF800);
    le16(&fields, 0x001F);
    b = load("fields.bmp", bmp(2, 1, 16, 3, 0, fields), &r);
    ASSERT_EQ(r, XO_OK);
    EXPECT_EQ(getr_depth(16, getpixel(b, 0, 0)), 255);
    EXPECT_EQ(getb_depth(16, getpixel(b, 1, 0)), 255);
    destroy_bitmap(b);
}

// Each file damaged just past one bound; the library's decoders crash or
// corrupt the heap on most of them.
TEST_F(PictureLayoutTest, DamagedPicturesAreRefusedBeforeDecoding) {
    const Bytes eightRows = filled(16 * 2, 1);  // two rows of 4 pixels at 8 bits, or one of 8 at 32
    Bytes cutPalette = bmp(4, 2, 8, 0, 16, eightRows);
    cutPalette[10] = 0xFF;  // the rows said to start past the end
    Bytes wideTga = tga(1, 1, 0xFFFF, 4, 1, 8, filled(4, 0));
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"height_0x80000001.bmp", bmp(4, 0x80000001u, 8, 0, 16, eightRows)},
        {"top_down.bmp", bmp(4, static_cast<uint32_t>(-2), 8, 0, 16, eightRows)},
        {"height_0.bmp", bmp(4, 0, 8, 0, 16, eightRows)},
        {"width_0.bmp", bmp(0, 2, 8, 0, 16, eightRows)},
        {"too_wide.bmp", bmp(XO_PICTURE_MOST_SIDE + 1, 1, 8, 0, 0, filled(XO_PICTURE_MOST_SIDE + 4, 6))},
        {"rows_one_byte_short.bmp", bmp(4, 2, 8, 0, 16, filled(7, 1))},
        {"rows_past_the_end.bmp", cutPalette},
        {"depth_2.bmp", bmp(4, 2, 2, 0, 16, eightRows)},
        {"rle8_at_4_bits.bmp", bmp(4, 2, 4, 1, 16, {4, 5, 0, 1})},
        {"rle4_at_8_bits.bmp", bmp(4, 2, 8, 2, 16, {4, 0x55, 0, 1})},
        {"rle8_run_past_the_row.bmp", bmp(4, 2, 8, 1, 16, {5, 5, 0, 1})},
        {"rle8_literals_past_the_row.bmp", bmp(4, 2, 8, 1, 16, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1})},
        {"rle8_moved_past_the_top.bmp", bmp(4, 2, 8, 1, 16, {0, 2, 0, 2, 1, 9, 0, 1})},
        {"rle8_moved_past_the_side.bmp", bmp(4, 2, 8, 1, 16, {0, 2, 3, 0, 2, 9, 0, 1})},
        {"rle8_cut.bmp", bmp(4, 2, 8, 1, 16, {4, 5, 0, 0, 4})},
        {"rle4_run_past_the_row.bmp", bmp(4, 2, 4, 2, 16, {5, 0x55, 0, 1})},
        {"fields_of_no_depth.bmp", bmp(2, 1, 16, 3, 0, Bytes(12, 0xFF) + filled(4, 0))},
        {"fields_at_24_bits.bmp", [] {
             Bytes m;
             le32(&m, 0xFF0000);
             le32(&m, 0xFF00);
             le32(&m, 0xFF);
             return bmp(1, 1, 24, 3, 0, m + filled(4, 0));
         }()},
        {"compression_4.bmp", bmp(4, 2, 8, 4, 16, eightRows)},
        {"colour_map_0xFFFF.tga", wideTga},
        {"colour_map_257.tga", tga(1, 1, 257, 4, 1, 8, filled(4, 0))},
        {"mapped_without_map.tga", tga(1, 0, 0, 4, 1, 8, filled(4, 0))},
        {"map_length_without_map.tga", [] {
             Bytes b = tga(3, 0, 0, 4, 1, 8, filled(4, 0));
             b[5] = 4;
             return b;
         }()},
        {"type_9_run_past_the_row.tga", tga(9, 1, 2, 4, 2, 8, {0x84, 1, 0x83, 1})},
        {"type_9_cut.tga", tga(9, 1, 2, 4, 2, 8, {0x83, 1, 0x83})},
        {"type_10_literals_past_the_row.tga", tga(10, 0, 0, 1, 2, 24, Bytes{0x01} + filled(6, 9) + Bytes{0x00, 1, 2, 3})},
        {"type_10_at_8_bits.tga", tga(10, 0, 0, 2, 1, 8, {0x81, 1})},
        {"rows_one_byte_short.tga", tga(3, 0, 0, 4, 2, 8, filled(7, 1))},
        {"height_0.tga", tga(3, 0, 0, 4, 0, 8, filled(8, 1))},
        {"too_high.tga", tga(3, 0, 0, 1, XO_PICTURE_MOST_SIDE + 1, 8, filled(XO_PICTURE_MOST_SIDE + 1, 3))},
        {"type_12.tga", tga(12, 0, 0, 4, 1, 8, filled(4, 0))},
        {"cut_rows.pcx", pcx(3, 1, 1, 4, {0xC4, 8, 0xC2, 1, 2})},
        {"width_0.pcx", [] {
             Bytes b = pcx(0, 1, 1, 4, filled(8, 1));
             b[4] = 1;  // the left edge right of the right one
             return b;
         }()},
        {"too_wide.pcx", pcx(XO_PICTURE_MOST_SIDE, 0, 1, XO_PICTURE_MOST_SIDE + 1, filled(XO_PICTURE_MOST_SIDE + 1, 1))},
        {"rows_shorter_than_the_picture.pcx", pcx(3, 1, 1, 3, filled(6, 1))},
        {"two_planes.pcx", pcx(3, 1, 2, 4, filled(16, 1))},
        {"header_cut.pcx", [] {
             Bytes b = pcx(3, 1, 1, 4, {});
             b.pop_back();
             return b;
         }()},
    };
    xoInitErrors();
    ASSERT_EQ(xoIoRegisterErrors(), XO_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xoError r;
        BITMAP* b = load(c.name, c.bytes, &r);
        EXPECT_EQ(r, XO_ERR_IO_PICTURE_DAMAGED);
        if (b) destroy_bitmap(b);
    }
    EXPECT_STREQ(xoGetErrorString(XO_ERR_IO_PICTURE_DAMAGED), "The picture file is truncated or damaged.");
    // The PCX reader's own name refuses the same.
    const std::string path = dir + "/cut_rows.pcx";
    BITMAP* b = reinterpret_cast<BITMAP*>(1);
    EXPECT_EQ(xoLoadPcx(&b, path.c_str()), XO_ERR_IO_PICTURE_DAMAGED);
    EXPECT_EQ(b, nullptr);
    xoShutdownErrors();
}

}  // namespace
