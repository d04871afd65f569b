// Why a passing pattern is not valid, in a passer's words, naming the
// juggler, hand and beat where balls do not fit, and the valid patterns of
// the same shape that are the fewest edits away.
//   "juggler B's left hand gets 2 balls on beat 4 and throws 1 (the 3p from juggler A's right hand and the 3 from
//    juggler B's right hand)"
//   "juggler A's left hand gets 1 ball on beat 4, when it does not throw (the 4p from juggler B's right hand)"
//   "juggler B's right hand gets 1 ball on beat 4, the empty beat after a pair (...)"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "notation/Diagnosis.h"
#include "notation/Passing.h"

namespace dcd {

// Why the pattern is not valid, or "" when it is. Beats are counted from 1;
// the beat named is the one the last of the site's balls lands on (with
// "once the pattern repeats" when they land in different cycles); at most
// three places are named, the earliest first, and the rest counted.
std::string WhyPassingNotValid(const PassingPattern& pattern);

// Up to `count` valid patterns of the same shape (the same groups, pairs,
// multiplexes, `!` and `*`, every throw in its place), fewest edits first:
// an edit changes one throw, its value, its `x`, whom it goes to, or any of
// them together. Among equals those whose ball count is the typed average
// rounded down or up come first, then the smallest change of throw values,
// then the text; two offers that read as the same beats are one. One edit
// is tried, then (up to 12 throws) two; values go up to the pattern's
// highest throw plus 2 (at most 35), and the search stops after a bounded
// number of tries. Empty for a valid pattern. Throws Error for a text that
// does not read.
std::vector<RepairOffer> PassingRepairOffers(std::string_view text, std::size_t count = 3);

// The edits within which PassingRepairOffers seeks: 2 up to 12 throws, 1
// above.
int PassingRepairSearchEdits(std::string_view text);

}  // namespace dcd
