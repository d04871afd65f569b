// The built-in pictures of the stage: the default gradient background, the red
// ball on black and its disc mask.
#pragma once

#include "animator/core/Bitmap.h"

namespace dcd {

inline constexpr int StageWidth = 322;
inline constexpr int StageRows = 482;
inline constexpr int BallPictureSize = 50;

// Several jugglers stand on a stage as many one-juggler stages wide, up to
// this many; more share a stage that wide.
inline constexpr int MaxRoomyJugglers = 4;
// The stage's width in pixels for a number of jugglers.
inline constexpr int StageWidthFor(int jugglers) {
    return StageWidth * (jugglers < 1 ? 1 : jugglers > MaxRoomyJugglers ? MaxRoomyJugglers : jugglers);
}

// Paints the default background: black to blue over the upper half, blue to
// nearly white over the lower half, two rows per step. Resizes to 322 x 482.
void PaintDefaultBackground(Bitmap& back);
// A red shaded ball on black, 50 x 50; black outside the disc of the mask.
Bitmap MakeBuiltinBall();
// A black disc on white, 50 x 50, black wherever the built-in ball has colour.
Bitmap MakeBuiltinMask();

}  // namespace dcd
