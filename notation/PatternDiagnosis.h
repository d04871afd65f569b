// Why a pattern of any kind (synchronous, multiplex, mixed) is not valid, in
// a juggler's words, naming the hand and beat where balls do not fit:
//   "the 4x from the left hand and the 4 from the right hand both land in the right hand on beat 5"
//   "a synchronous throw must be even: the 3 from the right hand lands on beat 4, the empty beat after a pair"
//   "3 balls land in the right hand on beat 5, which throws 2"
// Vanilla patterns keep their long-standing reasons (Diagnosis.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/Diagnosis.h"
#include "notation/Pattern.h"

namespace dcd {

// Whether a text of any kind is a valid pattern: IsValidSiteswap for a
// vanilla text (throws Error for a character that is not a throw), the
// validity site by site for any other (throws Error for a text that does
// not read, ParsePattern's message).
bool IsValidPatternText(std::string_view text);

// Why the pattern is not valid, or "" when it is. Beats are counted from 1
// (the first throw's beat), as in the vanilla reasons; at most three places
// are named, the earliest first.
std::string WhyPatternNotValid(const Pattern& pattern);

// The same for a text: a vanilla text gets WhyNotValid's reason, and its
// Error for a character that is no throw. Throws Error for any other text
// that does not read (ParsePattern's message).
std::string WhyPatternNotValid(std::string_view text);

// Up to `count` valid patterns of the same shape (the same pairs, `!`,
// brackets and `*`, each throw keeping its place), fewest edits first: an
// edit changes one throw's value or its `x`. Among equals those whose ball
// count is the typed average rounded down or up come first, then the
// smallest change of throw values, then the text; two offers that read as
// the same beats (`[12]`, `[21]`) are one. One edit is tried, then two (for
// up to 12 throws, which keeps the search within tens of milliseconds);
// values go up to the pattern's highest throw plus 2 (at most 35). Empty for
// a valid pattern. A vanilla text gets RepairOffers' offers (and its Error
// for a character that is no throw). Throws Error for a text that does not
// read.
std::vector<RepairOffer> PatternRepairOffers(std::string_view text, std::size_t count = 3);

// The edits within which PatternRepairOffers seeks every valid pattern:
// RepairSearchEdits for a vanilla text, 2 for up to 12 throws, 1 above.
// Throws Error for a text that does not read.
int PatternRepairSearchEdits(std::string_view text);

}  // namespace dcd
