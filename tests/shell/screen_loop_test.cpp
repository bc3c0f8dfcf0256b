// The screen loop's updates, ticks and frames.
#include "shell/screen.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "frontend/frontend_run.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"
#include "xo/xoinput.h"

namespace {

// Every fake hook and scripted slot appends here, and most tests compare the whole sequence.
std::vector<std::string> calls;
// The page count fakePages reports. More than one page makes the loop call the gui hook.
int32_t pageCount = 1;
// How many ticks each fakeWait adds. OtherwiseEveryDueTickRuns raises it to 30.
int32_t ticksPerSleep = 1;

void fakeSleep(int32_t ms) { calls.push_back("sleep " + std::to_string(ms)); }
// Each wait for a tick brings ticksPerSleep of them.
void fakeWait() {
    calls.push_back("wait");
    // The counter is raised here because the loop waits only until ticks are pending. A wait that
    // added nothing would never let a batch start.
    screenPendingTicks += ticksPerSleep;
}
void fakeBegin() { calls.push_back("begin"); }
void fakeEnd() { calls.push_back("end"); }
int32_t fakePages() { return pageCount; }
void fakeGui() { calls.push_back("gui"); }
void fakeSound() { calls.push_back("sound"); }
// The last hook, waiting for input, is left empty here. ScreenStillTest uses inputPlatform, which
// supplies it.
const ScreenPlatform fakePlatform = {fakeSleep, fakeBegin, fakeEnd, fakePages, fakeGui, fakeSound, fakeWait, nullptr};

// A scripted screen: each slot logs itself and may fail or finish.
struct Script {
    const char* name = "s";
    // Slot numbers follow the ScreenOps order; 1, leave, returns nothing and cannot fail.
    int32_t failSlot = -1;  // 0 enter .. 5 draw
    xoError failCode = 0;
    // Updates are counted from 1, so the default 0 never sets done.
    int32_t doneInUpdate = 0;  // update call number that sets done
    // The default of 1 ends the screen after its first drawn frame.
    int32_t doneAfterFrames = 1;
    // Added to the pending ticks during the first tick only, like a timer firing in the middle of
    // a batch.
    int32_t extraTicksInFirstTick = 0;
    const ScreenOps* nestedOps = nullptr;  // run from the first update
    Script* nestedScript = nullptr;
    int32_t stillFromFrame = 0;     // frame number from which the draw marks the screen still
    std::vector<int32_t> stillFor;  // and for these ticks at most, each marked in turn (a box over it: 0)
    int32_t updates = 0, ticks = 0, frames = 0;
};

Script* scriptOf(ScreenNode* node) { return static_cast<Script*>(node->user); }
void log(ScreenNode* node, const std::string& what) { calls.push_back(std::string(scriptOf(node)->name) + " " + what); }
// Only the chosen slot returns failCode; every other slot returns XO_OK.
xoError slotResult(ScreenNode* node, int32_t slot) {
    Script* s = scriptOf(node);
    return s->failSlot == slot ? s->failCode : XO_OK;
}

xoError scriptEnter(ScreenNode* node) {
    log(node, "enter");
    return slotResult(node, 0);
}
void scriptLeave(ScreenNode* node) { log(node, "leave"); }
xoError scriptTick(ScreenNode* node) {
    Script* s = scriptOf(node);
    log(node, "tick");
    // The post-increment makes this run on the first tick only.
    if (s->ticks++ == 0) screenPendingTicks += s->extraTicksInFirstTick;
    return slotResult(node, 2);
}
xoError scriptUpdate(ScreenNode* node, int32_t n) {
    Script* s = scriptOf(node);
    log(node, "update " + std::to_string(n));
    s->updates++;
    if (s->updates == 1 && s->nestedOps) {
        // The nested screen runs inside the first update. A negative result is passed up, while a
        // positive one is ignored, as PositiveSlotResultsAreNoFailure expects.
        xoError rc = screenRun(s->nestedOps, s->nestedScript);
        if (rc < 0) return rc;
    }
    // Done is set after any nested run, so the nested screen always finishes first.
    if (s->doneInUpdate == s->updates) node->done = -1;
    return slotResult(node, 3);
}
xoError scriptErase(ScreenNode* node) {
    log(node, "erase");
    return slotResult(node, 4);
}
xoError scriptDraw(ScreenNode* node) {
    Script* s = scriptOf(node);
    log(node, "draw");
    // Done is set on the draw that reaches doneAfterFrames, but the still marking below still
    // happens in that frame.
    if (++s->frames >= s->doneAfterFrames) node->done = -1;
    if (s->stillFromFrame && s->frames >= s->stillFromFrame) {
        // An empty stillFor list marks the screen still with no time limit. Otherwise each entry
        // is marked in turn, with 0 meaning still with no limit and any other value meaning still
        // for that many ticks.
        if (s->stillFor.empty()) screenMarkStill(node);
        for (int32_t ticks : s->stillFor) ticks ? screenMarkStillFor(node, ticks) : screenMarkStill(node);
    }
    return slotResult(node, 5);
}
// Field order: enter, leave, tick, update, erase, draw.
const ScreenOps scriptOps = {scriptEnter, scriptLeave, scriptTick, scriptUpdate, scriptErase, scriptDraw};

class ScreenLoopTest : public ::testing::Test {
protected:
    xoInputRaw raw;
    void SetUp() override {
        pkTestStartAllegro();
        // All keys start released, and fixtures like KEY_ESC and KEY_SPACE are set per test on
        // this same struct.
        std::memset(&raw, 0, sizeof raw);
        xoInputTestUse(&raw, 1, 0);
        screenTestUsePlatform(&fakePlatform);
        calls.clear();
        pageCount = 1;
        ticksPerSleep = 1;
        // The loop's shared counters are globals, so each test starts them from zero, with no
        // display switch pending.
        screenPendingTicks = 0;
        screenFrameDue = 0;
        screenDisplaySwitchedIn = 0;
    }
    void TearDown() override {
        screenTestUsePlatform(nullptr);
        xoInputTestUse(nullptr, 1, 0);
        // Every screenRun must unlink its node, whether it ended normally or failed.
        EXPECT_EQ(screenStackTop, nullptr);
    }
};

using Calls = std::vector<std::string>;

TEST_F(ScreenLoopTest, OneUpdateWithNThenNTicksThenOneFrame) {
    Script s;
    // Three pending ticks give one update told 3, then three tick calls, then a single frame. Both
    // counters end at 0.
    screenPendingTicks = 3;
    ASSERT_EQ(screenRun(&scriptOps, &s), 0);
    EXPECT_EQ(calls, (Calls{"s enter", "s update 3", "s tick", "s tick", "s tick", "begin", "s erase", "s draw", "end",
                            "s leave"}));
    EXPECT_EQ(screenPendingTicks, 0);
    EXPECT_EQ(screenFrameDue, 0);
}

TEST_F(ScreenLoopTest, WaitsForATickBeforeTheFirstBatch) {
    Script s;
    // Nothing is pending, so the loop waits first. fakeWait's one tick then drives the update.
    ASSERT_EQ(screenRun(&scriptOps, &s), 0);
    EXPECT_EQ(calls,
              (Calls{"s enter", "wait", "s update 1", "s tick", "begin", "s erase", "s draw", "end", "s leave"}));
}

TEST_F(ScreenLoopTest, TicksArrivingDuringABatchRepeatItWithoutDrawing) {
    Script s;
    // The first tick raises pending by one. The loop runs another batch of one before any frame,
    // so ticks that arrive during a batch are never drawn late.
    s.extraTicksInFirstTick = 1;
    screenPendingTicks = 2;
    ASSERT_EQ(screenRun(&scriptOps, &s), 0);
    EXPECT_EQ(calls, (Calls{"s enter", "s update 2", "s tick", "s tick", "s update 1", "s tick", "begin", "s erase",
                            "s draw", "end", "s leave"}));
}

TEST_F(ScreenLoopTest, DoneInUpdateGetsNoTickAndNoFrame) {
    Script s;
    s.doneInUpdate = 1;
    // Done set in the update skips the ticks and the frame. The 4 pending ticks are left unused,
    // and the frame-due flag stays -1.
    screenPendingTicks = 4;
    ASSERT_EQ(screenRun(&scriptOps, &s), 0);
    EXPECT_EQ(calls, (Calls{"s enter", "s update 4", "s leave"}));
    EXPECT_EQ(screenFrameDue, -1);
    EXPECT_EQ(screenPendingTicks, 4);
}

TEST_F(ScreenLoopTest, FramesContinueUntilDone) {
    Script s;
    s.doneAfterFrames = 2;
    screenPendingTicks = 1;
    // Between the two frames pending is 0, so the loop waits for a tick before the second update.
    ASSERT_EQ(screenRun(&scriptOps, &s), 0);
    EXPECT_EQ(calls, (Calls{"s enter", "s update 1", "s tick", "begin", "s erase", "s draw", "end", "wait",
                            "s update 1", "s tick", "begin", "s erase", "s draw", "end", "s leave"}));
}

TEST_F(ScreenLoopTest, FailingSlotEndsTheRunWithoutLeave) {
    // The top bit makes this code negative, which counts as a failure.
    const xoError failure = static_cast<xoError>(0x80003005u);
    struct Case {
        int32_t slot;
        Calls expected;
    } cases[] = {
        {0, {"s enter"}},
        {3, {"s enter", "s update 1"}},
        {2, {"s enter", "s update 1", "s tick"}},
        {4, {"s enter", "s update 1", "s tick", "begin", "s erase"}},
        {5, {"s enter", "s update 1", "s tick", "begin", "s erase", "s draw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        calls.clear();
        Script s;
        s.failSlot = c.slot;
        s.failCode = failure;
        screenPendingTicks = 1;
        EXPECT_EQ(screenRun(&scriptOps, &s), failure);
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(screenStackTop, nullptr);
    }
}

TEST_F(ScreenLoopTest, PositiveSlotResultsAreNoFailure) {
    Script s;
    s.failSlot = 3;
    // A positive slot result does not stop the run, which goes on to leave as usual.
    s.failCode = 0x10000000;
    screenPendingTicks = 1;
    EXPECT_EQ(screenRun(&scriptOps, &s), 0);
    EXPECT_EQ(calls.back(), "s leave");
}

TEST_F(ScreenLoopTest, NestedScreenConsumingTicksLeavesTheOuterWaiting) {
    Script inner;
    inner.name = "in";
    Script outer;
    outer.name = "out";
    outer.nestedOps = &scriptOps;
    outer.nestedScript = &inner;
    outer.doneAfterFrames = 2;
    // The inner screen, started from the outer's first update, takes both pending ticks, and the
    // outer batch still runs its two ticks. The counter drops from 0 to -2, and each fakeWait adds
    // 1, so three waits bring it to 1 and the next outer update gets 1 tick.
    screenPendingTicks = 2;
    ASSERT_EQ(screenRun(&scriptOps, &outer), 0);
    // The outer batch still ticks twice, leaving the counter at -2: it sleeps
    // (never spins) until the timer has raised the counter above 0.
    EXPECT_EQ(calls,
              (Calls{"out enter", "out update 2", "in enter",  "in update 2", "in tick",  "in tick",  "begin",
                     "in erase",  "in draw",      "end",       "in leave",    "out tick", "out tick", "begin",
                     "out erase", "out draw",     "end",       "wait",        "wait",     "wait",     "out update 1",
                     "out tick",  "begin",        "out erase", "out draw",    "end",      "out leave"}));
}

TEST_F(ScreenLoopTest, NestedRunsLinkTheStack) {
    struct Probe {
        static xoError enter(ScreenNode* node) {
            ScreenNode* below = node->below;
            // A node is the top of the stack when its enter runs, and the node below links up to
            // it.
            EXPECT_EQ(screenTop(), node);
            EXPECT_TRUE(screenIsTop(node->ops));
            if (below) {
                EXPECT_EQ(below->above, node);
            }
            node->done = -1;
            return XO_OK;
        }
        // ops + 1 is the second entry of probes, so the second probe runs nested under the first.
        static xoError update(ScreenNode* node, int32_t) { return screenRun(node->ops + 1, nullptr); }
    };
    static const ScreenOps probes[2] = {
        {Probe::enter, screenNoOp, screenReturnZero, Probe::update, screenReturnZero, screenReturnZero},
        {Probe::enter, screenNoOp, screenReturnZero, screenForwardUpdate, screenReturnZero, screenReturnZero},
    };
    EXPECT_EQ(screenRun(&probes[0], nullptr), 0);
    // After both runs return, neither probe's ops is on the stack.
    EXPECT_FALSE(screenIsTop(&probes[0]));
}

TEST_F(ScreenLoopTest, DisplaySwitchRedrawsAndDropsPendingTime) {
    struct Check {
        static xoError draw(ScreenNode* node) {
            calls.push_back(node->redrawRequest ? "draw requested" : "draw");
            node->done = -1;
            return XO_OK;
        }
    };
    static const ScreenOps ops = {screenReturnZero,    screenNoOp,       screenReturnZero,
                                  screenForwardUpdate, screenReturnZero, Check::draw};
    // A display switch pauses for 40 ms and plays the switch-in sound. It then draws one frame
    // with redrawRequest set and drops the two pending ticks, so the counter is 0.
    screenDisplaySwitchedIn = -1;
    screenPendingTicks = 2;
    ASSERT_EQ(screenRun(&ops, nullptr), 0);
    EXPECT_EQ(calls, (Calls{"sleep 40", "sound", "begin", "draw requested", "end"}));
    EXPECT_EQ(screenDisplaySwitchedIn, 0);
    EXPECT_EQ(screenPendingTicks, 0);
}

TEST_F(ScreenLoopTest, ARegisteredSilentScreenHasNoSwitchInSound) {
    static const ScreenOps ops = {
        screenReturnZero, screenNoOp, screenReturnZero, screenForwardUpdate, screenReturnZero, [](ScreenNode* node) {
            node->done = -1;
            return xoError(XO_OK);
        }};
    // Registration is by ops pointer, and the kind is forgotten after the run so other tests see
    // no registered kind.
    ASSERT_EQ(screenRegisterKind(&ops, SCREEN_NO_SWITCH_IN_SOUND), XO_OK);
    screenDisplaySwitchedIn = -1;
    screenPendingTicks = 1;
    ASSERT_EQ(screenRun(&ops, nullptr), 0);
    screenForgetKind(&ops);
    // With SCREEN_NO_SWITCH_IN_SOUND the switch-in frame plays no sound. This draw logs nothing,
    // so only the sleep and the frame's begin and end appear.
    EXPECT_EQ(calls, (Calls{"sleep 40", "begin", "end"}));
    EXPECT_EQ(screenDisplaySwitchedIn, 0);
}

TEST_F(ScreenLoopTest, GuiFollowsThePagesOnlyWhenTheyFlip) {
    for (int32_t pages : {1, 2, 3}) {
        SCOPED_TRACE(pages);
        calls.clear();
        pageCount = pages;
        Script s;
        screenPendingTicks = 1;
        ASSERT_EQ(screenRun(&scriptOps, &s), 0);
        bool retargeted = false;
        for (const std::string& c : calls) retargeted |= c == "gui";
        // The gui is pointed at the new page only when there is more than one page to flip. This
        // holds both inside the loop and for a direct screenEndFrame.
        EXPECT_EQ(retargeted, pages > 1);
        calls.clear();
        screenEndFrame();
        EXPECT_EQ(calls, pages > 1 ? (Calls{"end", "gui"}) : (Calls{"end"}));
    }
}

TEST_F(ScreenLoopTest, SimulatedFrameRateNeverDividesByZero) {
    struct Case {
        int32_t pending, fps;
    } cases[] = {{0, 60}, {1, 30}, {2, 20}, {59, 1}, {-1, 60}, {-5, 60}};
    for (const Case& c : cases) {
        screenPendingTicks = c.pending;
        EXPECT_EQ(screenGetFramesPerSecond(), c.fps) << c.pending;
    }
    screenPendingTicks = 0;
}

TEST_F(ScreenLoopTest, RunProgramResetsTheCountersAndRunsTheFirstScreen) {
    // Stale values are set to show the reset happens even when the first screen fails.
    screenPendingTicks = 9;
    screenFrameDue = 0;
    screenFpsSamplesPending = 3;
    screenFramesCounted = 7;
    // The front-end stage is not up here, so the title screen refuses to run.
    EXPECT_EQ(screenRunProgram(frontendRun), XO_ERR_SANITY);
    EXPECT_EQ(screenPendingTicks, 0);
    EXPECT_EQ(screenFrameDue, -1);
    EXPECT_EQ(screenFpsSamplesPending, 0);
    EXPECT_EQ(screenFramesCounted, 0);
}

TEST_F(ScreenLoopTest, GlobalExitKeyRequestsQuitOnAnyScreen) {
    for (int32_t setting : {0, -1}) {
        SCOPED_TRACE(setting);
        // With KEY_EQUALS held, the quit request takes the value of the setting: 0 when the global
        // exit key is off, -1 when it is on.
        useglobalexitkey = setting;
        screenQuitRequest = 0;
        raw.key[KEY_EQUALS] = 1;
        xoInputTestUse(&raw, 1, 0);
        Script s;
        screenPendingTicks = 1;
        ASSERT_EQ(screenRun(&scriptOps, &s), 0);
        EXPECT_EQ(screenQuitRequest, setting);
    }
    useglobalexitkey = 0;
    screenQuitRequest = 0;
}

// Each update brings the 10 Hz samples of one pass.
std::vector<int32_t> samplesPerUpdate;
size_t updateIndex = 0;
xoError samplingUpdate(ScreenNode*, int32_t) {
    // Updates past the end of the list add no samples.
    if (updateIndex < samplesPerUpdate.size()) screenFpsSamplesPending += samplesPerUpdate[updateIndex];
    updateIndex++;
    return XO_OK;
}
xoError samplingDraw(ScreenNode* node) {
    // The screen ends on the frame drawn after the last listed update.
    if (updateIndex >= samplesPerUpdate.size()) node->done = -1;
    return XO_OK;
}

TEST_F(ScreenLoopTest, FrameRateRingSumsTheLastTenSamples) {
    static const ScreenOps ops = {screenReturnZero, screenNoOp,       screenReturnZero,
                                  samplingUpdate,   screenReturnZero, samplingDraw};
    enablefpsmeasurement = -1;
    // With a null first screen, this only resets the frame-rate ring and counters.
    screenRunProgram(nullptr);  // clears the ring
    // One frame per pass; a pass with three samples records the frame once
    // and two empty samples.
    samplesPerUpdate = {0, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1};
    updateIndex = 0;
    screenPendingTicks = 1;
    ASSERT_EQ(screenRun(&ops, nullptr), 0);
    // Samples taken: 13; the last ten are 0 0 1 1 1 1 1 1 1 1.
    EXPECT_EQ(screenFramesPerSecond, 8);
    EXPECT_EQ(screenGetFramesPerSecond(), 8);
    // 13 samples in a ring of ten leave the index at 13 mod 10 = 3.
    EXPECT_EQ(screenFpsRingIndex, 3);
    // The frame of the last pass is drawn after its sample, so it is counted toward the next one.
    EXPECT_EQ(screenFramesCounted, 1);
    enablefpsmeasurement = 0;
    screenFpsSamplesPending = 0;
}

TEST_F(ScreenLoopTest, FrameRateCountsEveryFrameBetweenSamples) {
    static const ScreenOps ops = {screenReturnZero, screenNoOp,       screenReturnZero,
                                  samplingUpdate,   screenReturnZero, samplingDraw};
    enablefpsmeasurement = -1;
    screenRunProgram(nullptr);  // clears the ring; no title screen here
    // Two seconds at 60 frames a second: one pass a frame, a sample every sixth.
    samplesPerUpdate.assign(120, 0);
    // Samples come on passes 5, 11, ... 119: twenty samples, each closing six frames. The last ten
    // add up to 60.
    for (size_t i = 5; i < samplesPerUpdate.size(); i += 6) samplesPerUpdate[i] = 1;
    updateIndex = 0;
    screenPendingTicks = 1;
    ASSERT_EQ(screenRun(&ops, nullptr), 0);
    EXPECT_EQ(screenFramesPerSecond, 60);
    EXPECT_EQ(screenGetFramesPerSecond(), 60);
    enablefpsmeasurement = 0;
    screenFpsSamplesPending = 0;
}

// The key that ends a nested screen, still held when it returns, is no press
// for the screen that ran it, neither in the same update nor in the next.
xoInputRaw* loopRaw = nullptr;
int32_t escSeenBelow = 0;
xoError closesOnEsc(ScreenNode* node, int32_t) {
    // The first update presses ESC in raw. The next sees it as a press and ends the nested screen
    // while the key is still held.
    if (xoKeyPressed(KEY_ESC)) node->done = -1;
    else loopRaw->key[KEY_ESC] = 1;
    return XO_OK;
}
xoError runsTheNestedOne(ScreenNode* node, int32_t) {
    static const ScreenOps nested = {screenReturnZero, screenNoOp,       screenReturnZero,
                                     closesOnEsc,      screenReturnZero, screenReturnZero};
    Script* s = scriptOf(node);
    // The nested screen runs only in the first update. The checks below cover the same update and
    // the two after it.
    if (s->updates++ == 0) {
        xoError rc = screenRun(&nested, nullptr);
        if (rc < 0) return rc;
    }
    if (xoKeyPressed(KEY_ESC)) ++escSeenBelow;
    if (s->updates == 3) node->done = -1;
    return XO_OK;
}

TEST_F(ScreenLoopTest, TheKeyThatEndsANestedScreenIsNotSeenBelow) {
    loopRaw = &raw;
    escSeenBelow = 0;
    static const ScreenOps outer = {scriptEnter,      scriptLeave,      screenReturnZero,
                                    runsTheNestedOne, screenReturnZero, screenReturnZero};
    Script s;
    screenPendingTicks = 1;
    ASSERT_EQ(screenRun(&outer, &s), 0);
    EXPECT_EQ(s.updates, 3);
    EXPECT_EQ(escSeenBelow, 0);
    // ESC is still held at the end, so the press was hidden from the outer screen, not released.
    EXPECT_EQ(xoKeyHeldDown(KEY_ESC), 1);
}

// A screen that marks itself still in the loop's frames; in its second
// update it draws frames of its own outside the loop, as a box opening or
// the top drawn afresh on every page does, and ends.
struct OutsideFrames {
    // Chooses between a single screenDrawTopOnEveryPage call and one empty begin/end frame per
    // page.
    bool drawTop = false;  // else frames begun and ended with nothing of the screen drawn
    int32_t updates = 0;
    bool marking = true;
    bool markedAfter = false;
};
OutsideFrames* outsideFramesOf(ScreenNode* node) { return static_cast<OutsideFrames*>(node->user); }
xoError outsideFramesUpdate(ScreenNode* node, int32_t) {
    OutsideFrames* s = outsideFramesOf(node);
    // The first update leaves the loop's draw to mark the screen still. The second stops marking
    // and draws its own frames.
    if (++s->updates < 2) return XO_OK;
    s->marking = false;
    if (s->drawTop) {
        xoError rc = screenDrawTopOnEveryPage();
        if (rc < 0) return rc;
    } else {
        for (int32_t p = 0; p < pageCount; ++p) {
            screenBeginFrame();
            screenEndFrame();
        }
    }
    // Read after the outside frames, each of which starts with no still mark.
    s->markedAfter = screenIsMarkedStill(node);
    node->done = -1;
    return XO_OK;
}
xoError outsideFramesDraw(ScreenNode* node) {
    if (outsideFramesOf(node)->marking) screenMarkStill(node);
    return XO_OK;
}

// A still mark is the frame's own: a frame drawn outside the loop starts
// with none, so the mark of a screen that did not mark itself in it (or that
// has ended since) is not read as still.
TEST_F(ScreenLoopTest, AFrameDrawnOutsideTheLoopStartsWithNoStillMark) {
    static const ScreenOps ops = {screenReturnZero,    screenNoOp,       screenReturnZero,
                                  outsideFramesUpdate, screenReturnZero, outsideFramesDraw};
    for (bool drawTop : {false, true}) {
        for (int32_t pages : {1, 3}) {
            SCOPED_TRACE(std::string(drawTop ? "the top drawn on every page" : "frames of a box") + ", " +
                         std::to_string(pages) + " pages");
            pageCount = pages;
            OutsideFrames s;
            s.drawTop = drawTop;
            screenPendingTicks = 1;
            ASSERT_EQ(screenRun(&ops, &s), 0);
            EXPECT_EQ(s.updates, 2);
            EXPECT_FALSE(s.markedAfter);
        }
    }
}

// Waits for input answer in turn from this list (then 1); each brings
// ticksPerInputWait ticks, as a timer left running would.
std::vector<int32_t> inputWaits;
size_t inputWaitIndex = 0;
int32_t ticksPerInputWait = 0;
// Logs the timeout in ms, then returns the next listed answer, or 1 once the list runs out. In
// these tests 0 means no input yet.
int32_t fakeInputWait(int32_t ms) {
    calls.push_back("input " + std::to_string(ms));
    screenPendingTicks += ticksPerInputWait;
    return inputWaitIndex < inputWaits.size() ? inputWaits[inputWaitIndex++] : 1;
}
void fakeTimerStop() { calls.push_back("timer stop"); }
void fakeTimerStart() { calls.push_back("timer start"); }
const ScreenPlatform inputPlatform = {fakeSleep, fakeBegin, fakeEnd,  fakePages,
                                      fakeGui,   fakeSound, fakeWait, fakeInputWait};

class ScreenStillTest : public ScreenLoopTest {
protected:
    void SetUp() override {
        ScreenLoopTest::SetUp();
        screenTestUsePlatform(&inputPlatform);
        inputWaits.clear();
        inputWaitIndex = 0;
        ticksPerInputWait = 0;
        // Installs the timer stop and start hooks, so the still tests can see the tick timer
        // stopped while the screen sleeps and started again once input arrives.
        screenSetTickTimer(fakeTimerStop, fakeTimerStart);
    }
    void TearDown() override {
        screenSetTickTimer(nullptr, nullptr);
        ScreenLoopTest::TearDown();
    }
};

TEST_F(ScreenStillTest, AStillScreenSleepsUntilInputAndReadsItAtOnce) {
    Script s;
    s.stillFromFrame = 1;
    s.doneAfterFrames = 2;
    // The first 0 answers the immediate check (input 0). The two 0s after it are 250 ms sleeps
    // with no input, and the final 1 wakes the screen.
    inputWaits = {0, 0, 0, 1};
    screenPendingTicks = 1;
    ASSERT_EQ(screenRun(&scriptOps, &s), 0);
    // No wait for a tick once input came: its tick runs at once.
    EXPECT_EQ(calls, (Calls{"s enter", "s update 1", "s tick",    "begin",     "s erase",   "s draw",      "end",
                            "input 0", "timer stop", "input 250", "input 250", "input 250", "timer start", "s update 1",
                            "s tick",  "begin",      "s erase",   "s draw",    "end",       "s leave"}));
}

TEST_F(ScreenStillTest, TicksThatCameWhileStillAreDropped) {
    // With no timer hooks nothing is stopped. The 40 ticks each wait adds pile up, but they are
    // dropped, and the next update gets 1.
    screenSetTickTimer(nullptr, nullptr);
    Script s;
    s.stillFromFrame = 1;
    s.doneAfterFrames = 2;
    inputWaits = {0, 0, 1};
    ticksPerInputWait = 40;
    screenPendingTicks = 1;
    ASSERT_EQ(screenRun(&scriptOps, &s), 0);
    EXPECT_EQ(calls,
              (Calls{"s enter", "s update 1", "s tick", "begin", "s erase", "s draw", "end", "input 0", "input 250",
                     "input 250", "s update 1", "s tick", "begin", "s erase", "s draw", "end", "s leave"}));
}

// Putting the frame on view waits for the retrace, about a tick's time: a
// tick is due again by then, and would change nothing on a still screen.
void fakeEndWithTick() {
    calls.push_back("end");
    screenPendingTicks += 1;
}
const ScreenPlatform retracePlatform = {fakeSleep, fakeBegin, fakeEndWithTick, fakePages,
                                        fakeGui,   fakeSound, fakeWait,        fakeInputWait};

TEST_F(ScreenStillTest, ATickDueOnceTheStillFrameIsOutIsDroppedToo) {
    // Its end of frame adds a tick, which must not cut the still wait short.
    screenTestUsePlatform(&retracePlatform);
    Script s;
    s.stillFromFrame = 1;
    s.doneAfterFrames = 2;
    inputWaits = {0, 0, 1};
    screenPendingTicks = 1;
    ASSERT_EQ(screenRun(&scriptOps, &s), 0);
    EXPECT_EQ(calls, (Calls{"s enter", "s update 1", "s tick", "begin", "s erase", "s draw", "end", "input 0",
                            "timer stop", "input 250", "input 250", "timer start", "s update 1", "s tick", "begin",
                            "s erase", "s draw", "end", "s leave"}));
}

TEST_F(ScreenStillTest, AScreenStillForSomeTicksSleepsTheirTimeOrUntilInput) {
    // The waits total the ticks' time (1/60 s each) and the ticks then all
    // run; input that comes first brings the ticks waited through whole, one
    // at least. Marked again in the same frame (a box over it), the earliest
    // wake holds.
    struct Case {
        const char* what;
        std::vector<int32_t> stillFor;
        std::vector<int32_t> waits;
        Calls sleep;
        int32_t ticksAfter;
    } cases[] = {
        {"4 ticks", {4}, {0, 0}, {"input 66"}, 4},
        {"20 ticks", {20}, {0, 0, 0}, {"input 250", "input 83"}, 20},
        {"input in the second wait", {20}, {0, 0, 1}, {"input 250", "input 83"}, 15},
        {"input in the first wait", {20}, {0, 1}, {"input 250"}, 1},
        {"a box over it", {9, 0}, {0, 0}, {"input 150"}, 9},
        {"the earliest", {30, 6, 12}, {0, 0}, {"input 100"}, 6},
        {"no tick is no wait", {-3}, {0, 0}, {"input 16"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        // The first entry of each list answers the immediate input check.
        inputWaits = c.waits;
        inputWaitIndex = 0;
        Script s;
        s.stillFromFrame = 1;
        s.stillFor = c.stillFor;
        s.doneAfterFrames = 2;
        screenPendingTicks = 1;
        ASSERT_EQ(screenRun(&scriptOps, &s), 0);
        Calls expected = {"s enter", "s update 1", "s tick",  "begin",     "s erase",
                          "s draw",  "end",        "input 0", "timer stop"};
        expected.insert(expected.end(), c.sleep.begin(), c.sleep.end());
        expected.push_back("timer start");
        expected.push_back("s update " + std::to_string(c.ticksAfter));
        for (int i = 0; i < c.ticksAfter; ++i) expected.push_back("s tick");
        for (const char* rest : {"begin", "s erase", "s draw", "end", "s leave"}) expected.push_back(rest);
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(ScreenStillTest, OtherwiseEveryDueTickRuns) {
    // A screen that is not still, held input, input already there, or no
    // wait for input here: the loop ticks on, and a long sleep's ticks all run.
    struct Case {
        const char* what;
        int32_t stillFromFrame;
        bool keyHeld;
        std::vector<int32_t> waits;
        Calls afterFirstFrame;
    } cases[] = {
        {"not still", 0, false, {}, {"wait"}},
        {"key held", 1, false, {}, {"wait"}},
        {"input there", 1, false, {1}, {"input 0", "wait"}},
        {"no waiting here", 1, false, {-1}, {"input 0", "wait"}},
    };
    // Set after the table is built, so only the key-held case holds a key.
    cases[1].keyHeld = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        // A held key keeps a still screen ticking, so it goes straight to the tick wait.
        raw.key[KEY_SPACE] = c.keyHeld ? 1 : 0;
        xoInputTestUse(&raw, 1, 0);
        inputWaits = c.waits;
        inputWaitIndex = 0;
        // Each wait for a tick brings 30, and they all run in the next batch instead of being
        // dropped.
        ticksPerSleep = 30;
        Script s;
        s.stillFromFrame = c.stillFromFrame;
        s.doneAfterFrames = 2;
        screenPendingTicks = 1;
        ASSERT_EQ(screenRun(&scriptOps, &s), 0);
        Calls expected = {"s enter", "s update 1", "s tick", "begin", "s erase", "s draw", "end"};
        expected.insert(expected.end(), c.afterFirstFrame.begin(), c.afterFirstFrame.end());
        expected.push_back("s update 30");
        for (int i = 0; i < 30; ++i) expected.push_back("s tick");
        for (const char* rest : {"begin", "s erase", "s draw", "end", "s leave"}) expected.push_back(rest);
        EXPECT_EQ(calls, expected);
    }
    raw.key[KEY_SPACE] = 0;
}

}  // namespace

TEST(ScreenTick, SignalledTicksAreCountedAndEndTheWait) {
    // This test has no fixture, so no test platform is set. The real wait is used, driven by
    // signals from another thread.
    screenPendingTicks = 0;
    // The timer runs on a thread of its own.
    std::thread timer([] {
        screenSignalTick();
        screenSignalTick();
    });
    timer.join();
    // Both signals come before the wait, so it returns at once with both counted.
    screenWaitForTick();
    EXPECT_EQ(screenPendingTicks, 2);
    // Without a timer a wait still ends.
    screenWaitForTick();
    EXPECT_EQ(screenPendingTicks, 2);
    screenPendingTicks = 0;
}
