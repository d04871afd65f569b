// What a test may set in an animator to stage a situation that playing would
// take long to reach: the balls, the playing sequence, the tuning and the
// balls drawn last.
#pragma once

#include "animator/core/Animator.h"

namespace dcd {

struct AnimatorTestAccess {
    static std::array<Ball, MaxBalls>& Balls(Animator& a) { return a.balls_; }
    static uint8_t& BallCount(Animator& a) { return a.ballCount_; }
    static JuggledPattern& Playing(Animator& a) { return a.playing_; }
    static ThrowSequence& Thrown(Animator& a) { return a.throwByThrow_.Sequence(); }
    static TuningState& Tuning(Animator& a) { return a.tuning_; }
    static DrawnFrame& Drawn(Animator& a) { return a.drawn_; }
    static void UpdateThrowPositions(Animator& a) { a.UpdateThrowPositions(); }
    static void RescaleBallTimes(Animator& a, int old) { a.RescaleBallTimes(old); }
};

}  // namespace dcd
