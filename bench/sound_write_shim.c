/* Preloaded into the game by sound_reserve.sh: logs every snd_pcm_writei,
 * one line each, "seconds frames-asked frames-taken call-ms", the time on
 * the monotonic clock before the call and how long the call took. The log goes to PK_SOUND_LOG (default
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

static int logFd = -1;

static void logOpen(void) {
    const char* path = getenv("PK_SOUND_LOG");
    logFd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644) : 2;
}

static void logWrite(double seconds, long asked, long taken, double took) {
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, logOpen);
    char line[64];
    const int n = snprintf(line, sizeof line, "%.6f %ld %ld %.3f\n", seconds, asked, taken, took * 1000);
    if (logFd >= 0 && write(logFd, line, (size_t)n) != n) logFd = -1;
}

snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size) {
    typedef snd_pcm_sframes_t (*Writei)(snd_pcm_t*, const void*, snd_pcm_uframes_t);
    static Writei real;
    if (!real) {
        // The library's sound module is opened apart, with ALSA in its own
        // scope: the next object in ours may not have it.
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
        real = (Writei)dlsym(alsa ? alsa : RTLD_NEXT, "snd_pcm_writei");
        if (!real) abort();
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const snd_pcm_sframes_t taken = real(pcm, buffer, size);
    struct timespec end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double at = now.tv_sec + now.tv_nsec / 1e9;
    logWrite(at, (long)size, (long)taken, end.tv_sec + end.tv_nsec / 1e9 - at);
    return taken;
}
