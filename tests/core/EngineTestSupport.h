// Shared pieces of the animator engine tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "animator/core/HeadlessHost.h"
#include "tests/support/StagePicture.h"

namespace dcd::test {

// What a highest throw of 5 gives with the dwell ratio 0.5, in the animator
// and in the Options window.
inline void ExpectSettingsForHighestThrowFive(const HeadlessAnimator& a) {
    const Animator& u = a.Unit;
    EXPECT_EQ(u.Tuning().FramesPerBeat, 9);
    EXPECT_EQ(u.Tuning().BallSize, 25);
    EXPECT_EQ(u.Tuning().HandSpan, 93);
    EXPECT_EQ(u.Tuning().Scoop, 51);
    EXPECT_EQ(u.Tuning().LeftThrowX, 102);
    // The throw points lie one hand span apart: 102 + 93 = 195.
    EXPECT_EQ(u.Tuning().RightThrowX, 195);
    // A throw of 5 less the dwell ratio 0.5 leaves 4.5 beats, and at 9 frames a beat that is 40.5
    // frames, squared here. The macro allows for rounding in the last digits, which a plain
    // equality would not.
    EXPECT_DOUBLE_EQ(u.Tuning().Gravity, 3376 / (40.5 * 40.5));
    // The settings are read through another object than the tuning, so the same numbers are
    // checked again in case only one of the two was updated.
    EXPECT_EQ(a.Unit.Settings().FramesPerBeat(), 9);
    EXPECT_EQ(a.Unit.Settings().BallSize(), 25);
    EXPECT_EQ(a.Unit.Settings().HandSpan(), 93);
    EXPECT_EQ(a.Unit.Settings().Scoop(), 51);
}

// Everything a refused command must leave as it was.
struct EngineState {
    // Each ball is flattened to six doubles so that the tuple's own equality can compare it; a
    // ball field left out here goes unnoticed.
    std::vector<std::tuple<double, double, double, double, double, double>> balls;
    std::string sequence, siteswap, transitionThrows, landing, pattern;
    // Counts, flags and the random seed share one list as doubles, which hold whole numbers
    // exactly up to 2^53. An entry is known only by its position.
    std::vector<double> numbers;
    std::vector<int> options;
    std::vector<uint32_t> stage;

    // Copies values and keeps no references, so a state taken before a command can be compared
    // with one taken after it.
    static EngineState Of(HeadlessAnimator& a) {
        const Animator& u = a.Unit;
        EngineState s;
        for (const Ball& b : u.Balls()) s.balls.emplace_back(b.X, b.Y, b.Throw, b.Time, b.Direction, b.FlightFrames);
        s.sequence = u.Thrown().Sequence;
        s.siteswap = u.Playing().Siteswap;
        s.transitionThrows = u.Playing().TransitionThrows;
        s.landing = u.Random().LandingState;
        s.pattern = a.Host.Pattern;
        s.numbers = {double(u.BallCount()),
                     double(u.Thrown().ThrowIndex),
                     double(u.Tuning().FramesPerBeat),
                     double(u.Tuning().MaxThrow),
                     double(u.Tuning().PrevMaxThrow),
                     double(u.Tuning().BallSize),
                     double(u.Tuning().HandSpan),
                     double(u.Tuning().Scoop),
                     double(u.Tuning().LeftThrowX),
                     double(u.Tuning().RightThrowX),
                     double(u.Random().NextThrow),
                     u.Tuning().DwellRatio,
                     u.Tuning().Gravity,
                     double(u.Playing().PlayingTransition),
                     double(u.Random().Active),
                     double(u.Playing().SmoothChange),
                     double(u.Retune().Running),
                     double(u.Retune().Pending),
                     double(u.FirstActivation()),
                     double(a.Common.Random.Seed)};
        s.options = {a.Unit.Settings().HandSpan(), a.Unit.Settings().Scoop(), a.Unit.Settings().BallSize(),
                     a.Unit.Settings().FramesPerBeat(), a.Host.Valid};
        // The start and end pointers come from separate calls, so StageOf has to give the same
        // pixel buffer each time.
        s.stage.assign(StageOf(u).Data(), StageOf(u).Data() + StageOf(u).Width() * StageOf(u).Height());
        return s;
    }
    // Compares member by member and exactly, with no tolerance for doubles. A new member takes
    // part by itself, but means nothing until Of fills it.
    bool operator==(const EngineState&) const = default;
};

// The second sentences of the refusals: what a throw is, what synchronous
// and multiplex notation get, and where the dwell ratio is set.
inline const std::string ThrowAlphabet =
    ". Throws are written 0 to 9, then a to z (small letters) for 10 to 35, then { | } ~ for 36 to 39";
// Begins with a full stop because it is joined straight onto a refusal's first sentence, and has
// none at its end. ExpectError compares whole messages, so both details count.
inline const std::string HowPairsAndMultiplexesAreWritten =
    ". A synchronous pair is written in parentheses, such as (4,4), and a multiplex in brackets, such as [43]23";
inline const std::string DwellRatioBox = ". The dwell ratio comes from the Options window's Dwell Ratio box";

// Runs `f`, expecting it to fail with exactly `message`.
template <class F>
void ExpectError(F f, const std::string& message) {
    try {
        f();
        // Reached only when `f` returns normally. The failure is not fatal, so the calling test
        // goes on.
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const Error& e) {
        // Only Error is caught; an exception of another type passes through to the test framework.
        EXPECT_EQ(std::string(e.what()), message);
    }
}

}  // namespace dcd::test
