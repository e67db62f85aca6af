#pragma once
// Process services: the program's own file name, the operating-system version, opening a file
// or web address with the program the desktop has registered for it, and the quit signals.

#include <cstddef>
#include <cstdint>

namespace host {

// Copies the full path of the running program into buffer (at most size - 1 characters and a
// terminator, cut when longer). Returns the number of characters copied, 0 on failure.
size_t GetModuleFileName(char* buffer, size_t size);

constexpr uint32_t kPlatformWin32Windows = 1;
constexpr uint32_t kPlatformWin32NT = 2;

struct VersionInfo {
    uint32_t size = 0;
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;
    uint32_t platformId = 0;
};
// Fills info; this host answers as the NT family. False when info->size is not sizeof(info).
bool GetVersionEx(VersionInfo* info);

// Hands target to xdg-open (no shell: the target is one argument) and does not wait for it.
// "Maximised" cannot be asked of the opened program and is ignored. False when nothing ran.
bool ShellOpen(const char* target, bool maximised);

// SIGTERM, SIGINT and SIGHUP ask the program to quit: once the handlers are installed, each of
// them only marks the request (and wakes a blocking message wait), and the program ends through
// its own shutdown. SDL's own SIGINT/SIGTERM handlers are switched off, so nothing else turns
// these signals into events. Installing again does nothing.
void InstallQuitSignalHandlers();
// True once one of those signals arrived; stays true. Safe to call from any thread.
bool QuitSignalled();
// The read end of a pipe that becomes readable when a quit signal arrives (-1 before the
// handlers are installed), for waits that block in poll().
int QuitSignalFd();

} // namespace host
