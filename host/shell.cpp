#include "host/system.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace host {

bool ShellOpen(const char* target, bool) {
    if (!target || !*target)
        return false;
    // No shell: the target reaches xdg-open as one argument, whatever it holds.
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(target), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reap the opener if it has already finished; it is not waited for.
    waitpid(child, nullptr, WNOHANG);
    return true;
}

} // namespace host
