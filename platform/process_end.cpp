// Termination signals noted for the game's loops, a watchdog, and the lost
// X connection.
#include "platform/process_end.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr unsigned kGraceSeconds = 5;
// The first three ask the game to end; SIGQUIT stays the library's.
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr size_t kQuit = 3;

bool ignoredAtStart[kSignalCount];
bool holding = false;
sigset_t maskBefore;
struct sigaction libraryQuit;
volatile sig_atomic_t endSignal = 0;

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
    alarm(kGraceSeconds);
}

// Only notes the signal: the main thread may be anywhere, in an X call too.
void onEndSignal(int sig) {
    if (endSignal) return;
    endSignal = sig;
    startWatchdog();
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
    for (int sig : kSignals) sigaddset(&set, sig);
    return set;
}

}  // namespace

void platformHoldEndSignals() {
    for (size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction now;
        ignoredAtStart[i] =
            sigaction(kSignals[i], nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN;
    }
    sigset_t set = signalSet();
    holding = sigprocmask(SIG_BLOCK, &set, &maskBefore) == 0;
}

void platformEndPromptly() {
    XSetIOErrorHandler(onLostDisplay);
    for (size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction ours;
        std::memset(&ours, 0, sizeof ours);
        ours.sa_handler = ignoredAtStart[i] ? SIG_IGN : i == kQuit ? onQuit : onEndSignal;
        sigemptyset(&ours.sa_mask);
        // Waits the game's loops make go on after the signal.
        ours.sa_flags = SA_RESTART;
        sigaction(kSignals[i], &ours, i == kQuit ? &libraryQuit : nullptr);
    }
    // A write past the file-size limit fails with EFBIG and is told as any
    // failed write is, instead of ending the game mid-save.
    signal(SIGXFSZ, SIG_IGN);
    if (holding) sigprocmask(SIG_SETMASK, &maskBefore, nullptr);
    holding = false;
}

int platformEndSignal() { return endSignal; }
