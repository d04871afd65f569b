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

// The height of a pass's arc as a share of a self throw's: a pass to the
// right flies on a higher arc than any to the left, and each grows by
// PassArcAcross from the shortest to one two rooms across.
constexpr double PassArcRight = 0.85;
constexpr double PassArcLeft = 0.6;
constexpr double PassArcAcross = 0.15;

// More jugglers than have a room of their own share a stage as wide as
// those rooms: the hand span and scoop shrink with each one's share, a little
// more than the share does so that a ball caught at the edge of one stays
// off the next.
constexpr double CrowdedRoom = 0.8;
double CrowdScale(const TuningState& tuning) {
    return CrowdedRoom * StageWidthFor(tuning.Jugglers) / (static_cast<double>(StageWidth) * tuning.Jugglers);
}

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
    const double own = hand == Hand::Left ? tuning.LeftThrowX : tuning.RightThrowX;
    if (tuning.Jugglers <= 1) return own;
    // Every juggler stands in a one-juggler stage's room of their own, the
    // rooms side by side, so each juggles as one juggler alone would.
    if (tuning.Jugglers <= MaxRoomyJugglers) return own + static_cast<double>(StageWidth) * juggler;
    const double room = static_cast<double>(StageWidthFor(tuning.Jugglers)) / tuning.Jugglers;
    const double centre = room * (juggler + 0.5);
    const double span = tuning.HandSpan * CrowdScale(tuning);
    const double side = hand == Hand::Left ? -1 : 1;
    return std::trunc(centre + side * span / 2 - tuning.BallSize / 2.0);
}

double CatchScoop(const TuningState& tuning) {
    return tuning.Jugglers <= MaxRoomyJugglers ? tuning.Scoop : std::trunc(tuning.Scoop * CrowdScale(tuning));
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
        // A pass flies on a lower arc than a self throw, lower to the left
        // than to the right and lower the shorter its way across: passes
        // thrown together then go by each other rather than meet, whether
        // they fly towards each other or the same way.
        if (path.ToJuggler != path.FromJuggler) {
            const double across = std::min(std::abs(distance) / (2.0 * StageWidth), 1.0);
            const double arc = (distance < 0 ? PassArcLeft : PassArcRight) + PassArcAcross * across;
            b.Y = (tuning.StageHeight - 50) - arc * (g * F * t / 2 - g * t * t / 2);
        }
    } else {
        // A dwell is never shorter than one frame.
        const double Dw = dwellFrames;
        b.X = (landing + outwards * S) - outwards * std::trunc((t - F) * S / Dw);
        b.X += caught;
    }
}

}  // namespace dcd
