// The transition throws: what leads from one vanilla pattern, repeated, into
// another, repeated, so that no two balls ever land on the same beat.
#pragma once

#include <string>
#include <string_view>

namespace dcd {

// The throws that lead from `from`, repeated, into `to`, repeated. Both are
// valid siteswaps of `balls` balls and `to` does not start with a 0 (the
// Juggle command refuses such a pattern); the walk ends only on a beat on
// which a ball lands and the new pattern's first throw is due. Empty when
// `to` may follow `from` directly.
std::string Transition(std::string_view from, std::string_view to, int balls);

}  // namespace dcd
