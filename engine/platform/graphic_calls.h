#pragma once
// What the window calls of the pictures: the screen size, the 2D camera, the filtering.
#if __has_include("engine/graphics/graphic.h")
#include "engine/graphics/graphic.h"
#else
#include <cstdint>
class ZGraphic {
  public:
    static void SetScreenSize(int16_t width, int16_t height, int16_t depth);
    static void SetFiltering(bool smooth);
    static void ResetCamera();
};
#endif
