// Transitions between any two valid patterns of the same ball count, of any
// kind (vanilla, synchronous, multiplex, mixed): the shortest lead-in, in
// beats, from the end of one of FROM's written cycles into TO as written.
//
// How it is found. Leaving FROM, its juggling state says which balls land in
// which hand on each coming beat, and whose async turn it is. A lead-in of L
// beats is a run of items: async throws (by the hand whose turn it is; the
// turn then passes), pairs followed by an empty beat, and pairs with `!`.
// Every hand that throws on a beat throws exactly the balls landing there, so
// a lead-in works when (a) every ball of FROM's state that lands within the L
// beats lands in a hand that throws on that beat, and (b) the balls of FROM's
// state landing at L or later fit within TO's state (the count at every
// hand and beat no larger), the balls caught within the lead-in being thrown
// straight into TO's remaining places (every such throw is at least 1). So
// the search runs over L = 0, 1, ... and, for each, over the few item runs of
// L beats (a breadth-first walk over beat and turn); the first L that works
// is the shortest, and an oracle's search over every throw confirms it on
// small cases. Among runs of equal length async throws come before pairs,
// pairs with an empty beat before pairs with `!`; each ball caught is thrown
// to the earliest free place of TO's state.
//
// A vanilla FROM and TO keep the program's long-standing transition
// (Transition.h, see TransitionBetween).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/Pattern.h"

namespace dcd {

// Where FROM is left: at the end of an even (Cycle 0) or odd (Cycle 1) number
// of written cycles played from its start (Cycle 1 only when its hands repeat
// every two cycles; otherwise every cycle ends alike); Mirrored when a pure
// async FROM was started by the left hand.
struct FromExit {
    int Cycle = 0;
    bool Mirrored = false;
    bool operator==(const FromExit&) const = default;
};

struct PatternTransition {
    // The lead-in beat by beat (a pair without `!` is followed by its Rest
    // beat); its first beat follows FROM's last directly, and TO's first beat
    // follows its last.
    std::vector<Beat> Beats;
    // The lead-in in the notation ("" for none), e.g. "(4,4x)" or "4x(3,4)!".
    std::string Text;
    FromExit From;
    // A pure async TO entered with its first throw by the left hand.
    bool ToMirrored = false;
    // The hands' state just before the lead-in (FROM's at its exit).
    JugglingState Start;
};

// Every exit FROM allows, in the order FindTransition prefers them.
std::vector<FromExit> FromExits(const Pattern& from);

// The state FROM is in at an exit.
JugglingState ExitState(const Pattern& from, FromExit exit);
// The state TO starts with, as written or (a pure async TO) mirrored.
JugglingState EntryState(const Pattern& to, bool mirrored);

// The shortest over every exit FROM allows (the first preferred on a tie).
PatternTransition FindTransition(const Pattern& from, const Pattern& to);

// The shortest lead-in from a juggling state of the moment (balls in the air
// and in the hands, whose async turn it is) into TO as written (or, a pure
// async TO, mirrored). The state holds as many balls as TO; otherwise, or
// when no lead-in is found, throws Error. Its From is {0, false}.
PatternTransition FindTransitionFromState(const JugglingState& start, const Pattern& to);

// True when both are vanilla: the long-standing transition serves them.
bool UsesVanillaTransition(const Pattern& from, const Pattern& to);

// The transition the program plays from `from` into `to` (both valid, same
// ball count): for two vanilla patterns Transition's throws as async beats
// (from the exit {0, false}: the first by the right hand),
// for every other pair FindTransition. Throws Error for a text that does not
// read or patterns that are not valid with the same ball count.
PatternTransition TransitionBetween(std::string_view from, std::string_view to);

}  // namespace dcd
