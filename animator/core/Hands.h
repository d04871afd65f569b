// Where the two hands are in a frame, in stage pixels. A hand holding a ball
// carries it from the catch point to the throw point as the ball's dwell
// does; an empty hand goes back from where it last threw to where its next
// ball lands, arriving as the ball does.
#pragma once

#include <vector>

namespace dcd {

class Animator;

struct HandFigure {
    double CentreX = 0;  // the middle of the palm
    double Top = 0;      // the palm's flat top, a little above the bottom of a held ball
    double Width = 0;
    double Depth = 0;  // from the top to the bottom of the bowl
};

// Every juggler's hands, the left hand, then the right, juggler by juggler,
// for the balls the last frame step drew.
std::vector<HandFigure> ComputeHands(const Animator& unit);

}  // namespace dcd
