// The logic timer's ticks wake the main loop, which sleeps until one is due.
#include <semaphore.h>

#include <cerrno>
#include <ctime>

#include "platform/input_pump.h"
#include "shell/screen.h"

namespace {
// Posted once a tick; several posts may pile up while the loop is busy.
struct TickSemaphore {
    sem_t sem;
    TickSemaphore() { sem_init(&sem, 0, 0); }
    ~TickSemaphore() { sem_destroy(&sem); }
};
TickSemaphore screenTicks;
// A tick is due within 1/60 s: no wait needs to be longer, and a timer that
// is not running leaves the loop checking at that rate.
constexpr long SCREEN_TICK_NS = 16666667;
}  // namespace

void screenSignalTick() {
    screenPendingTicks++;
    sem_post(&screenTicks.sem);
}

void screenWaitForTick() {
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_nsec += SCREEN_TICK_NS;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_nsec -= 1000000000L;
        ++until.tv_sec;
    }
    int r;
    while ((r = sem_clockwait(&screenTicks.sem, CLOCK_MONOTONIC, &until)) != 0 && errno == EINTR) {}
    // With no tick the loop polls no input: the window's events are read here.
    if (r != 0) platformPumpInput();
    // Posts of ticks already counted must not end the next wait early.
    while (sem_trywait(&screenTicks.sem) == 0) {}
}
