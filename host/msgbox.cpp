#include "host/msgbox.h"

#include "host/host_state.h"
#include "host/system.h"
#include "host/window.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace host {
namespace {
MessageBoxRecorder gRecorder = nullptr;

bool BoxesGoToStderr() {
    const char* mode = std::getenv("TUMBALO_MESSAGE_BOXES");
    return (mode && std::strcmp(mode, "stderr") == 0) || !std::getenv("DISPLAY");
}

// A window whose name is the box's title and that the window system knows as a
// dialog: the box, not the game window, which may bear the same title.
bool IsBox(Display* display, ::Window window, const std::string& title) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool named = XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0,
                                    1024, False, XInternAtom(display, "UTF8_STRING", False), &type,
                                    &format, &items, &after, &data) == Success &&
                 data != nullptr &&
                 title.compare(0, std::string::npos, reinterpret_cast<char*>(data), items) == 0;
    if (data)
        XFree(data);
    data = nullptr;
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    bool isDialog =
        named &&
        XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0,
                           16, False, XA_ATOM, &type, &format, &items, &after, &data) == Success &&
        data != nullptr && items > 0 && reinterpret_cast<Atom*>(data)[0] == dialog;
    if (data)
        XFree(data);
    return isDialog;
}

// Asks every box titled title to close, as its close box would (a window manager may have put
// it in a frame of its own, so the search goes down the whole tree). False when none was found.
bool CloseBoxes(Display* display, ::Window parent, const std::string& title) {
    ::Window root = 0, parentOut = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return false;
    bool closed = false;
    for (unsigned i = 0; i < count; ++i) {
        if (!IsBox(display, children[i], title)) {
            closed = CloseBoxes(display, children[i], title) || closed;
            continue;
        }
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = children[i];
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, children[i], False, NoEventMask, &event);
        closed = true;
    }
    if (children)
        XFree(children);
    return closed;
}

// While a box waits for its button, a quit signal closes it, so that the program can go on to
// its shutdown. The watcher sleeps in poll() on the signal pipe; once a signal has come, it
// looks for the box until it finds it (it may not be on the screen yet) or the box has ended.
class CloseOnQuitSignal {
  public:
    explicit CloseOnQuitSignal(const char* title) : title_(title) {
        if (pipe2(ended_, O_CLOEXEC) != 0)
            return;
        watcher_ = std::thread([this] { Watch(); });
    }
    ~CloseOnQuitSignal() {
        if (watcher_.joinable()) {
            const char byte = 1;
            [[maybe_unused]] ssize_t written = write(ended_[1], &byte, 1);
            watcher_.join();
        }
        for (int fd : ended_)
            if (fd >= 0)
                close(fd);
    }
    CloseOnQuitSignal(const CloseOnQuitSignal&) = delete;
    CloseOnQuitSignal& operator=(const CloseOnQuitSignal&) = delete;

  private:
    static constexpr int kLookAgainMs = 20;

    void Watch() {
        pollfd fds[2] = {{QuitSignalFd(), POLLIN, 0}, {ended_[0], POLLIN, 0}};
        for (;;) {
            const bool signalled = QuitSignalled();
            if (signalled && CloseBox())
                return;
            // The signal pipe stays readable once written: after a signal only the time counts.
            fds[0].fd = signalled ? -1 : QuitSignalFd();
            if (poll(fds, 2, signalled ? kLookAgainMs : -1) < 0 && errno != EINTR)
                return;
            if (fds[1].revents != 0)
                return;
        }
    }
    bool CloseBox() {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        // No other client's window comes or goes during the search (a vanished window would be
        // an X error, and Xlib's default answer to one ends the program).
        XGrabServer(display);
        const bool closed = CloseBoxes(display, DefaultRootWindow(display), title_);
        XUngrabServer(display);
        XCloseDisplay(display);
        return closed;
    }

    std::string title_;
    int ended_[2] = {-1, -1};
    std::thread watcher_;
};
} // namespace

void SetMessageBoxRecorder(MessageBoxRecorder recorder) {
    gRecorder = recorder;
}

void ShowMessageBox(const char* title, const char* text) {
    if (gRecorder) {
        gRecorder(title, text);
        return;
    }
    // The box belongs to the window in front, so it stays above a fullscreen game window.
    WindowHandle front = ForegroundWindow();
    SDL_Window* owner = front ? front->sdl : nullptr;
    // Once the program has been asked to quit, no box holds it up.
    if (!BoxesGoToStderr() && !QuitSignalled()) {
        CloseOnQuitSignal closer(title ? title : "");
        if (SDL_ShowSimpleMessageBox(0, title ? title : "", text ? text : "", owner) == 0)
            return;
    }
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
}

} // namespace host
