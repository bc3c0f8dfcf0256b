// The sixteen start-up stages and their unwinding.
#pragma once
#include <cstdint>

#include "xo/xoerror.h"

constexpr int32_t MAIN_STAGE_COUNT = 16;

struct MainStage {
    const char* logLine;
    xoError (*init)();
    void (*shutdown)();
    const char* failureMessage;  // its %s is the text of the init's result
};

// -1 once a stage's init has succeeded.
extern int32_t mainStageDone[MAIN_STAGE_COUNT];

// Runs every stage in order; on a failure undoes what was set up, prints the
// stage's message and returns the code.
xoError mainStartup();
// Shuts down every stage that is up, last first.
void mainShutdown();

// Stage 0: the library, settings, keyboard, timers and mouse.
xoError mainGeneralInit();
void mainGeneralTeardown();

// Test seam: runs the given sixteen stages instead (null restores), with
// their done flags cleared.
void mainTestUseStages(const MainStage* stages);
