// The frame step: one frame of the animation. It advances a running retune,
// composes the stage (background, then every visible ball), moves the balls
// along their flights and dwells, and catches and rethrows the balls whose
// throw has run out.
#include <cmath>
#include <exception>

#include "animator/core/EngineSupport.h"
#include "animator/core/Animator.h"
#include "animator/core/Pictures.h"

namespace dcd {

namespace {

// The unit whose frame is being computed on this thread. A frame never runs
// inside another frame of the same unit (a message box opened by a Juggle run
// from the end of a pass keeps the event loop, and its timer, going).
thread_local const Animator* framing = nullptr;

class FrameGuard {
public:
    explicit FrameGuard(const Animator& unit) : previous_(framing), busy_(framing == &unit) {
        if (!busy_) framing = &unit;
    }
    ~FrameGuard() {
        if (!busy_) framing = previous_;
    }
    bool Busy() const { return busy_; }

private:
    const Animator* previous_;
    bool busy_;
};

// Advances ThrowIndex during the frame step. Past the end of the sequence a
// pass is complete: the transition gives way to the pattern, or an owed
// retune starts, and then the routine's end-of-pass rule runs. That rule may
// run the Juggle command; a failure there is kept in `failure` so that the
// frame is finished before it is reported.
void Advance(Animator& u, std::exception_ptr& failure) {
    if (u.ThrowIndex < u.Sequence.size()) {
        ++u.ThrowIndex;
        return;
    }
    u.ThrowIndex = 1;
    const bool transitionPass = u.PlayingTransition;
    if (u.PlayingTransition) {
        u.PlayingTransition = false;
        u.Sequence = u.Siteswap;
    } else if (u.RetunePending && !u.Retuning) {
        u.Retuning = true;
        u.RetunePending = false;
    }
    try {
        u.Host().EndOfPass(transitionPass);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
}

bool IsOdd(double throwValue) { return static_cast<long long>(throwValue) % 2 != 0; }

}  // namespace

void Animator::FrameStep() {
    // Nothing is set up before the first Juggle.
    if (FirstActivation) return;
    const FrameGuard guard(*this);
    if (guard.Busy()) return;
    std::exception_ptr failure;

    // 1. Retune: 30 frames from the starting values to the targets.
    if (Retuning) {
        ++RetuneTick;
        if (RetuneTick >= 30) {
            Retuning = false;
            const int old = FramesPerBeat;
            FramesPerBeat = TargetFramesPerBeat;
            RescaleBallTimes(old);
            Gravity = ComputeGravity(FramesPerBeat);
            SyncingOptions = true;
            host_.SetFramesPerBeatOption(FramesPerBeat);
            host_.SetBallDiameterOption(TargetBallSize);
            host_.SetDistanceOption(TargetHandSpan);
            host_.SetScoopOption(TargetScoop);
            SyncingOptions = false;
        }
        const double f = RetuneTick / 30.0;
        if (Retuning) Gravity = StartGravity + (TargetGravity - StartGravity) * f;
        BallSize = static_cast<uint8_t>(StartBallSize + static_cast<int>((TargetBallSize - StartBallSize) * f));
        RescaleSprites();
        HandSpan = StartHandSpan + static_cast<int32_t>((TargetHandSpan - StartHandSpan) * f);
        Scoop = StartScoop + static_cast<int32_t>((TargetScoop - StartScoop) * f);
        UpdateThrowPositions();
    }

    // 2. Background.
    const Rect whole{0, 0, StageWidth, StageRows};
    Stage.CopyRect(whole, Background, whole, CopyMode::Copy);

    // 3. Balls. The count is taken now: a Juggle run at the end of a pass may
    // change it smoothly, and the balls up to this count are still processed.
    const int n = BallCount;
    DrawnCount = 0;
    bool freshStart = false;
    for (int i = 0; i < n; ++i) {
        Ball& b = Balls[i];
        if (b.Time < 0) continue;  // still waiting for its first throw

        // Draw where the previous frame left it: the mask cuts a black hole
        // into the stage, the ball fills it.
        DrawnBalls[DrawnCount++] = b;
        const int x = DrawingPixel(b.X), y = DrawingPixel(b.Y);
        const Rect source{0, 0, BallSize, BallSize};
        const Rect target{x, y, x + BallSize, y + BallSize};
        Stage.CopyRect(target, ScaledMask, source, CopyMode::And);
        Stage.CopyRect(target, ScaledBall, source, CopyMode::Or);

        if (b.Time == 0) b.FlightFrames = std::trunc((b.Throw - DwellRatio) * FramesPerBeat);

        const double t = b.Time;
        const double F = b.FlightFrames;
        const double L = LeftThrowX, R = RightThrowX, S = Scoop;
        if (t <= F && F > 0) {
            // Flight: a parabola from the throw point to the catch point.
            const bool odd = IsOdd(b.Throw);
            if (b.Direction < 0)
                b.X = odd ? R - std::trunc((R - L + S) * t / F) : L - std::trunc(S * t / F);
            else
                b.X = odd ? L + std::trunc((R - L + S) * t / F) : R + std::trunc(S * t / F);
            b.Y = (StageHeight - 50) - Gravity * F * t / 2 + Gravity * t * t / 2;
        } else {
            // Dwell: the hand carries the ball from the catch point to the
            // throw point. A dwell is never shorter than one frame.
            const double Dw = DwellFrames();
            if (b.Direction < 0)
                b.X = L + std::trunc((t - F) * S / Dw) - S;
            else
                b.X = (R + S) - std::trunc((t - F) * S / Dw);
        }

        // Catch and rethrow on the last frame of the throw.
        if (b.Time == FramesPerBeat * b.Throw - 1) {
            b.X = b.Direction < 0 ? LeftThrowX : RightThrowX;
            if (!RandomMode) {
                const uint32_t setUps = SetUps;
                while (ThrowAtIndex(*this) == 0 && SetUps == setUps) Advance(*this, failure);
                if (SetUps == setUps) {
                    b.Throw = ThrowAtIndex(*this);
                    Advance(*this, failure);
                }
                // A Juggle at the end of the pass set the balls up afresh:
                // the frame ends here, with the balls as the set-up left
                // them, so that they start on the next frame one beat apart
                // as after any fresh start.
                if (SetUps != setUps) {
                    freshStart = true;
                    break;
                }
            } else {
                while (NextRandomThrow == 0) GetNextThrow();
                b.Throw = NextRandomThrow;
                GetNextThrow();
            }
            if (IsOdd(b.Throw)) b.Direction = -b.Direction;
            b.Time = -1;
        }
    }

    // 4. Clocks, for the balls counted now.
    if (!freshStart)
        for (int i = 0; i < BallCount; ++i) Balls[i].Time += 1;

    if (failure) std::rethrow_exception(failure);
}

}  // namespace dcd
