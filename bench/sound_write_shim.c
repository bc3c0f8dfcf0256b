/* Preloaded into the game by sound_reserve.sh: logs every snd_pcm_writei,
 * one line each, "seconds frames-asked frames-taken call-ms", the time on
 * the monotonic clock before the call and how long the call took, and the
 * buffer the driver set up, a line "# period FRAMES periods N rate HZ" once
 * snd_pcm_hw_params took it. The log goes to PK_SOUND_LOG (default
 * stderr), a line a write, so that a killed game leaves it whole. ALSA's
 * headers need not be installed: its types are spelt out. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

typedef long snd_pcm_sframes_t;
typedef unsigned long snd_pcm_uframes_t;
typedef struct _snd_pcm snd_pcm_t;
typedef struct _snd_pcm_hw_params snd_pcm_hw_params_t;

static int logFd = -1;

static void logOpen(void) {
    const char* path = getenv("PK_SOUND_LOG");
    logFd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644) : 2;
}

static void logLine(const char* line, int n) {
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, logOpen);
    if (logFd >= 0 && write(logFd, line, (size_t)n) != n) logFd = -1;
}

// The library's sound module is opened apart, with ALSA in its own scope:
// the next object in ours may not have it.
static void* alsaSymbol(const char* name) {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    void* f = dlsym(alsa ? alsa : RTLD_NEXT, name);
    if (!f) abort();
    return f;
}

int snd_pcm_hw_params(snd_pcm_t* pcm, snd_pcm_hw_params_t* params) {
    typedef int (*Set)(snd_pcm_t*, snd_pcm_hw_params_t*);
    typedef int (*Frames)(const snd_pcm_hw_params_t*, snd_pcm_uframes_t*, int*);
    typedef int (*Count)(const snd_pcm_hw_params_t*, unsigned int*, int*);
    static Set real;
    if (!real) real = (Set)alsaSymbol("snd_pcm_hw_params");
    const int rc = real(pcm, params);
    snd_pcm_uframes_t period = 0;
    unsigned int periods = 0, rate = 0;
    if (rc == 0 && ((Frames)alsaSymbol("snd_pcm_hw_params_get_period_size"))(params, &period, NULL) == 0 &&
        ((Count)alsaSymbol("snd_pcm_hw_params_get_periods"))(params, &periods, NULL) == 0 &&
        ((Count)alsaSymbol("snd_pcm_hw_params_get_rate"))(params, &rate, NULL) == 0) {
        char line[80];
        const int n = snprintf(line, sizeof line, "# period %lu periods %u rate %u\n", period, periods, rate);
        logLine(line, n);
    }
    return rc;
}

snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size) {
    typedef snd_pcm_sframes_t (*Writei)(snd_pcm_t*, const void*, snd_pcm_uframes_t);
    static Writei real;
    if (!real) real = (Writei)alsaSymbol("snd_pcm_writei");
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const snd_pcm_sframes_t taken = real(pcm, buffer, size);
    struct timespec end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double at = now.tv_sec + now.tv_nsec / 1e9;
    const double took = end.tv_sec + end.tv_nsec / 1e9 - at;
    char line[64];
    const int n = snprintf(line, sizeof line, "%.6f %ld %ld %.3f\n", at, (long)size, (long)taken, took * 1000);
    logLine(line, n);
    return taken;
}
