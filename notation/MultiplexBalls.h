// Which ball takes which throw of a multiplex.
//
// When a hand holds several balls for a multiplex, the ball that arrived
// first takes the highest throw. All of them land on the beat of the
// multiplex, so "first" is decided, in this order, by:
//   1. the beat its last throw was made: the earliest (longest in the air) first;
//   2. the hand that threw it: the catching hand itself before the other;
//   3. its place in that throw's own multiplex: the highest throw's ball first.
// The throws are taken highest value first, an uncrossed one before a
// crossed one of equal value (the order the pattern model keeps). Every part
// of the rule is relative to the beat of the catch, so it does not depend on
// where the pattern starts: on every rotation of a pattern each ball takes
// the same path, and ball pictures and colours stay with their paths.
#pragma once

#include <cstddef>
#include <vector>

#include "notation/Pattern.h"

namespace dcd {

// A ball landing in the hand that throws the multiplex.
struct ArrivingBall {
    int ThrownAt = 0;         // beat of the throw that brings it
    Hand From = Hand::Right;  // the hand that made that throw
    int PlaceInThrow = 0;     // 0 for the highest throw of that beat's multiplex, 1 for the next, ...
};

// For each throw of `throws` (in the order given: highest first, as the model
// keeps them), the index into `balls` of the ball that takes it. `catching`
// is the hand that holds the balls. The two lists are as long as each other.
std::vector<size_t> AssignMultiplexBalls(const std::vector<ArrivingBall>& balls, Hand catching,
                                         const std::vector<Throw>& throws);

}  // namespace dcd
