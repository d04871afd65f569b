// Routines of passing entries: checked, performed with live changes between
// entries of as many jugglers and balls (afresh otherwise), rotated, kept
// in the routine file, and exported as a seamless loop.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "animator/core/ExportLoop.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/Pictures.h"
#include "notation/Passing.h"
#include "tests/core/RoutineTestSupport.h"
#include "tests/support/RoutineToAnimator.h"

using namespace dcd;
using dcd::test::ReadBytes;
using dcd::test::RoutineFixture;
using dcd::test::ScratchDir;

namespace {

using Lines = std::vector<std::string>;

}  // namespace

// Each line goes through WhyEntryNotValid as typed, so spaces around an entry must not count
// against it. Two kinds of failure share one prefix: text that can't be read, such as a missing
// closing bracket, and text that reads but collides. In <3p|3> A's pass and B's own 3 both come
// down to B on the same beat, and nothing comes to A.
TEST(PassingRoutine, WhyAPassingLineIsNotValid) {
    struct Case {
        std::string line;
        std::string why;  // "" when it can be performed; otherwise its start
    };
    const Case cases[] = {
        {"<3p 3|3p 3>", ""},
        {" <4p 3|3 4p> ", ""},
        {"<(4xp,4x)|(4xp,4x)>", ""},
        {"<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>", ""},
        {"<3p|3>", "not a valid siteswap: "},
        {"<3p|3p", "not a valid siteswap: "},
        {"<3p|3p|3p", "not a valid siteswap: "},
    };
    for (const Case& c : cases) {
        const std::string why = WhyEntryNotValid(c.line);
        if (c.why.empty())
            EXPECT_EQ(why, "") << c.line;
        else
            EXPECT_TRUE(why.starts_with(c.why)) << c.line << ": " << why;
    }
}

TEST(PassingRoutine, PerformedWithLiveChangesBetweenEntriesOfAsManyJugglersAndBalls) {
    // Six balls between two jugglers flow into each other; seven balls, three
    // jugglers or one start afresh, and so does the way back.
    HeadlessAnimator a;
    RoutineToAnimator host(a);
    LineList routine, results;
    GeneratorSettings settings;
    RoutineEditor editor(routine, results, a.Common, settings, host);
    for (const char* entry :
         {"<3p 3|3p 3>", "<3p 3 3 3|3p 3 3 3>", "<3p|3p>", "<4p 3|3 4p>", "<3p|3p|3p>", "3", "<3p 3|3p 3>"})
        routine.Append(entry);
    // The editor learns only here that a pass is over, which is its cue to move to the next entry,
    // so this must be connected before frames are stepped.
    a.Host.OnEndOfPass = [&](bool transitionPass) { editor.EndOfPass(transitionPass); };
    a.Start("<3p 3|3p 3>");
    editor.PerformOrHold();
    // Each record pairs the pattern's text with whether it was reached by a live change. The entry
    // playing at the start is recorded by hand because the loop below notes only changes of text.
    std::vector<std::pair<std::string, bool>> played{{a.Unit.Playing().Siteswap, a.Unit.Playing().SmoothChange}};
    // The frame limit ends the loop if the routine stalls. The last entry has the same text as the
    // first, so going round from one to the other would add no record.
    for (int f = 0; f < 6000 && played.size() < 8; ++f) {
        a.Unit.FrameStep();
        if (a.Unit.Playing().Siteswap != played.back().first)
            played.emplace_back(a.Unit.Playing().Siteswap, a.Unit.Playing().SmoothChange);
        // Checked on every frame, so the juggler count must switch in the same frame as the
        // pattern. Text without an opening bracket is for one juggler.
        ASSERT_EQ(a.Unit.Tuning().Jugglers,
                  a.Unit.Playing().Siteswap.starts_with("<") ? ParsePassing(a.Unit.Playing().Siteswap).Jugglers() : 1)
            << "frame " << f;
    }
    // The flag is true only where jugglers and balls both match the entry before. <4p 3|3 4p> has
    // (4+3+3+4)/2 = 7 balls after six, hence false.
    const std::vector<std::pair<std::string, bool>> expected{{"<3p 3|3p 3>", true}, {"<3p 3 3 3|3p 3 3 3>", true},
                                                             {"<3p|3p>", true},     {"<4p 3|3 4p>", false},
                                                             {"<3p|3p|3p>", false}, {"3", false},
                                                             {"<3p 3|3p 3>", false}};
    ASSERT_GE(played.size(), expected.size());
    // Only the expected length is compared, because the loop may have recorded an eighth entry.
    EXPECT_EQ(std::vector(played.begin(), played.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(a.Unit.Beats().Misses, 0u);
}

TEST_F(RoutineFixture, APassingLineTurnsEveryJugglerByOneBeat) {
    // Pairs turn with their empty beat; a pattern of one beat stays.
    for (const char* line : {"<3p 3|3p 3>", "<4p 3|3 4p>", "<3p 3 3 3|3p 3 3 3>", "<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>",
                             "<3p 3 3|3p 3 3>", "<(4xp,4x)(4,4)|(4xp,4x)(4,4)>"}) {
        const PassingFacts facts = Facts(ParsePassing(line));
        ASSERT_TRUE(facts.Valid) << line;
        SetRoutine({line});
        std::vector<std::string> seen{line};
        const PassingPattern original = ParsePassing(line);
        const bool pairs = original.Parts[0][0].Kind == BeatKind::Sync;
        // A pair takes two beats and turns as one, so <(4xp,4x)(4,4)|(4xp,4x)(4,4)> with period 4
        // is back after 2 turns, while <3p 3 3|3p 3 3> needs 3.
        const int turns = pairs ? original.Period() / 2 : original.Period();
        for (int turn = 1; turn <= turns; ++turn) {
            // Turns add up: each one starts from the line the previous turn left in the routine.
            Select(Routine, {0});
            Editor.RotateSelected();
            const std::string turned = Routine.Line(0);
            const PassingFacts f = Facts(ParsePassing(turned));
            EXPECT_TRUE(f.Valid) << line << " turn " << turn << ": " << turned;
            EXPECT_EQ(f.Balls, facts.Balls) << turned;
            seen.push_back(turned);
        }
        // A turn moves it on, and a whole period of turns brings it back.
        EXPECT_NE(ParsePassing(seen[1]), original) << line;
        // Parsed patterns are compared, not text, so a turned line may be spelled differently.
        EXPECT_EQ(ParsePassing(seen.back()), original) << line;
    }
    // Neither line may change: the first has a single beat, and the second can't be read.
    SetRoutine({"<3p|3p>", "<3p|3"});
    Select(Routine, {0, 1});
    Editor.RotateSelected();
    EXPECT_EQ(Routine.Lines(), (Lines{"<3p|3p>", "<3p|3"}));
}

TEST_F(RoutineFixture, TheRoutineFileKeepsPassingEntriesByteForByte) {
    ScratchDir dir;
    const Lines entries = {"<3p 3|3p 3>", "<(4xp,4x)|(4xp,4x)>", "3", "<3p|3>", "<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>"};
    SetRoutine(entries);
    Editor.SaveRoutine(dir.File("passing.txt"));
    EXPECT_EQ(ReadBytes(dir.File("passing.txt")),
              "<3p 3|3p 3>\r\n<(4xp,4x)|(4xp,4x)>\r\n3\r\n<3p|3>\r\n<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>\r\n");
    // A different routine is put in place first, so the entries checked below can only have come
    // from the file.
    SetRoutine({"5"});
    Editor.OpenRoutine(dir.File("passing.txt"));
    EXPECT_EQ(Routine.Lines(), entries);
}

TEST(PassingRoutine, ExportsAsASeamlessLoop) {
    ExportRequest r;
    r.Entries = {"<3p 3|3p 3>", "<3p 3 3 3|3p 3 3 3>", "<4p 3|3 4p>"};
    r.Routine = true;
    r.Cycles = 2;
    r.Look.Hands = true;
    const LoopPlan plan = PlanLoop(r);
    EXPECT_EQ(plan.Jugglers, 2);
    std::vector<Bitmap> frames;
    // The frame numbered plan.Frames is one past the loop's last, so in a seamless loop it must
    // look like frame 0. The middle frame must differ, which rules out a still picture passing the
    // test.
    DrawLoopFrames(r, plan, {0, plan.Frames / 2, plan.Frames}, [&](long long, const Bitmap& b) {
        frames.push_back(b);
        return true;
    });
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].Width(), StageWidthFor(2));
    const auto same = [](const Bitmap& x, const Bitmap& y) {
        return std::equal(x.Data(), x.Data() + static_cast<size_t>(x.Width()) * x.Height(), y.Data());
    };
    EXPECT_TRUE(same(frames[0], frames[2]));
    EXPECT_FALSE(same(frames[0], frames[1]));
    // The loop holds every entry.
    ExportSimulation sim(r);
    std::vector<std::string> seen;
    // Frames up to plan.Start are stepped but not recorded, so an entry seen only before the loop
    // begins doesn't count.
    while (sim.Frame() < plan.Start + plan.Frames) {
        sim.Step();
        const std::string& playing = sim.Unit().Playing().Siteswap;
        if (sim.Frame() > plan.Start && (seen.empty() || seen.back() != playing)) seen.push_back(playing);
    }
    for (const std::string& entry : r.Entries)
        EXPECT_NE(std::find(seen.begin(), seen.end(), entry), seen.end()) << entry;
}
