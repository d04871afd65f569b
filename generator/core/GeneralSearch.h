// The generator's search for synchronous and multiplex patterns: a walk
// through the juggling states with counts, one step a beat (async) or a pair
// (sync).
//
// What it lists:
//   - Async (vanilla kind) with --multiplex N: one hand throws each beat, the
//     hands alternating; a beat throws as many balls as land on it, at most
//     N, each no higher than the highest throw. Patterns without any
//     multiplex are among them and are written as vanilla ones (`531`).
//   - Sync: Period pairs `(l,r)` (2 * Period beats), every throw even (an odd
//     one would land on the empty beat after a pair), an `x` where a throw
//     lands in the other hand; with Multiplex N a hand throws up to N balls.
// The state before a step is, per hand, how many balls land 0, 1, 2 ...
// steps from now; a step throws every ball landing now. A pattern is prime
// when it passes no state twice within its period (for sync the states
// between pairs). Excluded throws leave out every throw of that value, with
// or without `x`; an excluded 0 leaves out a hand that throws nothing. The
// consecutive-1 rule (async only) leaves out a beat with a 1 right after a
// beat with a 1, within the pattern as listed, as for vanilla. A multiplex of
// two 33s, which the notation cannot write, is left out.
//
// Order. Each pattern is listed once, in the rotation (by whole steps) that
// is the highest, and the patterns come from the highest down. Steps compare
// by their throws: a hand's throws from its highest down, a throw higher when
// its value is, and with an equal value a crossing throw above a straight
// one; a hand that throws more of the same is higher (`[44]` above `4`), and
// a hand that throws nothing is the lowest. A sync pair compares its left
// hand first, then its right. Mirror images are different patterns (the
// left and right hands are named); rotations are not.
//
// Patterns are written with WriteBeats: `(4x,2x)`, `(6x,4)(4,6x)` (a starred
// form is written out in full), `[43]23`. With --non-primes, a pattern made
// of a shorter one repeated is listed too, as for vanilla.
#pragma once

#include <cstdint>

#include "generator/core/GeneratorSearch.h"

namespace dcd::detail {

// Whether RunSearch hands the settings to this search: synchronous or multiplex.
inline bool UsesGeneralSearch(const GeneratorSettings& unit) { return unit.Sync || unit.Multiplex > 1; }

// The most characters a pattern of the settings takes (Period for vanilla).
int LongestText(const GeneratorSettings& unit);

// Lists the patterns of the settings in the order above, adding to
// progress.FoundCount and dispatching as RunSearch does.
// Returns 0 (this search makes no `generate` calls). Throws Error when the
// settings have more juggling states than the search takes on.
uint64_t RunGeneralSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink);

}  // namespace dcd::detail
