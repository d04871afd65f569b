// Draws the stage at any size (its width in proportion to the jugglers) from the animator's figures: the background,
// the hands when shown, then the balls the last frame step drew, each cut
// with the mask and filled with the ball picture at the ball size. At a
// bigger size everything is drawn at that size (not the 322 x 482 stage
// enlarged), so edges stay as hard as on the small stage; at 322 x 482
// without hands it is the stage the main window shows at 1x. With colours
// each ball has a colour of its own (the ball picture's shading in it), kept
// while the balls fly on through smooth changes.
#pragma once

#include <cstdint>
#include <vector>

#include "animator/core/Bitmap.h"

namespace dcd {

class Animator;

class StageRenderer {
public:
    // Draws the stage `width` x `height` pixels large. The result stays valid
    // until the next call.
    const Bitmap& Render(const Animator& unit, int width, int height, bool hands, bool colours = false);

private:
    // A picture drawn at a size, redrawn only when its source or size changes.
    struct Scaled {
        Bitmap source;
        Bitmap picture;
        const Bitmap& Of(const Bitmap& from, int width, int height);
    };
    // The background in every juggler's room of the output.
    void DrawBackground(const Bitmap& background, int rooms);
    // The scaled ball in each colour, made again when the ball changes.
    const Bitmap& Coloured(const Bitmap& ball, int colour);

    Scaled background_, ball_, mask_;
    Bitmap colouredFrom_;
    std::vector<Bitmap> coloured_;
    Bitmap out_;
};

// The colours balls take when coloured, one after the other; ball k (in the
// animator's order, which a ball keeps while it is juggled) takes colour
// k % BallColourCount.
inline constexpr int BallColourCount = 10;
uint32_t BallColour(int ball);

// The stage size for a zoom factor and a number of jugglers, keeping the
// stage's shape.
int ScaledStageWidth(double scale, int jugglers = 1);
int ScaledStageHeight(double scale);

}  // namespace dcd
