// A lead-in of a given length tried throw by throw, for small cases: the
// balls caught within the lead-in may be thrown to any hand that throws
// later in it, not only straight into the pattern entered, so that balls
// gathered into one multiplex can save items and unusual throws.
#pragma once

#include <optional>
#include <vector>

#include "notation/Passing.h"

namespace dcd {

struct PlainerLeadIn {
    std::vector<std::vector<JugglerBeat>> Parts;  // per juggler, `length` beats each
    int Unusual = 0;
    int Items = 0;
};

// A lead-in of `length` beats from `start` into `target` (both per juggler,
// with each juggler's async turn) with fewer unusual throws than `unusual`,
// or as many and fewer items than `items`; the plainest found within
// `budget` steps of the search, or nullopt when there is none (or the
// budget runs out first). Every ball of `start` landing at `length` or
// later must fit within `target`.
std::optional<PlainerLeadIn> FindPlainerLeadIn(const PassingState& start, const PassingState& target, int length,
                                               int unusual, int items, long budget);

}  // namespace dcd
