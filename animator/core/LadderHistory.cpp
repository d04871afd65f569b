// The live ladder diagram's record, read from the balls' flights after each
// frame. A ball whose clock reads t (0 up to the frames run since the last
// reading) was thrown t frames before the next frame: played beat by beat its
// flight names the beats, played throw by throw the beats come from the
// frames counted here, snapped to the whole beat of each throw.
#include "animator/core/LadderHistory.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace dcd {

namespace {

int FramesPerBeat(const Animator& a) { return std::max<int>(a.Tuning().FramesPerBeat, 1); }

// Whether the throws being handed out belong to a lead-in. A smooth change
// with no lead-in throws marks its first pass as a transition all the same.
bool PlayingLeadIn(const Animator& a) {
    return a.Playing().PlayingTransition && !a.Random().Active && !a.Playing().TransitionThrows.empty();
}

int NonZeroThrows(const std::string& throws) {
    return static_cast<int>(std::count_if(throws.begin(), throws.end(), [](char c) { return c != '0'; }));
}

}  // namespace

double LadderHistory::Next(const Animator& a) const {
    return static_cast<double>(nextWhole_) + static_cast<double>(nextFrames_) / FramesPerBeat(a);
}

// The frame on the stage is the one before the next; at a throw's frame the
// present is that throw's whole beat.
void LadderHistory::SetPresent(const Animator& a) {
    present_ = static_cast<double>(nextWhole_) + static_cast<double>(nextFrames_ - 1) / FramesPerBeat(a);
}

void LadderHistory::Update(const Animator& a) {
    const uint64_t frames = started_ ? a.Frames() - frames_ : 0;
    frames_ = a.Frames();
    if (a.FirstActivation()) return;
    if (!started_ || a.SetUps() != setUps_) {
        FreshStart(a);
    } else {
        // A live change read only after its first frame still led in from
        // that frame on.
        const bool changed = a.PatternStarts() != patternStarts_ && a.Playing().SmoothChange;
        Advance(a, frames, inLeadIn_ || (changed && PlayingLeadIn(a)));
    }
    patternStarts_ = a.PatternStarts();
    inLeadIn_ = PlayingLeadIn(a);
    const double oldest = present_ - pastBeats_;
    std::erase_if(throws_, [oldest](const LadderThrow& t) { return static_cast<double>(t.LandsAt) < oldest; });
}

void LadderHistory::FreshStart(const Animator& a) {
    started_ = true;
    setUps_ = a.SetUps();
    ++starts_;
    made_ = 0;
    throws_.clear();
    jugglers_ = std::max(a.Tuning().Jugglers, 1);
    const int F = FramesPerBeat(a);
    framesPerBeat_ = F;
    const PlayPosition position = a.Position();
    beatByBeat_ = position.OnBeats;
    offset_ = 0;
    if (beatByBeat_) {
        nextWhole_ = position.NextBeat - 1;
        nextFrames_ = position.FrameInBeat;
    } else {
        // Throw by throw the first ball is thrown on the first frame after
        // the set-up: its clock tells the frames run since.
        nextWhole_ = 0;
        nextFrames_ = static_cast<int64_t>(std::max(a.Balls()[0].Time, 0.0));
    }
    SetPresent(a);

    // Throw by throw, the balls were set up with the first throws of the
    // sequence, the lead-in's first.
    const int leadIn =
        beatByBeat_ || a.Random().Active || a.Playing().SmoothChange ? 0 : NonZeroThrows(a.Playing().TransitionThrows);
    firstLeadIn_.assign(static_cast<size_t>(a.BallCount()), 0);
    for (int i = 0; i < std::min(leadIn, a.BallCount()); ++i) firstLeadIn_[static_cast<size_t>(i)] = 1;

    std::vector<LadderThrow> made;
    for (int i = 0; i < a.BallCount(); ++i) {
        const Ball& b = a.Balls()[static_cast<size_t>(i)];
        if (b.Time < 0 || b.Path.Waiting) continue;
        const int64_t beat = beatByBeat_ ? b.Path.ThrownAt : static_cast<int64_t>(std::llround(Next(a) - b.Time / F));
        Add(made, a, i, beat, firstLeadIn_[static_cast<size_t>(i)] == 1);
        firstLeadIn_[static_cast<size_t>(i)] = -1;
    }
    Append(made);
}

void LadderHistory::Advance(const Animator& a, uint64_t frames, bool leadIn) {
    const int F = FramesPerBeat(a);
    // New frames per beat rescale the frames past the beat as they rescale
    // the balls' clocks.
    if (F != framesPerBeat_) nextFrames_ = nextFrames_ * F / framesPerBeat_;
    framesPerBeat_ = F;
    nextFrames_ += static_cast<int64_t>(frames);
    const PlayPosition position = a.Position();
    const bool beatByBeat = position.OnBeats;
    if (beatByBeat) {
        // Taken over from throws handed out one at a time: the beat clock
        // goes on from where the frames counted so far have come to.
        if (!beatByBeat_)
            offset_ = static_cast<int64_t>(std::llround(Next(a) - static_cast<double>(position.NextBeat - 1) -
                                                        static_cast<double>(position.FrameInBeat) / F));
        nextWhole_ = offset_ + position.NextBeat - 1;
        nextFrames_ = position.FrameInBeat;
    }
    beatByBeat_ = beatByBeat;
    if (frames == 0) return;
    if (firstLeadIn_.size() < static_cast<size_t>(a.BallCount()))
        firstLeadIn_.resize(static_cast<size_t>(a.BallCount()), -1);

    std::vector<LadderThrow> made;
    const double next = Next(a);
    for (int i = 0; i < a.BallCount(); ++i) {
        const Ball& b = a.Balls()[static_cast<size_t>(i)];
        if (b.Time < 0 || b.Time >= static_cast<double>(frames) || b.Path.Waiting) continue;
        int& first = firstLeadIn_[static_cast<size_t>(i)];
        const bool ofLeadIn = first >= 0 && !beatByBeat ? first == 1 : leadIn;
        first = -1;
        if (beatByBeat) {
            Add(made, a, i, offset_ + b.Path.ThrownAt, ofLeadIn);
            continue;
        }
        const auto beat = static_cast<int64_t>(std::llround(next - b.Time / F));
        Add(made, a, i, beat, ofLeadIn);
        // The throw sets the clock on its whole beat.
        if (b.Time == 0) {
            nextWhole_ = beat;
            nextFrames_ = 0;
        }
    }
    SetPresent(a);
    Append(made);
}

void LadderHistory::Add(std::vector<LadderThrow>& made, const Animator& a, int index, int64_t beat, bool leadIn) const {
    const Ball& b = a.Balls()[static_cast<size_t>(index)];
    LadderThrow t;
    t.Beat = beat;
    t.Value = static_cast<int>(std::llround(b.Throw));
    t.LandsAt = beat + t.Value;
    t.FromJuggler = b.Path.FromJuggler;
    t.From = b.Path.From;
    t.ToJuggler = b.Path.ToJuggler;
    t.To = b.Path.To;
    t.PlaceInThrow = b.Path.PlaceInThrow;
    t.LeadIn = leadIn;
    t.Ball = index;
    made.push_back(t);
}

void LadderHistory::Append(std::vector<LadderThrow>& made) {
    std::sort(made.begin(), made.end(), [](const LadderThrow& p, const LadderThrow& q) {
        return std::tie(p.Beat, p.FromJuggler, p.From, p.PlaceInThrow) <
               std::tie(q.Beat, q.FromJuggler, q.From, q.PlaceInThrow);
    });
    throws_.insert(throws_.end(), made.begin(), made.end());
    made_ += made.size();
}

LadderDiagram LadderHistory::Diagram(int64_t firstBeat, int64_t endBeat) const {
    LadderDiagram d;
    d.Jugglers = jugglers_;
    d.FirstBeat = firstBeat;
    d.EndBeat = endBeat;
    for (const LadderThrow& t : throws_)
        if (t.Beat < endBeat && std::max(t.LandsAt, t.Beat) >= firstBeat) d.Throws.push_back(t);
    return d;
}

}  // namespace dcd
