// The live ladder diagram's record: every throw the animator makes, kept
// for the beats a view shows (the recent past and the balls still in the
// air), and the present moment as a fractional beat, so that a view can keep
// "now" in one place and scroll the throws past it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "animator/core/Animator.h"
#include "animator/core/LadderDiagram.h"

namespace dcd {

class LadderHistory {
public:
    // Throws that landed more than this many beats before the present are
    // dropped.
    static constexpr int DefaultPastBeats = 32;

    explicit LadderHistory(int pastBeats = DefaultPastBeats) : pastBeats_(pastBeats) {}

    // Reads the animator after every frame step and every command (a Juggle,
    // random juggling started). Calling it again without a frame in between
    // records nothing new. A fresh set-up of the balls starts the record
    // afresh; a live change of pattern keeps it.
    void Update(const Animator& a);

    // The beat of the frame on the stage, between whole beats while a ball
    // flies: 0 is the first throw after the last fresh start.
    double Present() const { return present_; }
    // The throws kept, in the order they were made (by beat, then juggler,
    // hand and place in a multiplex). Beats count from the last fresh start.
    const std::deque<LadderThrow>& Throws() const { return throws_; }
    int Jugglers() const { return jugglers_; }
    // Counts the fresh starts seen: a view drops a marked throw when it moves.
    uint32_t Starts() const { return starts_; }
    // Counts the throws recorded since the last fresh start: those made since
    // a view last looked are the last ones of Throws().
    uint64_t Made() const { return made_; }
    // The throws in the air or on the ground between two beats (FirstBeat up
    // to, not including, EndBeat).
    LadderDiagram Diagram(int64_t firstBeat, int64_t endBeat) const;

private:
    void FreshStart(const Animator& a);
    void Advance(const Animator& a, uint64_t frames, bool leadIn);
    // Appends ball `index`'s flight, thrown on `beat`.
    void Add(std::vector<LadderThrow>& made, const Animator& a, int index, int64_t beat, bool leadIn) const;
    void Append(std::vector<LadderThrow>& made);
    // The next frame's beat: a whole beat and frames past it.
    double Next(const Animator& a) const;
    void SetPresent(const Animator& a);

    int pastBeats_;
    bool started_ = false;
    uint32_t setUps_ = 0;
    uint32_t patternStarts_ = 0;
    uint32_t starts_ = 0;
    uint64_t frames_ = 0;
    uint64_t made_ = 0;
    int jugglers_ = 1;
    // The beat of the frame the next step draws, as a whole beat and frames
    // past it, and the beat of the frame on the stage.
    int64_t nextWhole_ = 0;
    int64_t nextFrames_ = 0;
    int framesPerBeat_ = 1;  // at the last reading
    double present_ = 0;
    // Played beat by beat: the flights' beats plus offset_ are this record's.
    bool beatByBeat_ = false;
    int64_t offset_ = 0;
    // A lead-in was playing at the last reading.
    bool inLeadIn_ = false;
    // Per ball, thrown throw by throw from a fresh start: whether the first
    // throw it was set up with belongs to a lead-in (-1 once thrown).
    std::vector<int> firstLeadIn_;
    std::deque<LadderThrow> throws_;
};

}  // namespace dcd
