#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "animator/core/HeadlessHost.h"
#include "tests/support/FrameOracle.h"
#include "tests/support/StagePicture.h"

using namespace dcd;
using dcd::test::EngineState;

namespace {

void Frames(HeadlessAnimator& a, int count) {
    for (int i = 0; i < count; ++i) a.Unit.FrameStep();
}

struct Position {
    double x, y;
};

// Where ball `i` is after each of the next `count` frames.
std::vector<Position> Track(HeadlessAnimator& a, int i, int count) {
    std::vector<Position> p;
    for (int f = 0; f < count; ++f) {
        a.Unit.FrameStep();
        p.push_back({a.Unit.Balls()[i].X, a.Unit.Balls()[i].Y});
    }
    return p;
}

// The ball whose throw ends in the coming frame, or -1.
int BallCaughtNext(const Animator& u) {
    for (int i = 0; i < u.BallCount(); ++i)
        if (u.Balls()[i].Time == u.Tuning().FramesPerBeat * u.Balls()[i].Throw - 1) return i;
    return -1;
}

}  // namespace

TEST(FrameStep, AThrowFiveAtNineFramesPerBeat) {
    HeadlessAnimator a;
    a.Start("5");
    const Animator& u = a.Unit;
    const double g = u.Tuning().Gravity;
    // Ball 1 starts at once: flight over Time 0 to 40, dwell 41 to 44.
    const std::vector<Position> p = Track(a, 0, 46);
    EXPECT_EQ(u.Balls()[0].FlightFrames, 40);
    EXPECT_EQ(p[0].x, 102);
    EXPECT_EQ(p[0].y, 432);
    EXPECT_EQ(p[20].x, 102 + 72);
    EXPECT_NEAR(p[20].y, 432 - 200 * g, 1e-9);
    for (int t = 0; t <= 40; ++t) EXPECT_GE(p[t].y, p[20].y) << t;  // highest half way
    EXPECT_EQ(p[40].x, 246);                                        // the right hand's catch point
    EXPECT_DOUBLE_EQ(p[40].y, 432);
    // The dwell carries it in to the throw point, 51 pixels in 4 frames.
    EXPECT_EQ(p[41].x, 234);
    EXPECT_EQ(p[42].x, 221);
    EXPECT_EQ(p[43].x, 208);
    EXPECT_EQ(p[44].x, 195);  // caught and rethrown on Time 44
    EXPECT_DOUBLE_EQ(p[44].y, 432);
    // Rethrown from the right hand on the next frame, crossing to the left.
    EXPECT_EQ(p[45].x, 195);
    EXPECT_EQ(u.Balls()[0].Direction, -1);
    EXPECT_EQ(u.Balls()[0].Time, 1);
}

TEST(FrameStep, OddThrowsCrossAndEvenThrowsStay) {
    struct Case {
        const char* pattern;
        double direction, catchX;
    };
    // Ball 1 starts in the left hand.
    for (const Case& c : {Case{"3", 1, 0}, Case{"4", -1, 0}}) {
        SCOPED_TRACE(c.pattern);
        HeadlessAnimator a;
        a.Start(c.pattern);
        const Animator& u = a.Unit;
        EXPECT_EQ(u.Balls()[0].Direction, c.direction);
        a.Unit.FrameStep();
        EXPECT_EQ(u.Balls()[0].X, u.Tuning().LeftThrowX);
        const int flight = static_cast<int>(u.Balls()[0].FlightFrames);
        Frames(a, flight);
        const double expected =
            c.direction > 0 ? u.Tuning().RightThrowX + u.Tuning().Scoop : u.Tuning().LeftThrowX - u.Tuning().Scoop;
        EXPECT_EQ(u.Balls()[0].X, expected);
        EXPECT_DOUBLE_EQ(u.Balls()[0].Y, 432);
    }
}

TEST(FrameStep, ANegativeScoopCatchesInsideAndCarriesOutward) {
    HeadlessAnimator a;
    a.Start("5");
    a.Unit.Settings().Set(Setting::Scoop, -20, ChangedBy::Juggler);
    EXPECT_EQ(a.Unit.Tuning().Scoop, -20);
    const std::vector<Position> p = Track(a, 0, 45);
    EXPECT_EQ(p[40].x, 195 - 20);
    for (int t = 41; t <= 44; ++t) EXPECT_GT(p[t].x, p[t - 1].x) << t;
    EXPECT_EQ(p[44].x, 195);
}

TEST(FrameStep, AThrowNoLongerThanTheDwellHasNoFlight) {
    // 31 with a dwell ratio of 1: the 1 is all dwell, from the left hand's
    // catch point in to its throw point.
    HeadlessAnimator a;
    a.Unit.Settings().SetDwellRatioText("1", ChangedBy::Juggler);
    a.Start("31");
    const Animator& u = a.Unit;
    ASSERT_EQ(u.Balls()[1].Throw, 1);
    ASSERT_EQ(u.Balls()[1].Direction, -1);
    Frames(a, u.Tuning().FramesPerBeat + 1);
    EXPECT_EQ(u.Balls()[1].FlightFrames, 0);
    EXPECT_EQ(u.Balls()[1].X, u.Tuning().LeftThrowX - u.Tuning().Scoop);
    EXPECT_DOUBLE_EQ(u.Balls()[1].Y, 432);
}

TEST(FrameStep, ADwellTooShortToHaveALengthLastsOneFrame) {
    HeadlessAnimator a;
    a.Unit.Settings().SetDwellRatioText("0.05", ChangedBy::Juggler);  // 0.45 frames at 9 frames per beat
    a.Start("5");
    EXPECT_EQ(a.Unit.DwellFrames(), 1);
    for (int f = 0; f < 400; ++f) {
        a.Unit.FrameStep();
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(std::isfinite(a.Unit.Balls()[i].X)) << f;
            ASSERT_GE(a.Unit.Balls()[i].X, 0) << f;
            ASSERT_LE(a.Unit.Balls()[i].X, 322) << f;
        }
    }
}

TEST(FrameStep, ZerosAreNeverThrown) {
    // In 501 the ball caught after the 5 is thrown takes the 1.
    HeadlessAnimator a;
    a.Start("501");
    std::vector<int> thrown;
    for (int f = 0; f < 2000; ++f) {
        const int caught = BallCaughtNext(a.Unit);
        a.Unit.FrameStep();
        if (caught >= 0) thrown.push_back(static_cast<int>(a.Unit.Balls()[caught].Throw));
    }
    ASSERT_GT(thrown.size(), 100u);
    // Past the lead-in: 5, 1, 5, 1, ...
    for (size_t i = thrown.size() - 40; i + 1 < thrown.size(); ++i) {
        ASSERT_TRUE(thrown[i] == 5 || thrown[i] == 1) << i;
        EXPECT_EQ(thrown[i + 1], thrown[i] == 5 ? 1 : 5) << i;
    }
}

TEST(FrameStep, TheBallsAreDrawnWhereTheyAre) {
    HeadlessAnimator a;
    a.Start("5");
    a.Unit.FrameStep();
    const Animator& u = a.Unit;
    // Ball 1 at (102, 432), ball 2 still waiting in the right hand.
    EXPECT_EQ(StageOf(u).Pixel(102 + 12, 432 + 12), u.Sprites().ScaledBall.Pixel(12, 12));
    EXPECT_NE(u.Sprites().ScaledBall.Pixel(12, 12), u.Sprites().Background.Pixel(114, 444));
    EXPECT_EQ(StageOf(u).Pixel(195 + 12, 432 + 12), u.Sprites().Background.Pixel(195 + 12, 432 + 12));
    EXPECT_EQ(StageOf(u).Pixel(102, 432), u.Sprites().Background.Pixel(102, 432));  // corner, outside the disc
}

TEST(FrameStep, TheThirtiethRetuneFrameSwitchesToTheTargets) {
    HeadlessAnimator a;
    a.Start("5");
    a.Unit.FrameStep();
    a.Host.Pattern = "744";
    a.Unit.Juggle();
    const Animator& u = a.Unit;
    Frames(a, 15);
    EXPECT_EQ(u.Tuning().BallSize, 23);
    EXPECT_EQ(u.Sprites().ScaledBall.Width(), 23);
    EXPECT_EQ(u.Tuning().HandSpan, 84);
    EXPECT_EQ(u.Tuning().Scoop, 46);
    // Halfway from 5's gravity at 9 frames a beat, 3376 / (4.5 * 9)^2, to
    // 744's at 9, 3376 / (6.5 * 9)^2.
    EXPECT_DOUBLE_EQ(u.Tuning().Gravity, 1.5223541655956978);
    EXPECT_EQ(u.Tuning().LeftThrowX, static_cast<int>((322 - 84 - 23) / 2.0));
    Frames(a, 14);
    EXPECT_TRUE(u.Retune().Running);
    EXPECT_EQ(u.Tuning().FramesPerBeat, 9);
    EXPECT_EQ(a.Unit.Settings().FramesPerBeat(), 9);

    // The clocks at 9 frames a beat, rescaled to 7 (truncated: -6 becomes
    // -4) and advanced by the frame.
    const std::vector<double> before{30, 21, 12, 3, -6};
    const std::vector<double> expected{24, 17, 10, 3, -3};
    for (int i = 0; i < 5; ++i) ASSERT_EQ(u.Balls()[i].Time, before[static_cast<size_t>(i)]) << i;
    a.Unit.FrameStep();
    EXPECT_FALSE(u.Retune().Running);
    EXPECT_EQ(u.Tuning().FramesPerBeat, 7);
    EXPECT_DOUBLE_EQ(u.Tuning().Gravity, 1.630720927424224);  // 3376 / (6.5 * 7)^2
    EXPECT_EQ(a.Unit.Settings().FramesPerBeat(), 7);
    EXPECT_EQ(a.Unit.Settings().BallSize(), 20);
    EXPECT_EQ(a.Unit.Settings().HandSpan(), 74);
    EXPECT_EQ(a.Unit.Settings().Scoop(), 40);
    EXPECT_EQ(u.Tuning().BallSize, 20);
    EXPECT_EQ(u.Tuning().HandSpan, 74);
    EXPECT_EQ(u.Tuning().Scoop, 40);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(u.Balls()[i].Time, expected[static_cast<size_t>(i)]) << i;
}

TEST(FrameStep, AJuggleAtTheEndOfAPassThatSetsUpAfreshEndsTheFrame) {
    // 3 juggled, and at the end of its first pass the hook juggles 5 afresh:
    // the frame ends there, and the five balls are as the set-up left them,
    // one beat apart, as after a fresh start outside a frame.
    HeadlessAnimator a;
    a.Start("3");
    int passes = 0;
    a.Host.OnEndOfPass = [&](bool) {
        if (passes++ == 0) {
            a.Host.Pattern = "5";
            a.Unit.Juggle();
        }
    };
    while (passes == 0) a.Unit.FrameStep();
    const Animator& u = a.Unit;
    EXPECT_EQ(u.BallCount(), 5);
    EXPECT_EQ(u.Balls()[0].Throw, 5);
    EXPECT_EQ(u.Balls()[0].Direction, 1);  // as set up, for the left hand's odd throw
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(u.Balls()[j - 1].Time, (1 - j) * 9) << j;
}

TEST(FrameStep, APassEndingAmongZerosGoesOnInTheNewSequence) {
    // In 450 every pass ends while the 0 is passed over; the hook juggles 531
    // there and the ball takes the throw at the new ThrowIndex.
    HeadlessAnimator a;
    a.Start("450");
    char expected = 0;
    int expectedIndex = 0;
    a.Host.OnEndOfPass = [&](bool transitionPass) {
        if (transitionPass || expected) return;
        a.Host.Pattern = "531";
        a.Unit.Juggle();
        expected = a.Unit.Thrown().Sequence[a.Unit.Thrown().ThrowIndex - 1];
        expectedIndex = a.Unit.Thrown().ThrowIndex + 1;
    };
    int caught = -1;
    while (!expected) {
        caught = BallCaughtNext(a.Unit);
        a.Unit.FrameStep();
    }
    ASSERT_GE(caught, 0);
    EXPECT_EQ(a.Unit.Balls()[caught].Throw, ThrowValue(static_cast<unsigned char>(expected)));
    EXPECT_EQ(a.Unit.Balls()[caught].Time, 0);
    EXPECT_EQ(a.Unit.Thrown().ThrowIndex, expectedIndex);
}

TEST(FrameStep, ARoutineChangingPatternEveryPassStaysConsistent) {
    const std::vector<std::string> patterns = {"3", "51", "97531", "744", "1", "4", "b", "531", "5008", "~1", "423"};
    HeadlessAnimator a;
    a.Start("5");
    size_t next = 0;
    int juggles = 0;
    a.Host.OnEndOfPass = [&](bool transitionPass) {
        if (transitionPass) return;
        a.Host.Pattern = patterns[next++ % patterns.size()];
        a.Unit.Juggle();
        ++juggles;
    };
    const Animator& u = a.Unit;
    for (int f = 0; f < 20000; ++f) {
        a.Unit.FrameStep();
        // Balls set up afresh at the end of a pass leave one beat apart.
        const std::string fault = oracle::FrameFault(u, IsValidSiteswap(u.Playing().Siteswap));
        ASSERT_TRUE(fault.empty()) << f << ": " << fault;
        ASSERT_GE(u.Thrown().ThrowIndex, 1) << f;
        ASSERT_LE(u.Thrown().ThrowIndex, u.Thrown().Sequence.size()) << f;
        for (int i = 0; i < u.BallCount(); ++i) {
            const Ball& b = u.Balls()[i];
            ASSERT_GE(b.Throw, 1) << f << " ball " << i;
            ASSERT_TRUE(b.Direction == 1 || b.Direction == -1) << f << " ball " << i;
            ASSERT_TRUE(std::isfinite(b.X) && std::isfinite(b.Y)) << f << " ball " << i;
            ASSERT_LT(b.Time, u.Tuning().FramesPerBeat * b.Throw) << f << " ball " << i;
        }
    }
    EXPECT_GT(juggles, 2 * static_cast<int>(patterns.size()));
}

TEST(FrameStep, NoFrameRunsInsideAnother) {
    HeadlessAnimator a;
    a.Start("3");
    int nested = 0;
    a.Host.OnEndOfPass = [&](bool) {
        const EngineState before = EngineState::Of(a);
        a.Unit.FrameStep();  // as a timer firing under a message box would
        EXPECT_TRUE(EngineState::Of(a) == before);
        ++nested;
    };
    Frames(a, 200);
    EXPECT_GT(nested, 0);
}

TEST(FrameStep, AFailureAtTheEndOfAPassIsReportedAfterTheFrame) {
    HeadlessAnimator a;
    a.Start("3");
    a.Host.OnEndOfPass = [](bool) { throw Error("refused"); };
    bool failed = false;
    for (int f = 0; f < 100 && !failed; ++f) {
        try {
            a.Unit.FrameStep();
        } catch (const Error& e) {
            failed = true;
            EXPECT_EQ(std::string(e.what()), "refused");
        }
    }
    ASSERT_TRUE(failed);
    // The frame was finished: the caught ball's new throw has begun, and the
    // next frame runs normally.
    EXPECT_EQ(a.Unit.Balls()[0].Time, 0);
    a.Host.OnEndOfPass = nullptr;
    a.Unit.FrameStep();
    EXPECT_EQ(a.Unit.Balls()[0].Time, 1);
}
