#include "animator/core/Hands.h"

#include <algorithm>
#include <cmath>

#include "animator/core/Animator.h"
#include "animator/core/Mover.h"
#include "animator/core/Pictures.h"

namespace dcd {

namespace {

// What one hand sees of the drawn balls.
struct HandView {
    bool holding = false;
    double heldX = 0;         // the held ball's left edge
    double heldRight = 0;     // with a multiplex held, the left edge of its rightmost ball
    double heldLeft = 1e9;    // frames of dwell the held ball has left
    double sinceThrow = 1e9;  // frames since this hand last threw
    double untilCatch = 1e9;  // frames until its next ball lands
};

}  // namespace

std::vector<HandFigure> ComputeHands(const Animator& u) {
    const double fpb = u.Tuning().FramesPerBeat;
    const auto jugglers = static_cast<size_t>(std::max(u.Tuning().Jugglers, 1));
    std::vector<HandView> views(2 * jugglers);  // juggler by juggler, 0: left, 1: right
    const auto hand = [jugglers](int juggler, Hand h) {
        return std::min(static_cast<size_t>(juggler), jugglers - 1) * 2 + static_cast<size_t>(HandIndex(h));
    };
    for (int i = 0; i < u.Drawn().Count; ++i) {
        const Ball& b = u.Drawn().Balls[i];
        const double flight = std::trunc((b.Throw - u.Tuning().DwellRatio) * fpb);
        const size_t to = hand(b.Path.ToJuggler, b.Path.To);  // the hand it flies to or rests in
        if (b.Path.Waiting || b.Time > flight || flight <= 0) {
            HandView& v = views[to];
            const double left = fpb * b.Throw - b.Time;
            if (v.holding && std::abs(left - v.heldLeft) < 0.5) {
                // Thrown together with the held ball: a multiplex, side by side.
                v.heldX = std::min(v.heldX, b.X);
                v.heldRight = std::max(v.heldRight, b.X);
            } else if (left < v.heldLeft) {
                v.holding = true;
                v.heldLeft = left;
                v.heldX = v.heldRight = b.X;
            }
        } else {
            views[to].untilCatch = std::min(views[to].untilCatch, flight - b.Time);
            HandView& from = views[hand(b.Path.FromJuggler, b.Path.From)];
            from.sinceThrow = std::min(from.sinceThrow, b.Time);
        }
    }

    const double size = u.Tuning().BallSize;
    const double top = (u.Tuning().StageHeight - 50) + size * 0.6;
    std::vector<HandFigure> hands(views.size());
    for (size_t k = 0; k < views.size(); ++k) {
        const HandView& v = views[k];
        const bool left = k % 2 == 0;
        const double throwX = ThrowPointX(u.Tuning(), static_cast<int>(k / 2), left ? Hand::Left : Hand::Right);
        const double scoop = CatchScoop(u.Tuning());
        const double catchX = left ? throwX - scoop : throwX + scoop;
        double x = throwX;
        double spread = 0;  // from the leftmost held ball to the rightmost
        if (v.holding) {
            x = (v.heldX + v.heldRight) / 2;
            spread = v.heldRight - v.heldX;
        } else if (v.untilCatch < 1e9) {
            // On its way back from the throw point to the catch point, where
            // it arrives with the ball; a hand with no ball of its own in the
            // air waits at the catch point.
            const double since = v.sinceThrow;
            const double f = since >= 1e9 ? 1.0 : since / std::max(1.0, since + v.untilCatch);
            x = throwX + (catchX - throwX) * f;
        }
        HandFigure& h = hands[k];
        // Wide enough for the balls of a multiplex it holds.
        h.Width = std::max(8.0, size * 1.5 + spread);
        // The bowl hangs below the balls' throw height by a share of the ball
        // size; the biggest balls (a highest throw of 2 or 1) would take it
        // past the stage's bottom, so there it is shallower, its outline a
        // pixel above the bottom edge.
        h.Depth = std::min(std::max(4.0, size * 0.55), std::max(2.0, u.Tuning().StageHeight - 1 - top));
        // A hand never leaves the stage, its outline a pixel inside the
        // edge: there it holds the ball a little off its middle rather than
        // being cut. With a room of their own, a juggler's hands stay in it
        // as they would on the stage alone.
        const double half = h.Width / 2 + 1;
        const bool roomy = jugglers > 1 && jugglers <= MaxRoomyJugglers;
        const int juggler = static_cast<int>(k / 2);
        const double room = roomy ? static_cast<double>(StageWidth) * juggler : 0;
        const double end = roomy ? room + StageWidth : StageWidthFor(u.Tuning().Jugglers);
        h.CentreX = std::clamp(x + size / 2, room + half, end - half);
        h.Top = top;
    }
    return hands;
}

}  // namespace dcd
