#include "engine/platform/platform.h"

#include "host/files.h"
#include "host/msgbox.h"
#include "host/system.h"
#include "host/window.h"

#include <cstring>

char gProgramFolder[kMaxPathChars];
char gResolvedPath[kMaxPathChars];

namespace {
// The host's path separator: names written with either slash use it.
constexpr char kSeparator = '/';

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Appends text to gResolvedPath at length, keeping at most kMaxPathChars - 1 characters.
size_t AppendCut(size_t length, const char* text) {
    while (*text && length < kMaxPathChars - 1)
        gResolvedPath[length++] = *text++;
    gResolvedPath[length] = '\0';
    return length;
}
} // namespace

void ZPlatform::RememberProgramFolder() {
    host::GetModuleFileName(gProgramFolder, kMaxPathChars);
    // Cut the file name off at the last separator; the first character is never looked at.
    for (size_t i = std::strlen(gProgramFolder); i > 1; --i) {
        if (gProgramFolder[i - 1] == kSeparator) {
            gProgramFolder[i - 1] = '\0';
            break;
        }
    }
    InitClock();
}

char* ZPlatform::ResolveAssetPath(const char* name) {
    std::memset(gResolvedPath, 0, sizeof gResolvedPath);
    if (gProgramFolder[0] == '\0')
        RememberProgramFolder();
    if (name[0] == '\\' || name[0] == ':' || name[0] == '/')
        ++name;
    // Only the name's separators are turned: here a backslash is an ordinary character of a
    // folder's name, so the program folder is kept as the system gave it.
    size_t nameStart = 0;
    if (name[0] != '\0' && name[1] == ':') {
        AppendCut(0, name);
    } else {
        const char separator[] = {kSeparator, '\0'};
        nameStart = AppendCut(0, gProgramFolder);
        AppendCut(AppendCut(nameStart, separator), name);
    }
    for (char* c = gResolvedPath + nameStart; *c; ++c)
        if (IsSeparator(*c))
            *c = kSeparator;
    return gResolvedPath;
}

void ZPlatform::ShowMessageBox(const char* title, const char* text) {
    host::ShowMessageBox(title, text);
}

void ZPlatform::OpenExternally(const char* target, bool maximised) {
    host::ShellOpen(target, maximised);
}

bool ZPlatform::QuitSignalled() {
    return host::QuitSignalled();
}

std::FILE* ZPlatform::OpenFileForReading(const char* path, const char* mode) {
    return host::OpenRegularFile(path, mode);
}
