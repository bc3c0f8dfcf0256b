// Termination signals noted for the game's loops, a watchdog, and the lost
// X connection.
#include "platform/process_end.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr unsigned GRACE_SECONDS = 5;
// All but the library's own ask the game to end.
constexpr int LIBRARY_SIGNAL = SIGQUIT;
const int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, LIBRARY_SIGNAL};
constexpr size_t SIGNAL_COUNT = sizeof SIGNALS / sizeof SIGNALS[0];

bool ignoredAtStart[SIGNAL_COUNT];
bool holding = false;
sigset_t maskBefore;
struct sigaction libraryQuit;
volatile sig_atomic_t endSignal = 0;
// Written once by the first end signal, never read: a wait on its other end
// wakes at once, whichever thread took the signal.
int wakePipe[2] = {-1, -1};

void say(const char* text) {
    ssize_t n = write(STDERR_FILENO, text, std::strlen(text));
    (void)n;
}

// Xlib would call exit(), whose handlers take the library's locks, held by
// the call that met the broken connection: nothing but _exit is safe here.
int onLostDisplay(Display*) {
    say("POCKLETS: the connection to the X server was lost.\n");
    _exit(1);
}

void startWatchdog() {
    signal(SIGALRM, SIG_DFL);
    alarm(GRACE_SECONDS);
}

// Only notes the signal: the main thread may be anywhere, in an X call too.
void onEndSignal(int sig) {
    if (endSignal) return;
    const int errnoBefore = errno;
    endSignal = sig;
    if (wakePipe[1] >= 0) {
        ssize_t n = write(wakePipe[1], "", 1);
        (void)n;
    }
    startWatchdog();
    errno = errnoBefore;
}

void onQuit(int sig) {
    startWatchdog();
    if (!(libraryQuit.sa_flags & SA_SIGINFO) && libraryQuit.sa_handler != SIG_DFL &&
        libraryQuit.sa_handler != SIG_IGN) {
        libraryQuit.sa_handler(sig);
        return;
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

sigset_t signalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : SIGNALS) sigaddset(&set, sig);
    return set;
}

}  // namespace

void platformHoldEndSignals() {
    for (size_t i = 0; i < SIGNAL_COUNT; ++i) {
        struct sigaction now;
        ignoredAtStart[i] =
            sigaction(SIGNALS[i], nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN;
    }
    sigset_t set = signalSet();
    holding = sigprocmask(SIG_BLOCK, &set, &maskBefore) == 0;
}

void platformEndPromptly() {
    XSetIOErrorHandler(onLostDisplay);
    // Without the pipe the waits still end, only later.
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    for (size_t i = 0; i < SIGNAL_COUNT; ++i) {
        const bool library = SIGNALS[i] == LIBRARY_SIGNAL;
        struct sigaction ours;
        std::memset(&ours, 0, sizeof ours);
        ours.sa_handler = ignoredAtStart[i] ? SIG_IGN : library ? onQuit : onEndSignal;
        sigemptyset(&ours.sa_mask);
        // Waits the game's loops make go on after the signal.
        ours.sa_flags = SA_RESTART;
        sigaction(SIGNALS[i], &ours, library ? &libraryQuit : nullptr);
    }
    // A write past the file-size limit fails with EFBIG and is told as any
    // failed write is, instead of ending the game mid-save.
    signal(SIGXFSZ, SIG_IGN);
    if (holding) sigprocmask(SIG_SETMASK, &maskBefore, nullptr);
    holding = false;
}

int platformEndSignal() { return endSignal; }

int platformEndSignalWakeFd() { return wakePipe[0]; }
