// The ladder diagram as a PNG file (8-bit RGB, through libpng).
#pragma once

#include <string>

#include "animator/core/Bitmap.h"
#include "animator/core/LadderDiagram.h"

namespace dcd {

// The PNG file's bytes of a picture. Throws Error when libpng fails.
std::string EncodePng(const Bitmap& picture);

// DrawLadder's picture as a PNG file's bytes.
std::string LadderPng(const LadderDiagram& diagram);

}  // namespace dcd
