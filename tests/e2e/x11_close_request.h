// tests/e2e/x11_close_request.h: what a window manager sends when the user clicks a window's close button,
// for the tests that run without one. Include it after every other header: Xlib defines macros (None, Bool,
// Status) that clash with others.
#pragma once

#include <X11/Xlib.h>

// Sends WM_DELETE_WINDOW to `window` and waits until the server has passed it on.
inline void SendCloseRequest(Display* display, Window window) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}
