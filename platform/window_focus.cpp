// Taking the keyboard focus nobody holds.
#include "platform/window_focus.h"

#include <allegro.h>

#if defined(ALLEGRO_UNIX) && defined(ALLEGRO_WITH_XWINDOWS)
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

void platformTakeUnclaimedFocus() {
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS || !is_windowed_mode()) return;
    Display* d = _xwin.display;
    if (!d) return;
    XLOCK();
    const Window w = _xwin.window;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // Setting the focus on a window not on view is an error.
    XWindowAttributes a;
    if (w && (focus == PointerRoot || focus == None) && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
        XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    XUNLOCK();
}
#else
void platformTakeUnclaimedFocus() {}
#endif
