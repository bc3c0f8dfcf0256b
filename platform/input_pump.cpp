// Holding the library's background thread on X, and reading X input instead.
#include "platform/input_pump.h"

#include <allegro.h>

#if defined(ALLEGRO_UNIX) && defined(ALLEGRO_WITH_XWINDOWS)
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#define PLATFORM_X_INPUT 1
#endif

static bool pumpHeld = false;  // the thread is held and the game reads the events
static int pumpLent = 0;       // nested loops of the library running now

#ifdef PLATFORM_X_INPUT
// Only the threaded manager can be held, and only the X driver reads input
// there; digital sound drivers mix in that thread.
static bool pumpCanHold() {
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS) return false;
    if (!_unix_bg_man || !_unix_bg_man->multi_threaded) return false;
    return !digi_driver || digi_driver->id == DIGI_NONE;
}

void platformInputPumpStart() {
    if (pumpHeld || !pumpCanHold()) return;
    _unix_bg_man->disable_interrupts();
    pumpHeld = true;
    pumpLent = 0;
    _xwin_handle_input();
}

void platformInputPumpStop() {
    if (!pumpHeld) return;
    pumpHeld = false;
    if (pumpLent == 0) _unix_bg_man->enable_interrupts();
    pumpLent = 0;
}

void platformPumpInput() {
    if (pumpHeld && pumpLent == 0) _xwin_handle_input();
}

void platformLendInputThread() {
    if (pumpHeld && pumpLent++ == 0) _unix_bg_man->enable_interrupts();
}

void platformTakeBackInputThread() {
    if (pumpHeld && pumpLent > 0 && --pumpLent == 0) {
        _unix_bg_man->disable_interrupts();
        _xwin_handle_input();
    }
}
#else
void platformInputPumpStart() {}
void platformInputPumpStop() {}
void platformPumpInput() {}
void platformLendInputThread() {}
void platformTakeBackInputThread() {}
#endif
