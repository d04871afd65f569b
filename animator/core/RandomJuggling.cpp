// Random juggling: an endless random siteswap for the pattern box's number of
// balls, drawn one beat ahead from a landing schedule that keeps every ball on
// a beat of its own.
#include <algorithm>
#include <cstring>
#include <string>

#include "animator/core/EngineSupport.h"

namespace dcd {

namespace {

// Random juggling, with `seed` deciding how the generator is seeded.
template <class Seed>
void StartRandomWith(Animator& u, Seed seed) {
    AnimatorHost& host = u.Host();

    // Checked before anything changes: the pattern box's characters, the
    // ball count and the dwell ratio.
    const std::string text = ReadPatternBox(host);
    CheckThrowCharacters(text);
    const int balls = text.empty() ? u.BallCount : static_cast<uint8_t>(static_cast<int>(AverageThrow(text)));
    if (balls > MaxRandomBalls)
        throw Error("Random juggling takes at most " + std::to_string(MaxRandomBalls) + " balls, not " +
                    std::to_string(balls));
    const int highest = std::min(static_cast<uint8_t>(2 * balls - 1), uint8_t{39});
    const double dwell = CheckedDwellRatio(host, highest, "the highest random throw");

    // 1.-4. Ball count, highest throw, landing schedule.
    u.BallCount = static_cast<uint8_t>(balls);
    u.MaxThrow = static_cast<uint8_t>(highest);
    u.NextRandomThrow = 0;
    u.LandingState.assign(static_cast<size_t>(u.MaxThrow) + 1, '1');
    std::fill_n(u.LandingState.begin(), u.BallCount, '2');

    // 5.-6.
    seed(u.Common().Random);
    u.RandomMode = true;
    host.ShowValidity(true);

    // 7.-15. Settings for the highest throw, applied at once.
    const HighestThrowSettings settings = SettingsForHighestThrow(u.MaxThrow);
    u.FramesPerBeat = settings.FramesPerBeat;
    u.SyncingOptions = true;
    host.SetFramesPerBeatOption(u.FramesPerBeat);
    u.SyncingOptions = false;
    u.DwellRatio = dwell;
    u.Gravity = u.ComputeGravity(u.FramesPerBeat);
    u.BallSize = settings.BallSize;
    host.SetBallDiameterOption(u.BallSize);
    u.RescaleSprites();
    u.HandSpan = settings.HandSpan;
    host.SetDistanceOption(u.HandSpan);
    u.Scoop = settings.Scoop;
    host.SetScoopOption(u.Scoop);
    u.UpdateThrowPositions();

    // 16. Set up the balls, one beat apart, the first in the left hand.
    for (int j = 1; j <= u.BallCount; ++j) {
        Ball& b = u.Balls[j - 1];
        u.GetNextThrow();
        const bool leftHand = j % 2 == 1;
        b.X = leftHand ? u.LeftThrowX : u.RightThrowX;
        b.Direction = StartDirection(leftHand, u.NextRandomThrow);
        b.Y = u.StageHeight - 50;
        while (u.NextRandomThrow == 0) u.GetNextThrow();
        b.Throw = u.NextRandomThrow;
        if (j == u.BallCount) u.GetNextThrow();
        b.Time = static_cast<double>((1 - j) * u.FramesPerBeat);
    }

    // 17.
    u.ClearStage(u.ViewWidth, u.ViewHeight);
    ++u.SetUps;
    ++u.PatternStarts;
}

}  // namespace

void Animator::StartRandom() {
    StartRandomWith(*this, [](RandomGenerator& r) { r.SeedFromClock(); });
}

void StartRandomSeeded(Animator& unit, uint32_t seed) {
    StartRandomWith(unit, [seed](RandomGenerator& r) { r.Seed = seed; });
}

void Animator::GetNextThrow() {
    // Without a schedule (random juggling never started) there is nothing to draw.
    if (LandingState.size() < 2) return;
    char* s = LandingState.data();
    int x = 1;
    if (s[1] == '2') {
        // Uniform over the beats 1 to MaxThrow ahead that no ball lands on yet.
        do x = common_.Random.Draw(static_cast<int>(LandingState.size()));
        while (s[x] == '2');
    }
    s[x] = '2';
    NextRandomThrow = x;
    // One beat on.
    std::memmove(s, s + 1, LandingState.size() - 1);
    s[LandingState.size() - 1] = '1';
}

}  // namespace dcd
