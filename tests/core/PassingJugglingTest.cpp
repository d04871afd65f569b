// The animator juggling passing patterns: which juggler and hand throws on
// each beat and where the balls fly, a stage shared by the jugglers, and the
// patterns it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "animator/core/Hands.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/Pictures.h"
#include "animator/core/StateStrip.h"
#include "notation/Passing.h"
#include "notation/PassingTransition.h"

using namespace dcd;

namespace {

// "AR": juggler A's right hand.
std::string JugglerHand(int juggler, Hand h) { return JugglerName(juggler) + (h == Hand::Left ? "L" : "R"); }

// A throw as drawn on the frame it leaves its hand: beat, thrower, value,
// receiver, and where it was.
using ThrowDrawn = std::tuple<int64_t, std::string, int, std::string, int>;
// A catch as drawn on the frame the ball reaches the hand: beat, catcher, x, y.
using CatchDrawn = std::tuple<int64_t, std::string, int, int>;

struct Drawn {
    std::vector<ThrowDrawn> throws;
    std::vector<CatchDrawn> catches;
};

// Runs `frames` frames and records every throw and catch drawn. A frame
// draws each ball where the frame before left it: a ball given its throw
// (clock 0) at its hand's throw point, and one whose clock has passed its
// flight by one frame where it was caught.
Drawn RunFrames(HeadlessAnimator& a, int frames) {
    Drawn seen;
    for (int f = 0; f < frames; ++f) {
        a.Unit.FrameStep();
        const DrawnFrame& d = a.Unit.Drawn();
        for (int i = 0; i < d.Count; ++i) {
            const Ball& b = d.Balls[static_cast<size_t>(i)];
            const Flight& p = b.Path;
            if (p.Waiting) continue;
            if (b.Time == 0)
                seen.throws.emplace_back(p.ThrownAt, JugglerHand(p.FromJuggler, p.From), static_cast<int>(b.Throw),
                                         JugglerHand(p.ToJuggler, p.To), static_cast<int>(b.X));
            if (b.FlightFrames > 0 && b.Time == b.FlightFrames + 1)
                seen.catches.emplace_back(p.LandsAt, JugglerHand(p.ToJuggler, p.To), static_cast<int>(b.X),
                                          static_cast<int>(b.Y));
        }
    }
    std::sort(seen.throws.begin(), seen.throws.end());
    std::sort(seen.catches.begin(), seen.catches.end());
    return seen;
}

using BeatThrows = std::map<int64_t, std::vector<std::tuple<std::string, int, std::string>>>;

// The throws the notation lays out for each beat of the hand cycle.
BeatThrows Laid(const PassingPattern& pattern) {
    BeatThrows laid;
    for (const LaidThrow& t : LayOut(pattern))
        laid[t.Beat].emplace_back(JugglerHand(t.Juggler, t.From), t.What.Value, JugglerHand(t.LandJuggler, t.LandHand));
    for (auto& [beat, throws] : laid) std::sort(throws.begin(), throws.end());
    return laid;
}

// The throws drawn, beat by beat from `from` on, without the last beat (the
// end of a run may cut it short).
BeatThrows ThrownFrom(const Drawn& seen, int64_t from) {
    BeatThrows thrown;
    for (const auto& [beat, by, value, to, x] : seen.throws)
        if (beat >= from) thrown[beat].emplace_back(by, value, to);
    if (!thrown.empty()) thrown.erase(std::prev(thrown.end()));
    return thrown;
}

// Whether every beat thrown plays `pattern` as laid out, its first beat on
// `start`.
bool PlaysLaidOut(const BeatThrows& thrown, const PassingPattern& pattern, int64_t start) {
    BeatThrows laid = Laid(pattern);
    for (const auto& [beat, throws] : thrown)
        if (throws != laid[(beat - start) % pattern.HandCycleBeats()]) return false;
    return true;
}

template <class T>
std::vector<T> Before(const std::vector<T>& all, int64_t beat) {
    std::vector<T> some;
    for (const T& t : all)
        if (std::get<0>(t) < beat) some.push_back(t);
    return some;
}

}  // namespace

TEST(PassingJuggling, TheFirstBeatsThrowAndCatchWhereTheJugglersStand) {
    // Two jugglers stand each in a one-juggler stage's room, B's 322 pixels
    // right of A's: at a highest throw of 3 (span 133, scoop 74) the hands
    // throw at A 76|209 and B 398|531 and catch the scoop outside; at a
    // highest throw of 4 (span 109, scoop 60, ball 30) at A 91|200 and
    // B 413|522. Balls rest at y 432.
    struct Case {
        std::string pattern;
        int frames;
        std::vector<ThrowDrawn> throws;   // on beats 0 and 1
        std::vector<CatchDrawn> catches;  // on beats 3 and 4
    };
    const std::vector<Case> cases = {
        {"<3p|3p>",
         60,
         {{0, "AR", 3, "BL", 209}, {0, "BR", 3, "AL", 531}, {1, "AL", 3, "BR", 76}, {1, "BL", 3, "AR", 398}},
         {{3, "AL", 2, 432}, {3, "BL", 324, 432}, {4, "AR", 283, 432}, {4, "BR", 605, 432}}},
        {"<4p 3|3 4p>",
         60,
         {{0, "AR", 4, "BR", 200}, {0, "BR", 3, "BL", 522}, {1, "AL", 3, "AR", 91}, {1, "BL", 4, "AL", 413}},
         {{3, "BL", 353, 432}, {4, "AR", 260, 432}, {4, "BR", 582, 432}}},
    };
    for (const Case& c : cases) {
        HeadlessAnimator a;
        a.Start(c.pattern);
        ASSERT_TRUE(a.Host.Messages.empty()) << c.pattern << ": " << a.Host.Messages.front();
        EXPECT_EQ(a.Unit.Tuning().Jugglers, 2) << c.pattern;
        const Drawn seen = RunFrames(a, c.frames);
        EXPECT_EQ(Before(seen.throws, 2), c.throws) << c.pattern;
        std::vector<CatchDrawn> catches;
        for (const CatchDrawn& t : Before(seen.catches, 5))
            if (std::get<0>(t) >= 3) catches.push_back(t);
        EXPECT_EQ(catches, c.catches) << c.pattern;
        EXPECT_EQ(a.Unit.Beats().Misses, 0u) << c.pattern;
    }
}

TEST(PassingJuggling, EveryBeatThrowsWhatTheLayoutSays) {
    // Over many passes every throw is the one the notation lays out for its
    // beat of the hand cycle: the same juggler, hand, value and receiver.
    for (const std::string pattern :
         {"<3p|3p>", "<3p 3|3p 3>", "<3p 3 3|3p 3 3>", "<3p 3 3 3|3p 3 3 3>", "<4p 3|3 4p>", "<(4xp,4x)|(4xp,4x)>",
          "<[3p 3] 3 3|[3p 3] 3 3>", "<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>"}) {
        const PassingPattern read = ParsePassing(pattern);
        ASSERT_TRUE(Facts(read).Valid) << pattern;
        std::map<int, std::vector<std::tuple<std::string, int, std::string>>> laid;
        for (const LaidThrow& t : LayOut(read))
            laid[t.Beat].emplace_back(JugglerHand(t.Juggler, t.From), t.What.Value,
                                      JugglerHand(t.LandJuggler, t.LandHand));
        for (auto& [beat, throws] : laid) std::sort(throws.begin(), throws.end());

        HeadlessAnimator a;
        a.Start(pattern);
        ASSERT_TRUE(a.Host.Messages.empty()) << pattern << ": " << a.Host.Messages.front();
        const Drawn seen = RunFrames(a, 800);
        std::map<int64_t, std::vector<std::tuple<std::string, int, std::string>>> thrown;
        for (const auto& [beat, from, value, to, x] : seen.throws) thrown[beat].emplace_back(from, value, to);
        ASSERT_GT(thrown.size(), 20u) << pattern;
        const int cycle = read.HandCycleBeats();
        for (const auto& [beat, throws] : thrown) {
            // The last beat drawn may be cut short by the end of the run.
            if (beat == thrown.rbegin()->first) break;
            EXPECT_EQ(throws, laid[static_cast<int>(beat % cycle)]) << pattern << " beat " << beat;
        }
        EXPECT_EQ(a.Unit.Beats().Misses, 0u) << pattern;
    }
}

TEST(PassingJuggling, EachJugglerKeepsToTheirShareOfTheStage) {
    // Balls in a hand and the hands drawn stay in their juggler's share of
    // the stage, for two, three and five jugglers (five share four rooms).
    for (const std::string pattern :
         {"<3p|3p>", "<5p 5 5 5 5|5p 5 5 5 5>", "<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>", "<3p2|3p1|3p4|3p3|3>"}) {
        HeadlessAnimator a;
        a.Start(pattern);
        const int jugglers = ParsePassing(pattern).Jugglers();
        const double room = static_cast<double>(StageWidthFor(jugglers)) / jugglers;
        for (int f = 0; f < 300; ++f) {
            a.Unit.FrameStep();
            const DrawnFrame& d = a.Unit.Drawn();
            for (int i = 0; i < d.Count; ++i) {
                const Ball& b = d.Balls[static_cast<size_t>(i)];
                const bool held = b.Path.Waiting || (b.Time > 0 && b.Time >= b.FlightFrames);
                if (!held) continue;  // thrown on this frame, or in the air
                const double middle = b.X + d.BallSize / 2.0;
                EXPECT_GE(middle, room * b.Path.ToJuggler) << pattern << " frame " << f;
                EXPECT_LE(middle, room * (b.Path.ToJuggler + 1)) << pattern << " frame " << f;
            }
            const std::vector<HandFigure> hands = ComputeHands(a.Unit);
            ASSERT_EQ(hands.size(), static_cast<size_t>(2 * jugglers)) << pattern;
            for (size_t k = 0; k < hands.size(); ++k) {
                const int juggler = static_cast<int>(k / 2);
                EXPECT_GE(hands[k].CentreX, room * juggler) << pattern << " hand " << k;
                EXPECT_LE(hands[k].CentreX, room * (juggler + 1)) << pattern << " hand " << k;
            }
        }
    }
}

TEST(PassingJuggling, RefusesWhatCannotBeJuggledAndKeepsJuggling) {
    struct Case {
        std::string pattern;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"<3p|3>", "juggler"},
        {"<3p|3p", "position 7"},
        {"<0|0>", "no balls"},
        {"<3p|3p|3p", "position"},
    };
    for (const Case& c : cases) {
        HeadlessAnimator a;
        a.Start("<3p 3|3p 3>");
        a.Unit.FrameStep();
        a.Host.Pattern = c.pattern;
        try {
            a.Unit.Juggle();
            ADD_FAILURE() << c.pattern << " was taken";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.pattern << ": " << e.what();
        }
        EXPECT_EQ(a.Unit.Playing().Siteswap, "<3p 3|3p 3>") << c.pattern;
        EXPECT_EQ(a.Unit.Tuning().Jugglers, 2) << c.pattern;
    }
}

TEST(PassingJuggling, OneJugglerAgainAfterPassing) {
    // From passing to a pattern of one juggler the stage starts afresh with
    // one juggler in the middle: vanilla text throw by throw again.
    for (const std::string next : {"3", "(4,4)"}) {
        HeadlessAnimator a;
        a.Start("<3p|3p>");
        for (int f = 0; f < 20; ++f) a.Unit.FrameStep();
        const uint32_t setUps = a.Unit.SetUps();
        a.Host.Pattern = next;
        a.Unit.Juggle();
        EXPECT_EQ(a.Unit.Tuning().Jugglers, 1) << next;
        EXPECT_NE(a.Unit.SetUps(), setUps) << next;
        EXPECT_EQ(!a.Unit.Position().OnBeats, next == "3") << next;
        for (int f = 0; f < 100; ++f) a.Unit.FrameStep();
        for (int i = 0; i < a.Unit.BallCount(); ++i) {
            EXPECT_EQ(a.Unit.Balls()[static_cast<size_t>(i)].Path.FromJuggler, 0) << next;
            EXPECT_EQ(a.Unit.Balls()[static_cast<size_t>(i)].Path.ToJuggler, 0) << next;
        }
        EXPECT_EQ(ComputeHands(a.Unit).size(), 2u) << next;
    }
}

TEST(PassingJuggling, ChangesLiveBetweenPatternsOfAsManyBalls) {
    // Each change is taken some frames into the pattern before (on a beat
    // and between beats): the balls stay in the air, the lead-in starts on
    // the next beat, and once it is thrown the new pattern plays as laid out
    // (or mirrored, when the lead-in enters it so), every ball caught.
    struct Step {
        std::string pattern;
        int framesBefore;
    };
    const std::vector<std::vector<Step>> runs = {
        {{"<3p 3|3p 3>", 0}, {"<3p 3 3 3|3p 3 3 3>", 57}, {"<3p 3|3p 3>", 200}, {"<3p 3 3|3p 3 3>", 131}},
        {{"<3|3>", 0}, {"<4|2>", 40}, {"<3|3>", 119}, {"<3p 3|3p 3>", 80}, {"<4|2>", 93}},
        {{"<4p 3|3 4p>", 0}, {"<4|3>", 70}, {"<5|2>", 101}},
    };
    for (const auto& run : runs) {
        HeadlessAnimator a;
        a.Start(run[0].pattern);
        for (size_t k = 1; k < run.size(); ++k) {
            const Step& step = run[k];
            RunFrames(a, step.framesBefore);
            const uint32_t setUps = a.Unit.SetUps();
            a.Host.Pattern = step.pattern;
            a.Unit.Juggle();
            ASSERT_TRUE(a.Host.Messages.empty()) << step.pattern;
            EXPECT_EQ(a.Unit.SetUps(), setUps) << step.pattern << ": the balls were set up afresh";
            EXPECT_TRUE(a.Unit.Playing().SmoothChange) << step.pattern;
            const int64_t leadIn =
                a.Unit.Playing().PlayingTransition ? static_cast<int64_t>(a.Unit.Beats().Sequence.size()) : 0;
            const int64_t start = a.Unit.Beats().NextBeat + leadIn;
            const BeatThrows thrown = ThrownFrom(RunFrames(a, 300), start);
            ASSERT_GT(thrown.size(), 8u) << step.pattern;
            const PassingPattern read = ParsePassing(step.pattern);
            EXPECT_TRUE(PlaysLaidOut(thrown, read, start) || PlaysLaidOut(thrown, MirroredPassing(read), start))
                << run[k - 1].pattern << " to " << step.pattern << " through " << a.Unit.Playing().TransitionThrows;
            EXPECT_EQ(a.Unit.Beats().Misses, 0u) << step.pattern;
        }
    }
}

TEST(PassingJuggling, AnotherTotalOrJugglerCountStartsAfresh) {
    struct Change {
        std::string from, to;
    };
    const std::vector<Change> changes = {
        {"<3p 3|3p 3>", "<4p 3|3 4p>"},                    // 6 balls to 7
        {"<3p|3p>", "<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>"},  // two jugglers to three
        {"3", "<3p 3|3p 3>"},                              // one juggler to two
        {"(4,4)", "<4|4>"},                                // 4 balls to 8
        {"<3p|3p>", "(6x,4)*"},                            // two jugglers to one
    };
    for (const Change& c : changes) {
        HeadlessAnimator a;
        a.Start(c.from);
        RunFrames(a, 45);
        const uint32_t setUps = a.Unit.SetUps();
        a.Host.Pattern = c.to;
        a.Unit.Juggle();
        EXPECT_NE(a.Unit.SetUps(), setUps) << c.from << " to " << c.to;
        EXPECT_FALSE(a.Unit.Playing().SmoothChange) << c.from << " to " << c.to;
        RunFrames(a, 200);
        EXPECT_EQ(a.Unit.Beats().Misses, 0u) << c.from << " to " << c.to;
    }
}

TEST(PassingJuggling, AFreshStartBeatByBeatShowsEveryBallInAHand) {
    // On the first frame every ball is on the stage: those thrown on beat 0
    // leave their hands, the others rest at hand height, side by side (no two
    // in one place) in the hand that first throws them. Vanilla text keeps
    // its start: one ball thrown, the others shown as they are thrown.
    struct Case {
        std::string pattern;
        int shown;
    };
    const std::vector<Case> cases = {
        {"(6x,4)*", 5}, {"[43]23", 4}, {"(2x,[22x])", 3}, {"<3p|3p>", 6}, {"<4p 3|3 4p>", 7}, {"531", 1}, {"3", 1},
    };
    for (const Case& c : cases) {
        HeadlessAnimator a;
        a.Start(c.pattern);
        a.Unit.FrameStep();
        const DrawnFrame& d = a.Unit.Drawn();
        EXPECT_EQ(d.Count, c.shown) << c.pattern;
        std::vector<std::pair<int, int>> places;
        for (int i = 0; i < d.Count; ++i) {
            const Ball& b = d.Balls[static_cast<size_t>(i)];
            EXPECT_EQ(b.Y, a.Unit.Tuning().StageHeight - 50) << c.pattern << " ball " << i;
            places.emplace_back(static_cast<int>(b.X), static_cast<int>(b.Y));
        }
        std::sort(places.begin(), places.end());
        EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end()) << c.pattern << ": balls overlap";
    }
}

TEST(PassingJuggling, TheStripShowsEveryJugglersBeatsAndHands) {
    // A cell per beat with every juggler's throws, the lead-in's first; a
    // pair of rows per juggler; the state of every juggler.
    HeadlessAnimator a;
    a.Start("<3|3>");
    StateStrip strip;
    strip.Update(a.Unit, a.Common, {});
    EXPECT_EQ(strip.Figures().BeatCells, (std::vector<std::string>{"3|3", "3|3"}));
    EXPECT_EQ(strip.Figures().TransitionBeats, 0u);
    // Before beat 1's throws: each juggler has a ball landing in each hand
    // on the coming beats, the right's thrown on beat 0 landing on beat 3.
    EXPECT_EQ(strip.Figures().DueByHand, (std::vector<std::vector<int>>{{1, 0, 1}, {0, 1, 0}, {1, 0, 1}, {0, 1, 0}}));
    EXPECT_EQ(strip.Figures().StateLabel, "A L 101 R 010, B L 101 R 010");
    for (int f = 0; f < 40; ++f) {
        a.Unit.FrameStep();
        strip.Update(a.Unit, a.Common, {});
    }
    a.Host.Pattern = "<4|2>";
    a.Unit.Juggle();
    strip.Update(a.Unit, a.Common, {});
    ASSERT_EQ(a.Unit.Playing().TransitionThrows, "<3|4p>");
    EXPECT_EQ(strip.Figures().BeatCells, (std::vector<std::string>{"3|4p", "4|2", "4|2"}));
    EXPECT_EQ(strip.Figures().TransitionBeats, 1u);
    EXPECT_EQ(strip.Figures().DueByHand.size(), 4u);

    // A pair and a pass in one cell, the pair's empty beat sharing it.
    a.Host.Pattern = "<(4xp,4x)|(4xp,4x)>";
    a.Unit.Juggle();
    strip.Update(a.Unit, a.Common, {});
    EXPECT_EQ(strip.Figures().BeatCells, (std::vector<std::string>{"(4xp,4x)|(4xp,4x)"}));
}
