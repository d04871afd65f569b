#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "animator/core/HeadlessHost.h"
#include "animator/core/LadderHistory.h"

using namespace dcd;

namespace {

struct LadderRun {
    HeadlessAnimator a;
    LadderHistory history;

    void Start(const std::string& pattern) {
        a.Start(pattern);
        history.Update(a.Unit);
    }
    void Juggle(const std::string& pattern) {
        a.Host.Pattern = pattern;
        a.Unit.Juggle();
        history.Update(a.Unit);
    }
    void Frame() {
        a.Unit.FrameStep();
        history.Update(a.Unit);
    }
    // Frames until the present has reached `beat`.
    void PlayTo(double beat) {
        for (int guard = 0; history.Present() < beat && guard < 10000; ++guard) Frame();
    }
};

char HandLetter(Hand h) { return h == Hand::Left ? 'L' : 'R'; }

// "beat hand>hand value", with "/place" for the second ball of a multiplex
// on, and "*" for a throw of a lead-in.
std::string Written(const LadderThrow& t) {
    std::ostringstream s;
    s << t.Beat << HandLetter(t.From) << '>' << HandLetter(t.To) << t.Value;
    if (t.PlaceInThrow > 0) s << '/' << t.PlaceInThrow;
    if (t.LeadIn) s << '*';
    return s.str();
}

// The throws made from `first` up to, not including, `end`.
std::string ThrowsBetween(const LadderHistory& h, int64_t first, int64_t end) {
    std::ostringstream s;
    const char* gap = "";
    for (const LadderThrow& t : h.Throws())
        if (t.Beat >= first && t.Beat < end) {
            s << gap << Written(t);
            gap = " ";
        }
    return s.str();
}

struct ArcCase {
    const char* pattern;
    int beats;  // the throws of beats 0 up to this one
    const char* arcs;
};

// A fresh start throws the first ball on beat 0: throw by throw from the
// left hand, beat by beat an asynchronous pattern from the right. A
// synchronous pair takes two beats; the balls of a multiplex leave together,
// the higher first. An excited pattern from a fresh start leads in: 504
// starts with 524.
const ArcCase Arcs[] = {
    {"3", 6, "0L>R3 1R>L3 2L>R3 3R>L3 4L>R3 5R>L3"},
    {"531", 6, "0L>R5 1R>L3 2L>R1 3R>L5 4L>R3 5R>L1"},
    {"(4,2x)*", 6, "0L>L4 0R>L2 2L>R2 2R>R4 4L>L4 4R>L2"},
    {"[43]23", 6, "0R>R4 0R>L3/1 1L>L2 2R>L3 3L>L4 3L>R3/1 4R>R2 5L>R3"},
    {"504", 6, "0L>R5* 1R>R2* 2L>L4* 3R>L5 5R>R4"},
};

TEST(LadderHistoryTest, RecordsEachPatternsArcsFromTheFlights) {
    for (const ArcCase& c : Arcs) {
        LadderRun run;
        run.Start(c.pattern);
        run.PlayTo(c.beats + 1);
        EXPECT_EQ(ThrowsBetween(run.history, 0, c.beats), c.arcs) << c.pattern;
    }
}

// The throws come out one beat apart however many frames a beat takes: a
// change of frames per beat while playing keeps whole, consecutive beats.
TEST(LadderHistoryTest, BeatsStayWholeWhenTheFramesPerBeatChange) {
    for (const char* pattern : {"3", "(4,2x)*"}) {
        LadderRun run;
        run.Start(pattern);
        run.PlayTo(3.5);
        run.a.Unit.Settings().Set(Setting::FramesPerBeat, 17, ChangedBy::Juggler);
        run.PlayTo(8.5);
        run.a.Unit.Settings().Set(Setting::FramesPerBeat, 5, ChangedBy::Juggler);
        run.PlayTo(14.5);
        std::vector<int64_t> beats;
        for (const LadderThrow& t : run.history.Throws())
            if (beats.empty() || beats.back() != t.Beat) beats.push_back(t.Beat);
        const int64_t step = std::string(pattern) == "3" ? 1 : 2;
        ASSERT_GE(beats.size(), 7U) << pattern;
        for (size_t k = 0; k < beats.size(); ++k)
            EXPECT_EQ(beats[k], static_cast<int64_t>(k) * step) << pattern << " throw " << k;
    }
}

// The present moves a frame's worth of a beat each frame, and sits on a
// throw's whole beat on the frame that throw leaves the hand.
TEST(LadderHistoryTest, PresentFollowsTheFrames) {
    LadderRun run;
    run.Start("3");
    const int F = run.a.Unit.Tuning().FramesPerBeat;
    run.Frame();
    EXPECT_DOUBLE_EQ(run.history.Present(), 0.0);
    for (int k = 1; k <= 3 * F; ++k) {
        run.Frame();
        EXPECT_NEAR(run.history.Present(), static_cast<double>(k) / F, 1e-9) << k;
    }
    // The ball drawn now left its hand on the present beat.
    const int64_t now = std::llround(run.history.Present());
    for (int i = 0; i < run.a.Unit.Drawn().Count; ++i) {
        const Ball& drawn = run.a.Unit.Drawn().Balls[static_cast<size_t>(i)];
        if (drawn.Time != 0) continue;
        EXPECT_EQ(run.history.Throws().back().Beat, now);
    }
}

// A live change keeps the arcs still in the air and flags the lead-in: what
// was left of 3's pass, then 531 from the beat it starts on. A fresh start
// clears the record.
TEST(LadderHistoryTest, LiveChangeFlagsTheLeadInAndAFreshStartClears) {
    LadderRun run;
    run.Start("3");
    run.PlayTo(2.5);
    run.Juggle("531");
    ASSERT_TRUE(run.a.Unit.Playing().SmoothChange);
    run.PlayTo(10);
    EXPECT_EQ(ThrowsBetween(run.history, 0, 9), "0L>R3 1R>L3 2L>R3 3R>L3* 4L>R5 5R>L3 6L>R1 7R>L5 8L>R3");

    const uint32_t starts = run.history.Starts();
    run.Juggle("(4,4)");
    EXPECT_EQ(run.history.Starts(), starts + 1);
    EXPECT_EQ(ThrowsBetween(run.history, -100, 100), "0L>L4 0R>R4");
}

// From a synchronous pattern a change is played beat by beat, on beats that
// go on from those before it, its lead-in flagged.
TEST(LadderHistoryTest, LiveChangeBeatByBeatGoesOnCounting) {
    LadderRun run;
    run.Start("(4,4)");
    run.PlayTo(3.5);
    run.Juggle("[43]23");
    ASSERT_TRUE(run.a.Unit.Playing().SmoothChange);
    run.PlayTo(14);
    // (4,4) up to beat 2; the lead-in on beats 4 and 6 brings two balls to
    // the right hand on beat 7, where [43]23 starts with its multiplex.
    EXPECT_EQ(ThrowsBetween(run.history, 0, 14),
              "0L>L4 0R>R4 2L>L4 2R>R4 4L>R3* 4R>R3* 6L>L2* 6R>R3* "
              "7R>R4 7R>L3/1 8L>L2 9R>L3 10L>L4 10L>R3/1 11R>R2 12L>R3 13R>R4 13R>L3/1");
}

// Over a long run the record keeps only the beats a view shows: the past
// within its reach and the balls still in the air.
TEST(LadderHistoryTest, StaysBoundedOverALongRun) {
    for (const char* pattern : {"531", "[43]23", "random"}) {
        LadderRun run;
        run.history = LadderHistory(8);
        run.a.Start("3");
        if (std::string(pattern) == "random")
            run.a.Unit.StartRandomSeeded(7);
        else
            run.Juggle(pattern);
        run.history.Update(run.a.Unit);
        size_t most = 0;
        for (int frame = 0; frame < 6000; ++frame) {
            run.Frame();
            most = std::max(most, run.history.Throws().size());
            for (const LadderThrow& t : run.history.Throws())
                ASSERT_GE(static_cast<double>(t.LandsAt), run.history.Present() - 8) << pattern;
        }
        EXPECT_GT(run.history.Present(), 300) << pattern;
        // At most two balls leave a hand per beat, each flying at most 39 beats.
        EXPECT_LE(most, static_cast<size_t>(2 * 2 * (8 + 40))) << pattern;
        EXPECT_GE(run.history.Throws().back().Beat, std::llround(run.history.Present()) - 1) << pattern;
    }
}

}  // namespace
