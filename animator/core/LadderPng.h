// The ladder diagram as a PNG file (8-bit RGB, through libpng).
#pragma once

#include <string>

#include "animator/core/Bitmap.h"
#include "animator/core/LadderDiagram.h"

namespace dcd {

// The PNG file's bytes of a picture. Throws Error when libpng fails.
std::string EncodePng(const Bitmap& picture);

// The largest picture LadderPng makes: at most this many pixels across or
// down, and MaxLadderPngPixels in all (some 200 MB of memory while drawn).
inline constexpr int MaxLadderPngSide = 32000;
inline constexpr long long MaxLadderPngPixels = 50'000'000;

// DrawLadder's picture as a PNG file's bytes. Throws Error for a diagram
// too large for that (an SVG file has no such bound):
//   "The ladder diagram is too large for a PNG picture (36120 x 200 pixels): write it as .svg"
std::string LadderPng(const LadderDiagram& diagram);

}  // namespace dcd
