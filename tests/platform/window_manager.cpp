/*
 * Acts on and observes the game's window from outside, as a separate X client. Each public
 * function opens its own connection, does one job and closes it again, so no state is kept between
 * calls. Those that take a title look the window up anew through FindByTitle. A connection that
 * cannot be opened gives false, or -1 from IconifyRequests.
 */
#include "window_manager.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>

namespace {
// Searches depth first and returns the first window whose title is exactly equal, or 0. The whole
// tree has to be walked, because a window manager may have moved the window below a frame of its
// own. Each child is compared before its descendants.
Window FindByTitle(Display* display, Window parent, const char* title) {
    Window root, parentOut, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = FindByTitle(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}
} // namespace

// Sends the WM_DELETE_WINDOW message a window manager sends for its close box; no pointer is
// moved. True means the window was found, not that the game has reacted, so callers pump messages
// afterwards.
bool ClickCloseBox(const char* title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window window = FindByTitle(display, DefaultRootWindow(display), title);
    if (window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        // Format 32 makes Xlib take the data as the longs in data.l.
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window, whatever events it selected.
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    return window != 0;
}

// True means the window was found. A window manager may intercept the request and place the window
// elsewhere.
bool MoveWindow(const char* title, int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window window = FindByTitle(display, DefaultRootWindow(display), title);
    if (window) {
        XMoveWindow(display, window, x, y);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return window != 0;
}

bool RootSize(int* width, int* height) {
    // Xlib takes the screen size from the connection setup, so a fresh connection gives the
    // current size.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    *width = DisplayWidth(display, DefaultScreen(display));
    *height = DisplayHeight(display, DefaultScreen(display));
    XCloseDisplay(display);
    return true;
}

bool WindowManagerRuns() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // True asks only for an existing atom: if no client has ever made it, the result is 0 and the
    // property is not queried.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Reading a property that is absent still returns Success, so the item count decides.
    bool runs =
        check != 0 &&
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                           &type, &format, &items, &after, &data) == Success &&
        items > 0;
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return runs;
}

bool ClientOrigin(const char* title, int* x, int* y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window window = FindByTitle(display, DefaultRootWindow(display), title);
    Window child = 0;
    // Translates the window's own (0, 0) to root coordinates, which leaves out any caption and
    // frame. Without a window, x and y stay unwritten.
    const bool found = window && XTranslateCoordinates(display, window, DefaultRootWindow(display),
                                                       0, 0, x, y, &child);
    XCloseDisplay(display);
    return found;
}

bool OuterRect(const char* title, int* x, int* y, int* width, int* height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    Window outer = FindByTitle(display, root, title);
    // Up to the root's child: a window manager reparents the window into its frame.
    for (Window at = outer; at != 0;) {
        Window rootOut = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, at, &rootOut, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        // With a frame, the first turn climbs from the client to the frame and the second stops
        // there, its parent being the root. Without one, the first turn stops at the window
        // itself.
        outer = at = parent;
    }
    XWindowAttributes attributes;
    // The position is relative to the parent, here the root, and so is a screen position. The
    // width and height leave out the X border, hence twice its width is added: 320 with a border
    // of 1 gives 322.
    const bool found = outer != 0 && XGetWindowAttributes(display, outer, &attributes);
    if (found) {
        *x = attributes.x;
        *y = attributes.y;
        *width = attributes.width + 2 * attributes.border_width;
        *height = attributes.height + 2 * attributes.border_width;
    }
    XCloseDisplay(display);
    return found;
}

// Counts the minimise requests for the titled window during the action and the 300 ms after it.
// Gives -1 if the window was not found, though the action has run by then.
int IconifyRequests(const char* title, const std::function<void()>& action) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    const Window root = DefaultRootWindow(display);
    const Window window = FindByTitle(display, root, title);
    // The request goes to the root window for the window manager; listening there is enough.
    XSelectInput(display, root, SubstructureNotifyMask);
    // Makes sure the server knows of the selection before the action runs; the action's requests
    // travel on another connection and could otherwise overtake it.
    XSync(display, False);
    action();
    const Atom changeState = XInternAtom(display, "WM_CHANGE_STATE", False);
    int requests = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // Runs the full time even after a hit, so that a second request is counted and a zero means
    // something.
    while (std::chrono::steady_clock::now() < deadline) {
        // XNextEvent blocks on an empty queue and would hold the loop past its deadline.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // The root selection also delivers notices of windows being created, mapped or moved,
            // so type, atom, window and requested state are all checked.
            if (event.type == ClientMessage && event.xclient.message_type == changeState &&
                event.xclient.window == window && event.xclient.data.l[0] == IconicState)
                ++requests;
        }
    }
    XCloseDisplay(display);
    return window != 0 ? requests : -1;
}
