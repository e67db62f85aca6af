#pragma once
// Process services: the program's own file name, the operating-system version, and opening a
// file or web address with the program the desktop has registered for it.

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

} // namespace host
