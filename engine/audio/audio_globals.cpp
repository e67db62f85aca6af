#include "engine/audio/audio_source.h"

host::SoundDevice* gSoundDevice = nullptr;
int32_t gAudioSourceCount = 0;
std::atomic<int32_t> gEffectsMasterLevel{100};
std::atomic<int32_t> gMusicMasterLevel{100};
float gMixRate = 44100.0f;

// Attenuation in hundredths of a decibel by effective level. From 2 to 74 each step is
// 10000 x 10^(-(i + 23) / 100), rounded; the rest are set by hand. The loudest entry is 2 dB.
const int32_t gAttenuationTable[100] = {
    10000, 6623, 5623, 5495, 5370, 5248, 5129, 5012, 4898, 4786, // 0..9
    4677,  4571, 4467, 4365, 4266, 4169, 4074, 3981, 3890, 3802, // 10..19
    3715,  3631, 3548, 3467, 3388, 3311, 3236, 3162, 3090, 3020, // 20..29
    2951,  2884, 2818, 2754, 2692, 2630, 2570, 2512, 2455, 2399, // 30..39
    2344,  2291, 2239, 2188, 2138, 2089, 2042, 1995, 1950, 1905, // 40..49
    1862,  1820, 1778, 1738, 1698, 1660, 1622, 1585, 1549, 1514, // 50..59
    1479,  1445, 1413, 1380, 1349, 1318, 1288, 1259, 1230, 1202, // 60..69
    1175,  1148, 1122, 1096, 1072, 1070, 1068, 1066, 1064, 1062, // 70..79
    1060,  1058, 1056, 1054, 1052, 1050, 1048, 1046, 1044, 1042, // 80..89
    1040,  1038, 1032, 1030, 1028, 1000, 800,  600,  400,  200,  // 90..99
};

// The decoder reads a stream's file from memory; closing does nothing, since the bytes belong to
// the source.
ov_callbacks gMemoryFileCallbacks = {
    ZAudioSource::MemoryRead,
    ZAudioSource::MemorySeek,
    ZAudioSource::MemoryClose,
    ZAudioSource::MemoryTell,
};
