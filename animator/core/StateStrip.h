// What the state strip under the stage shows, followed frame by frame: the
// throws being played (the transition's, then the pattern's) with the throw
// just made, the landing schedule of the moment, and what is being played.
// The window draws these figures; it works none of them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
    bool GroundState = false;  // one ball in each of the first BallCount cells, none after them
    // "pattern", "transition", "random", "routine entry 2 of 5, cycle 1 of 3"
    // (", transition" added while leading into the entry).
    std::string Mode;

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
    // Each ball's clock at the last reading; a ball whose clock reads 0 now
    // and did not then was just thrown.
    std::vector<double> lastTimes_;
};

// The landing schedule of the moment: for the beats ahead, how many balls
// are due (still in the air or waiting in a hand to be thrown).
std::vector<int> LandingSchedule(const Animator& a);

}  // namespace dcd
