// Dropping the library's pointer timer where the X server draws the pointer.
#include "platform/pointer_timer.h"

#include <allegro/internal/aintern.h>

#if defined(ALLEGRO_UNIX) && defined(ALLEGRO_WITH_XWINDOWS)
#define PLATFORM_X_POINTER 1
#endif

#ifdef PLATFORM_X_POINTER
using PointerTimerProc = void (*)();
// The library's own timer, found as the one that show_mouse added.
static PointerTimerProc pointerTimer = nullptr;

// The X driver moves no pointer of its own while the server draws it.
static bool pointerDrawnBySystem() {
    return system_driver && system_driver->id == SYSTEM_XWINDOWS && (gfx_capabilities & GFX_HW_CURSOR);
}

static bool pointerInQueue(const TIMER_QUEUE* queue, PointerTimerProc proc) {
    for (int i = 0; i < MAX_TIMERS; i++)
        if (queue[i].proc == proc) return true;
    return false;
}

void platformShowPointer(BITMAP* page) {
    TIMER_QUEUE before[MAX_TIMERS];
    for (int i = 0; i < MAX_TIMERS; i++) before[i] = _timer_queue[i];
    show_mouse(page);
    if (!pointerTimer) {
        for (int i = 0; i < MAX_TIMERS && !pointerTimer; i++) {
            PointerTimerProc proc = _timer_queue[i].proc;
            if (proc && _timer_queue[i].speed == MSEC_TO_TIMER(10) && !pointerInQueue(before, proc))
                pointerTimer = proc;
        }
    }
    platformQuietPointer();
}

void platformQuietPointer() {
    if (pointerTimer && pointerDrawnBySystem()) remove_int(pointerTimer);
}
#else
void platformShowPointer(BITMAP* page) { show_mouse(page); }
void platformQuietPointer() {}
#endif
