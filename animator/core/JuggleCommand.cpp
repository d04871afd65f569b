// The Juggle command: takes the pattern box's text and makes it the pattern
// being juggled, smoothly through transition throws when it can, with the
// balls set up afresh otherwise.
#include <algorithm>
#include <cmath>
#include <string>

#include "animator/core/EngineSupport.h"
#include "animator/core/Transition.h"

namespace dcd {

namespace {

constexpr const char* LeadingZeroMessage = "You cannot start a siteswap with a '0'";

// What the pattern box holds, read and checked before anything changes.
struct NewPattern {
    std::string text;
    int balls = 0;    // truncated average
    int highest = 0;  // highest throw value
    bool valid = false;
};

NewPattern ReadPattern(const std::string& text) {
    if (text.empty()) throw Error("There is no pattern to juggle: type one in the pattern box");
    if (text.size() > static_cast<size_t>(MaxPatternLength))
        throw Error("A pattern can have at most " + std::to_string(MaxPatternLength) + " throws; this one has " +
                    std::to_string(text.size()));
    CheckThrowCharacters(text);
    NewPattern p;
    p.text = text;
    long sum = 0;
    for (char c : text) {
        const int v = ThrowValue(static_cast<unsigned char>(c));
        sum += v;
        p.highest = std::max(p.highest, v);
    }
    p.balls = static_cast<int>(static_cast<double>(sum) / static_cast<double>(text.size()));
    if (p.balls > MaxBalls)
        throw Error("A pattern can have at most " + std::to_string(MaxBalls) + " balls; this one has " +
                    std::to_string(p.balls));
    p.valid = IsValidSiteswap(text);
    return p;
}

bool StartsWithZero(const std::string& text) { return !text.empty() && text[0] == '0'; }

// Advances ThrowIndex while the balls are being set up: past the end of the
// sequence it starts again, and a played transition gives way to the pattern.
void AdvanceAtSetUp(Animator& u) {
    ++u.ThrowIndex;
    if (u.ThrowIndex > u.Sequence.size() || u.ThrowIndex == 0) {
        u.ThrowIndex = 1;
        if (u.PlayingTransition) {
            u.PlayingTransition = false;
            u.Sequence = u.Siteswap;
        }
    }
}

}  // namespace

HighestThrowSettings SettingsForHighestThrow(int highest) {
    const double P = std::pow(static_cast<double>(highest), 0.7);
    HighestThrowSettings s{};
    s.FramesPerBeat = static_cast<uint8_t>(static_cast<int>(30 / P));
    if (s.FramesPerBeat < 2) s.FramesPerBeat = 2;
    s.BallSize = std::clamp<uint8_t>(static_cast<uint8_t>(static_cast<int>(80 / P)), 4, 50);
    s.HandSpan = std::min(static_cast<int32_t>(289 / P), 160);
    s.Scoop = std::min(static_cast<int32_t>(160 / P), 80);
    return s;
}

double CheckedDwellRatio(AnimatorHost& host, int highest, const char* what) {
    const std::string text = host.DwellRatioText();
    // Each refusal says where the value comes from; the first sentence is the
    // refusal itself.
    const auto refuse = [&host](std::string message) {
        message += ". The dwell ratio comes from ";
        message += host.DwellRatioSource();
        return Error(message);
    };
    double dwell = 0;
    try {
        dwell = ParseDwellRatio(text, host.DecimalSeparator());
    } catch (const Error& e) {
        throw refuse(e.what());
    }
    if (!(dwell > 0)) throw refuse("The dwell ratio must be above 0, not " + text);
    if (!(dwell < highest))
        throw refuse("The dwell ratio must be below " + std::string(what) + " (" + std::to_string(highest) +
                     "), not " + text);
    return dwell;
}

std::string ReadPatternBox(AnimatorHost& host) {
    const std::string text = host.PatternText();
    const std::string trimmed(TrimWhiteSpace(text));
    if (trimmed != text) host.SetPatternText(trimmed);
    return trimmed;
}

void CheckThrowCharacters(std::string_view text) {
    for (const char c : text) {
        try {
            ThrowValue(static_cast<unsigned char>(c));
        } catch (const Error&) {
            std::string message = InvalidInteger(std::string_view(&c, 1)).what();
            if (text.find_first_of("()[],") != std::string_view::npos)
                message += ". Synchronous and multiplex notation, with ( ) [ ] and commas, is not juggled here: "
                           "write a pattern of single throws, such as 531";
            else
                message += ". Throws are written 0 to 9, then a to z (small letters) for 10 to 35, then { | } ~ "
                           "for 36 to 39";
            throw Error(message);
        }
    }
}

void Animator::Juggle() {
    const std::string text = ReadPatternBox(host_);

    // 1. A pattern cannot start with a 0.
    if (StartsWithZero(text)) {
        host_.Beep();
        host_.ShowMessage(LeadingZeroMessage);
        host_.SetPatternText(Siteswap);
        return;
    }
    TakePattern(text);
}

void Animator::JuggleEntry(const std::string& entry) {
    const std::string text(TrimWhiteSpace(entry));
    host_.SetPatternText(text);
    try {
        if (StartsWithZero(text)) throw Error(LeadingZeroMessage);
        TakePattern(text);
    } catch (...) {
        host_.SetPatternText(Siteswap);
        throw;
    }
}

void Animator::TakePattern(const std::string& text) {
    // Everything that can refuse the pattern is checked before anything
    // changes: its characters, its length and ball count, the dwell ratio,
    // and the length of the sequence that will lead into it.
    const NewPattern pattern = ReadPattern(text);
    const double dwell = CheckedDwellRatio(host_, pattern.highest, "the pattern's highest throw");

    bool smooth = !FirstActivation && !RandomMode && pattern.valid && !Sequence.empty() &&
                  IsValidSiteswap(Sequence) && static_cast<int>(AverageThrow(Sequence)) == pattern.balls;
    std::string leadIn;  // the transition throws, with the tail of the old pass in a smooth change
    {
        if (smooth) {
            const size_t from = std::max<size_t>(ThrowIndex, 1) - 1;
            leadIn = from < Sequence.size() ? Sequence.substr(from) : std::string();
            leadIn += Transition(Sequence, pattern.text, pattern.balls);
            // A sequence must fit the 8-bit ThrowIndex; a lead-in too long for
            // it is not played smoothly: the balls start afresh.
            if (leadIn.size() > static_cast<size_t>(MaxPatternLength)) smooth = false;
        }
        if (!smooth)
            leadIn = pattern.valid ? Transition(ThrowChar(pattern.balls), pattern.text, pattern.balls) : std::string();
        if (leadIn.size() > static_cast<size_t>(MaxPatternLength))
            throw Error("The transition into this pattern would take " + std::to_string(leadIn.size()) +
                        " throws, more than " + std::to_string(MaxPatternLength));
    }

    // 2. Take the pattern.
    PrevSiteswap = Sequence;
    Siteswap = pattern.text;
    BallCount = static_cast<uint8_t>(pattern.balls);

    // 3. Smooth or fresh.
    SmoothChange = smooth;
    if (SmoothChange) {
        TransitionThrows = leadIn;
        Sequence = TransitionThrows.empty() ? Siteswap : TransitionThrows;
    }

    // 4.
    RandomMode = false;

    // 5. Fresh start.
    if (!SmoothChange) {
        PlayingTransition = true;
        TransitionThrows.clear();
        if (pattern.valid) {
            TransitionThrows = leadIn;
            host_.ShowValidity(true);
        } else {
            host_.ShowValidity(false);
        }
        if (TransitionThrows.empty()) {
            PlayingTransition = false;
            Sequence = Siteswap;
        } else {
            Sequence = TransitionThrows;
        }
    }

    // 6.
    ThrowIndex = 1;

    // 7. Highest throw.
    PrevMaxThrow = MaxThrow;
    MaxThrow = static_cast<uint8_t>(pattern.highest);

    // 8.
    RetunePending = SmoothChange && MaxThrow != PrevMaxThrow;

    // 9. Dwell ratio and starting values.
    DwellRatio = dwell;
    StartGravity = Gravity;
    StartBallSize = BallSize;
    StartHandSpan = HandSpan;
    StartScoop = Scoop;
    const int old = FramesPerBeat;

    // 10. Targets from the highest throw.
    const HighestThrowSettings target = SettingsForHighestThrow(MaxThrow);
    TargetFramesPerBeat = target.FramesPerBeat;
    TargetGravity = ComputeGravity(RetunePending ? FramesPerBeat : TargetFramesPerBeat);
    TargetBallSize = target.BallSize;
    TargetHandSpan = target.HandSpan;
    TargetScoop = target.Scoop;

    if (!RetunePending) {
        // 11. Apply now.
        FramesPerBeat = TargetFramesPerBeat;
        SyncingOptions = false;
        if (SmoothChange) RescaleBallTimes(old);
        SyncingOptions = true;
        host_.SetFramesPerBeatOption(TargetFramesPerBeat);
        SyncingOptions = false;
        Gravity = TargetGravity;
        BallSize = TargetBallSize;
        RescaleSprites();
        host_.SetBallDiameterOption(TargetBallSize);
        HandSpan = TargetHandSpan;
        host_.SetDistanceOption(TargetHandSpan);
        Scoop = TargetScoop;
        host_.SetScoopOption(TargetScoop);
        UpdateThrowPositions();
    } else {
        // 12. Or retune: at once when the highest throw rose, after the new
        // pattern has been played once when it fell.
        RetuneTick = 0;
        if (MaxThrow > PrevMaxThrow) {
            Retuning = true;
            RetunePending = false;
        } else {
            Retuning = false;
        }
    }

    // 13. Set up the balls.
    if (!SmoothChange) {
        ++SetUps;
        for (int i = 1; i <= BallCount; ++i) {
            Ball& b = Balls[i - 1];
            const bool leftHand = i % 2 == 1;
            b.X = leftHand ? LeftThrowX : RightThrowX;
            b.Y = StageHeight - 50;
            while (ThrowAtIndex(*this) == 0) AdvanceAtSetUp(*this);
            b.Throw = ThrowAtIndex(*this);
            AdvanceAtSetUp(*this);
            b.Direction = StartDirection(leftHand, static_cast<int>(b.Throw));
            b.Time = static_cast<double>((1 - i) * FramesPerBeat);
        }
        ClearStage(ViewWidth, ViewHeight);
    }

    // 14.
    if (SmoothChange) PlayingTransition = true;

    // 15.
    FirstActivation = false;
    ++PatternStarts;
}

}  // namespace dcd
