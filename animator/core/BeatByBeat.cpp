#include "animator/core/BeatByBeat.h"

#include "animator/core/Animator.h"

namespace dcd {

// The next beat's throws are made at the end of the beat's last frame, so
// that its balls leave their hands on the next one.
void BeatByBeat::FrameDone(std::exception_ptr& failure) {
    if (++beats_.FrameInBeat < a_.tuning_.FramesPerBeat) return;
    beats_.FrameInBeat = 0;
    a_.ThrowBeat(failure, false);
}

// Only valid patterns are played beat by beat.
PlayPosition BeatByBeat::Position() const {
    PlayPosition p;
    p.OnBeats = true;
    p.NextBeat = beats_.NextBeat;
    p.FrameInBeat = beats_.FrameInBeat;
    if (a_.Playing().PlayingTransition) p.LeadIn = beats_.Sequence;
    p.Cycle = beats_.Pattern;
    p.PatternValid = true;
    return p;
}

void BeatByBeat::FramesPerBeatChanged(int old) { a_.RescaleBeatClock(old); }

JugglingState BeatByBeat::StateNow() { return a_.BeatState(); }

}  // namespace dcd
