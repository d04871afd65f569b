// The generator's search for passing patterns: two or three jugglers on one
// grid of beats, every juggler throwing on every beat, each juggler's hands
// alternating (async throws only).
//
// What one pattern is:
//   - Period beats of N jugglers; a throw is a value and a receiver (the
//     thrower itself or another juggler); 0 is no throw and cannot be passed.
//   - Valid as the notation reads it: every juggler's every hand receives on
//     every beat the balls it throws. With every juggler throwing every beat,
//     that is: no two throws land on the same beat of the same juggler (a 0
//     keeping its own beat empty).
//   - Props is the total of all jugglers' balls, the sum of the throws over
//     the period; no throw is above the highest throw.
//   - Every juggler takes part: the passes join all jugglers into one group
//     (`<3|3>`, two solo cascades side by side, is no passing pattern).
//   - One pattern per class under rotation in time (all jugglers together,
//     by whole beats) and every relabelling of the jugglers (all N! orders:
//     who stands where on the stage is the jugglers' choice, not the
//     pattern's; with two jugglers the only relabelling is the swap).
//
// The listed form is the highest member of its class, read beat by beat and
// within a beat juggler by juggler (A, B, C), a throw higher when its value
// is and, with equal values, a pass to the next juggler above a pass to the
// one after that, above a self throw. So the first throw is the pattern's
// highest, and jugglers' usual forms come out: `<3p 3|3p 3>`, `<4p 3|3 4p>`.
// The patterns come from the highest down.
//
// Options as for one juggler: excluded throws leave out every throw of that
// value (self or pass; an excluded 0 leaves out empty beats); a pattern is
// prime when its jugglers' landing schedule (per juggler, the balls landing
// now, 1 beat later, ...) is not the same before two beats of the period,
// and --non-primes lists the others too (a shorter pattern repeated among
// them); the consecutive-1 rule leaves out a juggler throwing a 1 (self or
// pass) on the beat after one of its own 1s, the pattern taken as repeating.
//
// Written with WritePassing: `p` passes to the next juggler (with two, to the
// other one), `pN` to juggler N.
#pragma once

#include <cstdint>

#include "generator/core/GeneratorSearch.h"
#include "notation/SettingRanges.h"

namespace dcd {

// The generator's number of jugglers: 1 is the one-juggler search.
inline constexpr SettingRange JugglersRange{1, 3, 1};
// The highest throw a passing pattern is listed with: the highest value the
// passing notation writes with one character.
inline constexpr int PassingHighestThrow = 35;

namespace detail {

// Whether RunSearch hands the settings to this search: more than one juggler.
inline bool UsesPassingSearch(const GeneratorSettings& unit) { return unit.Jugglers > 1; }

// The most characters a passing pattern of the settings takes.
int LongestPassingText(const GeneratorSettings& unit);

// Lists the passing patterns of the settings in the order above, adding to
// progress.FoundCount and dispatching as RunSearch does. Returns 0 (it makes
// no `generate` calls). Throws Error for synchronous or multiplex settings,
// and for a highest throw above PassingHighestThrow.
uint64_t RunPassingSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink);

}  // namespace detail

}  // namespace dcd
