#include "engine/platform/platform.h"

#include <initializer_list>

// Built before the entry routine and destroyed at exit; in mode 2 it opens and closes nothing.
ZLogFiles gLogFiles(2);

ZLogFiles::ZLogFiles(int32_t mode)
    : infos{0, nullptr}, errors{1, nullptr}, fatals{1, nullptr}, debug{1, nullptr}, mode(mode) {
    // Mode 2, the only one the program builds, opens no file: the set stays silent.
}

ZLogFiles::~ZLogFiles() {
    for (ZLogChannel* channel : {&infos, &errors, &fatals, &debug}) {
        if (channel->file)
            std::fclose(channel->file);
        channel->file = nullptr;
    }
}
