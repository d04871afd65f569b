// The frame step: one frame of the animation, the same whichever scheduler
// plays. It advances a running retune, records the frame to draw (every
// visible ball where the previous frame left it), moves the balls by their
// flights, advances their clocks, and lets the scheduler hand out the next
// flights.
#include <cmath>
#include <exception>

#include "animator/core/Animator.h"
#include "animator/core/EngineSupport.h"
#include "animator/core/Mover.h"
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

bool IsOdd(double throwValue) { return static_cast<long long>(throwValue) % 2 != 0; }

constexpr int RetuneFrames = 30;

}  // namespace

void Animator::FrameStep() {
    // Nothing is set up before the first Juggle.
    if (firstActivation_) return;
    const FrameGuard guard(*this);
    if (guard.Busy()) return;
    // The scheduler playing now plays the whole frame, even when a Juggle at
    // the end of a pass hands the balls to the other one.
    Scheduler& scheduler = *scheduler_;
    std::exception_ptr failure;

    if (retune_.Running) AdvanceRetune();

    // The count is taken now: a Juggle run at the end of a pass may change it
    // smoothly, and the balls up to this count are still processed.
    const int n = ballCount_;
    drawn_.Count = 0;
    drawn_.BallSize = tuning_.BallSize;
    bool freshStart = false;
    for (int i = 0; i < n; ++i) {
        Ball& b = balls_[i];
        if (b.Time < 0) {
            // Still waiting for its first throw: handed out throw by throw it
            // is not shown until then; set up in a hand for a pattern played
            // beat by beat, it rests there.
            if (b.Path.Waiting) drawn_.Balls[drawn_.Count++] = b;
            continue;
        }
        drawn_.Balls[drawn_.Count++] = b;  // shown where the previous frame left it
        if (b.Time == 0) b.FlightFrames = std::trunc((b.Throw - tuning_.DwellRatio) * tuning_.FramesPerBeat);
        MoveBall(b, tuning_, DwellFrames());
        if (!scheduler.BallMoved(b, failure)) {
            freshStart = true;
            break;
        }
    }

    // The clocks, for the balls counted now.
    if (!freshStart) {
        for (int i = 0; i < ballCount_; ++i) balls_[i].Time += 1;
        scheduler.FrameDone(failure);
    }
    ++frames_;

    if (failure) std::rethrow_exception(failure);
}

void Animator::AdvanceRetune() {
    ++retune_.Tick;
    if (retune_.Tick >= RetuneFrames) FinishRetune();
    const double f = retune_.Tick / static_cast<double>(RetuneFrames);
    const HighestThrowSettings& start = retune_.Start;
    const HighestThrowSettings& target = retune_.Target;
    if (retune_.Running) tuning_.Gravity = retune_.StartGravity + (retune_.TargetGravity - retune_.StartGravity) * f;
    tuning_.BallSize = static_cast<uint8_t>(start.BallSize + static_cast<int>((target.BallSize - start.BallSize) * f));
    RescaleSprites();
    tuning_.HandSpan = start.HandSpan + static_cast<int32_t>((target.HandSpan - start.HandSpan) * f);
    tuning_.Scoop = start.Scoop + static_cast<int32_t>((target.Scoop - start.Scoop) * f);
    UpdateThrowPositions();
}

// The last frame of a retune: the frames per beat switch, every ball's clock
// is rescaled to them, and the Options window shows the new values.
void Animator::FinishRetune() {
    retune_.Running = false;
    const int old = tuning_.FramesPerBeat;
    tuning_.FramesPerBeat = retune_.Target.FramesPerBeat;
    RescaleBallTimes(old);
    tuning_.Gravity = ComputeGravity(tuning_.FramesPerBeat);
    ShowSettings(retune_.Target);
}

bool Animator::CatchAndRethrow(Ball& b, std::exception_ptr& failure) {
    b.X = b.Direction < 0 ? tuning_.LeftThrowX : tuning_.RightThrowX;
    if (random_.Active) {
        while (random_.NextThrow == 0) GetNextThrow();
        b.Throw = random_.NextThrow;
        GetNextThrow();
    } else {
        const uint32_t setUps = setUps_;
        while (ThrowAtIndex() == 0 && setUps_ == setUps) AdvanceInFrame(failure);
        if (setUps_ != setUps) return false;
        b.Throw = ThrowAtIndex();
        AdvanceInFrame(failure);
        if (setUps_ != setUps) return false;
    }
    if (IsOdd(b.Throw)) b.Direction = -b.Direction;
    // A Juggle at the end of the pass may have handed the balls to the other
    // scheduler, whose flights they keep.
    if (!scheduler_->PlaysOnBeats()) b.Path = ThrowByThrowFlight(b.Throw, b.Direction);
    b.Time = -1;
    return true;
}

// Advances ThrowIndex during the frame step. Past the end of the sequence a
// pass is complete: the transition gives way to the pattern, and the pass
// ends.
void Animator::AdvanceInFrame(std::exception_ptr& failure) {
    ThrowSequence& thrown = throwByThrow_.Sequence();
    if (thrown.ThrowIndex < thrown.Sequence.size()) {
        ++thrown.ThrowIndex;
        return;
    }
    thrown.ThrowIndex = 1;
    const bool transitionPass = playing_.PlayingTransition;
    if (playing_.PlayingTransition) {
        playing_.PlayingTransition = false;
        thrown.Sequence = playing_.Siteswap;
    }
    EndPass(transitionPass, failure);
}

// The end of a pass, however it is played: after a pass of the pattern an
// owed retune starts, and then the routine's end-of-pass rule runs. That rule
// may run the Juggle command; a failure there is kept in `failure` so that
// the frame is finished before it is reported.
void Animator::EndPass(bool transitionPass, std::exception_ptr& failure) {
    if (!transitionPass && retune_.Pending && !retune_.Running) {
        retune_.Running = true;
        retune_.Pending = false;
    }
    try {
        host_.EndOfPass(transitionPass);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
}

}  // namespace dcd
