// Taking the keyboard focus nobody holds.
#include "platform/window_focus.h"

#include <allegro.h>

#if defined(ALLEGRO_UNIX) && defined(ALLEGRO_WITH_XWINDOWS)
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

// A refusal (the window went off view meanwhile) is no reason to end.
static int focusIgnoreError(Display*, XErrorEvent*) { return 0; }

void platformTakeUnclaimedFocus() {
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS || !is_windowed_mode()) return;
    Display* d = _xwin.display;
    if (!d) return;
    XLOCK();
    const Window w = _xwin.window;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // Only a window on view can take the focus.
    XWindowAttributes a;
    if (w && (focus == PointerRoot || focus == None) && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
        XErrorHandler before = XSetErrorHandler(focusIgnoreError);
        XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
        XSync(d, False);
        XSetErrorHandler(before);
    }
    XUNLOCK();
}
#else
void platformTakeUnclaimedFocus() {}
#endif
