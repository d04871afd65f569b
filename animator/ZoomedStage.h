// The stage's zoom, hands and ball colours, as the View menu sets them, and the picture the
// stage view shows for them: at 1x without hands the animator's own stage,
// otherwise the stage drawn afresh at the view's size.
#pragma once

#include "animator/core/Animator.h"
#include "animator/core/Layout.h"
#include "animator/core/Renderer.h"

namespace dcd {

class ZoomedStage {
public:
    explicit ZoomedStage(const dcd::Animator& animator) : animator_(animator) {}

    dcd::StageZoom zoom = dcd::StageZoom::One;
    bool hands = false;
    bool colours = false;  // each ball its own colour

    // The picture for a view this large. At 1x it is 322 x 482 (as many
    // times as wide as there are jugglers) and the view stretches it to its
    // size, as it always has.
    const dcd::Bitmap& picture(int viewWidth, int viewHeight);
    // The zoom an export takes for a view this high: 1, 2 or the fitted size.
    double exportScale(int viewHeight) const;

private:
    const dcd::Animator& animator_;
    dcd::StageRenderer renderer_;
};

}  // namespace dcd
