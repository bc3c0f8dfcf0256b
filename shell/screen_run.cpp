// The run entry and the quit confirmation.
#include <allegro.h>

#include "shell/audio.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"

// Counters and the FPS ring are cleared first, so figures from an earlier run do not carry over. A
// null run counts as success.
xoError screenRunProgram(xoError (*run)()) {
    clear_keybuf();
    screenPendingTicks = 0;
    screenFrameDue = -1;
    screenFpsSamplesPending = 0;
    screenFramesCounted = 0;
    screenFramesPerSecond = 0;
    if (enablefpsmeasurement) {
        for (int32_t& entry : screenFpsRing) entry = 0;
        screenFpsRingIndex = 0;
    }
    xoError rc = run ? run() : XO_OK;
    musicStop();
    // Music stops whatever run returns. Only negative results are passed on; any positive result
    // becomes XO_OK.
    return rc < 0 ? rc : XO_OK;
}

// screenQuitRequest chooses between exiting the program and quitting the level. Both fill the same
// format, and the yes/no box's answer is returned as is.
int32_t screenConfirmQuit() {
    const char* format = "You are about to %s the %s. Are you sure?";
    if (screenQuitRequest)
        return xoguiMessageBoxYesNo(guiStyleNormal, "Exit confirmation", 0x90000, format, "exit", "program");
    return xoguiMessageBoxYesNo(guiStyleNormal, "Quit confirmation", 0x90000, format, "quit", "level");
}
