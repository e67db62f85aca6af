#include "tools/assetgen/ball_colours.h"

Colour BallColour(int k) {
    static const uint32_t colours[8] = {
        0xe3262b, // red
        0xff6a00, // orange
        0xf5d327, // yellow
        0x2fbf3c, // green
        0x22c4d8, // cyan
        0x2a5ff0, // blue
        0xb041e0, // purple
        0x2a2d36, // black (a dark graphite body so its gloss still shows)
    };
    return Hex(colours[k & 7]);
}
