// Termination signals under a watchdog, and the lost X connection.
#include "platform/process_end.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr unsigned kGraceSeconds = 3;
const int kSignals[] = {SIGTERM, SIGINT, SIGQUIT};
struct sigaction libraryActions[sizeof kSignals / sizeof kSignals[0]];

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

void onSignal(int sig) {
    signal(SIGALRM, SIG_DFL);
    alarm(kGraceSeconds);
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        if (kSignals[i] != sig) continue;
        const struct sigaction& a = libraryActions[i];
        if (!(a.sa_flags & SA_SIGINFO) && a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN) {
            a.sa_handler(sig);
            return;
        }
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void platformEndPromptly() {
    XSetIOErrorHandler(onLostDisplay);
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        struct sigaction ours;
        std::memset(&ours, 0, sizeof ours);
        ours.sa_handler = onSignal;
        sigemptyset(&ours.sa_mask);
        sigaction(kSignals[i], &ours, &libraryActions[i]);
    }
}
