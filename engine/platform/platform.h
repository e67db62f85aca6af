#pragma once
// The engine's platform services: the program folder and asset paths, the millisecond clock,
// busy waits, message boxes, opening files and web addresses; and the (disabled) log files.

#include <cstdint>
#include <cstdio>

constexpr int kMaxPathChars = 260;

extern char gProgramFolder[kMaxPathChars];
extern char gResolvedPath[kMaxPathChars];
extern int32_t gHasPerformanceCounter;
extern int64_t gCounterFrequency;

class ZPlatform {
  public:
    static void RememberProgramFolder();
    static char* ResolveAssetPath(const char* name);
    static void ShowMessageBox(const char* title, const char* text);
    static void BusyWait(int32_t milliseconds, bool pumpMessages);
    static void InitClock();
    static uint32_t NowMilliseconds();
    static void OpenExternally(const char* target, bool maximised);
    // True once the program was asked to quit by a signal (SIGTERM, SIGINT, SIGHUP). The
    // game's modal sequences end early on it and its main loop ends after the frame.
    static bool QuitSignalled();
    // Opens one of the program's files for reading (mode "r" or "rb") without ever waiting;
    // anything but a regular file (a folder, FIFO or device in its place) counts as missing.
    static std::FILE* OpenFileForReading(const char* path, const char* mode);
};

// The log-file set: four channels (infos, errors, fatals, debug), each an enabled flag and an
// output file, then the mode. Mode 2 opens no file; nothing is ever written.
struct ZLogChannel {
    uint8_t enabled;
    std::FILE* file;
};

class ZLogFiles {
  public:
    explicit ZLogFiles(int32_t mode);
    ~ZLogFiles();

    ZLogChannel infos;
    ZLogChannel errors;
    ZLogChannel fatals;
    ZLogChannel debug;
    int32_t mode;
};

extern ZLogFiles gLogFiles;
