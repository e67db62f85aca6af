#pragma once
// How long this process has run, for the start-up benchmarks' "program start" mark.

#include <cstdio>
#include <cstring>
#include <ctime>

#include <unistd.h>

// Milliseconds since this process started (clock-tick resolution); -1 when it cannot be read.
inline double ProcessAgeMs() {
    FILE* stat = std::fopen("/proc/self/stat", "r");
    if (stat == nullptr)
        return -1;
    char buffer[2048] = {};
    size_t got = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    buffer[got] = '\0';
    // Field 22 (starttime) comes after the command name in parentheses.
    const char* p = std::strrchr(buffer, ')');
    if (p == nullptr)
        return -1;
    unsigned long long start = 0;
    int field = 2;
    for (const char* q = p + 1; *q && field < 22; ++q)
        if (*q == ' ' && ++field == 22)
            std::sscanf(q + 1, "%llu", &start);
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    double nowMs = boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6;
    return nowMs - start * 1000.0 / sysconf(_SC_CLK_TCK);
}
