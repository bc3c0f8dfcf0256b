/* Preloaded into the game by title_idle.sh: logs the time of every picture
 * put on the window, since PK_LAUNCH_NS, with the share of it that is not
 * black, so that the first drawn title frame can be told from the start-up
 * log on a black screen; and the time each datafile is opened. Once the
 * first title frame is logged (a put lighting most of the window after one
 * of the log's lines) it stops: the idle CPU measured afterwards is the
 * game's own, not the cost of counting its pixels. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <stdlib.h>
#include <time.h>

static int titleLogged;

static FILE* logFile(void) {
    static FILE* out;
    if (!out) {
        const char* path = getenv("PK_FRAME_LOG");
        out = fopen(path ? path : "/dev/stderr", "w");
        if (out) setvbuf(out, NULL, _IOLBF, 0);
    }
    return out;
}

static double sinceLaunch(void) {
    const char* launch = getenv("PK_LAUNCH_NS");
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return ((long long)now.tv_sec * 1000000000LL + now.tv_nsec - (launch ? atoll(launch) : 0)) / 1e9;
}

int open(const char* path, int flags, ...) {
    static int (*real)(const char*, int, ...);
    if (!real) real = dlsym(RTLD_NEXT, "open");
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    const size_t n = strlen(path);
    FILE* out = !titleLogged && n > 4 && strcmp(path + n - 4, ".dat") == 0 ? logFile() : NULL;
    if (out) fprintf(out, "%.4f open %s\n", sinceLaunch(), path);
    return real(path, flags, mode);
}

static void logPut(XImage* image, int x, int y, unsigned w, unsigned h) {
    static int textSeen;
    if (titleLogged) return;
    FILE* out = logFile();
    if (!out) return;
    const double seconds = sinceLaunch();
    long long lit = 0;
    if (image->bits_per_pixel == 32)
        for (unsigned r = 0; r < h; ++r) {
            const unsigned* row = (const unsigned*)(image->data + (long)(y + r) * image->bytes_per_line) + x;
            for (unsigned c = 0; c < w; ++c) lit += (row[c] & 0xffffff) != 0;
        }
    const double share = w && h ? (double)lit / ((double)w * h) : 0.0;
    fprintf(out, "%.4f %u %u %.3f\n", seconds, w, h, share);
    if (share > 0 && share < 0.05) textSeen = 1;
    if (textSeen && w * h >= 640 * 400 && share > 0.5) {
        titleLogged = 1;
        fclose(out);
    }
}

Bool XShmPutImage(Display* d, Drawable dr, GC gc, XImage* image, int sx, int sy, int dx, int dy, unsigned w, unsigned h,
                  Bool send) {
    static Bool (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool);
    if (!real) real = dlsym(RTLD_NEXT, "XShmPutImage");
    logPut(image, sx, sy, w, h);
    return real(d, dr, gc, image, sx, sy, dx, dy, w, h, send);
}

int XPutImage(Display* d, Drawable dr, GC gc, XImage* image, int sx, int sy, int dx, int dy, unsigned w, unsigned h) {
    static int (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
    if (!real) real = dlsym(RTLD_NEXT, "XPutImage");
    logPut(image, sx, sy, w, h);
    return real(d, dr, gc, image, sx, sy, dx, dy, w, h);
}
