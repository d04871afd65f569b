// The ladder's rows' names and its throws' shapes.
#include "animator/core/LadderGeometry.h"

#include <algorithm>

#include "notation/Passing.h"

namespace dcd {

// Works out row names and control points from the arguments alone; own-hand throws are settled
// first, as holds or arcs, so a 1 becomes a hop only when it changes rows.
std::string LadderRowName(int juggler, Hand h, int jugglers) {
    std::string name = h == Hand::Left ? "L" : "R";
    return jugglers > 1 ? JugglerName(juggler) + " " + name : name;
}

LadderShape ShapeOfThrow(const LadderThrow& t, LadderPoint start, LadderPoint end, const LadderArcStyle& style) {
    const LadderPoint middle{(start.X + end.X) / 2, (start.Y + end.Y) / 2};
    const bool ownHand = LandsInItsOwnHand(t);
    if (ownHand && (t.Value == 2 || (style.HoldsOnes && t.Value < 2))) return {LadderStroke::Hold, middle};
    if (ownHand) {
        // With RiseBase 10, RisePerBeat 7 and RiseWay 1, a left-hand 5 puts its control 45 above
        // the row, and the curve's peak reaches half of that.
        const double rise = std::min(style.RiseBase + style.RisePerBeat * t.Value, style.MostRise);
        return {LadderStroke::Arc, {middle.X, middle.Y + style.RiseWay * LadderOutward(t.From) * rise}};
    }
    if (t.Value == 1)
        return {LadderStroke::Hop, {middle.X + style.HopBow, middle.Y + LadderOutward(t.From) * style.HopRise}};
    return {LadderStroke::Arc, {middle.X + style.CrossBow, middle.Y}};
}

}  // namespace dcd
