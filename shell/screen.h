// Screen stack and main loop.
#pragma once
#include <atomic>
#include <cstdint>

#include "xo/xoerror.h"

struct ScreenNode;

// Slots in order: enter, leave, tick, update(pending ticks), erase, draw.
struct ScreenOps {
    xoError (*enter)(ScreenNode* node);
    void (*leave)(ScreenNode* node);
    xoError (*tick)(ScreenNode* node);
    xoError (*update)(ScreenNode* node, int32_t n);
    xoError (*erase)(ScreenNode* node);
    xoError (*draw)(ScreenNode* node);
};

struct ScreenNode {
    const ScreenOps* ops;
    ScreenNode* below;
    ScreenNode* above;
    void* user;
    int32_t done;
    int32_t redrawRequest;
    int32_t requestHistory1;
    int32_t requestHistory2;
    int32_t fullRedraw;
    int32_t newRequest;
    // An overlay already taken off the screen, ending: it draws only what
    // lies below it.
    int32_t hidden;
};

constexpr int32_t SCREEN_FPS_RING_SIZE = 10;

// What every screen loop, box and library dialog returns once the program
// was told to end (platformEndSignal): it goes up to the run entry like a
// failure, past every screen and question.
constexpr xoError SCREEN_ERR_ENDED = XO_ERR_ENDED;

extern ScreenNode* screenStackTop;
// Written by the timer and window callbacks as well as the main thread.
extern std::atomic<int32_t> screenPendingTicks;
extern std::atomic<int32_t> screenQuitRequest;
extern std::atomic<int32_t> screenFpsSamplesPending;
extern int32_t screenFrameDue;
extern int32_t screenFramesCounted;
extern int32_t screenFpsRing[SCREEN_FPS_RING_SIZE];
extern int32_t screenFpsRingIndex;
extern int32_t screenFramesPerSecond;

// Called by the logic timer: one more tick is pending, and a wait ends.
void screenSignalTick();
// Sleeps until a tick is signalled, at most one tick's time.
void screenWaitForTick();

// Called by the looping screen's draw when nothing it shows moves or waits on
// time and only input could change that: once the frame is out the loop
// sleeps until input comes, instead of running ticks that would change
// nothing, and those ticks are dropped.
void screenMarkStill(ScreenNode* node);
// The same for a screen whose picture next changes after `ticks` ticks by
// itself (a light that blinks): the loop sleeps until input comes or their
// time has passed, then runs them. A box that marks itself still over it
// keeps the earliest such wake of the frame.
void screenMarkStillFor(ScreenNode* node, int32_t ticks);
// Whether node marked itself still in the frame being drawn: an overlay that
// draws the screen below asks after that draw.
bool screenIsMarkedStill(const ScreenNode* node);
// How the stage that installs the ticks' timer stops and starts it again;
// without them the timer runs on through the sleep.
void screenSetTickTimer(void (*stop)(), void (*start)());

// -1 after the display switched back in; the main loop clears it.
extern std::atomic<int32_t> screenDisplaySwitchedIn;

// Traits of screens, registered by their modules at their stage's start.
constexpr int32_t SCREEN_OVERLAY = 1;             // drawn over the screen below
constexpr int32_t SCREEN_NO_SWITCH_IN_SOUND = 2;  // silent when the display comes back
xoError screenRegisterKind(const ScreenOps* ops, int32_t traits);
void screenForgetKind(const ScreenOps* ops);
int32_t screenKindTraits(const ScreenOps* ops);
bool screenPlaysSwitchInSound(const ScreenNode* node);

xoError screenRun(const ScreenOps* ops, void* user);
xoError screenLoop(ScreenNode* node);
// Resets the loop's counters and runs the program's first screen; null runs none.
xoError screenRunProgram(xoError (*run)());

ScreenNode* screenTop();
bool screenIsOverlay(const ScreenNode* node);
bool screenIsDialog(const ScreenNode* node);
bool screenIsTop(const ScreenOps* ops);
ScreenNode* screenSkipDialogsBelow(ScreenNode* node);
ScreenNode* screenTopNonDialog();

void screenInvalidate(ScreenNode* node);
void screenInvalidateBelow(ScreenNode* node);
void screenInvalidateAbove(ScreenNode* node);
void screenUpdateRedrawFlags(ScreenNode* node);
bool screenNeedsFullRedraw(const ScreenNode* node);
bool screenRedrawRequested(const ScreenNode* node);

// The page count as the loop sees it (a test's fake included).
int32_t screenCurrentPageCount();
void screenResetTicks();
void screenBeginFrame();
void screenEndFrame();
// The top screen drawn afresh on every page, before a loop of the library's
// own shows over it.
xoError screenDrawTopOnEveryPage();
int32_t screenConfirmQuit();
int32_t screenGetFramesPerSecond();

int32_t debugTextDisplayInfo();
int32_t debugTextPointerInfo();

// Empty slots and the forwarding slots of overlays.
void screenNoOp(ScreenNode* node);
xoError screenReturnZero(ScreenNode* node);
xoError screenForwardTick(ScreenNode* node);
xoError screenForwardUpdate(ScreenNode* node, int32_t n);

// What the loop needs from the machine; tests put fakes in its place.
struct ScreenPlatform {
    void (*sleep)(int32_t ms);
    void (*beginFrame)();
    void (*endFrame)();
    int32_t (*pageCount)();
    void (*retargetGui)();
    void (*playSwitchSound)();
    void (*waitForTick)();
    // 1 input came (or may have), 0 the time ran out, -1 no wait for input here.
    int32_t (*waitForInput)(int32_t ms);
};
// null restores the real one.
void screenTestUsePlatform(const ScreenPlatform* platform);
// The real one, for a test that wraps parts of it.
const ScreenPlatform* screenTestRealPlatform();
