// The quit signals: a flag and a self-pipe, nothing else happens in the handler.
#include "host/system.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace host {
namespace {
std::atomic<bool> gQuitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
// The self-pipe: [0] read end (polled by blocking waits), [1] write end (written by the handler).
int gWake[2] = {-1, -1};
bool gInstalled = false;

extern "C" void OnQuitSignal(int) {
    const int savedErrno = errno;
    gQuitSignalled.store(true);
    if (gWake[1] >= 0) {
        const char byte = 1;
        // Non-blocking: a full pipe already wakes every waiter.
        [[maybe_unused]] ssize_t written = write(gWake[1], &byte, 1);
    }
    errno = savedErrno;
}

void MakePipe() {
    if (pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0)
        gWake[0] = gWake[1] = -1;
}
} // namespace

void InstallQuitSignalHandlers() {
    if (gInstalled)
        return;
    gInstalled = true;
    // Before any SDL subsystem starts: SDL would otherwise put its own SIGINT/SIGTERM handlers
    // in where none is installed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    MakePipe();
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool QuitSignalled() {
    return gQuitSignalled.load();
}

int QuitSignalFd() {
    return gWake[0];
}

} // namespace host
