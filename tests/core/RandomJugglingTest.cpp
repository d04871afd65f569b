#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "animator/core/EngineSupport.h"
#include "animator/core/HeadlessHost.h"
#include "tests/support/StagePicture.h"

using namespace dcd;
using dcd::test::DwellRatioBox;
using dcd::test::EngineState;
using dcd::test::ExpectError;
using dcd::test::ExpectSettingsForHighestThrowFive;
using dcd::test::ThrowAlphabet;

namespace {

// Random juggling started on `pattern` in the pattern box.
void StartRandom(HeadlessAnimator& a, const std::string& pattern, uint32_t seed) {
    a.Host.Pattern = pattern;
    a.Unit.StartRandomSeeded(seed);
}

// The throws handed out beat after beat: the set-up, the throw waiting for
// the first catch, then `more` further draws.
std::vector<int> ThrowsHandedOut(HeadlessAnimator& a, int more) {
    Animator& u = a.Unit;
    std::vector<int> throws;
    throws.reserve(static_cast<size_t>(u.BallCount()) + static_cast<size_t>(more));
    for (int i = 0; i < u.BallCount(); ++i) throws.push_back(static_cast<int>(u.Balls()[i].Throw));
    for (int i = 0; i < more; ++i) {
        throws.push_back(u.Random().NextThrow);
        u.GetNextThrow();
    }
    return throws;
}

}  // namespace

TEST(RandomJuggling, ThreeBalls) {
    for (const char* pattern : {"3", "531", "51"}) {
        SCOPED_TRACE(pattern);
        HeadlessAnimator a;
        a.Start("5");
        StartRandom(a, pattern, 1234);
        const Animator& u = a.Unit;
        EXPECT_TRUE(u.Random().Active);
        EXPECT_EQ(u.BallCount(), 3);
        EXPECT_EQ(u.Tuning().MaxThrow, 5);
        EXPECT_EQ(u.Random().LandingState.size(), 6u);
        ExpectSettingsForHighestThrowFive(a);
        EXPECT_EQ(a.Host.Pattern, pattern);
        EXPECT_TRUE(a.Host.Valid);
        // The pattern that played is kept for later.
        EXPECT_EQ(u.Thrown().Sequence, "5");
        EXPECT_EQ(u.Playing().Siteswap, "5");
        for (int j = 1; j <= 3; ++j) {
            const Ball& b = u.Balls()[j - 1];
            EXPECT_GE(b.Throw, 1);
            EXPECT_LE(b.Throw, 5);
            const bool odd = static_cast<int>(b.Throw) % 2 == 1;
            EXPECT_EQ(b.X, j % 2 ? 102 : 195);
            EXPECT_EQ(b.Direction, (j % 2 == 1) == odd ? 1 : -1);
            EXPECT_EQ(b.Y, 432);
            EXPECT_EQ(b.Time, (1 - j) * 9);
        }
        EXPECT_GE(u.Random().NextThrow, 1);
    }
}

TEST(RandomJuggling, BallCountsAtTheEdges) {
    struct Case {
        std::string pattern;
        int balls, maxThrow, fpb, size, span, scoop;
        int onlyThrow;
    };
    const Case cases[] = {
        {"1", 1, 1, 30, 50, 160, 80, 1}, {"k", 20, 39, 2, 6, 22, 12, 0}, {"{", 36, 39, 2, 6, 22, 12, 0},
        {"~", 39, 39, 2, 6, 22, 12, 39}, {"10", 0, 39, 2, 6, 22, 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        HeadlessAnimator a;
        a.Start("3");
        StartRandom(a, c.pattern, 99);
        const Animator& u = a.Unit;
        EXPECT_EQ(u.BallCount(), c.balls);
        EXPECT_EQ(u.Tuning().MaxThrow, c.maxThrow);
        EXPECT_EQ(u.Tuning().FramesPerBeat, c.fpb);
        EXPECT_EQ(a.Unit.Settings().BallSize(), c.size);
        EXPECT_EQ(a.Unit.Settings().HandSpan(), c.span);
        EXPECT_EQ(a.Unit.Settings().Scoop(), c.scoop);
        if (c.onlyThrow) {
            for (int t : ThrowsHandedOut(a, 200)) ASSERT_EQ(t, c.onlyThrow);
        }
    }
    // No balls: a schedule of forty empty beats and an empty stage.
    HeadlessAnimator a;
    a.Start("3");
    StartRandom(a, "10", 1);
    EXPECT_EQ(a.Unit.Random().LandingState, std::string(40, '1'));
    a.Unit.FrameStep();
    EXPECT_EQ(StageOf(a.Unit).Pixel(102 + 3, 432 + 3), a.Unit.Sprites().Background.Pixel(102 + 3, 432 + 3));
}

TEST(RandomJuggling, EveryBeatOneBallNeverTwo) {
    // Throws from 1 to MaxThrow; as each beat has a throw and none is 0, a
    // ball must land on every beat after the set-up, and never two.
    for (int balls = 1; balls <= 39; balls += (balls < 8 ? 1 : 6)) {
        for (uint32_t seed : {0u, 1u, 4242u}) {
            SCOPED_TRACE(std::to_string(balls) + " balls, seed " + std::to_string(seed));
            HeadlessAnimator a;
            a.Start("3");
            StartRandom(a, ThrowChar(balls), seed);
            const int maxThrow = a.Unit.Tuning().MaxThrow;
            const std::vector<int> throws = ThrowsHandedOut(a, 3000);
            std::vector<int> landings(throws.size() + 64, 0);
            std::fill_n(landings.begin(), balls, 1);  // the balls waiting for their first throws
            for (size_t beat = 0; beat < throws.size(); ++beat) {
                ASSERT_GE(throws[beat], 1) << beat;
                ASSERT_LE(throws[beat], maxThrow) << beat;
                ASSERT_EQ(++landings[beat + throws[beat]], 1) << "two balls on beat " << beat + throws[beat];
            }
            for (size_t beat = 0; beat < throws.size(); ++beat) ASSERT_EQ(landings[beat], 1) << beat;
        }
    }
}

TEST(RandomJuggling, TwoBallsThrowOneOnlyWhenTheNextBeatIsEmpty) {
    HeadlessAnimator a;
    a.Start("3");
    StartRandom(a, "2", 7);
    const std::vector<int> throws = ThrowsHandedOut(a, 2000);
    int ones = 0, twos = 0, threes = 0;
    std::vector<int> landings(throws.size() + 8, 0);
    landings[0] = landings[1] = 1;  // the two balls waiting for their first throws
    for (size_t beat = 0; beat < throws.size(); ++beat) {
        // A 1 exactly when no earlier throw lands on the next beat.
        EXPECT_EQ(throws[beat] == 1, landings[beat + 1] == 0) << beat;
        ++landings[beat + throws[beat]];
        ones += throws[beat] == 1;
        twos += throws[beat] == 2;
        threes += throws[beat] == 3;
    }
    EXPECT_GT(ones, 100);
    EXPECT_GT(twos, 100);
    EXPECT_GT(threes, 100);
}

TEST(RandomJuggling, AnimatedBallsNeverMeet) {
    // Over a long run the balls take their throws from the schedule: no two
    // begin a throw on the same frame, and none ever has a throw of 0.
    HeadlessAnimator a;
    a.Start("3");
    a.Host.Pattern = "5";
    a.Unit.StartRandom();
    const Animator& u = a.Unit;
    int throwsBegun = 0;
    for (int f = 0; f < 20000; ++f) {
        a.Unit.FrameStep();
        int starting = 0;
        for (int i = 0; i < 5; ++i) {
            ASSERT_GE(u.Balls()[i].Throw, 1);
            ASSERT_LE(u.Balls()[i].Throw, u.Tuning().MaxThrow);
            starting += u.Balls()[i].Time == 0;
        }
        ASSERT_LE(starting, 1) << f;
        throwsBegun += starting;
    }
    EXPECT_GT(throwsBegun, 20000 / 9 - 10);
}

TEST(RandomJuggling, TheSameSeedDrawsTheSameThrows) {
    HeadlessAnimator a, b;
    a.Start("3");
    b.Start("3");
    StartRandom(a, "4", 77);
    StartRandom(b, "4", 77);
    EXPECT_EQ(ThrowsHandedOut(a, 100), ThrowsHandedOut(b, 100));
    StartRandom(b, "4", 78);
    EXPECT_NE(ThrowsHandedOut(a, 100), ThrowsHandedOut(b, 100));
}

TEST(RandomJuggling, AnEmptyPatternBoxKeepsTheBallCount) {
    HeadlessAnimator a;
    a.Start("744");
    StartRandom(a, "", 3);
    EXPECT_EQ(a.Unit.BallCount(), 5);
    EXPECT_EQ(a.Unit.Tuning().MaxThrow, 9);
}

TEST(RandomJuggling, RefusalsChangeNothing) {
    struct Case {
        std::string pattern, dwell, message;
    };
    const Case cases[] = {
        {"3A", "0.5", "'A' is not a valid integer value" + ThrowAlphabet},
        {"\x7F", "0.5", "Random juggling takes at most 39 balls, not 40"},
        {"3", "x", "'x' is not a valid floating point value" + DwellRatioBox},
        {"3", "0", "The dwell ratio must be above 0, not 0" + DwellRatioBox},
        {"1", "1", "The dwell ratio must be below the highest random throw (1), not 1" + DwellRatioBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern + " / " + c.dwell);
        HeadlessAnimator a;
        a.Start("531");
        for (int f = 0; f < 30; ++f) a.Unit.FrameStep();
        a.Host.Pattern = c.pattern;
        a.Unit.Settings().SetDwellRatioText(c.dwell, ChangedBy::Juggler);
        const EngineState before = EngineState::Of(a);
        ExpectError([&] { a.Unit.StartRandom(); }, c.message);
        EXPECT_TRUE(EngineState::Of(a) == before);
    }
    // A pasted ball count is read without its line end.
    {
        HeadlessAnimator a;
        a.Start("531");
        a.Host.Pattern = "4\r\n";
        a.Unit.StartRandom();
        EXPECT_EQ(a.Host.Pattern, "4");
        EXPECT_EQ(a.Unit.BallCount(), 4);
    }
    // An empty pattern box after a pattern of 40 balls or more.
    HeadlessAnimator a;
    a.Start("\x9F");  // 72 balls
    a.Host.Pattern = "";
    ExpectError([&] { a.Unit.StartRandom(); }, "Random juggling takes at most 39 balls, not 72");
}
