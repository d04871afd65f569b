// What decides the next throws. The animator's frame loop is the same for
// every pattern: it draws and moves each ball by its flight record, advances
// the clocks, and lets the scheduler that plays hand out the next flights.
// One scheduler hands throws out one at a time, as each ball comes down
// (vanilla text, valid or not, and random juggling); the other plays
// patterns beat by beat, every hand that throws on a beat at once.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "animator/core/StageBeats.h"
#include "notation/Pattern.h"

namespace dcd {

struct Ball;

// Where play stands, as every scheduler answers it: what the views that
// follow the play (the state strip, the ladder's record) read beside the
// balls' flights.
struct PlayPosition {
    // The flights name the beats they are thrown and land on, and NextBeat
    // (the beat thrown next, counted from the last fresh start) and
    // FrameInBeat (frames since the last beat's throws) keep the beat clock.
    // False while the timing lives in the balls' clocks alone.
    bool OnBeats = false;
    int64_t NextBeat = 0;
    int FrameInBeat = 0;
    // The beats ahead: the lead-in being played (empty when none plays),
    // then the pattern's hand cycle, repeated. Both empty while throws are
    // handed out one at a time.
    std::span<const StageBeat> LeadIn;
    std::span<const StageBeat> Cycle;
    // Whether the pattern taken is a valid pattern (text handed out throw by
    // throw may not be).
    bool PatternValid = false;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Ball `b` has been drawn and moved on this frame. A scheduler that hands
    // throws out one at a time catches it and gives it its next flight when
    // its throw has run out. False when a Juggle at the end of the pass set
    // the balls up afresh: the frame ends there, the clocks as the set-up left
    // them.
    virtual bool BallMoved(Ball& b, std::exception_ptr& failure) = 0;
    // Every ball's clock has advanced: a scheduler that plays beat by beat
    // makes the next beat's throws at the end of a beat.
    virtual void FrameDone(std::exception_ptr& failure) = 0;
    // The frames per beat changed from `old`; the balls' clocks are rescaled.
    virtual void FramesPerBeatChanged(int old) = 0;
    // Whether a lead-in may start from the balls of the moment.
    virtual bool CanLeadOn() const = 0;
    // The juggling state before the next beat's throws, per hand with counts,
    // from the balls' flights: where a lead-in starts.
    virtual JugglingState StateNow() = 0;
    // Where play stands.
    virtual PlayPosition Position() const = 0;
    // Whether the balls' flights are timed by a beat clock (the scheduler
    // hands them out itself) rather than by the balls' own clocks, each
    // caught ball taking its next flight from the throw it is given.
    virtual bool PlaysOnBeats() const = 0;
};

}  // namespace dcd
