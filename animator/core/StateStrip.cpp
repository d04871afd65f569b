#include "animator/core/StateStrip.h"

#include <algorithm>
#include <cmath>

namespace dcd {

std::vector<int> LandingSchedule(const Animator& a) {
    std::vector<int> due(a.Tuning().MaxThrow, 0);
    const double beat = std::max<int>(a.Tuning().FramesPerBeat, 1);
    for (int i = 0; i < a.BallCount(); ++i) {
        const Ball& b = a.Balls()[static_cast<std::size_t>(i)];
        // Frames until the ball is next thrown: a ball in the air at the end
        // of its throw, a ball waiting for its first throw when its clock
        // reaches 0.
        const double frames = b.Time >= 0 ? a.Tuning().FramesPerBeat * b.Throw - b.Time : -b.Time;
        const auto cell = static_cast<std::size_t>(std::max(1.0, std::ceil(frames / beat))) - 1;
        if (cell >= due.size()) due.resize(cell + 1, 0);
        ++due[cell];
    }
    return due;
}

void StateStrip::Restart(const Animator& a) {
    patternStarts_ = a.PatternStarts();
    started_ = true;
    figures_.Throws.clear();
    figures_.TransitionLength = 0;
    figures_.Current = -1;
    if (!a.Random().Active) {
        // The transition throws are kept until the next pattern; while the
        // pattern plays they stay in front of it.
        figures_.TransitionLength = a.Playing().TransitionThrows.size();
        figures_.Throws = a.Playing().TransitionThrows + a.Playing().Siteswap;
    }
    // A smooth change keeps the balls in the air: a ball thrown just before
    // it carries a throw of the old pattern. A fresh start sets every ball
    // up anew, and the first is thrown at once.
    lastTimes_.assign(a.BallCount(), 0);
    for (int i = 0; i < a.BallCount(); ++i)
        lastTimes_[static_cast<std::size_t>(i)] = a.Playing().SmoothChange ? a.Balls()[static_cast<std::size_t>(i)].Time : -1;
}

int StateStrip::NextThrown(int position) const {
    const int size = static_cast<int>(figures_.Throws.size());
    const int patternStart = static_cast<int>(figures_.TransitionLength);
    for (int tries = 0; tries <= size; ++tries) {
        ++position;
        if (position >= size) position = patternStart;
        if (ThrowValue(static_cast<unsigned char>(figures_.Throws[static_cast<std::size_t>(position)])) != 0)
            return position;
    }
    return -1;  // nothing but zeros
}

void StateStrip::Update(const Animator& a, const SharedState& common, RoutineProgress routine) {
    if (!started_ || a.PatternStarts() != patternStarts_) Restart(a);
    if (lastTimes_.size() < a.BallCount()) lastTimes_.resize(a.BallCount(), -1);

    for (int i = 0; i < a.BallCount(); ++i) {
        const Ball& b = a.Balls()[static_cast<std::size_t>(i)];
        double& last = lastTimes_[static_cast<std::size_t>(i)];
        const bool thrown = b.Time == 0 && last != 0;
        last = b.Time;
        if (!thrown) continue;
        if (a.Random().Active) {
            figures_.Throws += ThrowChar(static_cast<int>(b.Throw))[0];
            if (figures_.Throws.size() > RandomThrowsShown)
                figures_.Throws.erase(0, figures_.Throws.size() - RandomThrowsShown);
            figures_.Current = static_cast<int>(figures_.Throws.size()) - 1;
        } else if (!figures_.Throws.empty()) {
            figures_.Current = NextThrown(figures_.Current);
        }
    }

    figures_.Due = LandingSchedule(a);
    const std::size_t balls = a.BallCount();
    figures_.GroundState = true;
    for (std::size_t beat = 0; beat < std::max(balls, figures_.Due.size()); ++beat) {
        const int due = beat < figures_.Due.size() ? figures_.Due[beat] : 0;
        if (due != (beat < balls ? 1 : 0)) figures_.GroundState = false;
    }

    if (a.Random().Active) {
        figures_.Mode = "random";
    } else if (common.RoutineActive && common.RoutineIndex >= 0 && routine.Entries > 0) {
        const int cycles = std::max<int>(common.CyclesPerPattern, 1);
        figures_.Mode = "routine entry " + std::to_string(common.RoutineIndex + 1) + " of " +
                        std::to_string(routine.Entries) + ", cycle " +
                        std::to_string(std::min<int>(common.CycleCount + 1, cycles)) + " of " + std::to_string(cycles);
        if (a.Playing().PlayingTransition) figures_.Mode += ", transition";
    } else {
        figures_.Mode = a.Playing().PlayingTransition ? "transition" : "pattern";
    }
}

}  // namespace dcd
