// The Juggle command: takes the pattern box's text and makes it the pattern
// being juggled, smoothly through transition throws when it can, with the
// balls set up afresh otherwise.
#include <algorithm>
#include <cmath>
#include <string>

#include "animator/core/EngineSupport.h"
#include "notation/PatternDiagnosis.h"
#include "notation/Transition.h"

namespace dcd {

namespace {

constexpr const char* LeadingZeroMessage = "You cannot start a siteswap with a '0'";

bool StartsWithZero(const std::string& text) { return !text.empty() && text[0] == '0'; }

// The throws that lead into a new pattern, and whether the balls stay in the
// air on the way.
struct LeadIn {
    std::string Throws;
    bool Smooth = false;
};

}  // namespace

namespace {

PatternToTake ReadPattern(const std::string& text) {
    if (text.empty()) throw Error("There is no pattern to juggle: type one in the pattern box");
    if (text.size() > static_cast<size_t>(MaxPatternLength))
        throw Error("A pattern can have at most " + std::to_string(MaxPatternLength) + " throws; this one has " +
                    std::to_string(text.size()));
    CheckThrowCharacters(text);
    PatternToTake p;
    p.Text = text;
    long sum = 0;
    for (char c : text) {
        const int v = ThrowValue(static_cast<unsigned char>(c));
        sum += v;
        p.Highest = std::max(p.Highest, v);
    }
    p.Balls = static_cast<int>(static_cast<double>(sum) / static_cast<double>(text.size()));
    if (p.Balls > MaxBalls)
        throw Error("A pattern can have at most " + std::to_string(MaxBalls) + " balls; this one has " +
                    std::to_string(p.Balls));
    p.Valid = IsValidSiteswap(text);
    return p;
}

// The lead-in of a smooth change, when one may be made (`mayKeepBalls`: a
// pattern has been juggled and random juggling is not running): the rest of
// the pass under way, then the transition from the sequence played. Otherwise
// the balls start afresh, led in from the plain cascade of the ball count (an
// invalid pattern has no lead-in). A smooth lead-in too long for the 8-bit
// ThrowIndex starts afresh too; one too long even then is refused.
LeadIn ChooseLeadIn(const ThrowSequence& thrown, bool mayKeepBalls, const PatternToTake& pattern) {
    LeadIn leadIn;
    const std::string& sequence = thrown.Sequence;
    leadIn.Smooth = mayKeepBalls && pattern.Valid && !sequence.empty() && IsValidSiteswap(sequence) &&
                    static_cast<int>(AverageThrow(sequence)) == pattern.Balls;
    if (leadIn.Smooth) {
        const size_t from = std::max<size_t>(thrown.ThrowIndex, 1) - 1;
        leadIn.Throws = from < sequence.size() ? sequence.substr(from) : std::string();
        leadIn.Throws += Transition(sequence, pattern.Text, pattern.Balls);
        if (leadIn.Throws.size() > static_cast<size_t>(MaxPatternLength)) leadIn.Smooth = false;
    }
    if (!leadIn.Smooth)
        leadIn.Throws =
            pattern.Valid ? Transition(ThrowChar(pattern.Balls), pattern.Text, pattern.Balls) : std::string();
    if (leadIn.Throws.size() > static_cast<size_t>(MaxPatternLength))
        throw Error("The transition into this pattern would take " + std::to_string(leadIn.Throws.size()) +
                    " throws, more than " + std::to_string(MaxPatternLength));
    return leadIn;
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

double CheckedDwellRatio(const JugglingSettings& settings, AnimatorHost& host, int highest, const char* what) {
    const std::string& text = settings.DwellRatioText();
    // Each refusal says where the value comes from; the first sentence is the
    // refusal itself.
    const auto refuse = [&host](std::string message) {
        message += ". The dwell ratio comes from ";
        message += host.DwellRatioSource();
        return Error(message);
    };
    double dwell = 0;
    try {
        dwell = settings.DwellRatio();
    } catch (const Error& e) {
        throw refuse(e.what());
    }
    if (!(dwell > 0)) throw refuse("The dwell ratio must be above 0, not " + text);
    if (!(dwell < highest))
        throw refuse("The dwell ratio must be below " + std::string(what) + " (" + std::to_string(highest) + "), not " +
                     text);
    return dwell;
}

std::string ReadPatternBox(AnimatorHost& host) {
    const std::string text = host.PatternText();
    std::string trimmed(TrimWhiteSpace(text));
    if (trimmed != text) host.SetPatternText(trimmed);
    return trimmed;
}

void Animator::Juggle() {
    const std::string text = ReadPatternBox(host_);

    // A pattern cannot start with a 0.
    if (StartsWithZero(text)) {
        host_.Beep();
        host_.ShowMessage(LeadingZeroMessage);
        host_.SetPatternText(playing_.Siteswap);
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
        host_.SetPatternText(playing_.Siteswap);
        throw;
    }
}

void Animator::TakePattern(const std::string& text) {
    // Everything that can refuse the pattern is checked before anything
    // changes: its characters, its length and ball count, the dwell ratio,
    // and the length of the sequence that will lead into it. A valid pattern
    // with no balls (`(0,0)`) has nothing to juggle.
    if (const std::string empty = WhyNothingToJuggle(text); !empty.empty())
        throw Error("'" + Printable(text) + "' cannot be juggled: " + empty);
    {
        BeatsRead read;
        if (PlaysBeatByBeat(text, read)) {
            if (read.Passing)
                TakePassingPattern(text, read.Pass, read.PassFacts);
            else
                TakeBeatPattern(text, read.Solo, read.SoloFacts);
            return;
        }
    }
    const PatternToTake pattern = ReadPattern(text);
    const double dwell = CheckedDwellRatio(pattern.Highest, "the pattern's highest throw");
    // A smooth change throw by throw follows throws handed out so.
    const bool keepsBalls = !firstActivation_ && !random_.Active && !scheduler_->PlaysOnBeats();
    const LeadIn leadIn = ChooseLeadIn(throwByThrow_.Sequence(), keepsBalls, pattern);

    scheduler_ = &throwByThrow_;
    TakeSequence(pattern, leadIn.Smooth, leadIn.Throws);
    TakeTargets(pattern, dwell);
    if (playing_.SmoothChange)
        playing_.PlayingTransition = true;
    else
        SetUpBalls();
    firstActivation_ = false;
    ++patternStarts_;
}

bool Animator::PlaysBeatByBeat(const std::string& text, BeatsRead& read) const {
    Pattern& pattern = read.Solo;
    PatternFacts& facts = read.SoloFacts;
    if (IsVanillaText(text)) {
        // Vanilla text is played beat by beat only when it follows a pattern
        // of one juggler played so, with the balls kept; otherwise it starts
        // afresh as always.
        if (!scheduler_->PlaysOnBeats() || random_.Active || firstActivation_ || text.empty() ||
            text.size() > static_cast<size_t>(MaxPatternLength) || tuning_.Jugglers != 1)
            return false;
        try {
            pattern = ParsePattern(text);
        } catch (const Error&) {
            return false;
        }
        facts = Facts(pattern);
        return facts.Valid && facts.Balls == ballCount_;
    }
    if (text.size() > static_cast<size_t>(MaxPatternLength))
        throw Error("A pattern can have at most " + std::to_string(MaxPatternLength) + " characters; this one has " +
                    std::to_string(text.size()));
    if (IsPassingText(text)) {
        read.Passing = true;
        ReadPassingToPlay(text, read.Pass, read.PassFacts);
        return true;
    }
    pattern = ParsePattern(text);
    facts = Facts(pattern);
    if (!facts.Valid) throw Error("'" + Printable(text) + "' cannot be juggled: " + WhyPatternNotValid(pattern));
    if (facts.Balls > MaxBalls)
        throw Error("A pattern can have at most " + std::to_string(MaxBalls) + " balls; this one has " +
                    std::to_string(facts.Balls));
    return true;
}

void Animator::TakeSequence(const PatternToTake& pattern, bool smooth, const std::string& leadIn) {
    tuning_.Jugglers = 1;
    playing_.Siteswap = pattern.Text;
    ballCount_ = static_cast<uint8_t>(pattern.Balls);
    playing_.SmoothChange = smooth;
    random_.Active = false;
    playing_.TransitionThrows = leadIn;
    if (!smooth) {
        // A fresh start plays its lead-in as a transition. (A smooth change
        // is marked as one once the targets are taken: its lead-in ends the
        // pass under way, even when no transition throws follow.)
        host_.ShowValidity(pattern.Valid);
        playing_.PlayingTransition = !leadIn.empty();
    }
    ThrowSequence& thrown = throwByThrow_.Sequence();
    thrown.Sequence = leadIn.empty() ? playing_.Siteswap : leadIn;
    thrown.ThrowIndex = 1;
}

void Animator::TakeTargets(const PatternToTake& pattern, double dwell) {
    tuning_.PrevMaxThrow = tuning_.MaxThrow;
    tuning_.MaxThrow = static_cast<uint8_t>(pattern.Highest);
    retune_.Pending = playing_.SmoothChange && tuning_.MaxThrow != tuning_.PrevMaxThrow;

    tuning_.DwellRatio = dwell;
    retune_.StartGravity = tuning_.Gravity;
    retune_.Start = {tuning_.FramesPerBeat, tuning_.BallSize, tuning_.HandSpan, tuning_.Scoop};
    const int old = tuning_.FramesPerBeat;
    retune_.Target = SettingsForHighestThrow(tuning_.MaxThrow);
    retune_.TargetGravity = ComputeGravity(retune_.Pending ? tuning_.FramesPerBeat : retune_.Target.FramesPerBeat);

    if (retune_.Pending)
        StartRetune();
    else
        ApplyTargetsNow(old);
}

void Animator::ApplyTargetsNow(int oldFramesPerBeat) {
    const HighestThrowSettings& target = retune_.Target;
    tuning_.FramesPerBeat = target.FramesPerBeat;
    if (playing_.SmoothChange) RescaleBallTimes(oldFramesPerBeat);
    tuning_.Gravity = retune_.TargetGravity;
    tuning_.BallSize = target.BallSize;
    RescaleSprites();
    tuning_.HandSpan = target.HandSpan;
    tuning_.Scoop = target.Scoop;
    UpdateThrowPositions();
    ShowSettings(target);
}

void Animator::StartRetune() {
    // At once when the highest throw rose, after the new pattern has been
    // played once when it fell.
    retune_.Tick = 0;
    if (tuning_.MaxThrow > tuning_.PrevMaxThrow) {
        retune_.Running = true;
        retune_.Pending = false;
    } else {
        retune_.Running = false;
    }
}

void Animator::SetUpBalls() {
    ++setUps_;
    for (int i = 1; i <= ballCount_; ++i) {
        Ball& b = balls_[i - 1];
        const bool leftHand = i % 2 == 1;
        b.X = leftHand ? tuning_.LeftThrowX : tuning_.RightThrowX;
        b.Y = tuning_.StageHeight - 50;
        while (ThrowAtIndex() == 0) AdvanceAtSetUp();
        b.Throw = ThrowAtIndex();
        AdvanceAtSetUp();
        b.Direction = StartDirection(leftHand, static_cast<int>(b.Throw));
        b.Path = ThrowByThrowFlight(b.Throw, b.Direction);
        b.Time = static_cast<double>((1 - i) * tuning_.FramesPerBeat);
    }
    ClearStage();
}

// Past the end of the sequence it starts again, and a played transition gives
// way to the pattern.
void Animator::AdvanceAtSetUp() {
    ThrowSequence& thrown = throwByThrow_.Sequence();
    ++thrown.ThrowIndex;
    if (thrown.ThrowIndex > thrown.Sequence.size() || thrown.ThrowIndex == 0) {
        thrown.ThrowIndex = 1;
        if (playing_.PlayingTransition) {
            playing_.PlayingTransition = false;
            thrown.Sequence = playing_.Siteswap;
        }
    }
}

int Animator::ThrowAtIndex() const {
    const ThrowSequence& thrown = throwByThrow_.Sequence();
    return ThrowValue(static_cast<unsigned char>(thrown.Sequence[thrown.ThrowIndex - 1]));
}

}  // namespace dcd
