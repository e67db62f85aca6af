// Every picture of the game, painted in memory. Each maker is pure: the same picture on every
// call.
#pragma once

#include "tools/assetgen/raster.h"

#include <cairo.h>

#include <string>

Picture MakeLogoSplash();                       // logo.jpg, 640 x 480
Picture MakeEngineLogo();                       // Pelmora.tga, the small engine logo
Picture MakeBackground();                       // back.jpg, 610 x 490
Picture MakeMenu(const Picture& background);    // menu.jpg, 256 x 256
Picture MakeSelect();                           // select.jpg, 512 x 512
Picture MakePlayPieces();                       // play2.tga, 512 x 512
Picture MakeBigFont(const Picture& background); // font2.jpg, 512 x 512
Picture MakeSmallFont();                        // font.tga, 128 x 128

enum class PointerKind { normal, hover, shadow };
Picture MakePointer(PointerKind kind); // 32 x 32, hot spot at the top-left pixel

// The emblem shared by the splash and the small engine logo, drawn in a size x size square.
void PaintEmblem(cairo_t* cr, double x, double y, double size);
