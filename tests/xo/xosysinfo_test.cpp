// Build and operating-system texts.
#include <gtest/gtest.h>

#include <allegro.h>

#include "tests/support/allegro_env.h"
#include "xo/xosysinfo.h"

// The buffer holds four characters and a terminator. An id of 0 or 0xFFFFFF comes back as "auto",
// and the call returns the buffer it was given.
TEST(XoSysInfoTest, DriverIdsAsText) {
    char buf[5];
    EXPECT_STREQ(xoIdToString(buf, AL_ID('A', 'B', 'C', 'D')), "ABCD");
    EXPECT_EQ(xoIdToString(buf, 0), buf);
    EXPECT_STREQ(buf, "auto");
    EXPECT_STREQ(xoIdToString(buf, 0xFFFFFF), "auto");
    EXPECT_STREQ(xoIdToString(buf, AL_ID('X', 'W', 'I', 'N')), "XWIN");
}

TEST(XoSysInfoTest, BuildTexts) {
    // The buffer starts as "junk", so the empty result shows that the suffix call writes a
    // terminator.
    char buf[8] = "junk";
    EXPECT_STREQ(xoGetBuildType(), "Static-build");
    EXPECT_EQ(xoGetBuildSuffix(buf), buf);
    EXPECT_STREQ(buf, "");
}

TEST(XoSysInfoTest, OperatingSystemNames) {
    pkTestStartAllegro();
    // os_type is Allegro's global. It is saved here and restored after the loop, so later tests
    // see the real system.
    const int saved = os_type;
    struct {
        int id;
        const char* name;
        // -1, not 1, marks Vista or later. The WIN7 id gets the fallback name yet still counts as
        // Vista or later.
        int32_t vista;
    } cases[] = {
        {0, "unknown, or regular MSDOS", 0},
        {AL_ID('T', 'U', 'X', ' '), "Linux", 0},
        {AL_ID('W', '9', '5', ' '), "Windows 95", 0},
        {AL_ID('W', '2', 'K', '3'), "Windows 2003", 0},
        {AL_ID('W', 'V', 'S', 'T'), "Windows Vista (or above)", -1},
        {AL_ID('W', 'I', 'N', '7'), "OS type needs to be added to xoGetOSTypeString()", -1},
        {AL_ID('M', 'A', 'C', 'X'), "MacOS X", 0},
        {AL_ID('Z', 'Z', 'Z', 'Z'), "OS type needs to be added to xoGetOSTypeString()", 0},
    };
    for (const auto& c : cases) {
        os_type = c.id;
        EXPECT_STREQ(xoGetOSTypeString(), c.name);
        EXPECT_EQ(xoIsVistaOrLater(), c.vista) << c.name;
    }
    os_type = saved;
}
