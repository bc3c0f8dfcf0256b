// Result codes and the error registry.
#include "xo/xoerror.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each test starts with a freshly initialised registry and shuts it down afterward, so
// registrations never outlive their test.
class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override { xoInitErrors(); }
    void TearDown() override { xoShutdownErrors(); }
};

std::string lastLine;
// Formats into a 256-byte buffer, so a longer line is cut off, and keeps only the latest line.
int captureLog(const char* format, va_list args) {
    char buf[256];
    std::vsnprintf(buf, sizeof buf, format, args);
    lastLine = buf;
    return 0;
}

}  // namespace

TEST_F(ErrorTest, BuiltInTexts) {
    struct {
        xoError code;
        const char* text;
    } table[] = {
        {0, "No error, all went well."},
        {1, "The operation was not performed."},
        {XO_ERR_NOMEM, "Couldn't allocate the memory."},
        {XO_ERR_OVERFLOW, "Overflow (or string too long)."},
        {XO_ERR_SANITY, "Sanity check failed."},
    };
    // Each row is checked on its own; a failure prints the code.
    for (const auto& row : table) EXPECT_STREQ(xoGetErrorString(row.code), row.text) << row.code;
}

TEST_F(ErrorTest, FallbackForUnregistered) {
    // An unregistered code falls back to text giving its hex value, then the module from the bits
    // above the low 12 and the code from the low 12. For 0x80002003 that is module 2 and code 3.
    EXPECT_STREQ(xoGetErrorString(xoMakeError(2, 3)), "Unknown error: 80002003 (module: 2, code: 3)");
    const char* all = xoGetErrorString(static_cast<xoError>(0xFFFFFFFFu));
    EXPECT_STREQ(all, "Unknown error: FFFFFFFF (module: 524287, code: 4095)");
    // All bits set gives the widest module (524287) and code (4095), so 52 characters is the
    // longest the fallback text can be.
    EXPECT_EQ(std::strlen(all), 52u);
}

TEST_F(ErrorTest, DuplicateRegistrationKeepsFirstText) {
    const xoError code = static_cast<xoError>(0x80001000u);
    EXPECT_EQ(xoRegisterError(code, "first"), 0);
    // A second registration of the same code is refused, and the first text stays; a built-in code
    // is refused the same way.
    EXPECT_EQ(xoRegisterError(code, "second"), XO_ERR_EXISTS);
    EXPECT_STREQ(xoGetErrorString(code), "first");
    EXPECT_EQ(xoRegisterError(XO_ERR_NOMEM, "again"), XO_ERR_EXISTS);
}

TEST_F(ErrorTest, ShutdownDropsOnlyRegisteredEntries) {
    xoRegisterError(static_cast<xoError>(0x80002001u), "io");
    // Shutdown drops the registered text, so the code falls back to the unknown-error form.
    xoShutdownErrors();
    EXPECT_STRNE(xoGetErrorString(static_cast<xoError>(0x80002001u)), "io");
    xoInitErrors();
    EXPECT_STREQ(xoGetErrorString(0), "No error, all went well.");
    xoShutdownErrors();  // nothing registered: the built-ins stay
    EXPECT_STREQ(xoGetErrorString(0), "No error, all went well.");
}

TEST_F(ErrorTest, StartingAgainReleasesWhatWasRegistered) {
    // The sanitized suite reports the entries as leaked if they are dropped.
    const xoError code = static_cast<xoError>(0x80003001u);
    EXPECT_EQ(xoRegisterError(code, "first"), 0);
    EXPECT_EQ(xoRegisterError(static_cast<xoError>(0x80003002u), "second"), 0);
    // Starting again while entries are registered releases them, so the same code can be
    // registered afresh with new text.
    xoInitErrors();
    EXPECT_STRNE(xoGetErrorString(code), "first");
    EXPECT_STREQ(xoGetErrorString(XO_ERR_NOMEM), "Couldn't allocate the memory.");
    EXPECT_EQ(xoRegisterError(code, "again"), 0);
    EXPECT_STREQ(xoGetErrorString(code), "again");
}

// A module that registers its texts before the error module started (as a
// test of that module alone does) has them released like any others.
TEST_F(ErrorTest, EntriesRegisteredBeforeTheStartAreReleased) {
    xoRegisterError(static_cast<xoError>(0x80004001u), "started");
    // Shutdown here both empties the registry and unlinks the built-ins.
    xoShutdownErrors();  // the registry is empty now, built-ins unlinked
    const xoError early = static_cast<xoError>(0x80004002u);
    ASSERT_EQ(xoRegisterError(early, "early"), 0);
    xoShutdownErrors();
    EXPECT_STRNE(xoGetErrorString(early), "early");
    // An entry registered while the registry is not started must still be released when it starts.
    ASSERT_EQ(xoRegisterError(early, "early"), 0);
    xoInitErrors();  // the sanitized suite reports the entry if it is dropped
    EXPECT_STRNE(xoGetErrorString(early), "early");
    EXPECT_STREQ(xoGetErrorString(XO_ERR_NOMEM), "Couldn't allocate the memory.");
}

TEST_F(ErrorTest, LogHook) {
    lastLine.clear();
    // With no handler set, the line goes nowhere, so lastLine stays empty.
    xoLog("dropped %d", 1);
    EXPECT_EQ(lastLine, "");
    xoSetLogHandler(captureLog);
    xoLog("Setting up %s subsystem.", "graphics");
    EXPECT_EQ(lastLine, "Setting up graphics subsystem.");
    // After clearing the handler, a logged line no longer reaches captureLog, and the last
    // captured line stays.
    xoClearLogHandler();
    xoLog("gone");
    EXPECT_EQ(lastLine, "Setting up graphics subsystem.");
}
