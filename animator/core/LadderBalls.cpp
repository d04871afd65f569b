// Following balls through a ladder: a queue of the balls landed at each
// beat and hand, emptied by the throws made there.
#include "animator/core/LadderBalls.h"

#include <algorithm>
#include <deque>
#include <map>
#include <numeric>
#include <tuple>
#include <vector>

namespace dcd {

void NumberLadderBalls(LadderDiagram& diagram) {
    std::vector<size_t> order(diagram.Throws.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const LadderThrow& x = diagram.Throws[a];
        const LadderThrow& y = diagram.Throws[b];
        return std::tuple(x.Beat, x.FromJuggler, HandIndex(x.From), x.PlaceInThrow) <
               std::tuple(y.Beat, y.FromJuggler, HandIndex(y.From), y.PlaceInThrow);
    });
    std::map<std::tuple<int64_t, int, int>, std::deque<int>> landed;  // beat, juggler, hand
    int balls = 0;
    for (const size_t k : order) {
        LadderThrow& t = diagram.Throws[k];
        const auto here = landed.find({t.Beat, t.FromJuggler, HandIndex(t.From)});
        if (here != landed.end() && !here->second.empty()) {
            t.Ball = here->second.front();
            here->second.pop_front();
        } else {
            t.Ball = balls++;  // in the hand or the air before the diagram's first beat
        }
        landed[{t.LandsAt, t.ToJuggler, HandIndex(t.To)}].push_back(t.Ball);
    }
}

}  // namespace dcd
