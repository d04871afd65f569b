// One loop of a pattern or a routine, its GIF timing, and the written file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "animator/core/EngineSupport.h"
#include "animator/core/Export.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/Renderer.h"
#include "notation/Transition.h"
#include "tests/core/CliRunner.h"
#include "tests/core/RoutineTestSupport.h"

using namespace dcd;
using dcd::test::FilesIn;
using dcd::test::MessageOf;
using dcd::test::ScratchDir;

namespace {

ExportRequest PatternRequest(const std::string& pattern, bool hands = true) {
    ExportRequest r;
    r.Entries = {pattern};
    r.Look.Hands = hands;
    return r;
}

ExportRequest RoutineRequest(std::vector<std::string> entries, int cycles) {
    ExportRequest r;
    r.Entries = std::move(entries);
    r.Routine = true;
    r.Cycles = cycles;
    r.Look.Hands = true;
    return r;
}

// The frames drawn at the given steps after the loop's start.
std::vector<Bitmap> FramesAt(const ExportRequest& request, const LoopPlan& plan,
                             const std::vector<long long>& offsets) {
    std::vector<Bitmap> frames;
    DrawLoopFrames(request, plan, offsets, [&](long long, const Bitmap& b) {
        frames.push_back(b);
        return true;
    });
    return frames;
}

bool Same(const Bitmap& a, const Bitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + static_cast<size_t>(a.Width()) * a.Height(), b.Data());
}

}  // namespace

TEST(ExportLoop, APatternLoopsOnceAndTwiceWhenItsPeriodIsOdd) {
    // The loop is the pattern's throws at its frames per beat: an odd period
    // swaps the hands, so it takes two passes to come back.
    for (const char* pattern : {"3", "51", "531", "744", "97531", "441", "5551", "b97531"}) {
        SCOPED_TRACE(pattern);
        const std::string p = pattern;
        int highest = 0;
        for (char c : p) highest = std::max(highest, ThrowValue(static_cast<unsigned char>(c)));
        const long long beats = static_cast<long long>(p.size()) * (p.size() % 2 ? 2 : 1);
        const ExportRequest request = PatternRequest(p);
        const LoopPlan plan = PlanLoop(request);
        EXPECT_EQ(plan.Frames, SettingsForHighestThrow(highest).FramesPerBeat * beats);

        // The frame after the last is the first, exactly, hands and all; half
        // way through an odd loop the hands are swapped, so it is not.
        const auto frames = FramesAt(request, plan, {0, plan.Frames / 2, plan.Frames});
        EXPECT_TRUE(Same(frames[0], frames[2]));
        if (p.size() % 2) {
            EXPECT_FALSE(Same(frames[0], frames[1]));
        }
    }
}

TEST(ExportLoop, SynchronousAndMultiplexPatternsLoopOverTheirHandCycle) {
    // The loop is the beats until the hands repeat, at the highest throw's
    // frames per beat, and the frame after the last is the first.
    const struct {
        const char* pattern;
        int highest;
        long long beats;
    } cases[] = {{"(4,4)", 4, 2},      {"(6x,4)*", 6, 4},     {"[43]23", 4, 6},
                 {"([44x],2)*", 4, 4}, {"4x1(4x,3x)*", 4, 8}, {"(2x,[22x])", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const ExportRequest request = PatternRequest(c.pattern);
        const LoopPlan plan = PlanLoop(request);
        EXPECT_EQ(plan.Frames, SettingsForHighestThrow(c.highest).FramesPerBeat * c.beats);
        const auto frames = FramesAt(request, plan, {0, plan.Frames / 2, plan.Frames});
        EXPECT_TRUE(Same(frames[0], frames[2]));
    }
    // A routine mixing the kinds, with a fresh start into 5 balls, comes back too.
    const ExportRequest routine = RoutineRequest({"3", "(4,2x)*", "(2x,[22x])", "5"}, 2);
    const LoopPlan plan = PlanLoop(routine);
    EXPECT_GT(plan.Frames, 0);
    const auto frames = FramesAt(routine, plan, {0, plan.Frames});
    EXPECT_TRUE(Same(frames[0], frames[1]));
    EXPECT_EQ(MessageOf([&] { PlanLoop(PatternRequest("(4,3)")); }),
              "Cannot export '(4,3)': it is not a valid siteswap, so it never comes back to where it began");
}

TEST(ExportLoop, ColouredBallsLoopUntilEveryBallIsBackInItsOwnPlace) {
    // Without colours the loop may end with the balls traded round; with them
    // that shows as balls changing colour at the seam. The coloured loop is a
    // whole number of the plain one, and across its seam every ball is where
    // it began, in its own colour.
    const struct {
        const char* pattern;
        long long repeats;  // plain loops in the coloured one
    } cases[] = {{"24[54]", 3}, {"(6x,4)*", 3}, {"5", 5}, {"531", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        ExportRequest coloured = PatternRequest(c.pattern);
        coloured.Look.Colours = true;
        const LoopPlan plain = PlanLoop(PatternRequest(c.pattern));
        const LoopPlan plan = PlanLoop(coloured);
        EXPECT_EQ(plan.Frames, plain.Frames * c.repeats);

        ExportSimulation sim(coloured);
        while (sim.Frame() <= plan.Start) sim.Step();
        const DrawnFrame first = sim.Unit().Drawn();
        while (sim.Frame() <= plan.Start + plan.Frames) sim.Step();
        const DrawnFrame again = sim.Unit().Drawn();
        ASSERT_EQ(first.Count, again.Count);
        for (int i = 0; i < first.Count; ++i) {
            EXPECT_EQ(first.Balls[i].X, again.Balls[i].X) << "ball " << i;
            EXPECT_EQ(first.Balls[i].Y, again.Balls[i].Y) << "ball " << i;
        }
        const auto frames = FramesAt(coloured, plan, {0, plan.Frames});
        EXPECT_TRUE(Same(frames[0], frames[1]));
        // Drawn in colour over the plain loop, the seam shows.
        if (c.repeats > 1) {
            const auto jump = FramesAt(coloured, plain, {0, plain.Frames});
            EXPECT_FALSE(Same(jump[0], jump[1]));
        }
    }
}

TEST(ExportLoop, TheOptionsValuesChangeTheLoop) {
    ExportRequest request = PatternRequest("531");
    request.Look.FramesPerBeat = 12;
    request.Look.BallSize = 40;
    EXPECT_EQ(PlanLoop(request).Frames, 12 * 6);
    request.DwellRatio = "0.8";
    EXPECT_EQ(PlanLoop(request).Frames, 12 * 6);
}

TEST(ExportLoop, ARoutineIsEachEntryForItsCyclesWithItsTransitions) {
    // At the end of an entry's last pass the next one is juggled: the pass
    // just begun plays out, then the transition throws, then the entry's own
    // passes; all three entries are 3-ball patterns with 5 as highest throw,
    // so every beat takes the same frames.
    const std::vector<std::string> entries = {"531", "51", "5511"};
    const int fpb = SettingsForHighestThrow(5).FramesPerBeat;
    for (int cycles : {1, 2, 3}) {
        SCOPED_TRACE(cycles);
        long long beats = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string& before = entries[(i + entries.size() - 1) % entries.size()];
            beats += static_cast<long long>(before.size() + Transition(before, entries[i], 3).size() +
                                            cycles * entries[i].size());
        }
        const long long passes = beats % 2 ? 2 : 1;  // hands swapped after an odd count
        const ExportRequest request = RoutineRequest(entries, cycles);
        const LoopPlan plan = PlanLoop(request);
        EXPECT_EQ(plan.Frames, fpb * beats * passes);
        const auto frames = FramesAt(request, plan, {0, plan.Frames});
        EXPECT_TRUE(Same(frames[0], frames[1]));
    }
}

TEST(ExportLoop, RoutinesWithRetunesAndFreshStartsComeBackToo) {
    // Different highest throws retune between entries; different ball
    // counts start the balls afresh.
    for (const auto& entries :
         {std::vector<std::string>{"744", "97531", "645"}, std::vector<std::string>{"744", "531", "97531"}}) {
        const ExportRequest request = RoutineRequest(entries, 2);
        const LoopPlan plan = PlanLoop(request);
        EXPECT_GT(plan.Frames, 0);
        const auto frames = FramesAt(request, plan, {0, plan.Frames});
        EXPECT_TRUE(Same(frames[0], frames[1])) << entries[1];
    }
}

TEST(ExportLoop, RefusesWhatHasNoLoop) {
    struct Case {
        std::vector<std::string> entries;
        bool routine;
        const char* message;
    };
    const Case cases[] = {
        {{"543"}, false, "Cannot export '543': it is not a valid siteswap, so it never comes back to where it began"},
        {{"5A1"}, false, "Cannot export '5A1': it is not a valid siteswap, so it never comes back to where it began"},
        {{"531", ""},
         true,
         "Cannot export routine entry 2 '': it is not a valid siteswap, so it never comes back to where it began"},
        {{}, true, "The routine has no entries"},
    };
    for (const Case& c : cases) {
        ExportRequest r;
        r.Entries = c.entries;
        r.Routine = c.routine;
        EXPECT_EQ(MessageOf([&] { PlanLoop(r); }), c.message);
    }
    ExportRequest dwell = PatternRequest("531");
    dwell.DwellRatio = "5";
    dwell.DwellSource = "--dwell";
    EXPECT_EQ(
        MessageOf([&] { PlanLoop(dwell); }),
        "The dwell ratio must be below the pattern's highest throw (5), not 5. The dwell ratio comes from --dwell");
}

TEST(GifTiming, EverySecondFrameKeepingToTheScreensTime) {
    for (long long frames : {1LL, 2LL, 3LL, 5LL, 7LL, 18LL, 54LL, 60LL, 61LL, 145LL, 1999LL}) {
        SCOPED_TRACE(frames);
        const auto times = GifFrameTimes(frames);
        ASSERT_FALSE(times.empty());
        EXPECT_EQ(times.size(), static_cast<size_t>(std::max(1LL, frames / 2)));
        long long total = 0;
        for (size_t i = 0; i < times.size(); ++i) {
            EXPECT_EQ(times[i].Offset, static_cast<long long>(2 * i));
            EXPECT_GE(times[i].Delay, 2);
            // Odd loops too: no picture is held longer than the others.
            if (frames >= 5) {
                EXPECT_TRUE(times[i].Delay == 3 || times[i].Delay == 4) << i << ": " << times[i].Delay;
            }
            // Each picture shows within a screen frame (and the rounding) of its
            // screen frame's time: an odd loop spreads one extra frame.
            const double screenFrame = 100.0 / ScreenFramesPerSecond;
            EXPECT_LE(std::abs(total - times[i].Offset * screenFrame), screenFrame + 0.5) << i;
            total += times[i].Delay;
        }
        const double screen = frames * 100.0 / ScreenFramesPerSecond;
        EXPECT_LE(std::abs(total - screen), std::max(0.5, screen * 0.05));
        if (frames >= 18) {
            EXPECT_LE(std::abs(total - screen), 0.5);
        }
    }
}

TEST(ExportFile, WritesAGifOrWebPWholeAndNothingOnFailure) {
    ScratchDir dir;
    const ExportRequest request = PatternRequest("531");
    const ExportResult gif = ExportAnimation(request, dir.File("531.gif"));
    const std::string bytes = test::ReadBytes(dir.File("531.gif"));
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    EXPECT_EQ(gif.Bytes, bytes.size());
    EXPECT_EQ(gif.LoopFrames, 54);
    EXPECT_EQ(gif.Pictures, 27u);
    EXPECT_NEAR(gif.Seconds, 54.0 / 64, 0.006);

    // Encoded without a progress callback: the same bytes.
    ExportResult direct;
    EXPECT_EQ(EncodeGif(request, PlanLoop(request), {}, direct), bytes);

    const ExportResult webp = ExportAnimation(request, dir.File("531.WebP"));
    const std::string riff = test::ReadBytes(dir.File("531.WebP"));
    EXPECT_EQ(riff.substr(0, 4), "RIFF");
    EXPECT_EQ(riff.substr(8, 4), "WEBP");
    EXPECT_EQ(webp.Pictures, 27u);
    EXPECT_EQ(FilesIn(dir.Path()), 2u);

    // A failed export leaves an existing file as it was and no other file.
    test::WriteBytes(dir.File("old.gif"), "keep");
    EXPECT_NE(MessageOf([&] { ExportAnimation(PatternRequest("543"), dir.File("old.gif")); }), "(no error)");
    EXPECT_EQ(MessageOf([&] { ExportAnimation(request, dir.File("no/such/a.gif")); }),
              "Cannot create file " + dir.File("no/such/a.gif") + ": No such file or directory");
    EXPECT_EQ(MessageOf([&] { ExportAnimation(request, dir.File("a.png")); }),
              "An animation is written as .gif or .webp, not " + dir.File("a.png"));
    EXPECT_EQ(test::ReadBytes(dir.File("old.gif")), "keep");
    EXPECT_EQ(FilesIn(dir.Path()), 3u);

    // Cancelled half way: nothing written.
    int calls = 0;
    EXPECT_THROW(ExportAnimation(request, dir.File("cancelled.gif"), [&](double f) { return ++calls < 5 || f < 0; }),
                 ExportCancelled);
    EXPECT_FALSE(std::filesystem::exists(dir.File("cancelled.gif")));
    EXPECT_EQ(FilesIn(dir.Path()), 3u);
}

TEST(ExportFile, ReplacesAnExistingFileWholeOrNotAtAll) {
    ScratchDir dir;
    const std::string path = dir.File("a.gif");
    test::WriteBytes(path, "an older, longer file that the export replaces");
    const ExportResult result = ExportAnimation(PatternRequest("531"), path);
    EXPECT_EQ(test::ReadBytes(path).size(), result.Bytes);
    EXPECT_EQ(test::ReadBytes(path).substr(0, 6), "GIF89a");
    std::filesystem::create_directory(dir.File("folder.gif"));
    EXPECT_EQ(MessageOf([&] { ExportAnimation(PatternRequest("531"), dir.File("folder.gif")); }),
              "Cannot create file " + dir.File("folder.gif") + ": Is a directory");
    EXPECT_EQ(FilesIn(dir.Path()), 2u);
}

TEST(ExportCli, WritesTheFileOrExplainsAndLeavesNone) {
    ScratchDir dir;
    const std::string out = dir.File("744.gif");
    const auto ok = test::RunCli("export 744 --hands --scale 2 -o " + out, true);
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
    EXPECT_EQ(ok.out.find("exporting"), std::string::npos);  // no progress line off a terminal
    EXPECT_NE(ok.out.find("21 frames"), std::string::npos) << ok.out;
    EXPECT_EQ(test::ReadBytes(out).substr(0, 6), "GIF89a");
    // Coloured, vanilla 5 loops over ten beats, not two: 10 x 9 screen frames.
    const auto coloured = test::RunCli("export 5 --colour-balls -o " + dir.File("5.gif"), true);
    EXPECT_EQ(coloured.exitCode, 0) << coloured.out;
    EXPECT_NE(coloured.out.find("(90 screen frames)"), std::string::npos) << coloured.out;

    test::WriteBytes(dir.File("routine.txt"), "531\r\n51 \xAB\r\n5511\r\n");
    const auto routine =
        test::RunCli("export --routine " + dir.File("routine.txt") + " --cycles 2 -o " + dir.File("r.gif"));
    EXPECT_EQ(routine.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File("r.gif")));

    struct Case {
        std::string args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"export 543 -o " + dir.File("x.gif"), 1, "not a valid siteswap"},
        {"export 531 -o " + dir.File("none/x.gif"), 1, "Cannot create file"},
        {"export 531 --dwell 9 -o " + dir.File("x.gif"), 1, "dwell ratio must be below"},
        {"export --routine " + dir.File("missing.txt") + " -o " + dir.File("x.gif"), 1, "Cannot open file"},
        {"export 531", 2, "needs -o"},
        {"export 531 -o " + dir.File("x.bmp"), 2, "written as .gif or .webp"},
        {"export 531 --scale 0 -o " + dir.File("x.gif"), 2, "--scale takes"},
        {"export 531 --cycles 2 -o " + dir.File("x.gif"), 2, "--cycles is for a routine"},
        {"export 531 744 -o " + dir.File("x.gif"), 2, "takes one pattern"},
        {"export 531 --colour-balls=yes -o " + dir.File("x.gif"), 2, "--colour-balls takes no value"},
    };
    for (const Case& c : cases) {
        const auto r = test::RunCli(c.args, true);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_EQ(FilesIn(dir.Path()), 4u);  // 744.gif, 5.gif, routine.txt, r.gif, and nothing else
}
