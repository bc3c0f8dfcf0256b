// The global datafile: loading the generated file, and refusing one that is
// truncated or holds the wrong objects.
#include "shell/globaldata.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "xo/xofile.h"

namespace {

// Writes the bytes unchanged and replaces any earlier contents, so each truncated copy below
// stands on its own.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class GlobalData : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        xoInitErrors();
        path = pkTestGameDir() + "/datfiles/pkglobal.dat";
        whole = filebytes::readText(path);
        // More than 100 bytes ensures the fixed cut lengths of 4, 8, 12 and 20 are all real
        // truncations.
        ASSERT_GT(whole.size(), 100u);
    }
    void TearDown() override { xoShutdownErrors(); }
    std::string path, whole;
};

TEST_F(GlobalData, LoadsTheGeneratedFileWithItsFiveObjects) {
    ASSERT_EQ(XO_OK, globalDataLoad());
    ASSERT_NE(nullptr, globalDataFile);
    // Checks the object type at each index: a palette, then fonts from the scaled one through the
    // small one.
    EXPECT_EQ(DAT_PALETTE, globalDataFile[GLOBALDATA_PALETTE].type);
    for (int i = GLOBALDATA_FONT_SCALED; i <= GLOBALDATA_FONT_SMALL; ++i) EXPECT_EQ(DAT_FONT, globalDataFile[i].type);
    const BITMAP* board = static_cast<const BITMAP*>(globalDataFile[GLOBALDATA_BOARD].dat);
    EXPECT_EQ(64, board->w);
    EXPECT_EQ(512, board->h);
    EXPECT_EQ(8, text_height(static_cast<FONT*>(globalDataFile[GLOBALDATA_FONT_SCALED].dat)));
    EXPECT_EQ(8, text_height(static_cast<FONT*>(globalDataFile[GLOBALDATA_FONT_GUI].dat)));
    // The board is drawn in the seven wood shades whose shadows are 248-254.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 64; ++x) {
            int c = getpixel(const_cast<BITMAP*>(board), x, y);
            // Every board pixel must be one of the indices 240 to 246.
            ASSERT_TRUE(c >= 240 && c <= 246) << x << "," << y << ": " << c;
        }
    globalDataUnload();
    EXPECT_EQ(nullptr, globalDataFile);
    // A second unload, made after the pointer is already null.
    globalDataUnload();
}

TEST_F(GlobalData, FramingCheckFindsEveryTruncation) {
    char why[512];
    EXPECT_EQ(XO_OK, xoCheckDatafile(path.c_str(), why, sizeof why));
    std::string broken = pkTestTempDir("globaldata") + "/broken.dat";
    EXPECT_EQ(XO_OK, xoCheckDatafile(broken.c_str(), why, sizeof why));  // missing: the loader's to report
    // Cut lengths run from 4 bytes to one short of the whole file, and every one must fail the
    // framing check.
    for (size_t keep : {size_t(4), size_t(8), size_t(12), size_t(20), whole.size() / 2, whole.size() - 1}) {
        writeAll(broken, whole.substr(0, keep));
        EXPECT_LT(xoCheckDatafile(broken.c_str(), why, sizeof why), 0) << keep;
    }
    writeAll(broken, "slh!this is not a datafile at all");
    EXPECT_LT(xoCheckDatafile(broken.c_str(), why, sizeof why), 0);
    // The reason buffer names what is wrong.
    EXPECT_NE(std::string::npos, std::string(why).find("not a datafile"));
}

TEST_F(GlobalData, ObjectCheckNamesWhatIsMissingOrWrong) {
    DATAFILE* d = load_datafile(path.c_str());
    ASSERT_NE(nullptr, d);
    char why[512];
    EXPECT_TRUE(globalDataCheck(d, why, sizeof why));

    DATAFILE short3[4];
    // The copies share d's data pointers, so only d is unloaded at the end and the extra bitmap is
    // destroyed on its own.
    for (int i = 0; i < 3; ++i) short3[i] = d[i];
    // The first three objects are followed by d[5], the end marker, so the list ends before object
    // 3.
    short3[3] = d[5];  // the end marker
    EXPECT_FALSE(globalDataCheck(short3, why, sizeof why));
    EXPECT_NE(std::string::npos, std::string(why).find("no object 3"));

    DATAFILE swapped[6];
    for (int i = 0; i < 6; ++i) swapped[i] = d[i];
    // Swapping objects 1 and 4 puts the wrong kind at both places, and the reason names object 1.
    std::swap(swapped[1], swapped[4]);
    EXPECT_FALSE(globalDataCheck(swapped, why, sizeof why));
    EXPECT_NE(std::string::npos, std::string(why).find("object 1"));

    BITMAP* wrong = create_bitmap_ex(8, 64, 256);
    DATAFILE small[6];
    for (int i = 0; i < 6; ++i) small[i] = d[i];
    // Only object 4's data is replaced, by a 64x256 bitmap, and the reason quotes that size.
    small[4].dat = wrong;
    EXPECT_FALSE(globalDataCheck(small, why, sizeof why));
    EXPECT_NE(std::string::npos, std::string(why).find("64x256"));
    destroy_bitmap(wrong);
    EXPECT_FALSE(globalDataCheck(nullptr, why, sizeof why));
    unload_datafile(d);
}

}  // namespace
