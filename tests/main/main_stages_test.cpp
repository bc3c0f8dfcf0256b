// The start-up stages, their unwinding and their messages.
#include "main/main_stages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "main/main_callbacks.h"
#include "shell/display.h"
#include "shell/screen.h"

namespace {

// Every fake init and shutdown appends its name here, so tests compare the exact order of calls
// across all stages.
std::vector<std::string> calls;
// -1 matches no stage, since stage indices start at 0.
int32_t failingStage = -1;
xoError failingCode = 0;

int32_t throwingStage = -1;

// One instantiation per stage index gives each table entry its own plain function, all sharing the
// globals above.
template <int K>
xoError fakeInit() {
    calls.push_back("init " + std::to_string(K));
    // The throw is checked before the failure code, so a stage set to throw never returns a code.
    if (K == throwingStage) throw std::bad_alloc();
    return K == failingStage ? failingCode : XO_OK;
}
template <int K>
void fakeShutdown() {
    calls.push_back("shutdown " + std::to_string(K));
}

// The stage index is stringified into both the start message and the failure format, whose %s
// receives the error text.
#define FAKE_STAGE(k) \
    { "Stage " #k ".", fakeInit<k>, fakeShutdown<k>, "FAILED " #k ": %s\n" }
// The table must hold exactly MAIN_STAGE_COUNT entries; sixteen are listed, matching the sixteen
// shutdowns expected later.
const MainStage fakeStages[MAIN_STAGE_COUNT] = {
    FAKE_STAGE(0),  FAKE_STAGE(1),  FAKE_STAGE(2),  FAKE_STAGE(3),  FAKE_STAGE(4),  FAKE_STAGE(5),
    FAKE_STAGE(6),  FAKE_STAGE(7),  FAKE_STAGE(8),  FAKE_STAGE(9),  FAKE_STAGE(10), FAKE_STAGE(11),
    FAKE_STAGE(12), FAKE_STAGE(13), FAKE_STAGE(14), FAKE_STAGE(15),
};

std::vector<std::string> logged;
// Messages longer than 255 characters are cut off by vsnprintf.
int captureLog(const char* format, va_list args) {
    char buf[256];
    std::vsnprintf(buf, sizeof buf, format, args);
    logged.push_back(buf);
    return 0;
}

class StartupTest : public ::testing::Test {
protected:
    // The globals persist between tests, so each test starts with empty records and no failing or
    // throwing stage.
    void SetUp() override {
        xoInitErrors();
        xoSetLogHandler(captureLog);
        mainTestUseStages(fakeStages);
        calls.clear();
        logged.clear();
        failingStage = -1;
        throwingStage = -1;
    }
    void TearDown() override {
        mainTestUseStages(nullptr);
        xoClearLogHandler();
        xoShutdownErrors();
    }
};

using Strings = std::vector<std::string>;

TEST_F(StartupTest, AllStagesUpThenShutdownInReverse) {
    ASSERT_EQ(mainStartup(), 0);
    Strings inits;
    for (int k = 0; k < MAIN_STAGE_COUNT; k++) {
        inits.push_back("init " + std::to_string(k));
        // After a full start, every stage's done flag reads -1.
        EXPECT_EQ(mainStageDone[k], -1);
    }
    EXPECT_EQ(calls, inits);
    EXPECT_EQ(logged.back(), "Starting Pocklets...");
    EXPECT_EQ(logged.front(), "Stage 1.");
    calls.clear();
    mainShutdown();
    ASSERT_EQ(calls.size(), 16u);
    EXPECT_EQ(calls.front(), "shutdown 15");
    EXPECT_EQ(calls.back(), "shutdown 0");
}

// For stage 8 the expected calls are init 0 to init 8, then shutdown 8 down to shutdown 0, so the
// failing stage is shut down too.
TEST_F(StartupTest, FailureUnwindsExactlyWhatWasSetUp) {
    const xoError code = static_cast<xoError>(0x80001001u);
    // Registering the text lets the failure line show it instead of the fallback text.
    xoRegisterError(code, "Could not setup the mouse.");
    for (int32_t stage : {0, 1, 8, 15}) {
        SCOPED_TRACE(stage);
        mainTestUseStages(fakeStages);
        calls.clear();
        failingStage = stage;
        failingCode = code;
        testing::internal::CaptureStdout();
        EXPECT_EQ(mainStartup(), code);
        std::string out = testing::internal::GetCapturedStdout();
        Strings expected;
        for (int k = 0; k <= stage; k++) expected.push_back("init " + std::to_string(k));
        for (int k = stage; k >= 0; k--) expected.push_back("shutdown " + std::to_string(k));
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(out, "FAILED " + std::to_string(stage) + ": Could not setup the mouse.\n");
        // For stage 8, flags 0 to 7 stay -1 after unwinding, while 8 to 15 read 0.
        for (int k = 0; k < MAIN_STAGE_COUNT; k++) EXPECT_EQ(mainStageDone[k], k < stage ? -1 : 0) << k;
    }
}

// Any result other than XO_OK fails the start, a positive one included.
TEST_F(StartupTest, PositiveResultFailsTooWithTheFallbackText) {
    failingStage = 3;
    failingCode = 0x12345;
    testing::internal::CaptureStdout();
    EXPECT_EQ(mainStartup(), 0x12345);
    // The expected line shows the fallback format for an unregistered code: 0x12345 as eight hex
    // digits, then 0x12 (18) and 0x345 (837) in decimal.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FAILED 3: Unknown error: 00012345 (module: 18, code: 837)\n");
    EXPECT_EQ(calls.back(), "shutdown 0");
}

// The standard library's want of memory is told as the game's own is.
TEST_F(StartupTest, AStageOutOfMemoryFailsWithTheMemoryText) {
    // Stage 2 throws std::bad_alloc, which must turn into XO_ERR_NOMEM and unwind stages 2, 1 and
    // 0.
    throwingStage = 2;
    testing::internal::CaptureStdout();
    EXPECT_EQ(mainStartup(), XO_ERR_NOMEM);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FAILED 2: Couldn't allocate the memory.\n");
    EXPECT_EQ(calls, (Strings{"init 0", "init 1", "init 2", "shutdown 2", "shutdown 1", "shutdown 0"}));
}

TEST(MainCallbacks, CountersAndFlags) {
    screenPendingTicks = 0;
    screenFpsSamplesPending = 0;
    screenQuitRequest = 0;
    screenDisplaySwitchedIn = 0;
    mainOnLogicTimer();
    mainOnLogicTimer();
    mainOnFpsTimer();
    mainOnCloseButton();
    displayOnSwitchIn();
    // Each logic-timer call adds one pending tick, so two calls give 2; the close button and
    // switch-in callbacks set their flags to -1.
    EXPECT_EQ(screenPendingTicks, 2);
    EXPECT_EQ(screenFpsSamplesPending, 1);
    EXPECT_EQ(screenQuitRequest, -1);
    EXPECT_EQ(screenDisplaySwitchedIn, -1);
    // The shared counters are reset so later tests start from zero.
    screenPendingTicks = 0;
    screenFpsSamplesPending = 0;
    screenQuitRequest = 0;
    screenDisplaySwitchedIn = 0;
}

TEST(MainCallbacks, AssertBeforeTheGuiShowsNothingAndContinues) {
    unsetenv("ALLEGRO_ASSERT");
    testing::internal::CaptureStdout();
    // Without ALLEGRO_ASSERT the assert handler prints nothing and returns 1; with the variable
    // set to "1" it returns 0.
    EXPECT_EQ(mainOnAllegroAssert("x.c(12): y"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    setenv("ALLEGRO_ASSERT", "1", 1);
    EXPECT_EQ(mainOnAllegroAssert("x.c(12): y"), 0);
    unsetenv("ALLEGRO_ASSERT");
}

TEST(MainCallbacks, DatafileErrorBeforeTheGuiGoesToStandardOutput) {
    xoInitErrors();
    testing::internal::CaptureStdout();
    mainOnDatafileError("datfiles/pkglobal.dat", static_cast<xoError>(0x80000001u));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("Pocklets: Error!: Unable to load the datafile \"datfiles/pkglobal.dat\".\n"
                          "The following error occured:\n") +
                  xoGetErrorString(static_cast<xoError>(0x80000001u)) + "\n");
    xoShutdownErrors();
}

TEST(MainCallbacks, ADatafileNameWithALineBreakStaysOnOneLine) {
    xoInitErrors();
    testing::internal::CaptureStdout();
    // The line break in the name is printed as the two characters backslash and n, keeping the
    // message on one line.
    mainOnDatafileError("datfiles/pk\nglobal.dat", XO_ERR_NOMEM);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("Pocklets: Error!: Unable to load the datafile \"datfiles/pk\\nglobal.dat\".\n"
                          "The following error occured:\n") +
                  xoGetErrorString(XO_ERR_NOMEM) + "\n");
    xoShutdownErrors();
}

}  // namespace
