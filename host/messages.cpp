#include "host/host_state.h"
#include "host/system.h"
#include "host/window.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <deque>

namespace host {
namespace {
std::deque<Message>& Posted() {
    static std::deque<Message> posted;
    return posted;
}

// The longest the blocking wait sleeps in the window system.
constexpr int kWaitSliceMs = 100;

// Turns one SDL event into a message for the game's window; false when it makes none.
bool Translate(const SDL_Event& event, Message* message) {
    detail::WindowObject* window = detail::LiveWindow();
    if (!window)
        return false;
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window->sdl))
        return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        *message = Message{window, kMsgClose, 0, 0};
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        // A window is active from its creation on (its first activation happens while it is
        // being made); later changes of the focus become activation messages.
        const bool active = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        window->hadFocus = true;
        // Once a quit signal has come the program is on its way out and its shutdown gives the
        // display back: a change of focus (to and from a message box closed for the quit, say)
        // no longer switches display modes or minimises the window.
        if (active == window->active || QuitSignalled())
            return false;
        window->active = active;
        *message = Message{window, kMsgActivateApp, active ? 1u : 0u, 0};
        return true;
    }
    default:
        return false;
    }
}

bool TakePosted(Message* message) {
    if (Posted().empty())
        return false;
    *message = Posted().front();
    Posted().pop_front();
    return true;
}

// Sleeps until the window system has something for us, a quit signal arrives, or the slice
// has passed. With an X11 connection both wake the poll at once; elsewhere SDL waits alone.
void WaitForWindowSystem(detail::WindowObject* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11) {
        SDL_WaitEventTimeout(nullptr, kWaitSliceMs);
        return;
    }
    pollfd fds[2] = {{ConnectionNumber(info.info.x11.display), POLLIN, 0},
                     {QuitSignalFd(), POLLIN, 0}};
    poll(fds, fds[1].fd >= 0 ? 2 : 1, kWaitSliceMs);
}

bool PollWindowSystem(Message* message) {
    if (!detail::VideoStarted())
        return false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (Translate(event, message))
            return true;
    return false;
}
} // namespace

bool PeekMessage(Message* message) {
    Message taken;
    if (!TakePosted(&taken) && !PollWindowSystem(&taken))
        return false;
    if (message)
        *message = taken;
    return true;
}

bool real::GetMessage(Message* message) {
    Message taken;
    if (!TakePosted(&taken) && !PollWindowSystem(&taken) && detail::LiveWindow() &&
        !QuitSignalled()) {
        // Any window-system event, a quit signal or a slice without either ends the wait with
        // an empty message when it makes no message itself, so the caller can look at the
        // focus (and the signal) again.
        WaitForWindowSystem(detail::LiveWindow());
        if (!PollWindowSystem(&taken))
            taken = Message{};
    }
    if (message)
        *message = taken;
    return taken.message != kMsgQuit;
}

void TranslateMessage(const Message*) {
    // Input never enters the queue, so there are no key messages to turn into characters.
}

intptr_t DispatchMessage(const Message* message) {
    if (!message || !detail::IsLive(message->window))
        return 0;
    return message->window->procedure(message->window, message->message, message->wParam,
                                      message->lParam);
}

intptr_t DefWindowProc(WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

void PostQuitMessage(int exitCode) {
    Posted().push_back(Message{nullptr, kMsgQuit, static_cast<uintptr_t>(exitCode), 0});
}

void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Posted().push_back(Message{window, message, wParam, lParam});
}

} // namespace host
