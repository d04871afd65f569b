#include "animator/core/ThrowByThrow.h"

#include <string>

#include "animator/core/Animator.h"
#include "notation/Notation.h"
#include "notation/Pattern.h"

namespace dcd {

// Caught and rethrown on the last frame of the throw. A Juggle at the end of
// the pass that set the balls up afresh ends the frame here, with the balls
// as the set-up left them, so that they start on the next frame one beat
// apart as after any fresh start.
bool ThrowByThrow::BallMoved(Ball& b, std::exception_ptr& failure) {
    return b.Time != a_.tuning_.FramesPerBeat * b.Throw - 1 || a_.CatchAndRethrow(b, failure);
}

// The pattern last taken is a valid vanilla siteswap. (Random juggling
// taking over from a pattern played beat by beat leaves that pattern's text.)
bool ThrowByThrow::PatternValid() const {
    const std::string& siteswap = a_.playing_.Siteswap;
    return IsVanillaText(siteswap) && IsValidSiteswap(siteswap);
}

// A lead-in may start from throws handed out one at a time when they play a
// valid vanilla siteswap.
bool ThrowByThrow::CanLeadOn() const { return !a_.playing_.Siteswap.empty() && PatternValid(); }

// Throws handed out one at a time keep no beat clock: the balls' clocks time
// them.
PlayPosition ThrowByThrow::Position() const {
    PlayPosition p;
    p.PatternValid = PatternValid();
    return p;
}

JugglingState ThrowByThrow::StateNow() {
    a_.PathsFromThrowByThrow();
    return a_.BeatState();
}

}  // namespace dcd
