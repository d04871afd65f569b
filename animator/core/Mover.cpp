#include "animator/core/Mover.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "animator/core/Pictures.h"

namespace dcd {

namespace {

// The balls of a multiplex sit side by side, outwards from the hand's throw
// point.
double Apart(int slot, Hand h, double size) { return slot * size * (h == Hand::Left ? -1.0 : 1.0); }

// Several jugglers share the stage: each has an equal room across it, and
// the hand span and scoop shrink with it, a little more than the room does
// so that a ball caught at the edge of one stays off the next.
constexpr double SharedRoom = 0.8;
double JugglerScale(const TuningState& tuning) { return tuning.Jugglers <= 1 ? 1.0 : SharedRoom / tuning.Jugglers; }

}  // namespace

std::vector<int> MultiplexSlots(const std::vector<Throw>& throws, Hand h) {
    // How fast a throw heads inwards, in a measure that orders them: across
    // the stage in its flight time, or the scoop outwards in it.
    const auto inwards = [&](const Throw& t) {
        const double flight = std::max(t.Value, 1);
        return (t.LandsIn(h) != h ? 1.0 : -1.0) / flight;
    };
    std::vector<size_t> order(throws.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return inwards(throws[a]) > inwards(throws[b]); });
    std::vector<int> slots(throws.size());
    for (size_t place = 0; place < order.size(); ++place) slots[order[place]] = static_cast<int>(place);
    return slots;
}

double ThrowPointX(const TuningState& tuning, int juggler, Hand hand) {
    if (tuning.Jugglers <= 1) return hand == Hand::Left ? tuning.LeftThrowX : tuning.RightThrowX;
    const double room = static_cast<double>(StageWidth) / tuning.Jugglers;
    const double centre = room * (juggler + 0.5);
    const double span = tuning.HandSpan * JugglerScale(tuning);
    const double side = hand == Hand::Left ? -1 : 1;
    return std::trunc(centre + side * span / 2 - tuning.BallSize / 2.0);
}

double CatchScoop(const TuningState& tuning) {
    return tuning.Jugglers <= 1 ? tuning.Scoop : std::trunc(tuning.Scoop * JugglerScale(tuning));
}

void MoveBall(Ball& b, const TuningState& tuning, int dwellFrames) {
    const Flight& path = b.Path;
    const double t = b.Time;
    const double F = b.FlightFrames;
    const double S = CatchScoop(tuning);
    const double size = tuning.BallSize;
    const double landing = ThrowPointX(tuning, path.ToJuggler, path.To);
    // The catch point lies the scoop outside the landing hand's throw point.
    const double outwards = path.To == Hand::Left ? -1 : 1;
    const double caught = Apart(path.CatchSlot, path.To, size);
    if (t <= F && F > 0) {
        const double from = ThrowPointX(tuning, path.FromJuggler, path.From);
        const double distance = landing + outwards * S - from;
        b.X = from + std::trunc(distance * t / F);
        const double thrown = Apart(path.ThrowSlot, path.From, size);
        b.X += std::trunc(thrown + (caught - thrown) * t / F);
        const double g = tuning.Gravity;
        b.Y = (tuning.StageHeight - 50) - g * F * t / 2 + g * t * t / 2;
    } else {
        // A dwell is never shorter than one frame.
        const double Dw = dwellFrames;
        b.X = (landing + outwards * S) - outwards * std::trunc((t - F) * S / Dw);
        b.X += caught;
    }
}

}  // namespace dcd
