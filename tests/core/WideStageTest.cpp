// The stage for several jugglers: as many one-juggler stages wide, each
// juggler in a room of their own, passes flying between them, and the
// window's layout and the exported frames as wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "animator/core/EngineSupport.h"
#include "animator/core/ExportLoop.h"
#include "animator/core/Hands.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/Layout.h"
#include "animator/core/Mover.h"
#include "animator/core/Pictures.h"
#include "animator/core/Renderer.h"
#include "notation/Passing.h"

using namespace dcd;

namespace {

bool Same(const Bitmap& a, const Bitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + static_cast<size_t>(a.Width()) * a.Height(), b.Data());
}

// The wide stage at 1x as it should be composed: the background in every
// juggler's room, then each drawn ball cut with the mask and filled.
Bitmap ComposedWideStage(const Animator& u) {
    const int width = StageWidthFor(u.Tuning().Jugglers);
    Bitmap stage(width, StageRows);
    for (int left = 0; left < width; left += StageWidth)
        stage.CopyRect(Rect{left, 0, left + StageWidth, StageRows}, u.Sprites().Background,
                       Rect{0, 0, StageWidth, StageRows}, CopyMode::Copy);
    const int size = u.Drawn().BallSize;
    Bitmap mask(size, size), ball(size, size);
    mask.StretchDraw(Rect{0, 0, size, size}, u.Sprites().BallMask);
    ball.StretchDraw(Rect{0, 0, size, size}, u.Sprites().BallPicture);
    for (int i = 0; i < u.Drawn().Count; ++i) {
        const Ball& b = u.Drawn().Balls[i];
        const int x = DrawingPixel(b.X), y = DrawingPixel(b.Y);
        stage.CopyRect(Rect{x, y, x + size, y + size}, mask, Rect{0, 0, size, size}, CopyMode::And);
        stage.CopyRect(Rect{x, y, x + size, y + size}, ball, Rect{0, 0, size, size}, CopyMode::Or);
    }
    return stage;
}

bool InAir(const Ball& b) { return !b.Path.Waiting && b.Time > 0 && b.Time < b.FlightFrames; }

}  // namespace

TEST(WideStage, EachJugglerHasAOneJugglerStagesRoom) {
    // Up to four jugglers stand each where one juggler alone would, one room
    // further right per juggler; more share the four rooms' width, in order,
    // every hand on the stage.
    TuningState t;
    const HighestThrowSettings s = SettingsForHighestThrow(5);
    t.BallSize = s.BallSize;
    t.HandSpan = s.HandSpan;
    t.Scoop = s.Scoop;
    t.LeftThrowX = static_cast<int32_t>((322.0 - t.HandSpan - t.BallSize) / 2.0);
    t.RightThrowX = static_cast<int32_t>((t.HandSpan + 322.0 - t.BallSize) / 2.0);
    EXPECT_EQ(StageWidthFor(100), 4 * 322);
    for (int jugglers = 1; jugglers <= 4; ++jugglers) {
        t.Jugglers = jugglers;
        EXPECT_EQ(StageWidthFor(jugglers), 322 * jugglers);
        EXPECT_EQ(CatchScoop(t), t.Scoop);
        for (int j = 0; j < jugglers; ++j) {
            EXPECT_EQ(ThrowPointX(t, j, Hand::Left), t.LeftThrowX + 322 * j) << jugglers;
            EXPECT_EQ(ThrowPointX(t, j, Hand::Right), t.RightThrowX + 322 * j) << jugglers;
        }
    }
    for (int jugglers : {5, 8}) {
        t.Jugglers = jugglers;
        EXPECT_EQ(StageWidthFor(jugglers), 4 * 322);
        EXPECT_LT(CatchScoop(t), t.Scoop);
        double last = -1;
        for (int j = 0; j < jugglers; ++j) {
            const double left = ThrowPointX(t, j, Hand::Left), right = ThrowPointX(t, j, Hand::Right);
            EXPECT_GT(left, last) << jugglers << " juggler " << j;
            EXPECT_GT(right, left) << jugglers << " juggler " << j;
            EXPECT_GE(left - CatchScoop(t), 0) << jugglers;
            EXPECT_LE(right + CatchScoop(t) + t.BallSize, StageWidthFor(jugglers)) << jugglers;
            last = right;
        }
    }
}

TEST(WideStage, DrawnAtOneTimesIsTheBackgroundInEveryRoomAndTheBalls) {
    for (const std::string pattern : {"<3p 3|3p 3>", "<4p 3|3 4p>", "<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>"}) {
        HeadlessAnimator a;
        a.Start(pattern);
        StageRenderer renderer;
        const int width = StageWidthFor(ParsePassing(pattern).Jugglers());
        for (int frame = 0; frame < 200; ++frame) {
            a.Unit.FrameStep();
            if (frame % 7 != 0) continue;
            const Bitmap& drawn = renderer.Render(a.Unit, width, StageRows, false);
            ASSERT_TRUE(Same(drawn, ComposedWideStage(a.Unit))) << pattern << " frame " << frame;
        }
        // At 2x the shape is kept: balls as large across as down.
        const Bitmap& big = renderer.Render(a.Unit, ScaledStageWidth(2, a.Unit.Tuning().Jugglers), 2 * StageRows, true);
        EXPECT_EQ(big.Width(), 2 * width) << pattern;
    }
}

TEST(WideStage, PassesFlyFromHandToHandAndNeverCoverEachOther) {
    // A pass leaves the thrower's throw point and lands at the catcher's
    // catch point; two passes thrown together are never drawn over each
    // other (towards each other they go by at different heights, the same
    // way they fly different distances), and no ball leaves the stage's
    // sides or flies above its top.
    for (const std::string pattern :
         {"<3p|3p>", "<3p 3|3p 3>", "<4p 3|3 4p>", "<3p 3 3 3|3p 3 3 3>", "<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>"}) {
        HeadlessAnimator a;
        a.Start(pattern);
        const TuningState& t = a.Unit.Tuning();
        std::vector<double> lastX(MaxBalls, -1e9);
        int passesSeen = 0;
        for (int frame = 0; frame < 600; ++frame) {
            a.Unit.FrameStep();
            const DrawnFrame& d = a.Unit.Drawn();
            std::vector<const Ball*> passes;
            for (int i = 0; i < d.Count; ++i) {
                const Ball& b = d.Balls[i];
                ASSERT_GE(b.X, 0) << pattern << " frame " << frame;
                ASSERT_LE(b.X + d.BallSize, StageWidthFor(t.Jugglers)) << pattern << " frame " << frame;
                ASSERT_GE(b.Y, 0) << pattern << " frame " << frame;
                if (!InAir(b) || b.Path.FromJuggler == b.Path.ToJuggler) continue;
                passes.push_back(&b);
                const double from = ThrowPointX(t, b.Path.FromJuggler, b.Path.From);
                const double side = b.Path.To == Hand::Left ? -1 : 1;
                const double to = ThrowPointX(t, b.Path.ToJuggler, b.Path.To) + side * CatchScoop(t);
                EXPECT_GE(b.X, std::min(from, to) - 1) << pattern << " frame " << frame;
                EXPECT_LE(b.X, std::max(from, to) + 1) << pattern << " frame " << frame;
            }
            passesSeen += static_cast<int>(passes.size());
            for (size_t p = 0; p < passes.size(); ++p)
                for (size_t q = p + 1; q < passes.size(); ++q) {
                    if (passes[p]->Time != passes[q]->Time) continue;  // thrown at different moments
                    const bool covered = std::abs(passes[p]->X - passes[q]->X) < d.BallSize &&
                                         std::abs(passes[p]->Y - passes[q]->Y) < d.BallSize;
                    const auto said = [](const Ball* b) {
                        return std::to_string(b->Path.FromJuggler) + "->" + std::to_string(b->Path.ToJuggler) + " at " +
                               std::to_string(b->X) + "," + std::to_string(b->Y) + " t " + std::to_string(b->Time) +
                               "/" + std::to_string(b->FlightFrames);
                    };
                    EXPECT_FALSE(covered)
                        << pattern << " frame " << frame << ": " << said(passes[p]) << " and " << said(passes[q]);
                }
        }
        EXPECT_GT(passesSeen, 50) << pattern;
    }
}

TEST(WideStage, HandsStayInTheirJugglersRoom) {
    for (const std::string pattern : {"<3p|3p>", "<5p 5 5 5 5|5p 5 5 5 5>", "<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>"}) {
        HeadlessAnimator a;
        a.Start(pattern);
        for (int frame = 0; frame < 300; ++frame) {
            a.Unit.FrameStep();
            const std::vector<HandFigure> hands = ComputeHands(a.Unit);
            for (size_t k = 0; k < hands.size(); ++k) {
                const int juggler = static_cast<int>(k / 2);
                const double room = static_cast<double>(StageWidth) * juggler;
                EXPECT_GE(hands[k].CentreX - hands[k].Width / 2, room) << pattern << " hand " << k;
                EXPECT_LE(hands[k].CentreX + hands[k].Width / 2, room + StageWidth) << pattern << " hand " << k;
            }
        }
    }
}

TEST(WideStage, TheLayoutWidensTheStageForTheJugglers) {
    struct Case {
        int w, h;
        StageZoom zoom;
        int jugglers;
        int stageWidth, stageHeight;
    };
    const Case cases[] = {
        {808, 580, StageZoom::One, 2, 644, 482},     // two fit the window as it starts
        {1100, 580, StageZoom::One, 3, 966, 482},    // three in a window wide enough
        {808, 580, StageZoom::One, 3, 792, 395},     // a narrow window: lower, the same shape
        {1400, 1200, StageZoom::Two, 2, 1288, 964},  // all of 2x
        {1400, 1000, StageZoom::Fit, 2, 1122, 840},  // fitted to the height
        {1000, 1000, StageZoom::Fit, 2, 983, 736},   // fitted to the width
        {2000, 580, StageZoom::One, 5, 1288, 482},   // more than four share four rooms
    };
    for (const Case& c : cases) {
        const MainLayout l = ComputeMainLayout(c.w, c.h, c.zoom, c.jugglers);
        EXPECT_EQ(l.StageWidth, c.stageWidth) << c.w << "x" << c.h << " " << c.jugglers;
        EXPECT_EQ(l.StageHeight, c.stageHeight) << c.w << "x" << c.h << " " << c.jugglers;
        EXPECT_LE(l.StageLeft + l.StageWidth, c.w) << c.w << "x" << c.h << " " << c.jugglers;
        EXPECT_GE(l.StageLeft, 0) << c.w << "x" << c.h << " " << c.jugglers;
    }
    // One juggler's layout is the one it has always had.
    for (auto [w, h] : {std::pair{808, 580}, {600, 400}, {300, 800}}) {
        const MainLayout a = ComputeMainLayout(w, h), b = ComputeMainLayout(w, h, StageZoom::One, 1);
        EXPECT_EQ(std::tie(a.StageLeft, a.StageWidth, a.StageHeight),
                  std::tie(b.StageLeft, b.StageWidth, b.StageHeight));
    }
}

TEST(WideStage, ExportedFramesAreAsWideAsTheStage) {
    ExportRequest passing;
    passing.Entries = {"<3p 3|3p 3>"};
    passing.Look.Scale = 1.5;
    const LoopPlan plan = PlanLoop(passing);
    EXPECT_EQ(plan.Jugglers, 2);
    std::vector<Bitmap> frames;
    DrawLoopFrames(passing, plan, {0, plan.Frames}, [&](long long, const Bitmap& b) {
        frames.push_back(b);
        return true;
    });
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Width(), ScaledStageWidth(1.5, 2));
    EXPECT_EQ(frames[0].Width(), 966);
    EXPECT_TRUE(Same(frames[0], frames[1]));

    // A routine that also juggles alone: every frame as wide, one juggler in
    // the middle with the ground carried out to the sides.
    ExportRequest mixed;
    mixed.Entries = {"3", "<3p|3p>"};
    mixed.Routine = true;
    const LoopPlan mixedPlan = PlanLoop(mixed);
    EXPECT_EQ(mixedPlan.Jugglers, 2);
    int alone = 0;
    std::vector<long long> offsets;
    for (long long f = 0; f < mixedPlan.Frames; f += 16) offsets.push_back(f);
    ExportSimulation sim(mixed);
    DrawLoopFrames(mixed, mixedPlan, offsets, [&](long long offset, const Bitmap& b) {
        EXPECT_EQ(b.Width(), 644) << offset;
        while (sim.Frame() <= mixedPlan.Start + offset) sim.Step();
        if (sim.Unit().Tuning().Jugglers != 1) return true;
        ++alone;
        for (int y = 0; y < StageRows; y += 37) {
            EXPECT_EQ(b.Pixel(0, y), b.Pixel(160, y)) << y;
            EXPECT_EQ(b.Pixel(643, y), b.Pixel(483, y)) << y;
        }
        return true;
    });
    EXPECT_GT(alone, 0);
}
