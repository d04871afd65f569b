/*
 * Pairs the balls held for a multiplex with its throws by ranking both lists and matching rank
 * with rank. Both sorts work on index lists, so the caller's vectors stay untouched and the answer
 * comes back in the caller's throw order.
 */
#include "notation/MultiplexBalls.h"

#include <algorithm>
#include <numeric>

#include "notation/Notation.h"

namespace dcd {

std::vector<size_t> AssignMultiplexBalls(const std::vector<ArrivingBall>& balls, Hand catching,
                                         const std::vector<Throw>& throws) {
    // With more throws than balls, the pairing loop at the end would read past the end of order.
    if (balls.size() != throws.size())
        throw Error("a multiplex of " + std::to_string(throws.size()) + " throws holds " +
                    std::to_string(balls.size()) + " balls");
    std::vector<size_t> order(balls.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const ArrivingBall& x = balls[a];
        const ArrivingBall& y = balls[b];
        if (x.ThrownAt != y.ThrownAt) return x.ThrownAt < y.ThrownAt;
        if (x.From != y.From) return x.From == catching;
        return x.PlaceInThrow < y.PlaceInThrow;
    });
    // Throws highest first (the model's order); a stable sort keeps it for
    // a caller that already gives them so.
    std::vector<size_t> byThrow(throws.size());
    std::iota(byThrow.begin(), byThrow.end(), size_t{0});
    std::stable_sort(byThrow.begin(), byThrow.end(), [&](size_t a, size_t b) {
        const Throw& x = throws[a];
        const Throw& y = throws[b];
        return x.Value != y.Value ? x.Value > y.Value : (!x.Crossing && y.Crossing);
    });
    std::vector<size_t> taker(throws.size());
    // The k-th ranked throw gets the k-th ranked ball: with order {1, 0} and byThrow {0, 1}, taker
    // becomes {1, 0}.
    for (size_t k = 0; k < byThrow.size(); ++k) taker[byThrow[k]] = order[k];
    return taker;
}

}  // namespace dcd
