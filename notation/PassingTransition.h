// Transitions between passing patterns of the same total number of balls:
// the shortest lead-in, from the end of one of FROM's written cycles into TO
// as written, with every juggler leaving FROM and entering TO on the same
// beat.
//
// How it is found. Leaving FROM, the state says which balls land in which
// hand of which juggler on each coming beat, and each juggler's async turn.
// In a lead-in of L beats each juggler plays a run of items (async throws by
// the hand whose turn it is, pairs followed by an empty beat, pairs with
// `!`) so that every ball landing within the L beats lands in a hand that
// throws then; the balls landing at L or later must fit within TO's state
// (no more at any juggler, hand and beat than TO has), and every ball caught
// within the lead-in is thrown straight into one of TO's places left over:
// a throw from any hand on beat t < L reaches any juggler's either hand on
// any beat from L on (its value sets the beat, `x` the hand, `p` the
// juggler). So the shortest L is the first for which some exit, some entry
// and each juggler's items work. Among the lead-ins of that length the one
// with the fewest unusual throws (`x` on an async throw, an odd value in a
// pair, a `!`) is taken, then the one with the fewest items: the items
// decide which caught balls are thrown from pairs, and the unusual throws
// they need is the number of caught balls that cannot be matched to a place
// their parity and hand reach without one (a small flow over classes of
// balls and places). Balls go to their own juggler's places where the
// matching allows. On small cases (PassingLeadIn.h) every throw of that
// length is tried as well, caught balls thrown on within the lead-in too,
// and a plainer lead-in found that way is taken instead.
#pragma once

#include <string>
#include <vector>

#include "notation/Passing.h"

namespace dcd {

// Where FROM is left: after an even (Cycle 0) or odd (Cycle 1) number of
// written cycles (Cycle 1 only when the hands repeat every two cycles);
// Mirrored when a FROM without pairs was started by every juggler's left
// hand.
struct PassingExit {
    int Cycle = 0;
    bool Mirrored = false;
    bool operator==(const PassingExit&) const = default;
};

struct PassingTransition {
    // Per juggler, the lead-in's beats (a pair without `!` followed by its
    // Rest beat), every juggler's as long.
    std::vector<std::vector<JugglerBeat>> Parts;
    std::string Text;  // one group, "" for none
    PassingExit From;
    bool ToMirrored = false;  // TO (without pairs) entered by every juggler's left hand
    PassingState Start;       // FROM's state at the exit
    int Beats = 0;
    int Unusual = 0;
    int Items = 0;
};

// Every exit FROM allows, in the order the search prefers them on a tie.
std::vector<PassingExit> PassingExits(const PassingPattern& from);
PassingState PassingExitState(const PassingPattern& from, PassingExit exit);
// The state TO starts in, as written or (without pairs) mirrored.
PassingState PassingEntryState(const PassingPattern& to, bool mirrored);
// The same pattern with every juggler's hands exchanged.
PassingPattern MirroredPassing(PassingPattern pattern);

// The shortest, then plainest, lead-in from FROM into TO. Both valid, with
// as many jugglers and the same total of balls; otherwise throws Error.
PassingTransition FindPassingTransition(const PassingPattern& from, const PassingPattern& to);

// The same from a state of the moment (per juggler: balls in the air and
// in the hands, and the async turn) into TO. Throws Error when the state
// does not hold as many balls as TO, or names another number of jugglers.
PassingTransition FindPassingTransitionFromState(const PassingState& start, const PassingPattern& to);

}  // namespace dcd
