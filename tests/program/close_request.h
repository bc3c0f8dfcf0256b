// The window manager's close request (a WM_DELETE_WINDOW client message),
// sent to a window from outside the program, as the close button does.
#pragma once
#include <X11/Xlib.h>

#include <cstdlib>

namespace closerequest {

// Sends the request to the window of the given id on $DISPLAY; false when
// the display cannot be opened.
inline bool send(unsigned long window) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

}  // namespace closerequest
