// Random juggling: an endless random siteswap for the pattern box's number of
// balls, drawn one beat ahead from a landing schedule that keeps every ball on
// a beat of its own.
#include <algorithm>
#include <cstring>
#include <string>

#include "animator/core/EngineSupport.h"

namespace dcd {

// Random juggling, with `seed` deciding how the generator is seeded.
template <class Seed>
void Animator::StartRandomWith(Seed seed) {
    // Checked before anything changes: the pattern box's characters, the
    // ball count and the dwell ratio.
    const std::string text = ReadPatternBox(host_);
    int balls = ballCount_;
    if (!text.empty() && !IsVanillaText(text)) {
        // A synchronous or multiplex pattern gives its ball count.
        const PatternFacts facts = Facts(ParsePattern(text));
        balls = std::min(facts.Balls, MaxRandomBalls + 1);
    } else {
        CheckThrowCharacters(text);
        if (!text.empty()) balls = static_cast<uint8_t>(static_cast<int>(AverageThrow(text)));
    }
    if (balls > MaxRandomBalls)
        throw Error("Random juggling takes at most " + std::to_string(MaxRandomBalls) + " balls, not " +
                    std::to_string(balls));
    const int highest = std::min(static_cast<uint8_t>(2 * balls - 1), uint8_t{39});
    const double dwell = CheckedDwellRatio(highest, "the highest random throw");

    // The ball count, the highest throw and a landing schedule with a ball
    // due on each of the next beats.
    ballCount_ = static_cast<uint8_t>(balls);
    tuning_.MaxThrow = static_cast<uint8_t>(highest);
    random_.NextThrow = 0;
    random_.LandingState.assign(static_cast<size_t>(tuning_.MaxThrow) + 1, '1');
    std::fill_n(random_.LandingState.begin(), ballCount_, '2');

    seed(common_.Random);
    random_.Active = true;
    scheduler_ = &throwByThrow_;
    tuning_.Jugglers = 1;
    host_.ShowValidity(true);

    // The settings for the highest throw, applied at once.
    const HighestThrowSettings settings = SettingsForHighestThrow(tuning_.MaxThrow);
    tuning_.FramesPerBeat = settings.FramesPerBeat;
    tuning_.DwellRatio = dwell;
    tuning_.Gravity = ComputeGravity(tuning_.FramesPerBeat);
    tuning_.BallSize = settings.BallSize;
    RescaleSprites();
    tuning_.HandSpan = settings.HandSpan;
    tuning_.Scoop = settings.Scoop;
    UpdateThrowPositions();
    ShowSettings(settings);

    // The balls, one beat apart, the first in the left hand.
    for (int j = 1; j <= ballCount_; ++j) {
        Ball& b = balls_[j - 1];
        GetNextThrow();
        const bool leftHand = j % 2 == 1;
        b.X = leftHand ? tuning_.LeftThrowX : tuning_.RightThrowX;
        b.Direction = StartDirection(leftHand, random_.NextThrow);
        b.Y = tuning_.StageHeight - 50;
        while (random_.NextThrow == 0) GetNextThrow();
        b.Throw = random_.NextThrow;
        b.Path = ThrowByThrowFlight(b.Throw, b.Direction);
        if (j == ballCount_) GetNextThrow();
        b.Time = static_cast<double>((1 - j) * tuning_.FramesPerBeat);
    }

    ClearStage();
    ++setUps_;
    ++patternStarts_;
}

void Animator::StartRandom() {
    StartRandomWith([](RandomGenerator& r) { r.SeedFromClock(); });
}

void Animator::StartRandomSeeded(uint32_t seed) {
    StartRandomWith([seed](RandomGenerator& r) { r.Seed = seed; });
}

void Animator::GetNextThrow() {
    // Without a schedule (random juggling never started) there is nothing to draw.
    std::string& schedule = random_.LandingState;
    if (schedule.size() < 2) return;
    char* s = schedule.data();
    int x = 1;
    if (s[1] == '2') {
        // Uniform over the beats 1 to MaxThrow ahead that no ball lands on yet.
        do x = common_.Random.Draw(static_cast<int>(schedule.size()));
        while (s[x] == '2');
    }
    s[x] = '2';
    random_.NextThrow = x;
    // One beat on.
    std::memmove(s, s + 1, schedule.size() - 1);
    s[schedule.size() - 1] = '1';
}

}  // namespace dcd
