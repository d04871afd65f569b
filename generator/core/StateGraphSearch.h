// The generator's search as walks through the juggling states. A pattern
// whose highest throw is c starts in a state of PropCount balls landing
// within the next c beats, and is a walk of Period throws, none above c,
// back to that state. For each first throw c and each start state the walks
// come out in descending order; a small heap merges them into the order of
// the call-by-call search, so the listing is the same, byte for byte, and
// streams as it is found.
//
// A walk is cut as soon as it cannot reach its start state in the throws
// left (a table of the states each state reaches in exactly r throws), as
// soon as it meets a state twice (the prime test, unless non-primes are
// wanted), and as soon as a rotation of its prefix beats the prefix (the
// highest-rotation test); a start whose strongly connected component has
// fewer states than the period starts no prime walk at all. The call count
// of the call-by-call search, when asked for, comes from PlainCallCount.
#pragma once

#include <cstdint>

#include "generator/core/GeneratorSearch.h"

namespace dcd::detail {

// Whether the state-graph search takes these settings: periods up to 100 and
// few enough states for the highest throw that the tables stay small.
bool StateGraphFits(const GeneratorSettings& unit);

// Lists what RunSearch lists, in its order; when the sink wants the call
// count, returns the number of calls the call-by-call search makes (for a
// stopped run, the calls it has made when it lists the last pattern listed
// here, or 1 when nothing was listed), otherwise 0.
uint64_t RunStateGraphSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink);

}  // namespace dcd::detail
