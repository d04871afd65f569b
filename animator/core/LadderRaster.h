// The ladder diagram drawn into pixels, shape for shape as the SVG file
// draws it: smoothed strokes and discs, labels in a small built-in face of
// capitals, digits and "/".
#pragma once

#include "animator/core/Bitmap.h"
#include "animator/core/LadderDiagram.h"

namespace dcd {

Bitmap DrawLadder(const LadderDiagram& diagram);

}  // namespace dcd
