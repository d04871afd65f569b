// What the state strip under the stage shows, followed frame by frame: the
// throws being played (the transition's, then the pattern's) with the throw
// just made, the landing schedule of the moment, and what is being played.
// The window draws these figures; it works none of them out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "animator/core/Animator.h"
#include "notation/Notation.h"

namespace dcd {

struct StripFigures {
    // The throws shown: the transition throws, then the pattern. In random
    // juggling the most recent throws made, oldest first.
    std::string Throws;
    std::size_t TransitionLength = 0;  // the first this many of Throws lead in
    int Current = -1;                  // index in Throws of the throw just made; -1 none yet
    // One cell per beat ahead, the next beat first: how many balls are due
    // (more than one only in a pattern that is not a valid siteswap).
    std::vector<int> Due;
    // "ground state" or "excited state"; "" for a pattern that is not a valid
    // siteswap. While a pattern plays it is the pattern's own, the same on
    // every beat of its cycle (a ground-state pattern passes through excited
    // states between its returns to the ground state); while a transition or
    // random juggling plays it is the schedule's of the moment.
    std::string StateLabel;
    // "pattern", "transition", "random", "routine entry 2 of 5, cycle 1 of 3"
    // (", transition" added while leading into the entry).
    std::string Mode;
    // While a transition plays: the throws of it still to come before the
    // pattern starts (0 otherwise).
    int ThrowsToPattern = 0;
    // What plays, as the status line names it: the pattern ("531"),
    // "transition to 531", "random", "routine entry 3 of 4".
    std::string Playing;

    // A pattern played beat by beat (synchronous, multiplex, mixed, passing,
    // or changed into from one): the beats shown, a pair or a multiplex in
    // one cell (every juggler's beat in one, "3p|3"), the lead-in's first
    // (TransitionBeats of them), then the pattern's hand cycle; the cell of
    // the beat just thrown; and per hand, juggler by juggler (left, right),
    // how many balls are due on each beat ahead, the next first. Empty for
    // the throw-by-throw engine, whose figures are those above.
    std::vector<std::string> BeatCells;
    std::size_t TransitionBeats = 0;
    int CurrentBeat = -1;
    std::vector<std::vector<int>> DueByHand;

    bool operator==(const StripFigures&) const = default;
};

// The routine being performed, as the generator window knows it.
struct RoutineProgress {
    int Entries = 0;  // lines in the routine
};

class StateStrip {
public:
    // How many random throws the strip keeps.
    static constexpr std::size_t RandomThrowsShown = 24;

    // Reads the animator after a frame or a command. Calling it again
    // without a frame in between changes nothing.
    void Update(const Animator& a, const SharedState& common, RoutineProgress routine);
    const StripFigures& Figures() const { return figures_; }

private:
    void Restart(const Animator& a);
    // The next position in Throws that a ball is thrown from.
    int NextThrown(int position) const;

    StripFigures figures_;
    uint32_t patternStarts_ = 0;
    bool started_ = false;
    // The pattern taken: whether it is a valid siteswap, and a ground-state one.
    bool patternValid_ = false;
    bool patternGround_ = false;
    // Each ball's clock at the last reading; a ball whose clock reads 0 now
    // and did not then was just thrown.
    std::vector<double> lastTimes_;
    // Played beat by beat: each beat's cell (a pair's empty beat shares
    // the pair's), the beat just thrown (lead-in first, then the pattern's)
    // and the beat count last read.
    void RestartBeats(const PlayPosition& position, bool smooth);
    void UpdateBeats(const Animator& a, const PlayPosition& position);
    std::vector<int> cellOfBeat_;
    int beatPosition_ = -1;
    int64_t lastNextBeat_ = 0;
};

// The landing schedule of the moment: for the beats ahead, how many balls
// are due (still in the air or waiting in a hand to be thrown).
std::vector<int> LandingSchedule(const Animator& a);

// Whether a valid siteswap's cycle passes through the ground state: on some
// beat the balls are due on the next BallCount beats, one each. False for
// text in any other notation.
bool IsGroundStatePattern(std::string_view pattern);

// Frames until the next ball is thrown (at least 1): where Next Beat stops.
int FramesToNextThrow(const Animator& a);

}  // namespace dcd
