// A ladder diagram's figures: a row per hand (a pair of rows per juggler),
// time running across in beats, one arc per ball thrown from the beat and
// hand it leaves to the beat and hand it lands. The window's live view, the
// SVG and PNG exports and the command line's `ladder` all draw these.
#pragma once

#include <cstdint>
#include <vector>

#include "notation/Pattern.h"

namespace dcd {

// One ball's throw. A 0 is no arc at all (the beat stays empty); a 2 that
// lands in the hand it leaves is drawn as a hold, a 1 as a short hop.
struct LadderThrow {
    int64_t Beat = 0;     // the beat it is thrown on
    int64_t LandsAt = 0;  // the beat it lands on
    int FromJuggler = 0;  // jugglers count from 0, left to right
    Hand From = Hand::Right;
    int ToJuggler = 0;
    Hand To = Hand::Right;
    int Value = 0;         // beats in the air
    int PlaceInThrow = 0;  // 0 alone or first of a multiplex, 1 the next...
    bool LeadIn = false;   // part of a live transition's lead-in
    int Ball = -1;         // the ball's number for Colour Balls; -1 when not known
};

// A place where a pattern that is not valid fails: the balls landing in a
// hand on a beat and the balls it throws there differ.
struct LadderFault {
    int64_t Beat = 0;
    int Juggler = 0;
    Hand Side = Hand::Right;
    int Landing = 0;
    int Throwing = 0;
};

struct LadderDiagram {
    int Jugglers = 1;
    int64_t FirstBeat = 0;  // the beats shown: FirstBeat up to, not including, EndBeat
    int64_t EndBeat = 0;
    std::vector<LadderThrow> Throws;
    std::vector<LadderFault> Faults;
};

}  // namespace dcd
