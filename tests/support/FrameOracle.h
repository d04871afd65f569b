// What every frame of the animation must keep, as fuzz targets and the soak
// benchmark check it: the balls' positions and clocks are finite numbers,
// and while valid patterns (or random juggling) play, no two balls are
// thrown in one frame.
//
// Header-only, on the core only.
#pragma once

#include <cmath>
#include <string>

#include "animator/core/Animator.h"

namespace dcd::oracle {

// Empty when the frame just computed is sound; otherwise what is wrong.
// `oneThrowPerFrame`: the patterns played are valid siteswaps, so a ball is
// thrown (its clock starts again at 0) on a beat of its own, except where a
// lead-in from or into a synchronous or multiplex pattern, or such a
// pattern, plays.
// Every frame of a pattern played beat by beat also has no ball that landed
// where no throw took it.
inline std::string FrameFault(const Animator& u, bool oneThrowPerFrame) {
    if (u.FirstActivation()) return {};  // no ball is set up before the first Juggle
    int thrown = 0;
    for (int i = 0; i < u.BallCount(); ++i) {
        const Ball& b = u.Balls()[static_cast<size_t>(i)];
        if (!std::isfinite(b.X) || !std::isfinite(b.Y) || !std::isfinite(b.Time) || !std::isfinite(b.Throw))
            return "ball " + std::to_string(i) + " is not at a finite place";
        if (b.Time == 0) ++thrown;
    }
    // A lead-in into or out of a synchronous or multiplex pattern may throw
    // with both hands at once; so may such a pattern itself, and the last
    // beat of a lead-in, whose throws come on the frame the pattern takes over.
    const bool pairs = u.Position().OnBeats && (u.Playing().PlayingTransition || !IsVanillaText(u.Playing().Siteswap) ||
                                                u.Beats().LastBeatBalls > 1);
    if (oneThrowPerFrame && thrown > 1 && !pairs)
        return std::to_string(thrown) + " balls thrown in one frame, playing '" + Printable(u.Thrown().Sequence) + "'";
    if (u.Position().OnBeats && u.Beats().Misses > 0)
        return std::to_string(u.Beats().Misses) + " balls or throws missed their hand, playing '" +
               Printable(u.Thrown().Sequence) + "'";
    if (u.Drawn().Count > u.BallCount()) return "more balls drawn than are juggled";
    return {};
}

}  // namespace dcd::oracle
