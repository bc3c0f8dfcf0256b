// The about box's lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/aboutbox.h"
#include "frontend/frontend_version.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "tests/support/screen_fixture.h"
#include "xo/xogfx.h"

namespace {

// Each test changes the globals renderingtype and settingsname. SetUp saves both after the screen
// fixture is up, and TearDown restores them before the fixture goes down, so a mode or name set by
// one case does not reach later tests.
class AboutTest : public AllegroScreenFixture {
protected:
    void SetUp() override {
        AllegroScreenFixture::SetUp();
        savedMode = renderingtype;
        std::strcpy(savedName, settingsname);
    }
    void TearDown() override {
        renderingtype = savedMode;
        std::strcpy(settingsname, savedName);
        AllegroScreenFixture::TearDown();
    }
    std::string text() {
        // One static buffer of ABOUT_TEXT_SIZE is reused on every call; each test reads the result
        // only through the std::string returned here.
        static char buffer[ABOUT_TEXT_SIZE];
        return aboutBuildText(buffer, sizeof buffer);
    }
    int32_t savedMode = 0;
    char savedName[256];
};

TEST_F(AboutTest, LinesTellThisBuildAndSystem) {
    std::string t = text();
    // rfind with position 0 can only match at index 0, so comparing with 0 checks that the text
    // begins with the version and platform line.
    EXPECT_EQ(t.rfind(std::string("Pocklets " FRONTEND_VERSION "\n" FRONTEND_PLATFORM_LABEL ". Static-build\n"), 0), 0u)
        << t;
    EXPECT_NE(t.find("Built using "), std::string::npos);
    EXPECT_NE(t.find(std::string("\nAllegro version: ") + ALLEGRO_VERSION_STR + " " + ALLEGRO_PLATFORM_STR + "\n"),
              std::string::npos);
    EXPECT_NE(t.find("Internal graphics: 640x480 8bpp.\n"), std::string::npos);
    EXPECT_NE(t.find("\nNumber of level-tunes: 6\n"), std::string::npos);
    EXPECT_NE(t.find("\nPMASK version: 4\n"), std::string::npos);
    EXPECT_EQ(t.find("Vista"), std::string::npos) << "no workaround line off Windows Vista";
    EXPECT_NE(t.find("Pocklets display mode: 0x0 "), std::string::npos) << "no graphics driver here";
    // 29 is the length of the expected tail: a newline, then " for the latest on Pocklets." with
    // its full stop.
    EXPECT_EQ(t.substr(t.size() - 29), "\n for the latest on Pocklets.");
}

TEST_F(AboutTest, RetraceIsWrappedAsNotApplicableOnlyWhenTripleBuffering) {
    struct Case {
        int32_t mode;
        const char* line;
    } cases[] = {
        {DISPLAY_MODE_TRIPLE_BUFFER, " ` Wait for vertical retrace: N/A (O"},
        {DISPLAY_MODE_DOUBLE_BUFFER, " ` Wait for vertical retrace: O"},
        {DISPLAY_MODE_PAGE_FLIP, " ` Wait for vertical retrace: O"},
    };
    for (const Case& c : cases) {
        renderingtype = c.mode;
        std::string t = text();
        size_t at = t.find(c.line);
        ASSERT_NE(at, std::string::npos) << c.mode << "\n" << t;
        // The line runs from the match to the next newline; if there is none, substr takes the
        // rest of the text.
        std::string line = t.substr(at, t.find('\n', at) - at);
        bool wrapped = c.mode == DISPLAY_MODE_TRIPLE_BUFFER;
        // Only triple buffering wraps the value as "N/A (...)", so only that mode's line ends in a
        // closing bracket.
        EXPECT_EQ(line.back() == ')', wrapped) << line;
    }
}

TEST_F(AboutTest, SettingsNameIsPrintedAsItIs) {
    // The name holds printf conversions, so the check fails unless the name is copied as it is
    // rather than read as a format.
    std::strcpy(settingsname, "100% mine %s %n");
    EXPECT_NE(text().find("\n ` INI settings name: 100% mine %s %n\n"), std::string::npos);
}

TEST_F(AboutTest, TextIsCutToItsBuffer) {
    char small[40];
    std::memset(small, 'z', sizeof small);
    aboutBuildText(small, sizeof small);
    // The buffer begins full of 'z' with no terminator. A length of 39 shows the text is cut one
    // byte short of the buffer and then terminated.
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
    EXPECT_EQ(std::string(small, 9), "Pocklets ");
}

}  // namespace
