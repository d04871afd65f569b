// Where play stands, as the views read it whichever scheduler plays: the
// beat clock, the beats ahead and whether the pattern is valid.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "animator/core/HeadlessHost.h"

using namespace dcd;

namespace {

TEST(PlayPosition, NamesTheBeatsAheadOfEveryKindOfPattern) {
    const struct {
        const char* text;
        bool onBeats;
        std::size_t cycle;  // beats of the hand cycle shown
        std::size_t jugglers;
        bool valid;
    } cases[] = {
        // Handed out one at a time: no beat clock, no beats ahead.
        {"531", false, 0, 0, true},    {"54", false, 0, 0, false},  // juggled though not a valid siteswap
        {"(4,4)", true, 2, 1, true},   {"[43]23", true, 6, 1, true},
        {"(6x,4)*", true, 4, 1, true}, {"<3p 3|3p 3>", true, 2, 2, true},
    };
    for (const auto& c : cases) {
        HeadlessAnimator a;
        a.Start(c.text);
        const PlayPosition p = a.Unit.Position();
        EXPECT_EQ(p.OnBeats, c.onBeats) << c.text;
        EXPECT_EQ(p.Cycle.size(), c.cycle) << c.text;
        if (!p.Cycle.empty()) {
            EXPECT_EQ(p.Cycle[0].size(), c.jugglers) << c.text;
        }
        EXPECT_TRUE(p.LeadIn.empty()) << c.text;  // a fresh start
        EXPECT_EQ(p.PatternValid, c.valid) << c.text;
    }
}

TEST(PlayPosition, KeepsTheBeatClockFrameByFrame) {
    HeadlessAnimator a;
    a.Start("(4,4)");
    const int F = a.Unit.Tuning().FramesPerBeat;
    ASSERT_GT(F, 1);
    // The set-up threw beat 0: beat 1 is next, its frames counted from 0.
    for (int frame = 0; frame < 3 * F; ++frame) {
        const PlayPosition p = a.Unit.Position();
        ASSERT_EQ(p.NextBeat, 1 + frame / F) << "frame " << frame;
        ASSERT_EQ(p.FrameInBeat, frame % F) << "frame " << frame;
        a.Unit.FrameStep();
    }
}

TEST(PlayPosition, ShowsALeadInUntilItHasBeenPlayed) {
    HeadlessAnimator a;
    a.Start("(4,4)");
    for (int i = 0; i < 13; ++i) a.Unit.FrameStep();
    a.Host.Pattern = "[43]23";
    a.Unit.Juggle();
    ASSERT_TRUE(a.Unit.Playing().SmoothChange);
    const PlayPosition start = a.Unit.Position();
    ASSERT_FALSE(start.LeadIn.empty());
    EXPECT_EQ(start.Cycle.size(), 6u);
    // The lead-in plays from the next beat, one beat of it each beat.
    const auto leadIn = static_cast<int64_t>(start.LeadIn.size());
    const int64_t patternFrom = start.NextBeat + leadIn;
    for (int frame = 0; frame < 400; ++frame) {
        const PlayPosition p = a.Unit.Position();
        ASSERT_EQ(p.LeadIn.empty(), p.NextBeat >= patternFrom) << "beat " << p.NextBeat;
        if (!p.LeadIn.empty()) {
            ASSERT_EQ(static_cast<int64_t>(p.LeadIn.size()), leadIn);
        }
        a.Unit.FrameStep();
    }
    EXPECT_GT(a.Unit.Position().NextBeat, patternFrom);
}

}  // namespace
