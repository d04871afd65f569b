// Patterns played beat by beat: synchronous, multiplex and mixed patterns,
// and every pattern changed into smoothly from one of them. On each beat
// every hand that throws takes the balls landing in it then, both hands of a
// pair on the same frame, the balls of a multiplex together; a change of
// pattern leads in from the balls' state of the moment through the shortest
// lead-in, live.
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <numeric>
#include <string>

#include "animator/core/EngineSupport.h"
#include "animator/core/Mover.h"
#include "notation/GeneralTransition.h"
#include "notation/MultiplexBalls.h"
#include "notation/PatternDiagnosis.h"

namespace dcd {

namespace {

// The balls of a multiplex sit side by side, outwards from the hand's
// throw point.
double Apart(int slot, Hand h, double size) { return slot * size * (h == Hand::Left ? -1.0 : 1.0); }

double HandSide(Hand h) { return h == Hand::Left ? -1 : 1; }

// A ball landing where no throw takes it is held until the next beat.
constexpr Throw HoldOneBeat{1, true};

}  // namespace

void Animator::TakeBeatPattern(const std::string& text, const Pattern& pattern, const PatternFacts& facts) {
    BeatStart start;
    start.Dwell = CheckedDwellRatio(facts.Highest, "the pattern's highest throw");
    start.Balls = facts.Balls;
    start.Highest = facts.Highest;
    start.Period = std::max(pattern.Period(), 1);
    std::vector<Beat> cycle = HandCycle(pattern);
    // The balls stay in the air when the count stays and what plays is a
    // valid pattern: the lead-in starts on the next beat.
    start.Smooth = MayLeadInto(facts.Balls, 1);
    if (start.Smooth) {
        try {
            const PatternTransition leadIn = FindTransitionFromState(scheduler_->StateNow(), pattern);
            if (leadIn.ToMirrored) cycle = Mirrored(std::move(cycle));
            start.LeadIn = SoloStageBeats(leadIn.Beats);
            start.LeadInText = leadIn.Text;
        } catch (const Error&) {
            start.Smooth = false;
        }
    }
    if (!start.Smooth) start.Fresh = {CycleStates(cycle)[0]};
    start.Cycle = SoloStageBeats(cycle);
    StartBeats(text, std::move(start));
}

bool Animator::MayLeadInto(int balls, int jugglers) const {
    return !firstActivation_ && !random_.Active && ballCount_ == balls && tuning_.Jugglers == jugglers &&
           scheduler_->CanLeadOn();
}

void Animator::StartBeats(const std::string& text, BeatStart start) {
    const bool smooth = start.Smooth;
    playing_.Siteswap = text;
    ballCount_ = static_cast<uint8_t>(start.Balls);
    playing_.SmoothChange = smooth;
    random_.Active = false;
    playing_.TransitionThrows = smooth ? start.LeadInText : std::string();
    if (!smooth) host_.ShowValidity(true);
    beats_.Pattern = std::move(start.Cycle);
    beats_.PassBeats = start.Period;
    playing_.PlayingTransition = smooth && !start.LeadIn.empty();
    beats_.Sequence = playing_.PlayingTransition ? std::move(start.LeadIn) : beats_.Pattern;
    beats_.Index = 0;
    ThrowSequence& thrown = throwByThrow_.Sequence();
    thrown.ThrowIndex = 1;
    thrown.Sequence = playing_.PlayingTransition ? start.LeadInText : text;
    scheduler_ = &beatByBeat_;
    tuning_.Jugglers = start.Jugglers;

    TakeTargets(PatternToTake{text, start.Balls, start.Highest, true}, start.Dwell);
    if (smooth) {
        PlaceCatchSlots();
        SetWaitingTimes();
    } else {
        SetUpBeatBalls(start.Fresh);
    }
    firstActivation_ = false;
    ++patternStarts_;
}

void Animator::SetUpBeatBalls(const PassingState& start) {
    ++setUps_;
    beats_.NextBeat = 0;
    beats_.FrameInBeat = 0;
    beats_.NextAsync.clear();
    size_t length = 0;
    for (const JugglingState& own : start) {
        beats_.NextAsync.push_back(own.Next);
        length = std::max({length, own.Lands[0].size(), own.Lands[1].size()});
    }
    // The balls in the order they are first thrown, juggler by juggler, the
    // left hand's first on a beat of both; every ball rests in the hand that
    // first throws it, those thrown later half a ball further out.
    int i = 0;
    std::vector<std::array<int, 2>> held(start.size(), {0, 0});
    for (int k = 0; k < static_cast<int>(length); ++k)
        for (int j = 0; j < static_cast<int>(start.size()); ++j)
            for (const Hand h : {Hand::Left, Hand::Right})
                for (int c = 0; c < start[static_cast<size_t>(j)].At(h, k) && i < ballCount_; ++c, ++i) {
                    Ball& b = balls_[static_cast<size_t>(i)];
                    b = Ball{};
                    Flight& p = b.Path;
                    p.From = p.To = h;
                    p.FromJuggler = p.ToJuggler = j;
                    p.ThrownAt = k - 1;
                    p.LandsAt = k;
                    p.PlaceInThrow = c;
                    p.Waiting = true;
                    // Those thrown on beat 0 leave the throw point at once.
                    int& waiting = held[static_cast<size_t>(j)][static_cast<size_t>(HandIndex(h))];
                    b.X = ThrowPointX(tuning_, j, h) +
                          (k == 0 ? 0 : Apart(waiting, h, std::floor(tuning_.BallSize / 2.0)));
                    waiting = k == 0 ? 1 : waiting + 1;
                    b.Y = tuning_.StageHeight - 50;
                    b.Throw = 1;
                    b.Direction = HandSide(h);
                }
    std::exception_ptr none;
    ThrowBeat(none, true);
    SetWaitingTimes();
    ClearStage();
}

// A ball waiting for its first throw counts down to it on its clock.
void Animator::SetWaitingTimes() {
    const int F = std::max<int>(tuning_.FramesPerBeat, 1);
    for (int i = 0; i < ballCount_; ++i) {
        const Flight& p = balls_[static_cast<size_t>(i)].Path;
        if (!p.Waiting) continue;
        balls_[static_cast<size_t>(i)].Time =
            -static_cast<double>((p.LandsAt - beats_.NextBeat) * F + (F - beats_.FrameInBeat));
    }
}

void Animator::RescaleBeatClock(int old) {
    if (old > 0) beats_.FrameInBeat = beats_.FrameInBeat * tuning_.FramesPerBeat / old;
    if (beats_.FrameInBeat >= tuning_.FramesPerBeat) beats_.FrameInBeat = std::max(tuning_.FramesPerBeat - 1, 0);
    SetWaitingTimes();
}

const std::vector<PassThrow>* Animator::ThrowsAhead(int64_t ahead, int juggler, Hand h) const {
    const std::vector<StageBeat>& seq = beats_.Sequence;
    const std::vector<StageBeat>& pat = beats_.Pattern;
    if (seq.empty() || pat.empty()) return nullptr;
    auto position = static_cast<size_t>(ahead) + beats_.Index;
    const StageBeat* stage = nullptr;
    if (playing_.PlayingTransition && position >= seq.size())
        stage = &pat[(position - seq.size()) % pat.size()];
    else
        stage = &seq[position % seq.size()];
    const JugglerBeat* beat = &(*stage)[static_cast<size_t>(juggler)];
    return beat->Throwing(h) ? &beat->Throws[static_cast<size_t>(HandIndex(h))] : nullptr;
}

// Which place each ball will have in the hand it lands in: balls landing
// together for a multiplex sit as they will be thrown.
void Animator::PlaceCatchSlots() {
    std::vector<int> order(ballCount_);
    std::iota(order.begin(), order.end(), 0);
    const auto path = [this](int i) -> const Flight& { return balls_[static_cast<size_t>(i)].Path; };
    const auto together = [](const Flight& p, const Flight& q) {
        return p.LandsAt == q.LandsAt && p.ToJuggler == q.ToJuggler && p.To == q.To;
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Flight &p = path(a), &q = path(b);
        if (p.LandsAt != q.LandsAt) return p.LandsAt < q.LandsAt;
        if (p.ToJuggler != q.ToJuggler) return p.ToJuggler < q.ToJuggler;
        if (p.To != q.To) return p.To < q.To;
        if (p.ThrownAt != q.ThrownAt) return p.ThrownAt < q.ThrownAt;
        return p.PlaceInThrow < q.PlaceInThrow;
    });
    for (size_t first = 0; first < order.size();) {
        size_t last = first + 1;
        while (last < order.size() && together(path(order[last]), path(order[first]))) ++last;
        const Flight& lead = path(order[first]);
        const std::vector<PassThrow>* throws =
            last - first > 1 ? ThrowsAhead(lead.LandsAt - beats_.NextBeat, lead.ToJuggler, lead.To) : nullptr;
        if (throws != nullptr && throws->size() == last - first) {
            std::vector<ArrivingBall> arriving;
            for (size_t k = first; k < last; ++k) {
                const Flight& p = path(order[k]);
                arriving.push_back({static_cast<int>(p.ThrownAt - lead.LandsAt), p.From, p.PlaceInThrow});
            }
            const std::vector<Throw> plain = WithoutReceivers(*throws);
            const std::vector<size_t> taking = AssignMultiplexBalls(arriving, lead.To, plain);
            const std::vector<int> slots = MultiplexSlots(plain, lead.To);
            for (size_t k = 0; k < taking.size(); ++k)
                balls_[static_cast<size_t>(order[first + taking[k]])].Path.CatchSlot = slots[k];
        } else {
            for (size_t k = first; k < last; ++k)
                balls_[static_cast<size_t>(order[k])].Path.CatchSlot = static_cast<int>(k - first);
        }
        first = last;
    }
}

// The throws of juggler `juggler`'s hand `h` on the beat: the balls landing
// in it now take them; returns how many balls it threw.
int Animator::ThrowHand(const JugglerBeat& beat, int juggler, Hand h) {
    int ballsThrown = 0;
    std::vector<int> landing;
    for (int i = 0; i < ballCount_; ++i) {
        const Flight& p = balls_[static_cast<size_t>(i)].Path;
        if (p.LandsAt == beats_.NextBeat && p.ToJuggler == juggler && p.To == h) landing.push_back(i);
    }
    static const std::vector<PassThrow> none;
    const std::vector<PassThrow>& throws = beat.Throwing(h) ? beat.Throws[static_cast<size_t>(HandIndex(h))] : none;
    if (landing.empty() && throws.empty()) return 0;
    std::sort(landing.begin(), landing.end(), [this](int a, int b) {
        const Flight &p = balls_[static_cast<size_t>(a)].Path, &q = balls_[static_cast<size_t>(b)].Path;
        return p.ThrownAt != q.ThrownAt ? p.ThrownAt < q.ThrownAt : p.PlaceInThrow < q.PlaceInThrow;
    });
    const bool multiplex = throws.size() > 1;
    // The values and crossings alone, for placing a multiplex's balls.
    const std::vector<Throw> plain = multiplex ? WithoutReceivers(throws) : std::vector<Throw>{};
    std::vector<size_t> taking;  // taking[k]: the index in `landing` of the ball for throws[k]
    if (landing.size() == throws.size() && multiplex) {
        std::vector<ArrivingBall> arriving;
        for (const int i : landing) {
            const Flight& p = balls_[static_cast<size_t>(i)].Path;
            arriving.push_back({static_cast<int>(p.ThrownAt - beats_.NextBeat), p.From, p.PlaceInThrow});
        }
        taking = AssignMultiplexBalls(arriving, h, plain);
    } else {
        if (landing.size() != throws.size()) ++beats_.Misses;
        for (size_t k = 0; k < std::min(landing.size(), throws.size()); ++k) taking.push_back(k);
    }
    std::vector<bool> thrown(landing.size(), false);
    const auto throwBall = [&](int i, const PassThrow& t, int place, int slot) {
        Flight& p = balls_[static_cast<size_t>(i)].Path;
        Ball& b = balls_[static_cast<size_t>(i)];
        p.FromJuggler = juggler;
        p.ToJuggler = t.To;
        p.From = h;
        p.To = t.LandsIn(h);
        p.ThrownAt = beats_.NextBeat;
        p.LandsAt = beats_.NextBeat + t.Value;
        p.PlaceInThrow = place;
        p.ThrowSlot = slot;
        p.Waiting = false;
        b.Throw = t.Value;
        b.Time = 0;
        b.Direction = HandSide(p.To);
        b.X = ThrowPointX(tuning_, juggler, h) + Apart(slot, h, tuning_.BallSize);
        ++ballsThrown;
    };
    const std::vector<int> slots = multiplex ? MultiplexSlots(plain, h) : std::vector<int>{};
    for (size_t k = 0; k < taking.size(); ++k) {
        thrown[taking[k]] = true;
        throwBall(landing[taking[k]], throws[k], static_cast<int>(k), multiplex ? slots[k] : 0);
    }
    for (size_t k = 0; k < landing.size(); ++k)
        if (!thrown[k]) throwBall(landing[k], PassThrow{HoldOneBeat.Value, HoldOneBeat.Crossing, juggler}, 0, 0);
    return ballsThrown;
}

void Animator::ThrowBeat(std::exception_ptr& failure, bool atSetUp) {
    const StageBeat& stage = beats_.Sequence[beats_.Index];
    beats_.LastBeatBalls = 0;
    for (size_t j = 0; j < stage.size(); ++j) {
        const JugglerBeat& beat = stage[j];
        // The left hand first: the balls' order on a beat of both.
        beats_.LastBeatBalls += ThrowHand(beat, static_cast<int>(j), Hand::Left);
        beats_.LastBeatBalls += ThrowHand(beat, static_cast<int>(j), Hand::Right);
        if (beat.Kind == BeatKind::Async && j < beats_.NextAsync.size())
            beats_.NextAsync[j] = static_cast<Turn>(OtherHand(beat.AsyncHand));
    }

    ++beats_.NextBeat;
    ++beats_.Index;
    bool passEnd = false;
    const bool transitionPass = playing_.PlayingTransition;
    if (playing_.PlayingTransition) {
        if (beats_.Index >= beats_.Sequence.size()) {
            playing_.PlayingTransition = false;
            beats_.Sequence = beats_.Pattern;
            beats_.Index = 0;
            throwByThrow_.Sequence().Sequence = playing_.Siteswap;
            passEnd = true;
        }
    } else if (beats_.Index % static_cast<size_t>(beats_.PassBeats) == 0) {
        passEnd = true;
        if (beats_.Index >= beats_.Sequence.size()) beats_.Index = 0;
    }
    PlaceCatchSlots();
    if (passEnd && !atSetUp) EndPass(transitionPass, failure);
}

PassingState Animator::StageState() const {
    PassingState state(std::max<size_t>(beats_.NextAsync.size(), 1));
    for (int i = 0; i < ballCount_; ++i) {
        const Flight& p = balls_[static_cast<size_t>(i)].Path;
        const auto ahead = static_cast<size_t>(std::max<int64_t>(p.LandsAt - beats_.NextBeat, 0));
        const auto juggler = std::min(static_cast<size_t>(p.ToJuggler), state.size() - 1);
        std::vector<int>& lands = state[juggler].Lands[static_cast<size_t>(HandIndex(p.To))];
        if (lands.size() <= ahead) lands.resize(ahead + 1, 0);
        ++lands[ahead];
    }
    for (size_t j = 0; j < beats_.NextAsync.size(); ++j) state[j].Next = beats_.NextAsync[j];
    return state;
}

// Takes the throw-by-throw engine's balls over: where and when each lands
// (or, waiting for its first throw, is thrown), on the beats the clocks keep.
//
// The rounding below changes nothing while the clocks stay on the beat grid:
// a ball's clock and its throw are whole numbers held exactly in doubles, so
// the frames to each ball's next throw are whole, the balls' throws fall a
// whole number of beats apart, and dividing a whole multiple of F by F gives
// that whole number exactly (IEEE division is correctly rounded). Only when a
// change of the frames per beat has truncated a clock off the grid does it
// move that ball to its nearest beat.
void Animator::PathsFromThrowByThrow() {
    const int F = std::max<int>(tuning_.FramesPerBeat, 1);
    const double middle = (tuning_.LeftThrowX + tuning_.RightThrowX) / 2.0;
    // Frames until each ball is next thrown; a clock reading 0 is a ball
    // caught and given its throw on the last frame, thrown on the next.
    const auto framesToThrow = [F](const Ball& b) { return b.Time >= 0 ? F * b.Throw - b.Time : -b.Time; };
    bool caughtNow = false;
    double soonest = 0;
    bool any = false;
    for (int i = 0; i < ballCount_; ++i) {
        const Ball& b = balls_[static_cast<size_t>(i)];
        if (b.Time == 0) caughtNow = true;
        if (b.Time == 0) continue;
        const double d = framesToThrow(b);
        if (!any || d < soonest) soonest = d;
        any = true;
    }
    const long long phase = any ? std::llround(soonest) % F : 0;
    beats_.FrameInBeat = caughtNow ? 0 : static_cast<int>((F - phase) % F);
    beats_.NextBeat = 0;
    const double first = F - beats_.FrameInBeat;  // frames to the next beat's throws
    double latest = -1;
    beats_.NextAsync.assign(1, Turn::Either);
    for (int i = 0; i < ballCount_; ++i) {
        const Ball& b = balls_[static_cast<size_t>(i)];
        Flight& p = balls_[static_cast<size_t>(i)].Path;
        p = Flight{};
        const Hand in = b.X < middle ? Hand::Left : Hand::Right;
        const Hand to = b.Direction < 0 ? Hand::Left : Hand::Right;
        const auto throwValue = static_cast<int64_t>(b.Throw);
        if (b.Time == 0) {
            p.From = in;
            p.To = to;
            p.ThrownAt = -1;
            p.LandsAt = throwValue - 1;
        } else {
            const auto ahead = static_cast<int64_t>(std::llround((framesToThrow(b) - first) / F));
            p.LandsAt = std::max<int64_t>(ahead, 0);
            if (b.Time > 0) {
                p.To = to;
                p.From = throwValue % 2 != 0 ? OtherHand(to) : to;
                p.ThrownAt = p.LandsAt - throwValue;
            } else {
                p.From = p.To = in;
                p.ThrownAt = p.LandsAt - 1;
                p.Waiting = true;
            }
        }
        // The hand that threw last gives the next async throw to the other.
        if (!p.Waiting && (latest < 0 || b.Time < latest)) {
            latest = b.Time;
            beats_.NextAsync[0] = static_cast<Turn>(OtherHand(p.From));
        }
    }
}

}  // namespace dcd
