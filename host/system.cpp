/*
 * Reports where the running program lives, read through /proc, and a fixed system version; both
 * calls return 0 or false for arguments they cannot use.
 */
#include "host/system.h"
#include "host/real.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace host {
namespace {
size_t CopyCut(const char* text, size_t length, char* buffer, size_t size) {
    if (size == 0)
        return 0;
    // One byte stays reserved for the terminator: with size 4, "abcdef" becomes "abc" and 3 is
    // returned.
    const size_t kept = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, text, kept);
    buffer[kept] = '\0';
    return kept;
}
} // namespace

size_t real::GetModuleFileName(char* buffer, size_t size) {
    if (!buffer || size == 0)
        return 0;
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink cuts silently, so a full path buffer counts as failure.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) {
        buffer[0] = '\0';
        return 0;
    }
    return CopyCut(path, static_cast<size_t>(length), buffer, size);
}

bool real::GetVersionEx(VersionInfo* info) {
    if (!info || info->size != sizeof(VersionInfo))
        return false;
    info->majorVersion = 5;
    info->minorVersion = 1;
    info->buildNumber = 2600;
    info->platformId = kPlatformWin32NT;
    return true;
}

} // namespace host
