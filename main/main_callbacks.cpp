// Callbacks of the timers, the window and the library.
#include "main/main_callbacks.h"

#include <allegro.h>

#include <cstdlib>

#include "main/main_output.h"
#include "shell/display.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "xo/xoshown_name.h"

// Counts the asserts in progress, so an assert raised while the first one's box is still being
// shown (nesting above 1) falls back to the library's plain allegro_message.
static int32_t mainAssertNesting = 0;

// Only sets the quit flag; the screen module decides what to do with the close request.
void mainOnCloseButton() { screenQuitRequest = -1; }

void mainOnLogicTimer() { screenSignalTick(); }

void mainOnFpsTimer() { screenFpsSamplesPending++; }

// Returns 0 when ALLEGRO_ASSERT is set in the environment, which leaves the assert to the
// library's own handling; otherwise returns 1, as handled here.
int mainOnAllegroAssert(const char* text) {
    mainAssertNesting++;
    if (std::getenv("ALLEGRO_ASSERT")) {
        mainAssertNesting--;
        return 0;
    }
    if (guiStyleNormal) {
        // The draw target is released before any box is shown, unless acquiring is disabled or no
        // target exists.
        if (!forcedisableacquire && displayDrawTarget) release_bitmap(displayDrawTarget);
        if (mainAssertNesting == 1)
            xoguiMessageBox(guiStyleError, "Oh sugar!", "Houston, we have a problem!", 0x150000, "%s", text);
        else allegro_message("ASSERT FAILURE!: %s", text);
    }
    mainAssertNesting--;
    return 1;
}

// Shows the box in the error style when that style exists; before that, the same text goes to
// standard output.
void mainOnDatafileError(const char* path, xoError code) {
    if (guiStyleError) {
        // The reason the check logged stays readable beside the box.
        displayMoveLogLineDown();
        xoguiMessageBox(guiStyleError, "Oh dear!", "ERROR!", 0x10000,
                        "Unable to load the datafile \"%s\".\nThe following error occured:\n%s", xoShownName(path),
                        xoGetErrorString(code));
    } else {
        mainPrint("Pocklets: Error!: Unable to load the datafile \"%s\".\nThe following error occured:\n%s",
                  xoShownName(path), xoGetErrorString(code));
    }
}
