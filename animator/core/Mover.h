// Where a ball is on the stage: one function of its flight record, its clock
// and the tuning, whichever scheduler handed the flight out.
#pragma once

#include "animator/core/Animator.h"

namespace dcd {

// Where a juggler's hand throws from (a ball's left edge, in stage pixels).
// The jugglers stand side by side across the stage, facing the audience,
// each in the middle of an equal share of it, with the hand span shared out
// as the stage is; one juggler stands in the middle.
double ThrowPointX(const TuningState& tuning, int juggler, Hand hand);
// How far outside its throw point a hand catches: the tuning's scoop, shared
// out as the hand span is.
double CatchScoop(const TuningState& tuning);

// Moves `b` to where its clock puts it: on its flight, a parabola from the
// throwing hand's throw point to the catching hand's catch point (the scoop
// outside its throw point), then in the dwell, carried back to the throw
// point. The balls of a multiplex sit side by side by their slots.
void MoveBall(Ball& b, const TuningState& tuning, int dwellFrames);

}  // namespace dcd
