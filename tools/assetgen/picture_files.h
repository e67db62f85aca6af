// Writing pictures through the engine's image module: JPEG at quality 97 with full-resolution
// colour (pieces are cut at exact pixels) and TGA with 32-bit straight alpha. A PNG copy for
// looking at the art can be written beside them.
#pragma once

#include "tools/assetgen/raster.h"

#include <string>

bool WriteJpeg(const Picture& picture, const std::string& path);
bool WriteTga(const Picture& picture, const std::string& path);
bool WritePng(const Picture& picture, const std::string& path);
