// Holding the library's background thread on X, and reading X input instead.
#include "platform/input_pump.h"

#include <allegro.h>

#if defined(ALLEGRO_UNIX) && defined(ALLEGRO_WITH_XWINDOWS)
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <xalleg.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/process_end.h"
#include "platform/sound_mixing.h"
#define PLATFORM_X_INPUT 1
#endif

#ifdef PLATFORM_X_INPUT
static std::atomic<bool> pumpHeld{false};  // the game reads the X events, the library's thread does not
static bool pumpThreadStopped = false;     // held by stopping the whole thread (no sound mixes in it)
static std::atomic<int> pumpLent{0};       // nested loops of the library running now
static pthread_t pumpReader;               // the thread that reads while held

// The library's exit joins the thread, which never comes while it is held,
// and its signal handler aborts when it finds the thread held: the thread
// is given back first at exit and before the handler that was there.
// SIGINT and SIGTERM are the game's own (platform/process_end.h) and end it
// by its own exit.
static const int pumpSignals[] = {SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGSEGV};
constexpr int PUMP_SIGNAL_COUNT = sizeof pumpSignals / sizeof pumpSignals[0];
static struct sigaction pumpLibrarySignal[PUMP_SIGNAL_COUNT];
static bool pumpSignalWrapped[PUMP_SIGNAL_COUNT];

static void pumpLetGo() {
    if (pumpHeld.exchange(false) && pumpThreadStopped && pumpLent == 0) _unix_bg_man->enable_interrupts();
    pumpThreadStopped = false;
    pumpLent = 0;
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
        pumpLibrarySignal[i] = library;
        struct sigaction ours = {};
        ours.sa_sigaction = pumpOnSignal;
        ours.sa_flags = SA_SIGINFO | (library.sa_flags & SA_RESTART);
        sigemptyset(&ours.sa_mask);
        pumpSignalWrapped[i] = sigaction(pumpSignals[i], &ours, nullptr) == 0;
    }
}

static void pumpUnwrapSignals() {
    for (int i = 0; i < PUMP_SIGNAL_COUNT; i++) {
        if (pumpSignalWrapped[i]) sigaction(pumpSignals[i], &pumpLibrarySignal[i], nullptr);
        pumpSignalWrapped[i] = false;
    }
}

// Only the threaded manager can be held, and only the X driver reads input
// there.
static bool pumpCanHold() {
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS) return false;
    return _unix_bg_man && _unix_bg_man->multi_threaded;
}

// Digital sound drivers mix in that thread unless they mix in ours
// (platform/sound_mixing.h): then it runs on, and only its reading of X
// input is held.
static bool pumpCanStopThread() { return !digi_driver || digi_driver->id == DIGI_NONE || platformSoundMixesApart(); }

// The library's reader waits for a round trip to the server each time it
// looks, many times a second, even with nothing to read: this one sends what
// was drawn and reads only when events came.
static bool pumpQuietReader = false;

static unsigned long pumpSentBefore = 0;  // the first request not yet sent

// What was drawn goes out, only when requests were made since the last
// time: a flush of nothing still costs. Under the X lock.
static void pumpSendWhatWasDrawn(Display* d) {
    if (NextRequest(d) == pumpSentBefore) return;
    XFlush(d);
    pumpSentBefore = NextRequest(d);
}

// The library calls this in place of its own reader, from its thread too.
static void pumpReadWhatCame() {
    Display* d = _xwin.display;
    if (!d) return;
    // While held, what came is left for the game's own thread.
    if (pumpHeld && pumpLent == 0 && !pthread_equal(pthread_self(), pumpReader)) return;
    pumpSendWhatWasDrawn(d);
    if (XEventsQueued(d, QueuedAfterReading) > 0) _xwin_private_handle_input();
}

static void pumpUseQuietReader(bool on) {
    if (on && !_xwin_input_handler && system_driver && system_driver->id == SYSTEM_XWINDOWS) {
        _xwin_input_handler = pumpReadWhatCame;
        pumpQuietReader = true;
    } else if (!on && pumpQuietReader) {
        if (_xwin_input_handler == pumpReadWhatCame) _xwin_input_handler = nullptr;
        pumpQuietReader = false;
    }
}

void platformInputPumpStart() {
    static bool atExitSet = false;
    pumpUseQuietReader(true);
    if (pumpHeld || !pumpCanHold()) return;
    const bool stopThread = pumpCanStopThread();
    // The thread that runs on reads nothing only through the quiet reader.
    if (!stopThread && !pumpQuietReader) return;
    if (!atExitSet && std::atexit(pumpLetGo) != 0) return;
    atExitSet = true;
    pumpReader = pthread_self();
    pumpLent = 0;
    if (stopThread) {
        pumpWrapSignals();
        _unix_bg_man->disable_interrupts();
    }
    pumpThreadStopped = stopThread;
    pumpHeld = true;
    _xwin_handle_input();
}

void platformInputPumpStop() {
    if (pumpHeld) {
        pumpLetGo();
        pumpUnwrapSignals();
    }
    pumpUseQuietReader(false);
}

void platformPumpInput() {
    if (pumpHeld && pumpLent == 0) _xwin_handle_input();
}

int platformWaitForInput(int ms) {
    Display* d = _xwin.display;
    if (!pumpHeld || pumpLent != 0 || !d) return -1;
    // What was drawn goes out; what came is left for the game's next poll.
    XLOCK();
    pumpSendWhatWasDrawn(d);
    const int queued = XEventsQueued(d, QueuedAfterReading);
    const int fd = ConnectionNumber(d);
    XUNLOCK();
    if (queued > 0) return 1;
    // An end signal wakes the wait through its pipe; that, or a signal that
    // only broke into the wait, is no input.
    pollfd waits[2] = {{fd, POLLIN, 0}, {platformEndSignalWakeFd(), POLLIN, 0}};
    const int ready = poll(waits, waits[1].fd >= 0 ? 2 : 1, ms);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    return waits[0].revents != 0 ? 1 : 0;
}

void platformLendInputThread() {
    if (pumpHeld && pumpLent++ == 0 && pumpThreadStopped) _unix_bg_man->enable_interrupts();
}

void platformTakeBackInputThread() {
    if (pumpHeld && pumpLent > 0 && --pumpLent == 0) {
        if (pumpThreadStopped) _unix_bg_man->disable_interrupts();
        _xwin_handle_input();
    }
}

int platformPointerInWindow(int* x, int* y) {
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS) return -1;
    Display* d = _xwin.display;
    if (!d || !_xwin.window) return -1;
    Window root, child;
    int rootX, rootY, winX, winY;
    unsigned int mask;
    XLOCK();
    const Bool sameScreen = XQueryPointer(d, _xwin.window, &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    XUNLOCK();
    if (!sameScreen || winX < 0 || winY < 0 || winX >= _xwin.window_width || winY >= _xwin.window_height) return 0;
    *x = winX;
    *y = winY;
    return 1;
}

#else
void platformInputPumpStart() {}
void platformInputPumpStop() {}
void platformPumpInput() {}
int platformWaitForInput(int) { return -1; }
void platformLendInputThread() {}
void platformTakeBackInputThread() {}
int platformPointerInWindow(int*, int*) { return -1; }
#endif
