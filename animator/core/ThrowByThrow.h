// The scheduler that hands throws out one at a time, as each ball comes
// down: vanilla text (valid or not) juggled from a fresh start, and random
// juggling. It holds the sequence it hands the throws out from; the balls,
// the tuning and the end-of-pass rule stay with the animator.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "animator/core/Scheduler.h"

namespace dcd {

class Animator;

// The throws handed out one at a time: Sequence is the lead-in (a transition)
// or the pattern itself, ThrowIndex (1-based) the throw the next caught ball
// takes. Play beat by beat keeps it naming the text played and its index at
// 1, so that a vanilla pattern taken next may lead on from it.
struct ThrowSequence {
    std::string Sequence;
    uint8_t ThrowIndex = 0;
};

class ThrowByThrow final : public Scheduler {
public:
    explicit ThrowByThrow(Animator& a) : a_(a) {}
    bool BallMoved(Ball& b, std::exception_ptr& failure) override;
    void FrameDone(std::exception_ptr& /*failure*/) override {}
    void FramesPerBeatChanged(int /*old*/) override {}
    bool CanLeadOn() const override;
    JugglingState StateNow() override;
    PlayPosition Position() const override;
    bool PlaysOnBeats() const override { return false; }

    ThrowSequence& Sequence() { return sequence_; }
    const ThrowSequence& Sequence() const { return sequence_; }

private:
    bool PatternValid() const;
    Animator& a_;
    ThrowSequence sequence_;
};

}  // namespace dcd
