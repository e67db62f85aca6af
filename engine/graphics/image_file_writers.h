#pragma once
// The image module's own file writers: TGA (uncompressed 32-bit, origin top-left) and JPEG
// (quality and chroma resolution chosen by the caller). Pixels: red, green, blue, alpha,
// top row first, width x 4 bytes a row.

#include <cstdint>

bool WriteTgaFile(const char* fileName, const uint8_t* rgba, uint32_t width, uint32_t height);
bool WriteJpegFile(const char* fileName, const uint8_t* rgba, uint32_t width, uint32_t height,
                   int quality, bool fullChroma);
