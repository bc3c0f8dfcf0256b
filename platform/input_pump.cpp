// Holding the library's background thread on X, and reading X input instead.
#include "platform/input_pump.h"

#include <allegro.h>

#if defined(ALLEGRO_UNIX) && defined(ALLEGRO_WITH_XWINDOWS)
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <signal.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#define PLATFORM_X_INPUT 1
#endif

#ifdef PLATFORM_X_INPUT
static std::atomic<bool> pumpHeld{false};  // the thread is held and the game reads the events
static int pumpLent = 0;                   // nested loops of the library running now
static bool pumpReading = false;           // inside the library's reading of X events

// The library's exit joins the thread, which never comes while it is held,
// and its signal handler aborts when it finds the thread held: the thread
// is given back first on every way out.
static const int pumpSignals[] = {SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGSEGV, SIGTERM};
constexpr int PUMP_SIGNAL_COUNT = sizeof pumpSignals / sizeof pumpSignals[0];
static struct sigaction pumpLibrarySignal[PUMP_SIGNAL_COUNT];
static bool pumpSignalWrapped[PUMP_SIGNAL_COUNT];

static void pumpLetGo() {
    if (pumpHeld.exchange(false) && pumpLent == 0) _unix_bg_man->enable_interrupts();
    pumpLent = 0;
}

// An exit from within the reading is X's own on a lost connection: given
// back, the thread would read the dead connection and exit again while this
// exit waits for it, so the process ends here.
static void pumpAtExit() {
    if (pumpReading && pumpHeld) {
        std::fflush(nullptr);
        _exit(1);
    }
    pumpLetGo();
}

static void pumpRead() {
    pumpReading = true;
    _xwin_handle_input();
    pumpReading = false;
}

static void pumpOnSignal(int sig, siginfo_t* info, void* context) {
    pumpLetGo();
    for (int i = 0; i < PUMP_SIGNAL_COUNT; i++) {
        if (pumpSignals[i] != sig) continue;
        const struct sigaction& library = pumpLibrarySignal[i];
        if (library.sa_flags & SA_SIGINFO) library.sa_sigaction(sig, info, context);
        else library.sa_handler(sig);
        return;
    }
}

static void pumpWrapSignals() {
    for (int i = 0; i < PUMP_SIGNAL_COUNT; i++) {
        struct sigaction library;
        if (sigaction(pumpSignals[i], nullptr, &library) != 0) continue;
        if (!(library.sa_flags & SA_SIGINFO) && (library.sa_handler == SIG_DFL || library.sa_handler == SIG_IGN))
            continue;
        struct sigaction ours = {};
        ours.sa_sigaction = pumpOnSignal;
        ours.sa_flags = SA_SIGINFO | (library.sa_flags & SA_RESTART);
        sigemptyset(&ours.sa_mask);
        if (sigaction(pumpSignals[i], &ours, nullptr) != 0) continue;
        pumpLibrarySignal[i] = library;
        pumpSignalWrapped[i] = true;
    }
}

static void pumpUnwrapSignals() {
    for (int i = 0; i < PUMP_SIGNAL_COUNT; i++) {
        if (pumpSignalWrapped[i]) sigaction(pumpSignals[i], &pumpLibrarySignal[i], nullptr);
        pumpSignalWrapped[i] = false;
    }
}

// Only the threaded manager can be held, and only the X driver reads input
// there; digital sound drivers mix in that thread.
static bool pumpCanHold() {
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS) return false;
    if (!_unix_bg_man || !_unix_bg_man->multi_threaded) return false;
    return !digi_driver || digi_driver->id == DIGI_NONE;
}

void platformInputPumpStart() {
    static bool atExitSet = false;
    if (pumpHeld || !pumpCanHold()) return;
    if (!atExitSet && std::atexit(pumpAtExit) != 0) return;
    atExitSet = true;
    pumpWrapSignals();
    _unix_bg_man->disable_interrupts();
    pumpLent = 0;
    pumpHeld = true;
    pumpRead();
}

void platformInputPumpStop() {
    if (!pumpHeld) return;
    pumpLetGo();
    pumpUnwrapSignals();
}

void platformPumpInput() {
    if (pumpHeld && pumpLent == 0) pumpRead();
}

void platformLendInputThread() {
    if (pumpHeld && pumpLent++ == 0) _unix_bg_man->enable_interrupts();
}

void platformTakeBackInputThread() {
    if (pumpHeld && pumpLent > 0 && --pumpLent == 0) {
        _unix_bg_man->disable_interrupts();
        pumpRead();
    }
}
#else
void platformInputPumpStart() {}
void platformInputPumpStop() {}
void platformPumpInput() {}
void platformLendInputThread() {}
void platformTakeBackInputThread() {}
#endif
