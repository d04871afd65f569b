// Why a pattern of any kind (synchronous, multiplex, mixed) is not valid, in
// a juggler's words, naming the hand and beat where balls do not fit:
//   "the 4x from the left hand and the 4 from the right hand both land in the right hand on beat 5"
//   "a synchronous throw must be even: the 3 from the right hand lands on beat 4, the empty beat after a pair"
//   "3 balls land in the right hand on beat 5, which throws 2"
// Vanilla patterns keep their long-standing reasons (Diagnosis.h).
#pragma once

#include <string>
#include <string_view>

#include "notation/Pattern.h"

namespace dcd {

// Why the pattern is not valid, or "" when it is. Beats are counted from 1
// (the first throw's beat), as in the vanilla reasons; at most three places
// are named, the earliest first.
std::string WhyPatternNotValid(const Pattern& pattern);

// The same for a text: a vanilla text gets WhyNotValid's reason. Throws Error
// for a text that does not read (ParsePattern's message).
std::string WhyPatternNotValid(std::string_view text);

}  // namespace dcd
