// Writing sounds: Ogg Vorbis through libvorbisenc with a fixed stream serial number (the same
// bytes on every run), and 16-bit PCM WAV.
#pragma once

#include "tools/assetgen/synth.h"

#include <string>

bool WriteOggVorbis(const Sound& sound, const std::string& path, float quality, int serial);
bool WriteWav(const Sound& sound, const std::string& path);
