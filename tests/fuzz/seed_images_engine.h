// Image seeds written by the engine's own image writers (the only JPEG encoder we have).
#pragma once

#include <vector>

#include "tests/fuzz/seed_images.h"

namespace seeds {

std::vector<ImageSeed> MakeEngineImageSeeds();

} // namespace seeds
