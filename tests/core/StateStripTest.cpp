#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "animator/core/EngineSupport.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/StateStrip.h"
#include "notation/Pattern.h"
#include "tests/support/AnimatorTestAccess.h"

using namespace dcd;

namespace {

struct StripRun {
    HeadlessAnimator a;
    StateStrip strip;
    RoutineProgress routine;

    void Update() { strip.Update(a.Unit, a.Common, routine); }
    void Juggle(const std::string& pattern) {
        a.Host.Pattern = pattern;
        a.Unit.Juggle();
        Update();
    }
    void Frame() {
        a.Unit.FrameStep();
        Update();
    }
    // The ball thrown in the last frame, if any.
    const Ball* JustThrown() const {
        for (int i = 0; i < a.Unit.BallCount(); ++i)
            if (a.Unit.Balls()[i].Time == 0) return &a.Unit.Balls()[i];
        return nullptr;
    }
    char CurrentThrow() const {
        const StripFigures& f = strip.Figures();
        return f.Current < 0 ? '?' : f.Throws[static_cast<size_t>(f.Current)];
    }
};

// The landing schedule the slow way: right after the throw at position k of
// the endlessly repeated pattern, beat j ahead is due when an earlier throw
// (or this one) lands on beat k + j.
std::vector<bool> ScheduleAfter(const std::string& pattern, int k) {
    const int n = static_cast<int>(pattern.size());
    int highest = 0;
    for (char c : pattern) highest = std::max(highest, ThrowValue(static_cast<unsigned char>(c)));
    std::vector<bool> due(static_cast<size_t>(highest), false);
    for (int i = k - 2 * highest - n; i <= k; ++i) {
        const int v = ThrowValue(static_cast<unsigned char>(pattern[static_cast<size_t>(((i % n) + n) % n)]));
        const int j = i + v - k;
        if (v > 0 && j >= 1) due[static_cast<size_t>(j - 1)] = true;
    }
    return due;
}

// The beats on which balls are due, each ball on a beat of its own.
std::vector<bool> AsBeats(const std::vector<int>& due) {
    std::vector<bool> beats;
    for (const int balls : due) {
        EXPECT_LE(balls, 1);
        beats.push_back(balls == 1);
    }
    return beats;
}

std::vector<bool> Trimmed(std::vector<bool> cells) {
    while (!cells.empty() && !cells.back()) cells.pop_back();
    return cells;
}

}  // namespace

TEST(StateStrip, FollowsTheThrowsAndTheScheduleFrameByFrame) {
    // Each pattern but 720 passes through the ground state once a cycle.
    struct Case {
        std::string pattern;
        bool reachesGround;
    };
    const Case cases[] = {{"3", true}, {"531", true}, {"744", true}, {"97531", true}, {"441", true}, {"720", false}};
    for (const auto& [pattern, reachesGround] : cases) {
        StripRun run;
        run.a.Start(pattern);
        run.Update();
        for (int i = 0; i < 600; ++i) run.Frame();
        const StripFigures& f = run.strip.Figures();
        EXPECT_EQ(f.Throws, run.a.Unit.Playing().TransitionThrows + pattern);
        EXPECT_EQ(f.Mode, "pattern");
        int throwsSeen = 0, groundStates = 0, framesSinceThrow = -1;
        for (int frame = 0; frame < 400; ++frame) {
            run.Frame();
            if (const Ball* thrown = run.JustThrown()) {
                ++throwsSeen;
                ASSERT_EQ(run.CurrentThrow(), ThrowChar(static_cast<int>(thrown->Throw))[0]) << pattern << " " << frame;
                framesSinceThrow = 0;
            } else if (framesSinceThrow >= 0) {
                ++framesSinceThrow;
            }
            if (framesSinceThrow < 0) continue;
            // The schedule moves on a beat at every beat, also on the beat of
            // a 0 where no ball is thrown.
            const int beat =
                f.Current - static_cast<int>(f.TransitionLength) + framesSinceThrow / run.a.Unit.Tuning().FramesPerBeat;
            const std::vector<bool> expected = Trimmed(ScheduleAfter(pattern, beat));
            ASSERT_EQ(Trimmed(AsBeats(f.Due)), expected) << pattern << " frame " << frame << " throw " << f.Current;
            const bool ground = std::count(expected.begin(), expected.end(), true) == run.a.Unit.BallCount() &&
                                expected.size() == static_cast<size_t>(run.a.Unit.BallCount());
            groundStates += ground;
            // The label is the pattern's, steady over its whole cycle: a
            // ground-state pattern passes through excited states between
            // its returns to the ground state.
            EXPECT_EQ(f.StateLabel, reachesGround ? "ground state" : "excited state") << pattern << " " << f.Current;
            EXPECT_EQ(f.Playing, pattern);
        }
        EXPECT_GT(throwsSeen, 20) << pattern;
        EXPECT_EQ(groundStates > 0, reachesGround) << pattern;
    }
}

TEST(StateStrip, LeadsThroughATransitionIntoThePattern) {
    StripRun run;
    run.a.Start("531");
    run.Update();
    for (int i = 0; i < 500; ++i) run.Frame();
    run.Juggle("720");
    const StripFigures& f = run.strip.Figures();
    const std::string lead = run.a.Unit.Playing().TransitionThrows;
    ASSERT_FALSE(lead.empty());
    EXPECT_EQ(f.Throws, lead + "720");
    EXPECT_EQ(f.TransitionLength, lead.size());
    EXPECT_EQ(f.Current, -1);  // nothing thrown from the new sequence yet
    EXPECT_EQ(f.Mode, "transition");

    // The throws made, in order, are the lead-in's, then the pattern's again
    // and again (its 0 is no throw); the mode says which.
    EXPECT_EQ(f.ThrowsToPattern, static_cast<int>(lead.size()));
    EXPECT_EQ(f.Playing, "transition to 720");
    std::vector<int> made;
    int throwsToPattern = f.ThrowsToPattern;
    for (int frame = 0; frame < 600; ++frame) {
        run.Frame();
        EXPECT_EQ(f.Mode, run.a.Unit.Playing().PlayingTransition ? "transition" : "pattern") << frame;
        EXPECT_EQ(f.Playing, run.a.Unit.Playing().PlayingTransition ? "transition to 720" : "720") << frame;
        // The throws before the pattern starts count down by one a throw.
        if (run.a.Unit.Playing().PlayingTransition) {
            EXPECT_EQ(f.ThrowsToPattern, static_cast<int>(lead.size()) - (f.Current + 1)) << frame;
            EXPECT_GT(f.ThrowsToPattern, 0) << frame;
        } else {
            EXPECT_EQ(f.ThrowsToPattern, 0) << frame;
        }
        EXPECT_LE(throwsToPattern - f.ThrowsToPattern, 1) << frame;
        throwsToPattern = f.ThrowsToPattern;
        if (const Ball* thrown = run.JustThrown()) {
            ASSERT_EQ(run.CurrentThrow(), ThrowChar(static_cast<int>(thrown->Throw))[0]) << frame;
            made.push_back(f.Current);
        }
    }
    std::vector<int> expected;
    for (int i = 0; expected.size() < made.size(); ++i) {
        const int position = i < static_cast<int>(lead.size())
                                 ? i
                                 : static_cast<int>(lead.size()) + (i - static_cast<int>(lead.size())) % 3;
        if (f.Throws[static_cast<size_t>(position)] != '0') expected.push_back(position);
    }
    EXPECT_EQ(made, expected);
    EXPECT_EQ(f.Mode, "pattern");
}

TEST(StateStrip, StartsAfreshOnANewBallCount) {
    StripRun run;
    run.a.Start("744");
    run.Update();
    for (int i = 0; i < 300; ++i) run.Frame();
    run.Juggle("531");  // five balls to three: a fresh start, no lead-in
    const StripFigures& f = run.strip.Figures();
    EXPECT_EQ(f.Throws, "531");
    EXPECT_EQ(f.TransitionLength, 0u);
    EXPECT_EQ(f.Current, 0);  // the first ball goes up at once
    EXPECT_EQ(f.Mode, "pattern");
    // A second reading without a frame changes nothing.
    const StripFigures before = f;
    run.Update();
    EXPECT_EQ(f.Current, before.Current);
    EXPECT_EQ(f.Due, before.Due);
}

TEST(StateStrip, ShowsTheRandomThrowsAsTheyAreMade) {
    StripRun run;
    run.a.Start("5");
    run.a.Host.Pattern = "4";
    run.a.Unit.StartRandomSeeded(7);
    run.Update();
    std::string made;
    for (int frame = 0; frame < 2000; ++frame) {
        run.Frame();
        if (const Ball* thrown = run.JustThrown()) made += ThrowChar(static_cast<int>(thrown->Throw))[0];
    }
    const StripFigures& f = run.strip.Figures();
    EXPECT_EQ(f.Mode, "random");
    EXPECT_EQ(f.Playing, "random");
    ASSERT_GT(made.size(), StateStrip::RandomThrowsShown);
    EXPECT_EQ(f.Throws, made.substr(made.size() - StateStrip::RandomThrowsShown));
    EXPECT_EQ(f.Current, static_cast<int>(f.Throws.size()) - 1);
    EXPECT_EQ(std::accumulate(f.Due.begin(), f.Due.end(), 0), 4);
    EXPECT_EQ(*std::max_element(f.Due.begin(), f.Due.end()), 1);
}

TEST(StateStrip, NamesTheRoutineEntryAndItsCycle) {
    struct Case {
        bool active;
        int index, cycles, count, entries;
        bool transition;
        const char* mode;
    };
    const Case cases[] = {
        {true, 1, 3, 1, 5, false, "routine entry 2 of 5, cycle 2 of 3"},
        {true, 0, 2, 0, 1, true, "routine entry 1 of 1, cycle 1 of 2, transition"},
        {true, 4, 1, 0, 5, false, "routine entry 5 of 5, cycle 1 of 1"},
        {false, 1, 3, 1, 5, false, "pattern"},  // held
        {true, -1, 3, 0, 5, false, "pattern"},  // nothing performed yet
    };
    for (const Case& c : cases) {
        StripRun run;
        run.a.Start("531");
        run.a.Common.RoutineActive = c.active;
        run.a.Common.RoutineIndex = c.index;
        run.a.Common.CyclesPerPattern = static_cast<uint8_t>(c.cycles);
        run.a.Common.CycleCount = static_cast<uint8_t>(c.count);
        AnimatorTestAccess::Playing(run.a.Unit).PlayingTransition = c.transition;
        run.routine.Entries = c.entries;
        run.Update();
        EXPECT_EQ(run.strip.Figures().Mode, c.mode);
        const std::string playing = c.mode;
        EXPECT_EQ(run.strip.Figures().Playing, playing.starts_with("routine") ? playing.substr(0, playing.find(','))
                                               : c.transition                 ? "transition to 531"
                                                                              : "531");
    }
}

TEST(StateStrip, CountsTheBallsThatMeetOnOneBeat) {
    // 543 is no siteswap: its three throws all land on one beat, so its four
    // balls come down together.
    StripRun run;
    run.a.Start("543");
    run.Update();
    for (int i = 0; i < 600; ++i) run.Frame();
    int together = 0;
    for (int frame = 0; frame < 200; ++frame) {
        run.Frame();
        const std::vector<int>& due = run.strip.Figures().Due;
        EXPECT_EQ(std::accumulate(due.begin(), due.end(), 0), 4);
        EXPECT_EQ(run.strip.Figures().StateLabel, "");  // no state for a pattern that is no siteswap
        together += *std::max_element(due.begin(), due.end()) > 1;
    }
    EXPECT_GT(together, 0);
}

TEST(StateStrip, GroundStatePatternsAndTheNextThrow) {
    struct Case {
        const char* pattern;
        bool ground;
    };
    const Case cases[] = {{"3", true},    {"531", true},  {"315", true}, {"744", true}, {"97531", true},
                          {"441", true},  {"633", true},  {"75", true},  {"42", true},  {"51", false},
                          {"720", false}, {"543", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(IsGroundStatePattern(c.pattern), c.ground) << c.pattern;

    // From any frame, the next throw is that many frames away: a ball's clock
    // reads 0 then and not before.
    for (const char* pattern : {"531", "744", "720"}) {
        StripRun run;
        run.a.Start(pattern);
        for (int i = 0; i < 300; ++i) run.Frame();
        for (int start = 0; start < 40; ++start) {
            const int frames = FramesToNextThrow(run.a.Unit);
            ASSERT_GE(frames, 1);
            for (int i = 1; i < frames; ++i) {
                run.Frame();
                ASSERT_EQ(run.JustThrown(), nullptr) << pattern << " " << start << " " << i;
            }
            run.Frame();
            ASSERT_NE(run.JustThrown(), nullptr) << pattern << " " << start;
            // Mid-beat too.
            for (int i = 0; i < start % 3; ++i) run.Frame();
        }
    }
}

TEST(StateStrip, ShowsBeatsAndBothHandsSchedulesForPatternsPlayedBeatByBeat) {
    // Right after each beat's throws the schedule is the pattern's own state
    // at the next beat, hand by hand, with counts; the cell just thrown
    // follows the beats, a pair's empty beat staying on the pair.
    const struct {
        const char* pattern;
        std::vector<std::string> cells;
    } cases[] = {
        {"(4,2x)*", {"(4,2x)", "(2x,4)"}},
        {"[43]23", {"[43]", "2", "3", "[43]", "2", "3"}},
        {"(4,4)!(4,0)!", {"(4,4)!", "(4,0)!"}},
        {"4x1(4x,3x)*", {"4x", "1", "(4x,3x)", "4x", "1", "(3x,4x)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        StripRun run;
        run.a.Start(c.pattern);
        run.Update();
        const StripFigures& f = run.strip.Figures();
        EXPECT_EQ(f.BeatCells, c.cells);
        EXPECT_EQ(f.TransitionBeats, 0u);
        const std::vector<Beat> cycle = HandCycle(ParsePattern(c.pattern));
        const std::vector<JugglingState> states = CycleStates(cycle);
        int beat = 0;
        bool counted = false;
        for (int frame = 0; frame < 400; ++frame) {
            if (run.a.Unit.Beats().FrameInBeat == 0) {
                // Beat `beat` has just been thrown.
                const size_t cell = std::count_if(cycle.begin(), cycle.begin() + beat + 1,
                                                  [](const Beat& b) { return b.Kind != BeatKind::Rest; }) -
                                    1;
                EXPECT_EQ(f.CurrentBeat, static_cast<int>(cell)) << "beat " << beat;
                const JugglingState& next = states[static_cast<size_t>(beat + 1) % states.size()];
                for (const Hand h : {Hand::Left, Hand::Right}) {
                    std::vector<int> due = f.DueByHand[static_cast<size_t>(HandIndex(h))];
                    while (!due.empty() && due.back() == 0) due.pop_back();
                    std::vector<int> expected = next.Lands[static_cast<size_t>(HandIndex(h))];
                    while (!expected.empty() && expected.back() == 0) expected.pop_back();
                    EXPECT_EQ(due, expected) << "beat " << beat << ", " << HandName(h) << " hand";
                    counted = counted || std::count_if(due.begin(), due.end(), [](int n) { return n > 1; }) > 0;
                }
            }
            run.Frame();
            if (run.a.Unit.Beats().FrameInBeat == 0) beat = (beat + 1) % static_cast<int>(cycle.size());
        }
        EXPECT_EQ(counted, std::string(c.pattern).find('[') != std::string::npos);
    }
}

TEST(StateStrip, ShowsALeadInAsBeatsBeforeThePattern) {
    StripRun run;
    run.a.Start("4");
    for (int i = 0; i < 30; ++i) run.Frame();
    run.Juggle("(4,4)");
    const StripFigures& f = run.strip.Figures();
    ASSERT_FALSE(run.a.Unit.Playing().TransitionThrows.empty());
    ASSERT_GT(f.TransitionBeats, 0u);
    ASSERT_EQ(f.BeatCells.size(), f.TransitionBeats + 1);
    EXPECT_EQ(f.BeatCells.back(), "(4,4)");
    std::string leadIn;
    for (size_t i = 0; i < f.TransitionBeats; ++i) leadIn += f.BeatCells[i];
    EXPECT_EQ(leadIn, run.a.Unit.Playing().TransitionThrows);
    EXPECT_EQ(f.CurrentBeat, -1);
    EXPECT_EQ(f.Mode, "transition");
    // The cells just thrown run through the lead-in, then stay on the pattern.
    std::vector<int> seen;
    for (int i = 0; i < 400; ++i) {
        run.Frame();
        if (f.CurrentBeat >= 0 && (seen.empty() || seen.back() != f.CurrentBeat)) seen.push_back(f.CurrentBeat);
    }
    ASSERT_GT(seen.size(), f.TransitionBeats);
    for (size_t i = 0; i < f.TransitionBeats; ++i) EXPECT_EQ(seen[i], static_cast<int>(i));
    for (size_t i = f.TransitionBeats; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(f.TransitionBeats));
    EXPECT_EQ(f.Mode, "pattern");
    EXPECT_EQ(f.StateLabel, "L 1010, R 1010");
}

TEST(StateStrip, ALeadInPairAndTheZeroAfterItAreOneCell) {
    // A lead-in writes a pair and the empty beat after it as "(3,5x)!0": the
    // strip shows it as the pair with its empty beat, one cell the beats run
    // through, never "(3,5x)!" (no empty beat) with a "0" cell after it. A
    // pair the pattern follows at once keeps its "!".
    const struct {
        const char* from;
        int frames;
        const char* to;
        const char* leadIn;  // as the lead-in is written
        std::vector<std::string> cells;
    } cases[] = {
        {"(6,4)", 17, "5", "0(3,5x)!0(4,5x)!", {"0", "(3,5x)", "(4,5x)!"}},
        {"(4,4)", 5, "[43]23", "0(3,3x)!0(2,3x)!", {"0", "(3,3x)", "(2,3x)!"}},
        {"(6x,2x)", 17, "[43]23", "0(2x,3)!0", {"0", "(2x,3)"}},
        {"([44x],2)*", 5, "24[54]", "0(3,[5x4x])!0(4,5x)!", {"0", "(3,[5x4x])", "(4,5x)!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        StripRun run;
        run.a.Start(c.from);
        for (int i = 0; i < c.frames; ++i) run.Frame();
        run.Juggle(c.to);
        const StripFigures& f = run.strip.Figures();
        ASSERT_EQ(run.a.Unit.Playing().TransitionThrows, c.leadIn);
        ASSERT_EQ(f.TransitionBeats, c.cells.size());
        EXPECT_EQ(std::vector<std::string>(f.BeatCells.begin(), f.BeatCells.begin() + c.cells.size()), c.cells);
        // The beats run through the lead-in's cells one after another, the
        // empty beat staying on its pair's cell.
        std::vector<int> seen;
        for (int i = 0; i < 300; ++i) {
            run.Frame();
            if (f.CurrentBeat >= 0 && (seen.empty() || seen.back() != f.CurrentBeat)) seen.push_back(f.CurrentBeat);
        }
        ASSERT_GT(seen.size(), c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i));
    }
}
