// Why a pattern of any kind (synchronous, multiplex, mixed) is not valid, in
// a juggler's words, each place led by the hand and beat where balls do not
// fit:
//   "right hand, beat 5: the 4x from the left hand and the 4 from the right hand both land"
//   "beat 4: the 3 from the right hand is odd, so it lands on the pair's empty beat (make it even, or put '!'
//    after the pair)"
//   "right hand, beat 5: 3 balls land, but it throws 2"
// Vanilla patterns keep their long-standing reasons (Diagnosis.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "notation/Diagnosis.h"
#include "notation/Pattern.h"

namespace dcd {

// Whether a text of any kind is a valid pattern: IsValidSiteswap for a
// vanilla text (throws Error for a character that is not a throw), the
// validity site by site for any other, passing patterns too (throws Error
// for a text that does not read, the reader's message).
bool IsValidPatternText(std::string_view text);

// Why the pattern is not valid, or "" when it is. Beats are counted from 1
// (the first throw's beat), as in the vanilla reasons; the earliest place
// is named, a second one when the reason stays within 140 characters, and
// the rest are counted. What would mend an
// odd throw of a pair landing on the pair's empty beat is said once. Takes
// time in proportion to the pattern's length.
std::string WhyPatternNotValid(const Pattern& pattern);

// The same for a text: a vanilla text gets WhyNotValid's reason, and its
// Error for a character that is no throw. Throws Error for any other text
// that does not read (ParsePattern's message).
std::string WhyPatternNotValid(std::string_view text);

// Why a valid pattern of any kind other than vanilla cannot be juggled
// although it is valid: it keeps no ball in the air (`(0,0)`, `[00]`,
// `<0|0>`):
//   "a pattern with no balls has nothing to juggle"
// "" for every other text, and for a text that does not read. (A vanilla
// pattern with no balls starts with a 0, refused for that.)
std::string WhyNothingToJuggle(std::string_view text);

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
// read. Only the throws that land where balls do not fit (or are thrown
// there) can start a mend, which keeps one edit's search in proportion to
// the length.
std::vector<RepairOffer> PatternRepairOffers(std::string_view text, std::size_t count = 3);

// What a search for offers found within its budget of candidate patterns
// weighed.
struct PatternRepairSearch {
    std::vector<RepairOffer> Offers;
    int Edits = 0;         // the edits within which every valid pattern was sought
    bool Cut = false;      // the budget ran out first: only the offers found by then
    std::size_t Work = 0;  // candidate patterns weighed, at most the budget
};

inline constexpr std::size_t NoRepairBudget = SIZE_MAX;
// The budget of the status line under the stage, which seeks offers on
// every edit of the pattern box: some ten milliseconds at most. Only a search
// of two edits among a dozen throws of the highest values may reach it.
inline constexpr std::size_t StatusLineRepairBudget = 200'000;

// PatternRepairOffers within a budget: once `budget` candidate patterns have
// been weighed the search stops, Cut. A vanilla text gets RepairOffers (its
// own bound on long patterns, no Work counted).
PatternRepairSearch SearchPatternRepairs(std::string_view text, std::size_t count, std::size_t budget);
// The same for a text already read (`parsed` is ParsePattern(text)).
PatternRepairSearch SearchPatternRepairs(std::string_view text, const Pattern& parsed, std::size_t count,
                                         std::size_t budget);

// The edits within which PatternRepairOffers seeks every valid pattern:
// RepairSearchEdits for a vanilla text, 2 for up to 12 throws, 1 above.
// Throws Error for a text that does not read.
int PatternRepairSearchEdits(std::string_view text);

}  // namespace dcd
