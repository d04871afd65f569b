// The ladder of a pattern as figures: one hand cycle of a valid pattern of
// any kind (vanilla, synchronous, multiplex, mixed, passing), the way from one
// pattern into another (FROM's last cycle, the lead-in the animator plays,
// TO's first cycle), and for a pattern that is not valid one written cycle
// with the places where balls do not fit.
#pragma once

#include <string_view>

#include "animator/core/LadderDiagram.h"

namespace dcd {

// The ladder of one pattern. A valid pattern shows its hand cycle, beats
// 0 up to HandCycleBeats (the first throw by the right hand, as the animator
// starts it). A pattern that is not valid shows one written cycle of throws,
// the beats running on to where its last throw lands, and a fault wherever
// the balls landing in a hand and the balls it throws there differ (the
// pattern repeated): where too many land, on the beat the last of them
// lands, as the reason names it (reasons count from 1, Beat from 0). Throws
// Error for a text that does not read.
LadderDiagram LadderOfPattern(std::string_view text);

// The ladder of a change from FROM into TO, as the animator plays it: FROM's
// last written cycle (beats 0 up to its period), the lead-in (LeadIn set),
// then TO's first written cycle. Both one-juggler or both passing, valid,
// with the same ball count; otherwise throws Error (the transition's
// message).
LadderDiagram LadderOfTransition(std::string_view from, std::string_view to);

}  // namespace dcd
