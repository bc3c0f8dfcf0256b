// The main loop of one screen: ticks into updates and ticks, one frame per batch.
#include <allegro.h>

#include <algorithm>

#include "platform/input_pump.h"
#include "platform/process_end.h"
#include "shell/audio.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "shell/sound_slots.h"
#include "xo/xoinput.h"

std::atomic<int32_t> screenPendingTicks{0};
std::atomic<int32_t> screenQuitRequest{0};
std::atomic<int32_t> screenFpsSamplesPending{0};
std::atomic<int32_t> screenDisplaySwitchedIn{0};
int32_t screenFrameDue = 0;
int32_t screenFramesCounted = 0;
int32_t screenFpsRing[SCREEN_FPS_RING_SIZE];
int32_t screenFpsRingIndex = 0;
int32_t screenFramesPerSecond = 0;

static void screenRealSleep(int32_t ms) { rest(ms); }

static int32_t screenRealWaitForInput(int32_t ms) { return platformWaitForInput(ms); }

// What was put on view goes out at once, and input that came meanwhile is read.
static void screenRealEndFrame() {
    displayEndFrame();
    platformPumpInput();
}

// Both GUI styles draw on the page of this frame.
static void screenRetargetGuiStyles() {
    xoguiInstance* styles[] = {guiStyleError, guiStyleNormal};
    for (xoguiInstance* style : styles) {
        if (!style) continue;
        xoguiSetCurrentPage(style, displayPageIndex);
        xoguiSetTarget(style, displayDrawTarget);
    }
}

// Sound effect 0 from the top-left corner.
static void screenPlaySwitchSound() { soundPlayAt(SOUND_SWITCH_IN, 0, 0); }

static const ScreenPlatform screenRealPlatform = {
    screenRealSleep,         displayBeginFrame,     screenRealEndFrame, displayGetPageCount,
    screenRetargetGuiStyles, screenPlaySwitchSound, screenWaitForTick,  screenRealWaitForInput,
};
static const ScreenPlatform* screenPlatform = &screenRealPlatform;

void screenTestUsePlatform(const ScreenPlatform* platform) {
    screenPlatform = platform ? platform : &screenRealPlatform;
}

const ScreenPlatform* screenTestRealPlatform() { return &screenRealPlatform; }

void screenResetTicks() { screenPendingTicks = 0; }

// The screen that marked itself still in the frame just drawn, and for how
// many ticks at most (0: until input).
static ScreenNode* screenStillNode = nullptr;
static int32_t screenStillTicks = 0;

// Every frame starts with no screen marked still, the loop's own and those
// drawn outside it alike: a mark is only ever the frame's own, never one
// left by a screen that has ended since.
void screenBeginFrame() {
    screenPlatform->beginFrame();
    screenStillNode = nullptr;
    screenStillTicks = 0;
}

int32_t screenCurrentPageCount() { return screenPlatform->pageCount(); }

// The GUI styles follow the page being drawn when pages flip.
static void screenRetargetGui() {
    int32_t pages = screenPlatform->pageCount();
    if (pages == 2 || pages == 3) screenPlatform->retargetGui();
}

void screenEndFrame() {
    screenPlatform->endFrame();
    screenRetargetGui();
}

int32_t screenGetFramesPerSecond() {
    if (enablefpsmeasurement) return screenFramesPerSecond;
    // The counter falls below zero after nested screens consumed ticks.
    int32_t divisor = screenPendingTicks + 1;
    return 60 / (divisor < 1 ? 1 : divisor);
}

static void screenDisplaySwitched(ScreenNode* node) {
    screenPlatform->sleep(40);
    displayForgetPresented();
    node->redrawRequest = -1;
    if (screenIsOverlay(node)) screenInvalidateBelow(node);
    if (screenPlaysSwitchInSound(node)) screenPlatform->playSwitchSound();
    screenDisplaySwitchedIn = 0;
    screenPendingTicks = 0;
}

xoError screenDrawTopOnEveryPage() {
    ScreenNode* node = screenStackTop;
    if (!node) return XO_OK;
    for (int32_t p = 0; p < screenPlatform->pageCount(); p++) {
        screenInvalidate(node);
        screenBeginFrame();
        xoError rc = node->ops->erase(node);
        if (rc >= 0) rc = node->ops->draw(node);
        screenPlatform->endFrame();
        screenRetargetGui();
        if (rc < 0) return rc;
    }
    return XO_OK;
}

static void screenSampleFrameRate() {
    bool first = true;
    while (screenFpsSamplesPending > 0) {
        int32_t entry = first ? screenFramesCounted : 0;
        first = false;
        screenFramesPerSecond += entry - screenFpsRing[screenFpsRingIndex];
        screenFpsRing[screenFpsRingIndex] = entry;
        screenFpsRingIndex = (screenFpsRingIndex + 1) % SCREEN_FPS_RING_SIZE;
        screenFpsSamplesPending--;
    }
    // Frames drawn between samples count towards the next one.
    if (!first) screenFramesCounted = 0;
}

void screenMarkStill(ScreenNode* node) { screenStillNode = node; }

void screenMarkStillFor(ScreenNode* node, int32_t ticks) {
    if (ticks < 1) ticks = 1;
    if (screenStillTicks == 0 || ticks < screenStillTicks) screenStillTicks = ticks;
    screenStillNode = node;
}

bool screenIsMarkedStill(const ScreenNode* node) { return node && screenStillNode == node; }

// How long one wait for input lasts at most; an end signal ends it at once.
constexpr int32_t SCREEN_STILL_WAIT_MS = 250;

static void (*screenTickTimerStop)() = nullptr;
static void (*screenTickTimerStart)() = nullptr;

void screenSetTickTimer(void (*stop)(), void (*start)()) {
    screenTickTimerStop = stop;
    screenTickTimerStart = start;
}

// Until input comes the ticks would change nothing: the timer is stopped,
// and once input came it runs again from a tick that reads that input at
// once. A screen still for some ticks only wakes after their time at the
// latest, with those ticks to run; input that comes first brings the ticks
// whose time was waited through whole (one at least).
static void screenSleepWhileStill(int32_t ticks) {
    if (screenPlatform->waitForInput(0) != 0) return;
    if (screenTickTimerStop) screenTickTimerStop();
    screenPendingTicks = 0;
    const int32_t totalMs = ticks > 0 ? ticks * 1000 / 60 : 0;
    int32_t waitedMs = 0;
    int32_t r = 0;
    while (r == 0 && !platformEndSignal()) {
        int32_t ms = SCREEN_STILL_WAIT_MS;
        if (ticks > 0) {
            if (waitedMs >= totalMs) break;
            ms = std::min(ms, totalMs - waitedMs);
        }
        r = screenPlatform->waitForInput(ms);
        if (r == 0) waitedMs += ms;
    }
    int32_t due = 1;
    if (ticks > 0 && r == 0) due = ticks;
    else if (ticks > 0) due = std::max<int32_t>(1, waitedMs * 60 / 1000);
    screenPendingTicks = platformEndSignal() ? 0 : due;
    if (screenTickTimerStart) screenTickTimerStart();
}

xoError screenLoop(ScreenNode* node) {
    const ScreenOps* ops = node->ops;
    bool fps = enablefpsmeasurement;
    for (;;) {
        if (platformEndSignal()) return SCREEN_ERR_ENDED;
        if (node->done) return XO_OK;
        while (screenPendingTicks <= 0) {
            if (platformEndSignal()) return SCREEN_ERR_ENDED;
            screenPlatform->waitForTick();
        }

        while (screenPendingTicks > 0 && !node->done) {
            int32_t n = screenPendingTicks;
            xoPollInput();
            if (useglobalexitkey && xoKeyPressed(KEY_EQUALS)) screenQuitRequest = -1;
            xoError rc = ops->update(node, n);
            if (rc < 0) return rc;
            if (node->done) {
                screenFrameDue = -1;
                return XO_OK;
            }
            for (int32_t i = 0; i < n; i++) {
                rc = ops->tick(node);
                if (rc < 0) return rc;
                if (node->done) {
                    screenFrameDue = -1;
                    return XO_OK;
                }
                screenPendingTicks--;
            }
            if (screenDisplaySwitchedIn) screenDisplaySwitched(node);
            screenFrameDue = -1;
        }

        if (fps) screenSampleFrameRate();
        if (!screenFrameDue) continue;

        screenBeginFrame();
        xoError rc = ops->erase(node);
        if (rc < 0) return rc;
        rc = ops->draw(node);
        if (rc < 0) return rc;
        screenPlatform->endFrame();
        screenRetargetGui();
        screenFrameDue = 0;
        if (fps) screenFramesCounted++;
        if (node->done) return XO_OK;
        // A tick that came while the frame was drawn (a wait for the retrace
        // takes about one) would change nothing either.
        if (screenStillNode == node && screenStackTop == node && xoInputIsQuiet() && screenPlatform->waitForInput)
            screenSleepWhileStill(screenStillTicks);
    }
}
