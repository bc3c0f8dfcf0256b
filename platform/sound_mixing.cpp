// The sound drivers' work in a thread of our own, woken at the mixer's rate.
#include "platform/sound_mixing.h"

#include <allegro.h>

#include <atomic>

#if defined(ALLEGRO_UNIX)
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#define PLATFORM_OWN_MIXING 1
#endif

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

#include "platform/sound_pace.h"

#ifdef PLATFORM_OWN_MIXING
// The library's manager stays under ours: all but the drivers' functions go
// to it.
static bg_manager* mixLibrary = nullptr;
static bg_manager mixManager;

constexpr int MIX_MAX_FUNCS = 8;

static pthread_mutex_t mixMutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t mixWake;
static pthread_t mixThreadId;
static bool mixThreadRunning = false;
static bg_func mixFuncs[MIX_MAX_FUNCS];
static int mixFuncCount = 0;
static std::atomic<long> mixPeriodUs{0};
static std::atomic<int> mixPeriods{0};
static std::atomic<bool> mixApart{false};
static bool mixFellBack = false;  // a driver's function went to the library's thread

static long long mixNowUs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

static timespec mixAt(long long us) {
    timespec t;
    t.tv_sec = static_cast<time_t>(us / 1000000);
    t.tv_nsec = static_cast<long>(us % 1000000) * 1000;
    return t;
}

// The drivers' functions run one after the other under the mutex, so that
// taking one away waits for a call under way.
static void mixCallAll() {
    for (int i = 0; i < mixFuncCount; i++) mixFuncs[i](1);
}

// A short time slice: a fair scheduler that knows slices runs a woken
// thread with a short one before those it shares the core with, so a wake
// comes late by less on a busy core. Its share and priority stay as they
// are; this asks no privilege. Kernels without slices leave it be.
static void mixAskShortSlice() {
#if defined(__linux__) && defined(SYS_sched_setattr)
    struct {
        uint32_t size, policy;
        uint64_t flags;
        int32_t nice;
        uint32_t priority;
        uint64_t runtime, deadline, period;
    } attr = {};
    attr.size = sizeof attr;
    attr.policy = 0;  // SCHED_OTHER
    attr.nice = getpriority(PRIO_PROCESS, 0);
    attr.runtime = SOUND_PACE_SLICE_US * 1000ULL;
    syscall(SYS_sched_setattr, 0, &attr, 0);
#endif
}

static void* mixThread(void*) {
    // Signals are the main thread's: the library's exit runs from them and
    // takes this mutex.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    mixAskShortSlice();
    pthread_mutex_lock(&mixMutex);
    SoundPace pace = {};
    for (;;) {
        if (mixFuncCount == 0) {
            pthread_cond_wait(&mixWake, &mixMutex);
            pace.due = 0;
            continue;
        }
        // A driver that has just started tells its period: the count starts
        // again, filling what the device has room for.
        const long period = mixPeriodUs;
        const int periods = mixPeriods;
        if (period != pace.period || periods != pace.periods) {
            pace.period = period;
            pace.periods = periods;
            pace.due = 0;
        }
        const int calls = soundPaceWake(&pace, mixNowUs());
        if (calls == 0) {
            const timespec at = mixAt(pace.due);
            pthread_cond_timedwait(&mixWake, &mixMutex, &at);
            continue;
        }
        for (int k = 0; k < calls; k++) mixCallAll();
    }
    return nullptr;
}

static bool mixStartThread() {
    if (mixThreadRunning) return true;
    static bool wakeReady = false;
    if (!wakeReady) {
        pthread_condattr_t attr;
        pthread_condattr_init(&attr);
        pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
        wakeReady = pthread_cond_init(&mixWake, &attr) == 0;
        pthread_condattr_destroy(&attr);
        if (!wakeReady) return false;
    }
    if (pthread_create(&mixThreadId, nullptr, mixThread, nullptr) != 0) return false;
    pthread_detach(mixThreadId);
    mixThreadRunning = true;
    return true;
}

static int mixRegister(bg_func f) {
    pthread_mutex_lock(&mixMutex);
    int rc = -1;
    if (mixFuncCount < MIX_MAX_FUNCS && mixStartThread()) {
        mixFuncs[mixFuncCount++] = f;
        pthread_cond_signal(&mixWake);
        rc = 0;
    }
    pthread_mutex_unlock(&mixMutex);
    if (rc == 0) return 0;
    // No thread of our own: the library's runs it.
    mixFellBack = true;
    mixApart = false;
    return mixLibrary->register_func(f);
}

static int mixUnregister(bg_func f) {
    const bool own = mixThreadRunning && pthread_equal(pthread_self(), mixThreadId);
    if (!own) pthread_mutex_lock(&mixMutex);
    bool found = false;
    for (int i = 0; i < mixFuncCount; i++) {
        if (mixFuncs[i] != f) continue;
        for (int j = i + 1; j < mixFuncCount; j++) mixFuncs[j - 1] = mixFuncs[j];
        mixFuncCount--;
        found = true;
        break;
    }
    if (!own) pthread_mutex_unlock(&mixMutex);
    return found ? 0 : mixLibrary->unregister_func(f);
}

void platformSoundMixingBegin() {
    if (_unix_bg_man == &mixManager) return;
    if (!_unix_bg_man || !_unix_bg_man->multi_threaded) return;
    mixLibrary = _unix_bg_man;
    mixManager = *mixLibrary;
    mixManager.register_func = mixRegister;
    mixManager.unregister_func = mixUnregister;
    _unix_bg_man = &mixManager;
}

void platformSoundMixingEnd(int periods) {
    if (_unix_bg_man != &mixManager) return;
    long period = 0;
    const int rate = get_mixer_frequency();
    const int frames = digi_driver && digi_driver->buffer_size ? digi_driver->buffer_size() : 0;
    if (rate > 0 && frames > 0) period = static_cast<long>((frames * 1000000LL + rate / 2) / rate);
    if (period < 2000 || period > 50000) period = 0;
    mixPeriodUs = period;
    mixPeriods = periods;
    mixApart = !mixFellBack;
}

bool platformSoundMixesApart() { return mixApart; }

#else
void platformSoundMixingBegin() {}
void platformSoundMixingEnd(int) {}
bool platformSoundMixesApart() { return false; }
#endif
