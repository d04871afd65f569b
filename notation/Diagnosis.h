// Why a pattern is not a valid siteswap, in a juggler's words, and the valid
// patterns of the same length that are the fewest edits away from it.
//
// An edit changes one throw, or exchanges two throws so that each lands
// where the other's beat sends it. (Swapping only the landing beats of two
// throws keeps the set of beats balls land on, so it never mends a pattern.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dcd {

// The value of every throw; throws Error for a character that is not a throw.
std::vector<int> ThrowValues(std::string_view pattern);

// "1st", "2nd", "3rd", "4th", "11th", "21st", ...
std::string Ordinal(int n);

// Why the pattern is not valid, or "" when it is. Either the throws' sum,
// which the period cannot share out evenly, or the throws that land on the
// same beat, named by value and place:
//   "the throws add up to 13, which 3 throws cannot share out evenly"
//   "the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd throw) all land on beat 6"
// Throws Error for a character that is not a throw.
std::string WhyNotValid(std::string_view pattern);

struct RepairOffer {
    std::string Pattern;
    int Edits = 0;
};

// Up to `count` valid patterns of the same length, fewest edits first, each
// edit count exact (an exchange of two throws is one edit, not two changes);
// among equals those whose ball count is the typed average rounded down or up
// come first, then the smallest change of throw values. The offers are
// different patterns up to rotation, each shown in the rotation fewest edits
// from the typed one. An offer never starts with a 0 (that cannot be
// juggled) and differs from the pattern; a changed throw gets a value up to
// 39 (in a pattern of 39 throws or more, up to the pattern's own highest
// when above), exchanged throws keep theirs. Empty for a valid pattern. Throws Error for a
// character that is not a throw.
//
// Every valid pattern within RepairSearchEdits(pattern) edits is sought;
// when none is that near, one pattern that moves every throw that shares a
// beat to a free one is offered (up to 255 throws; longer patterns get
// offers within two edits only, from the first few found).
std::vector<RepairOffer> RepairOffers(std::string_view pattern, std::size_t count = 3);

// The edits within which RepairOffers seeks every valid pattern: 3 for up to
// 255 throws, 2 above.
int RepairSearchEdits(std::string_view pattern);

}  // namespace dcd
