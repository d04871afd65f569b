// Where the balls of a multiplex sit beside each other: which slot each
// throw takes, that the balls leave the hand without passing each other, and
// that the hand's cup holds them all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "animator/core/EngineSupport.h"
#include "animator/core/Hands.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/Mover.h"
#include "animator/core/Pictures.h"

using namespace dcd;

TEST(MultiplexPlaces, BallsHeadingInwardsSitInnermost) {
    // Slots counted from the throw point outwards; throws as written,
    // highest first. The right hand throws; for the left the sides mirror
    // and the slots are the same.
    const struct {
        const char* what;
        std::vector<Throw> throws;
        std::vector<int> slots;
    } cases[] = {
        {"[43]: the 3 crosses, inside the 4", {{4, false}, {3, false}}, {1, 0}},
        {"[44x]: the 4x crosses, inside the 4", {{4, false}, {4, true}}, {1, 0}},
        {"[54]: the 5 crosses", {{5, false}, {4, false}}, {0, 1}},
        {"[53]: both cross, the lower sooner", {{5, false}, {3, false}}, {1, 0}},
        {"[64]: both come back, the higher drifts out slower", {{6, false}, {4, false}}, {0, 1}},
        {"[33]: alike, as written", {{3, false}, {3, false}}, {0, 1}},
        {"[642x]: 2x across, then 6, then 4", {{6, false}, {4, false}, {2, true}}, {1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MultiplexSlots(c.throws, Hand::Right), c.slots);
        EXPECT_EQ(MultiplexSlots(c.throws, Hand::Left), c.slots);
    }
}

namespace {

// The frames a ball of a multiplex is watched for after its throw.
constexpr double WatchedFrames = 8;

bool Held(const Animator& u, const Ball& b) {
    const double flight = std::trunc((b.Throw - u.Tuning().DwellRatio) * u.Tuning().FramesPerBeat);
    return b.Time > flight || flight <= 0;
}

}  // namespace

TEST(MultiplexPlaces, BallsLeaveTogetherWithoutPassingAndTheCupHoldsThem) {
    for (const char* pattern : {"[43]23", "([44x],2)*", "24[54]", "(2x,[22x])", "[54]24"}) {
        SCOPED_TRACE(pattern);
        HeadlessAnimator a;
        a.Start(pattern);
        const Animator& u = a.Unit;
        ASSERT_TRUE(a.Host.Messages.empty()) << a.Host.Messages[0];
        int watched = 0, held = 0;
        std::map<std::pair<int, int>, int> leftOf;  // balls thrown together: which side each pair was on
        for (int frame = 0; frame < 800; ++frame) {
            a.Unit.FrameStep();
            const DrawnFrame& d = u.Drawn();
            const int size = d.BallSize;
            for (int i = 0; i < d.Count; ++i)
                for (int j = i + 1; j < d.Count; ++j) {
                    const Ball &p = d.Balls[i], &q = d.Balls[j];
                    if (p.Path.Waiting || q.Path.Waiting || p.Path.From != q.Path.From ||
                        p.Path.ThrownAt != q.Path.ThrownAt || p.Time < 0 || p.Time != q.Time ||
                        p.Time > WatchedFrames || Held(u, p) || Held(u, q))
                        continue;
                    ++watched;
                    const int dx = DrawingPixel(q.X) - DrawingPixel(p.X), dy = DrawingPixel(q.Y) - DrawingPixel(p.Y);
                    // Side by side, never over each other...
                    EXPECT_GE(std::max(std::abs(dx), std::abs(dy)), size)
                        << "frame " << frame << " balls " << i << "," << j << " time " << p.Time;
                    // ...and on the side they left on.
                    const auto [side, fresh] = leftOf.try_emplace({i, j}, dx > 0 ? 1 : -1);
                    if (p.Time == 0) side->second = dx > 0 ? 1 : -1;
                    EXPECT_EQ(side->second, dx > 0 ? 1 : -1) << "frame " << frame << " time " << p.Time;
                }
            // Every ball a hand holds lies inside its cup (where the ball is
            // on the stage: a hand never leaves it).
            const auto hands = ComputeHands(u);
            for (int i = 0; i < d.Count; ++i) {
                const Ball& b = d.Balls[i];
                if (b.Time < 0 || b.Path.Waiting || !Held(u, b) || b.X < 1 || b.X + size > StageWidth - 1) continue;
                ++held;
                const HandFigure& h = hands[static_cast<size_t>(HandIndex(b.Path.To))];
                EXPECT_GE(b.X, h.CentreX - h.Width / 2) << "frame " << frame << " ball " << i;
                EXPECT_LE(b.X + size, h.CentreX + h.Width / 2) << "frame " << frame << " ball " << i;
            }
        }
        EXPECT_GT(watched, 0);
        EXPECT_GT(held, 0);
    }
}
