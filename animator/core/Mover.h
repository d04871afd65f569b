// Where a ball is on the stage: one function of its flight record, its clock
// and the tuning, whichever scheduler handed the flight out.
#pragma once

#include <vector>

#include "animator/core/Animator.h"

namespace dcd {

// Where a juggler's hand throws from (a ball's left edge, in stage pixels).
// The jugglers stand side by side across the stage, facing the audience,
// each in the middle of a one-juggler stage's width of their own (beyond
// MaxRoomyJugglers, of an equal share of the widest stage, with the hand span
// shrunk to fit); one juggler stands in the middle.
double ThrowPointX(const TuningState& tuning, int juggler, Hand hand);
// How far outside its throw point a hand catches: the tuning's scoop,
// shrunk as the hand span is on a crowded stage.
double CatchScoop(const TuningState& tuning);

// The places beside each other of the balls a multiplex of hand `h` throws:
// slot[k] for throws[k], 0 at the throw point, then outwards. The ball that
// heads inwards fastest sits innermost: the balls crossing to the other hand
// first, the lowest of them innermost, then those coming back to the same
// hand, which drift outwards to its catch point, the highest innermost. So
// no ball has to pass another as they leave the hand.
std::vector<int> MultiplexSlots(const std::vector<Throw>& throws, Hand h);

// Moves `b` to where its clock puts it: on its flight, a parabola from the
// throwing hand's throw point to the catching hand's catch point (the scoop
// outside its throw point), then in the dwell, carried back to the throw
// point. The balls of a multiplex sit side by side by their slots.
void MoveBall(Ball& b, const TuningState& tuning, int dwellFrames);

}  // namespace dcd
