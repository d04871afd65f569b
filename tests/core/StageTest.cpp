/*
 * Checks the animator's stage geometry and drawing without a window, along with the main window's
 * layout. Where an animator is needed, the tests write tuning values or ball fields through
 * AnimatorTestAccess, call one calculation and compare the result with worked numbers. The sprite
 * test goes further: it loads pictures, plants a ball, steps a frame and reads pixels back from
 * the stage. The background and layout tests call free functions and need no animator.
 */
#include <gtest/gtest.h>

#include "animator/core/HeadlessHost.h"
#include "animator/core/Layout.h"
#include "animator/core/Pictures.h"
#include "tests/support/AnimatorTestAccess.h"
#include "tests/support/StagePicture.h"

using namespace dcd;

TEST(Stage, ThrowPositionsAreCentredOnTheStage) {
    struct Case {
        int span, size, left, right;
    };
    // The hands and the ball's width are centred together on a stage 322 wide: (322 - 20 - 50) / 2
    // = 126, and the right hand is one span further at 176. An odd span rounds the left side down:
    // (322 - 20 - 51) / 2 = 125.5 gives 125, then 125 + 51 = 176.
    const Case cases[] = {{50, 20, 126, 176}, {100, 20, 101, 201}, {51, 20, 125, 176}, {200, 50, 36, 236}};
    HeadlessAnimator a;
    for (const auto& c : cases) {
        AnimatorTestAccess::Tuning(a.Unit).HandSpan = c.span;
        AnimatorTestAccess::Tuning(a.Unit).BallSize = static_cast<uint8_t>(c.size);
        AnimatorTestAccess::UpdateThrowPositions(a.Unit);
        EXPECT_EQ(a.Unit.Tuning().LeftThrowX, c.left) << c.span << "/" << c.size;
        EXPECT_EQ(a.Unit.Tuning().RightThrowX, c.right) << c.span << "/" << c.size;
    }
}

TEST(Stage, GravityLiftsTheHighestThrowToTheTop) {
    HeadlessAnimator a;
    AnimatorTestAccess::Tuning(a.Unit).StageHeight = 482;
    AnimatorTestAccess::Tuning(a.Unit).MaxThrow = 5;
    AnimatorTestAccess::Tuning(a.Unit).DwellRatio = 0.5;
    // Rising and falling over a height h in T frames takes a gravity of 8h / T^2. Here T is 9 * (5
    // - 0.5) = 40.5 frames, not rounded, and 3376 is 8 * 422.
    EXPECT_DOUBLE_EQ(a.Unit.ComputeGravity(9), 3376 / (40.5 * 40.5));
    EXPECT_NEAR(a.Unit.ComputeGravity(9), 2.0582, 1e-4);
}

TEST(Stage, RescaledTimesKeepTheirPlaceInTheThrow) {
    struct Case {
        int old, now;
        double throwValue, time, newTime, flight;
    };
    // A time scales by now / old and loses its fraction: 20 * 9 / 8 = 22.5 gives 22, and 22 * 8 /
    // 9 = 19.6 gives 19. A negative time, before the throw, scales too. The flight is worked out
    // from the new beat, 9 * (5 - 0.5) = 40.5, kept as 40.
    const Case cases[] = {
        {8, 9, 5, 20, 22, 40},
        {8, 9, 5, -8, -9, 40},
        {9, 8, 5, 22, 19, 36},
        {8, 9, 3, 20, 22, 22},
    };
    for (const auto& c : cases) {
        HeadlessAnimator a;
        AnimatorTestAccess::BallCount(a.Unit) = 1;
        AnimatorTestAccess::Tuning(a.Unit).DwellRatio = 0.5;
        AnimatorTestAccess::Balls(a.Unit)[0].Throw = c.throwValue;
        AnimatorTestAccess::Balls(a.Unit)[0].Time = c.time;
        // The new beat length must be in place before the call, which is handed only the old one.
        AnimatorTestAccess::Tuning(a.Unit).FramesPerBeat = static_cast<uint8_t>(c.now);
        AnimatorTestAccess::RescaleBallTimes(a.Unit, c.old);
        EXPECT_EQ(a.Unit.Balls()[0].Time, c.newTime) << c.old << "->" << c.now << " at " << c.time;
        EXPECT_EQ(a.Unit.Balls()[0].FlightFrames, c.flight);
    }
}

TEST(Stage, BackgroundRows) {
    Bitmap back;
    PaintDefaultBackground(back);
    ASSERT_EQ(back.Width(), 322);
    ASSERT_EQ(back.Height(), 482);
    struct Row {
        int row;
        uint32_t colour;
    };
    // The rows lie around the change of gradient: black to blue ends at row 241, and blue towards
    // white starts at 242. Rows 0 and 1 share a shade, as do 240 and 241.
    const Row rows[] = {{0, Rgb(0, 0, 1)},     {1, Rgb(0, 0, 1)},     {240, Rgb(0, 0, 254)},
                        {241, Rgb(0, 0, 254)}, {242, Rgb(0, 0, 255)}, {481, Rgb(253, 253, 255)}};
    for (const auto& r : rows)
        for (int x : {0, 161, 321}) EXPECT_EQ(back.Pixel(x, r.row), r.colour) << r.row << "," << x;
}

TEST(Stage, SpritesCutAHoleAndFillIt) {
    // One ball of 50 pixels over a plain background: inside the disc the
    // ball's colours, outside it the background, and at the stage's edge the
    // part outside is left out.
    HeadlessAnimator a;
    a.Start("1");
    Animator& u = a.Unit;
    // The offsets 0, 25 and 49 below are the edges and middle of a ball of exactly this size.
    ASSERT_EQ(u.Tuning().BallSize, 50);
    const uint32_t plain = Rgb(0x10, 0x60, 0x90);
    u.LoadBackground(Bitmap(322, 482, plain));
    const uint32_t centre = u.Sprites().ScaledBall.Pixel(25, 25);
    // With a black centre, a hole that was cut but never filled would look like a drawn ball.
    ASSERT_NE(centre & 0xFFFFFF, 0u);

    struct Case {
        int x, y;
    };
    // The first place is wholly on the stage, the second runs over the right and bottom edges, the
    // third over the left and top.
    for (const Case& c : {Case{100, 200}, Case{290, 450}, Case{-25, -10}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        AnimatorTestAccess::Balls(u)[0].X = c.x;
        AnimatorTestAccess::Balls(u)[0].Y = c.y;
        AnimatorTestAccess::Balls(u)[0].Time = 1;
        u.FrameStep();
        for (int dy : {0, 25, 49}) {
            for (int dx : {0, 25, 49}) {
                const int sx = c.x + dx, sy = c.y + dy;
                // Each of the two cut-off places keeps four of its nine points: at x = 290 the
                // offset 49 gives 339, past the last column, 321.
                if (sx < 0 || sy < 0 || sx >= 322 || sy >= 482) continue;
                const uint32_t expected =
                    u.Sprites().ScaledMask.Pixel(dx, dy) == White ? plain : u.Sprites().ScaledBall.Pixel(dx, dy);
                EXPECT_EQ(StageOf(u).Pixel(sx, sy), expected) << dx << "," << dy;
            }
        }
    }

    // A loaded ball picture shows inside the disc and is ORed into the
    // background outside it.
    const uint32_t picture = Rgb(0x81, 0x02, 0x04);
    // The picture shares no bits with the background, so their OR, Rgb(0x91, 0x62, 0x94), differs
    // from both. Seeing the bare picture at the centre therefore proves that the hole was cut
    // first.
    u.LoadBall(Bitmap(50, 50, picture));
    AnimatorTestAccess::Balls(u)[0].X = 100;
    AnimatorTestAccess::Balls(u)[0].Y = 200;
    AnimatorTestAccess::Balls(u)[0].Time = 1;
    u.FrameStep();
    const Bitmap& stage = StageOf(u);
    EXPECT_EQ(stage.Pixel(125, 225), picture);
    EXPECT_EQ(stage.Pixel(100, 200), plain | picture);
}

TEST(Stage, MainWindowLayout) {
    const MainLayout design = ComputeMainLayout(808, 580);
    EXPECT_EQ(design.WindowWidth, 808);
    EXPECT_EQ(design.StageLeft, 240);
    EXPECT_EQ(design.StageTop, 8);
    EXPECT_EQ(design.StageWidth, 322);
    EXPECT_EQ(design.StageHeight, 482);
    EXPECT_EQ(design.PatternBoxLeft, 240);
    EXPECT_EQ(design.PatternBoxTop, 502);
    EXPECT_EQ(design.PatternBoxWidth, 235);
    EXPECT_EQ(design.IconLeft, 479);
    EXPECT_EQ(design.IconTop, 502);
    EXPECT_EQ(design.JuggleButtonLeft, 506);
    EXPECT_EQ(design.JuggleButtonTop, 502);

    // The stage keeps its proportions: 304 * 322 / 482 gives 203. The pattern box takes the whole
    // loss in width, 235 - (322 - 203) = 116, and stays 12 below the stage: 7 + 304 + 12 = 323.
    const MainLayout small = ComputeMainLayout(600, 400);
    EXPECT_EQ(small.StageWidth, 203);
    EXPECT_EQ(small.StageHeight, 304);
    EXPECT_EQ(small.StageLeft, 195);
    EXPECT_EQ(small.StageTop, 7);
    EXPECT_EQ(small.PatternBoxWidth, 116);
    EXPECT_EQ(small.PatternBoxTop, 323);

    // A width of 300 is raised to 500, and the extra height does not stretch the stage beyond 482.
    const MainLayout tall = ComputeMainLayout(300, 800);
    EXPECT_EQ(tall.WindowWidth, 500);
    EXPECT_EQ(tall.StageHeight, 482);
    EXPECT_EQ(tall.StageLeft, static_cast<int>((500 - 322) / 2.0) - 3);
}
