// Draws the stage at any size from the animator's figures: the background,
// the hands when shown, then the balls the last frame step drew, each cut
// with the mask and filled with the ball picture at the ball size. At a
// bigger size everything is drawn at that size (not the 322 x 482 stage
// enlarged), so edges stay as hard as on the small stage; at 322 x 482
// without hands the result is exactly the frame step's stage.
#pragma once

#include "animator/core/Bitmap.h"

namespace dcd {

class Animator;

class StageRenderer {
public:
    // Draws the stage `width` x `height` pixels large. The result stays valid
    // until the next call.
    const Bitmap& Render(const Animator& unit, int width, int height, bool hands);

private:
    // A picture drawn at a size, redrawn only when its source or size changes.
    struct Scaled {
        Bitmap source;
        Bitmap picture;
        const Bitmap& Of(const Bitmap& from, int width, int height);
    };
    Scaled background_, ball_, mask_;
    Bitmap out_;
};

// The stage size for a zoom factor, keeping the stage's shape.
int ScaledStageWidth(double scale);
int ScaledStageHeight(double scale);

}  // namespace dcd
