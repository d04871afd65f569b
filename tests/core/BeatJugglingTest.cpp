// The animator juggling synchronous, multiplex and mixed patterns, changing
// live between patterns of every kind, and performing routines of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "EngineTestSupport.h"
#include "animator/core/HeadlessHost.h"
#include "generator/core/Routine.h"
#include "notation/Pattern.h"
#include "tests/support/FrameOracle.h"
#include "tests/support/RoutineToAnimator.h"

using namespace dcd;
using dcd::test::EngineState;

namespace {

// A throw as it was seen: after a frame (or a command), the ball whose clock
// reads 0 has just been given its throw and leaves its hand on the next.
struct ThrowSeen {
    long frame = 0;
    int ball = 0;
    Flight path;
    double x = 0;
};

// Runs frames and checks every throw against the ball's previous one: it is
// made by the hand the ball was due in, on the beat it was due, and the
// frames between two throws of a ball are its throw's beats.
class Watch {
public:
    explicit Watch(HeadlessAnimator& a) : a_(a) { Look(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            a_.Unit.FrameStep();
            ++frame_;
            Look();
        }
    }
    // After a command: a fresh start begins the beat count again.
    void Look() {
        const Animator& u = a_.Unit;
        if (!u.Position().OnBeats) {  // the throw-by-throw engine plays
            last_.clear();
            return;
        }
        if (u.SetUps() != setUps_) {
            setUps_ = u.SetUps();
            last_.clear();
            startFrame_ = frame_;
        }
        last_.resize(u.BallCount());
        for (int i = 0; i < u.BallCount(); ++i) {
            const Ball& b = u.Balls()[static_cast<size_t>(i)];
            const Flight& p = u.Balls()[static_cast<size_t>(i)].Path;
            if (b.Time != 0) continue;
            // A clock rescaled to new frames per beat may read 0 again.
            const auto& previous = last_[static_cast<size_t>(i)];
            if (previous && previous->path.ThrownAt == p.ThrownAt && previous->path.LandsAt == p.LandsAt) continue;
            if (last_[static_cast<size_t>(i)]) {
                const ThrowSeen& before = *last_[static_cast<size_t>(i)];
                if (before.path.LandsAt != p.ThrownAt || before.path.To != p.From)
                    Fault("ball " + std::to_string(i) + " was due in the " + HandName(before.path.To) +
                          " hand on beat " + std::to_string(before.path.LandsAt) + " but thrown by the " +
                          HandName(p.From) + " hand on beat " + std::to_string(p.ThrownAt));
                if (frame_ - before.frame != Span(before))
                    Fault("ball " + std::to_string(i) + " thrown " + std::to_string(frame_ - before.frame) +
                          " frames after its throw of " + std::to_string(before.path.LandsAt - before.path.ThrownAt) +
                          " beats");
            }
            if (p.ThrownAt * u.Tuning().FramesPerBeat != frame_ - startFrame_ && fixedBeat_)
                Fault("beat " + std::to_string(p.ThrownAt) + " thrown on frame " +
                      std::to_string(frame_ - startFrame_));
            ThrowSeen seen{frame_, i, p, b.X};
            throws_.push_back(seen);
            last_[static_cast<size_t>(i)] = seen;
        }
    }

    const std::vector<ThrowSeen>& Throws() const { return throws_; }
    const std::vector<std::string>& Faults() const { return faults_; }
    // Set when the frames per beat change within the run (a retune).
    void BeatsMayStretch() { fixedBeat_ = false; }

private:
    long Span(const ThrowSeen& t) const {
        return fixedBeat_ ? (t.path.LandsAt - t.path.ThrownAt) * a_.Unit.Tuning().FramesPerBeat : frame_ - t.frame;
    }
    void Fault(const std::string& what) {
        if (faults_.size() < 5) faults_.push_back("frame " + std::to_string(frame_) + ": " + what);
    }

    HeadlessAnimator& a_;
    long frame_ = 0, startFrame_ = 0;
    uint32_t setUps_ = 0;
    bool fixedBeat_ = true;
    std::vector<std::optional<ThrowSeen>> last_;
    std::vector<ThrowSeen> throws_;
    std::vector<std::string> faults_;
};

// The throws of one beat by one hand as (value, landing hand), sorted.
using HandThrows = std::vector<std::pair<int, Hand>>;

HandThrows Written(const Beat& beat, Hand h) {
    HandThrows out;
    if (!beat.Throwing(h)) return out;
    for (const Throw& t : beat.Throws[static_cast<size_t>(HandIndex(h))]) out.emplace_back(t.Value, t.LandsIn(h));
    std::sort(out.begin(), out.end());
    return out;
}

// Every beat from `firstBeat` on, by each hand, threw what the pattern (as
// written, or mirrored for a pure async pattern) throws on it.
::testing::AssertionResult PlaysAsWritten(const std::vector<ThrowSeen>& throws, const std::string& text,
                                          int64_t firstBeat, int64_t lastBeat) {
    const Pattern pattern = ParsePattern(text);
    std::map<std::pair<int64_t, Hand>, HandThrows> seen;
    for (const ThrowSeen& t : throws)
        if (t.path.ThrownAt >= firstBeat && t.path.ThrownAt < lastBeat)
            seen[{t.path.ThrownAt, t.path.From}].emplace_back(t.path.LandsAt - t.path.ThrownAt, t.path.To);
    for (auto& [site, list] : seen) std::sort(list.begin(), list.end());
    std::string mismatch;
    for (const bool mirrored : {false, true}) {
        std::vector<Beat> cycle = HandCycle(pattern);
        if (mirrored) cycle = Mirrored(cycle);
        mismatch.clear();
        for (int64_t beat = firstBeat; beat < lastBeat && mismatch.empty(); ++beat)
            for (const Hand h : {Hand::Left, Hand::Right}) {
                const Beat& written =
                    cycle[static_cast<size_t>((beat - firstBeat) % static_cast<int64_t>(cycle.size()))];
                const auto it = seen.find({beat, h});
                const HandThrows played = it == seen.end() ? HandThrows{} : it->second;
                if (played != Written(written, h))
                    mismatch = "beat " + std::to_string(beat) + ", " + HandName(h) +
                               " hand: " + std::to_string(played.size()) + " throws played, " +
                               std::to_string(Written(written, h).size()) + " written";
            }
        if (mismatch.empty()) return ::testing::AssertionSuccess();
        if (!pattern.PureAsync()) break;
    }
    return ::testing::AssertionFailure() << text << ": " << mismatch;
}

int64_t LastBeat(const std::vector<ThrowSeen>& throws) {
    int64_t last = 0;
    for (const ThrowSeen& t : throws) last = std::max(last, t.path.ThrownAt);
    return last;
}

}  // namespace

// ---- juggling one pattern ----

struct PatternCase {
    const char* text;
    int balls;
    bool multiplex;
};

class BeatPatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(BeatPatterns, EveryBallIsThrownByTheHandItLandsInAsWritten) {
    const PatternCase c = GetParam();
    HeadlessAnimator a;
    a.Start(c.text);
    EXPECT_EQ(a.Unit.BallCount(), c.balls);
    EXPECT_EQ(a.Unit.Playing().Siteswap, c.text);
    EXPECT_TRUE(a.Unit.Position().OnBeats);
    Watch watch(a);
    bool apart = !c.multiplex;
    for (int f = 0; f < 600; ++f) {
        watch.Frames(1);
        // The balls of a multiplex, thrown together, are drawn apart.
        const Animator& u = a.Unit;
        for (int i = 0; i < u.BallCount(); ++i)
            for (int j = i + 1; j < u.BallCount(); ++j) {
                const Flight &p = u.Balls()[static_cast<size_t>(i)].Path, &q = u.Balls()[static_cast<size_t>(j)].Path;
                const Ball &b = u.Balls()[static_cast<size_t>(i)], &d = u.Balls()[static_cast<size_t>(j)];
                if (b.Time != 0 || d.Time != 0 || p.From != q.From) continue;
                ASSERT_GE(std::abs(b.X - d.X), u.Tuning().BallSize) << c.text << ": balls " << i << " and " << j;
                apart = true;
            }
    }
    EXPECT_TRUE(apart) << c.text << ": no multiplex was thrown";
    EXPECT_EQ(watch.Faults(), std::vector<std::string>{});
    EXPECT_EQ(a.Unit.Beats().Misses, 0u);
    EXPECT_TRUE(PlaysAsWritten(watch.Throws(), c.text, 0, LastBeat(watch.Throws())));
    // Every ball has been thrown and is drawn.
    std::vector<bool> thrown(static_cast<size_t>(c.balls), false);
    for (const ThrowSeen& t : watch.Throws()) thrown[static_cast<size_t>(t.ball)] = true;
    EXPECT_EQ(std::count(thrown.begin(), thrown.end(), true), c.balls);
    a.Unit.FrameStep();
    EXPECT_EQ(a.Unit.Drawn().Count, c.balls);
}

INSTANTIATE_TEST_SUITE_P(Animator, BeatPatterns,
                         ::testing::Values(PatternCase{"(4,4)", 4, false}, PatternCase{"(6x,4)*", 5, false},
                                           PatternCase{"(4,2x)*", 3, false}, PatternCase{"(4x,4x)", 4, false},
                                           PatternCase{"(4,4)!(4,0)!", 6, false}, PatternCase{"[43]23", 4, true},
                                           PatternCase{"24[54]", 5, true}, PatternCase{"([44x],2)*", 5, true},
                                           PatternCase{"(2x,[22x])", 3, true}, PatternCase{"4x1(4x,3x)*", 3, false}));

TEST(BeatJuggling, BothHandsOfAPairThrowOnOneFrame) {
    HeadlessAnimator a;
    a.Start("(6x,4)*");
    Watch watch(a);
    watch.Frames(200);
    std::map<long, std::vector<Hand>> byFrame;
    for (const ThrowSeen& t : watch.Throws()) byFrame[t.frame].push_back(t.path.From);
    ASSERT_GT(byFrame.size(), 5u);
    for (const auto& [frame, hands] : byFrame) {
        EXPECT_EQ(hands.size(), 2u) << "frame " << frame;
        EXPECT_EQ(std::count(hands.begin(), hands.end(), Hand::Left), 1) << "frame " << frame;
    }
    // A crossing throw flies across, an even one without x comes back.
    for (const ThrowSeen& t : watch.Throws()) {
        const int value = static_cast<int>(t.path.LandsAt - t.path.ThrownAt);
        EXPECT_EQ(t.path.From != t.path.To, value == 6) << "a " << value << " from the " << HandName(t.path.From);
    }
}

TEST(BeatJuggling, RefusesWhatItCannotJuggleAndKeepsPlaying) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"(4,3)", "cannot be juggled: "},
        {"[54]4", "cannot be juggled: "},
        {"(4,", "position"},
        {"[]3", "position"},
    };
    for (const auto& c : cases) {
        HeadlessAnimator a;
        a.Start("(4,4)");
        a.Unit.FrameStep();
        const EngineState before = EngineState::Of(a);
        a.Host.Pattern = c.text;
        try {
            a.Unit.Juggle();
            ADD_FAILURE() << c.text << " was taken";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
        }
        a.Host.Pattern = "(4,4)";
        EXPECT_EQ(EngineState::Of(a), before) << c.text;
    }
}

// ---- changing live ----

TEST(BeatJuggling, ChangesLiveBetweenEveryKindKeepingEveryBall) {
    // Vanilla (from the throw-by-throw engine), synchronous, multiplex,
    // vanilla again, and a ball count of its own, each taken at an odd frame
    // of a beat.
    const struct {
        const char* text;
        int framesBefore;
        bool smooth;
    } steps[] = {
        {"(4,2x)*", 37, true}, {"(2x,[22x])", 101, true}, {"3", 77, true},       {"441", 90, true},
        {"(4,4)", 55, false},  {"[43]23", 63, true},      {"(4x,4x)", 41, true}, {"4", 88, true},
    };
    HeadlessAnimator a;
    a.Start("3");
    EXPECT_FALSE(a.Unit.Position().OnBeats);
    Watch watch(a);
    watch.BeatsMayStretch();
    watch.Frames(23);
    for (const auto& step : steps) {
        watch.Frames(step.framesBefore);
        const uint32_t setUps = a.Unit.SetUps();
        const size_t seenBefore = watch.Throws().size();
        a.Host.Pattern = step.text;
        a.Unit.Juggle();
        watch.Look();
        EXPECT_EQ(a.Unit.SetUps() == setUps, step.smooth) << step.text;
        EXPECT_EQ(a.Unit.Playing().SmoothChange, step.smooth) << step.text;
        const int64_t leadInFrom = a.Unit.Beats().NextBeat;
        // A fresh start counts beats from 0 again.
        const int64_t patternFrom =
            !step.smooth
                ? 0
                : leadInFrom +
                      (a.Unit.Playing().PlayingTransition ? static_cast<int64_t>(a.Unit.Beats().Sequence.size()) : 0);
        if (step.smooth) {
            EXPECT_EQ(a.Unit.Playing().TransitionThrows.empty(), patternFrom == leadInFrom) << step.text;
        }
        watch.Frames(400);
        EXPECT_FALSE(a.Unit.Playing().PlayingTransition) << step.text;
        const std::vector<ThrowSeen> since(watch.Throws().begin() + static_cast<long>(seenBefore),
                                           watch.Throws().end());
        EXPECT_TRUE(PlaysAsWritten(since, step.text, patternFrom, LastBeat(since)))
            << "after " << a.Unit.Playing().TransitionThrows;
    }
    EXPECT_EQ(watch.Faults(), std::vector<std::string>{});
    EXPECT_EQ(a.Unit.Beats().Misses, 0u);
}

TEST(BeatJuggling, EveryPairOfPatternsOfOneBallCountChangesCleanly) {
    // Each change is taken a different number of frames into the one before
    // (mid-beat, mid-lead-in), and every ball goes on being caught by the
    // hand it is due in; afterwards the new pattern plays as written.
    const std::vector<std::vector<std::string>> sets = {
        {"3", "441", "(4,2x)*", "(2x,[22x])", "4x1(4x,3x)*", "531"},
        {"4", "(4,4)", "(4x,4x)", "[43]23", "534", "(6x,2x)"},
    };
    for (const auto& patterns : sets)
        for (const std::string& from : patterns)
            for (const std::string& to : patterns) {
                if (from == to) continue;
                SCOPED_TRACE(from + " then " + to);
                HeadlessAnimator a;
                a.Start(from == "3" || from == "4" ? from : "(4,4)");
                a.Host.Pattern = from;
                a.Unit.Juggle();
                Watch watch(a);
                watch.BeatsMayStretch();
                watch.Frames(40 + static_cast<int>(from.size() * 7 + to.size() * 3));
                const size_t seenBefore = watch.Throws().size();
                a.Host.Pattern = to;
                a.Unit.Juggle();
                watch.Look();
                ASSERT_TRUE(a.Unit.Playing().SmoothChange);
                const int64_t patternFrom =
                    a.Unit.Beats().NextBeat +
                    (a.Unit.Playing().PlayingTransition ? static_cast<int64_t>(a.Unit.Beats().Sequence.size()) : 0);
                watch.Frames(300);
                const std::vector<ThrowSeen> since(watch.Throws().begin() + static_cast<long>(seenBefore),
                                                   watch.Throws().end());
                EXPECT_TRUE(PlaysAsWritten(since, to, patternFrom, LastBeat(since)));
                EXPECT_EQ(watch.Faults(), std::vector<std::string>{});
                EXPECT_EQ(a.Unit.Beats().Misses, 0u);
            }
}

TEST(BeatJuggling, ALeadInsLastBeatMayThrowSeveralBallsAsThePatternTakesOver) {
    // From (2x,[22x]) into 441 the lead-in ends with a pair holding a
    // multiplex, thrown on the frame 441 takes over; 441 itself then throws
    // one ball a frame.
    HeadlessAnimator a;
    a.Unit.Initialize();
    a.Host.Pattern = "(2x,[22x])";
    a.Unit.Juggle();
    for (int f = 0; f < 80; ++f) a.Unit.FrameStep();
    a.Host.Pattern = "441";
    a.Unit.Juggle();
    ASSERT_TRUE(a.Unit.Playing().SmoothChange);
    bool severalAtOnce = false;
    for (int f = 0; f < 300; ++f) {
        a.Unit.FrameStep();
        EXPECT_EQ(oracle::FrameFault(a.Unit, true), "") << "frame " << f;
        if (!a.Unit.Playing().PlayingTransition) {
            int thrown = 0;
            for (int i = 0; i < a.Unit.BallCount(); ++i) thrown += a.Unit.Balls()[static_cast<size_t>(i)].Time == 0;
            severalAtOnce = severalAtOnce || thrown > 1;
            if (thrown > 1) {
                EXPECT_EQ(thrown, a.Unit.Beats().LastBeatBalls);
            }
        }
    }
    EXPECT_TRUE(severalAtOnce);  // the case the lead-in makes
}

TEST(BeatJuggling, AChangeOfBallCountOrRandomJugglingStartsAfresh) {
    HeadlessAnimator a;
    a.Start("(4,4)");
    a.Unit.FrameStep();
    a.Host.Pattern = "531";
    a.Unit.Juggle();
    EXPECT_FALSE(a.Unit.Position().OnBeats);  // vanilla from a fresh start: the throw-by-throw engine
    EXPECT_FALSE(a.Unit.Playing().SmoothChange);
    a.Host.Pattern = "(6x,4)*";
    a.Unit.StartRandomSeeded(7);
    EXPECT_FALSE(a.Unit.Position().OnBeats);
    a.Unit.FrameStep();
    a.Unit.Juggle();
    EXPECT_TRUE(a.Unit.Position().OnBeats);
    EXPECT_FALSE(a.Unit.Playing().SmoothChange);
    EXPECT_EQ(a.Unit.BallCount(), 5);
}

// ---- routines ----

TEST(BeatJuggling, PerformsARoutineOfMixedEntries) {
    // Such entries are not marked as faulty in the list; a wrong one is, with its reason.
    for (const char* entry : {"(4,2x)*", "(2x,[22x])", "[43]23 \xAB"}) EXPECT_EQ(WhyEntryNotValid(entry), "") << entry;
    EXPECT_EQ(WhyEntryNotValid("(4,3)"),
              "not a valid siteswap: beat 4: the 3 from the right hand is odd, so it lands on the pair's empty beat "
              "(make it even, or put '!' after the pair)");
    EXPECT_TRUE(WhyEntryNotValid("(4,").starts_with("not a valid siteswap: '(4,': position 4: "));
    HeadlessAnimator a;
    RoutineToAnimator host(a);
    LineList routine, results;
    GeneratorSettings settings;
    RoutineEditor editor(routine, results, a.Common, settings, host);
    for (const char* entry : {"3", "(4,2x)*", "(2x,[22x])", "5"}) routine.Append(entry);
    a.Host.OnEndOfPass = [&](bool transitionPass) { editor.EndOfPass(transitionPass); };
    a.Start("3");
    editor.PerformOrHold();
    Watch watch(a);
    watch.BeatsMayStretch();
    std::vector<std::pair<std::string, bool>> played{{a.Unit.Playing().Siteswap, a.Unit.Playing().SmoothChange}};
    for (int f = 0; f < 2500; ++f) {
        watch.Frames(1);
        if (a.Unit.Playing().Siteswap != played.back().first)
            played.emplace_back(a.Unit.Playing().Siteswap, a.Unit.Playing().SmoothChange);
    }
    ASSERT_GE(played.size(), 5u);
    const std::vector<std::pair<std::string, bool>> expected{
        {"3", true}, {"(4,2x)*", true}, {"(2x,[22x])", true}, {"5", false}, {"3", false}};
    EXPECT_EQ(std::vector(played.begin(), played.begin() + 5), expected);
    EXPECT_EQ(watch.Faults(), std::vector<std::string>{});
    EXPECT_EQ(a.Unit.Beats().Misses, 0u);
}
