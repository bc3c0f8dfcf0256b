// Keeping the system pointer where the player left it.
#include "platform/system_pointer.h"

#include <allegro.h>

#if defined(ALLEGRO_UNIX) && defined(ALLEGRO_WITH_XWINDOWS)
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

#include "platform/input_pump.h"

static bool pointerOnX() { return system_driver && system_driver->id == SYSTEM_XWINDOWS && _xwin.display; }

static int pointerDrawnBySystem() {
    enable_hardware_cursor();
    return 0;
}

int platformTakeSystemPointer(int (*take)()) {
    if (!pointerOnX()) return take();
    Display* d = _xwin.display;
    // With the server held no other client moves the pointer between the
    // look and the library's move, which then goes nowhere.
    XLOCK();
    XGrabServer(d);
    XUNLOCK();
    int x = 0, y = 0;
    if (platformPointerInWindow(&x, &y) > 0) position_mouse(x, y);
    const int r = take();
    XLOCK();
    XUngrabServer(d);
    XFlush(d);
    XUNLOCK();
    return r;
}

int platformSetGfxMode(int card, int w, int h, int vw, int vh) {
    if (!pointerOnX()) return set_gfx_mode(card, w, h, vw, vh);
    // While the system draws the pointer the mode's centring moves the
    // system pointer at once; without, only the warped mode does, which
    // taking the system pointer ends.
    disable_hardware_cursor();
    const int r = set_gfx_mode(card, w, h, vw, vh);
    if (r == 0) platformTakeSystemPointer(pointerDrawnBySystem);
    return r;
}
#else
int platformSetGfxMode(int card, int w, int h, int vw, int vh) { return set_gfx_mode(card, w, h, vw, vh); }
int platformTakeSystemPointer(int (*take)()) { return take(); }
#endif
