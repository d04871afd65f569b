// The scheduler that plays patterns beat by beat. It holds where the beats
// stand; the beats' throws are worked out by the animator (BeatJuggling.cpp,
// PassingJuggling.cpp), which owns the balls, the tuning and the end-of-pass
// rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "animator/core/Scheduler.h"
#include "animator/core/StageBeats.h"
#include "notation/Pattern.h"

namespace dcd {

class Animator;

// Patterns that are not vanilla text (synchronous, multiplex, mixed,
// passing), and every pattern changed into smoothly from one of them, are
// played beat by beat: on each beat every hand of every juggler that throws
// takes the balls landing in it then (AssignMultiplexBalls decides which
// takes which throw). Vanilla text juggled from a fresh start keeps the
// throw-by-throw engine.
struct BeatPlaying {
    std::vector<StageBeat> Sequence;            // the lead-in, then the pattern's hand cycle
    std::vector<StageBeat> Pattern;             // the pattern's hand cycle, as entered
    int PassBeats = 1;                          // beats of one written cycle: a pass
    std::size_t Index = 0;                      // the beat of Sequence thrown next
    int64_t NextBeat = 0;                       // that beat, counted from the last fresh start
    int FrameInBeat = 0;                        // frames since the last beat's throws
    int LastBeatBalls = 0;                      // balls the last beat threw (every hand, multiplexes whole)
    std::vector<Turn> NextAsync{Turn::Either};  // per juggler
    // Balls that landed where no throw took them, or throws no ball was there
    // for: none while a valid pattern and its lead-ins play.
    uint32_t Misses = 0;
};

class BeatByBeat final : public Scheduler {
public:
    explicit BeatByBeat(Animator& a) : a_(a) {}
    bool BallMoved(Ball& /*b*/, std::exception_ptr& /*failure*/) override { return true; }
    void FrameDone(std::exception_ptr& failure) override;
    void FramesPerBeatChanged(int old) override;
    bool CanLeadOn() const override { return true; }
    JugglingState StateNow() override;
    PlayPosition Position() const override;
    bool PlaysOnBeats() const override { return true; }

    BeatPlaying& Beats() { return beats_; }
    const BeatPlaying& Beats() const { return beats_; }

private:
    Animator& a_;
    BeatPlaying beats_;
};

}  // namespace dcd
