// The stage drawn at any size: at 1x exactly the stage composed pixel by
// pixel from the background, the ball's mask and the ball at the ball size,
// as sharp at 2x, hands behind the balls, and the zoomed layouts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "animator/core/EngineSupport.h"
#include "animator/core/Hands.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/Layout.h"
#include "animator/core/Pictures.h"
#include "animator/core/Renderer.h"
#include "tests/support/AnimatorTestAccess.h"

using namespace dcd;

namespace {

bool Same(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

std::set<uint32_t> ColoursOf(const Bitmap& b, const Rect& r) {
    std::set<uint32_t> colours;
    for (int y = std::max(0, r.Top); y < std::min(b.Height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(b.Width(), r.Right); ++x) colours.insert(b.Pixel(x, y));
    return colours;
}

// The 1x stage as it has always been composed: the background, then each
// drawn ball in order, the mask at the ball size cutting a black hole into
// the stage and the ball at that size filling it.
Bitmap ComposedStage(const Animator& u) {
    Bitmap stage(StageWidth, StageRows);
    const Rect whole{0, 0, StageWidth, StageRows};
    stage.CopyRect(whole, u.Sprites().Background, whole, CopyMode::Copy);
    const int size = u.Drawn().BallSize;
    Bitmap mask(size, size), ball(size, size);
    const Rect source{0, 0, size, size};
    mask.StretchDraw(source, u.Sprites().BallMask);
    ball.StretchDraw(source, u.Sprites().BallPicture);
    for (int i = 0; i < u.Drawn().Count; ++i) {
        const Ball& b = u.Drawn().Balls[static_cast<size_t>(i)];
        const int x = DrawingPixel(b.X), y = DrawingPixel(b.Y);
        const Rect target{x, y, x + size, y + size};
        stage.CopyRect(target, mask, source, CopyMode::And);
        stage.CopyRect(target, ball, source, CopyMode::Or);
    }
    return stage;
}

}  // namespace

TEST(Renderer, AtOneTimesWithoutHandsItIsTheComposedStage) {
    // Balls overlapping, crossing the stage's edge, a loaded ball picture and
    // background, a retune under way.
    struct Case {
        const char* pattern;
        bool loadPictures;
    };
    for (const Case& c : {Case{"5", false}, Case{"~1", false}, Case{"97531", true}, Case{"b", true}}) {
        SCOPED_TRACE(c.pattern);
        HeadlessAnimator a;
        a.Start(c.pattern);
        if (c.loadPictures) {
            Bitmap back(200, 300, Rgb(20, 140, 60));
            a.Unit.LoadBackground(back);
            Bitmap ball(37, 41, Rgb(200, 200, 0));
            for (int y = 0; y < 41; ++y) ball.SetPixel(y % 37, y, Rgb(0, 90, 250));
            a.Unit.LoadBall(ball);
        }
        StageRenderer renderer;
        for (int frame = 1; frame <= 600; ++frame) {
            a.Unit.FrameStep();
            if (frame == 300) {
                // The highest throw falls: a retune after the change. (Assigning
                // "3" trips a false GCC 12 warning.)
                a.Host.Pattern.assign(1, '3');
                a.Unit.Juggle();
            }
            if (frame % 37 != 0) continue;
            ASSERT_TRUE(Same(renderer.Render(a.Unit, StageWidth, StageRows, false), ComposedStage(a.Unit)))
                << "frame " << frame;
        }
    }
}

TEST(Renderer, TwiceAsLargeIsDrawnFromThePictureWithEdgesAsHard) {
    // One ball of the built-in picture at 20 pixels over a plain background.
    HeadlessAnimator a;
    a.Start("1");
    const uint32_t plain = Rgb(0x10, 0x60, 0x90);
    a.Unit.LoadBackground(Bitmap(322, 482, plain));
    a.Unit.Settings().Set(Setting::BallSize, 20, ChangedBy::Juggler);
    Ball& b = AnimatorTestAccess::Drawn(a.Unit).Balls[0];
    b = Ball{};
    b.X = 100;
    b.Y = 200;
    AnimatorTestAccess::Drawn(a.Unit).Count = 1;
    AnimatorTestAccess::Drawn(a.Unit).BallSize = 20;
    const std::set<uint32_t> pictureColours = ColoursOf(a.Unit.Sprites().BallPicture, Rect{0, 0, 50, 50});

    StageRenderer renderer;
    std::vector<size_t> distinct;
    for (int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        const Bitmap& stage = renderer.Render(a.Unit, StageWidth * scale, StageRows * scale, false);
        const Rect ball{100 * scale, 200 * scale, 120 * scale, 220 * scale};
        // Every pixel is the background or a colour of the ball picture:
        // nothing is blended, however large the stage.
        std::set<uint32_t> inside = ColoursOf(stage, ball);
        for (uint32_t c : inside) EXPECT_TRUE(c == plain || pictureColours.count(c)) << std::hex << c;
        // Across the middle row the edge goes from background to ball in one
        // step on each side, and the ball is `scale` times as wide.
        const int row = (200 + 10) * scale;
        int first = -1, last = -1;
        for (int x = 90 * scale; x < 130 * scale; ++x) {
            if (stage.Pixel(x, row) == plain) continue;
            if (first < 0) first = x;
            last = x;
        }
        EXPECT_NEAR(last - first + 1, 20 * scale, scale);
        EXPECT_EQ(stage.Pixel(first - 1, row), plain);
        EXPECT_EQ(stage.Pixel(last + 1, row), plain);
        inside.erase(plain);
        distinct.push_back(inside.size());
    }
    // Drawn from the 50-pixel picture, a larger ball shows more of its
    // shading than an enlarged small one would.
    EXPECT_GT(distinct[1], distinct[0]);
    EXPECT_GT(distinct[2], distinct[1]);
}

TEST(Hands, FollowTheDwellAndGoBackToCatch) {
    HeadlessAnimator a;
    a.Start("3");
    Animator& u = a.Unit;
    const double fpb = u.Tuning().FramesPerBeat, flight = std::trunc((3 - u.Tuning().DwellRatio) * fpb),
                 size = u.Tuning().BallSize;
    const double L = u.Tuning().LeftThrowX, R = u.Tuning().RightThrowX, S = u.Tuning().Scoop;
    struct Case {
        const char* what;
        double throwValue, time;  // one ball: its throw and its time in it
        Hand from, to;            // its flight's hands
        double x;
        double leftCentre, rightCentre;
    };
    const Case cases[] = {
        // In the left hand's dwell: that hand is under the ball; the right
        // hand, with nothing coming, rests at its throw point.
        {"held left", 3, flight + 1, Hand::Right, Hand::Left, L - S / 2, L - S / 2 + size / 2, R + size / 2},
        // Just thrown by the right hand towards the left: the right hand is
        // still at its throw point, the left one on its way to catch.
        {"thrown from the right", 3, 0, Hand::Right, Hand::Left, R, L - S + size / 2, R + size / 2},
        // A 4x (even, yet across) from the right: the flight says which hand
        // threw, not the throw's parity.
        {"4x thrown from the right", 4, 0, Hand::Right, Hand::Left, R, L - S + size / 2, R + size / 2},
        // About to land in the left hand: that hand is at its catch point.
        {"landing left", 3, flight, Hand::Right, Hand::Left, L - S, L - S + size / 2, R + size / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimatorTestAccess::Drawn(u).Count = 1;
        AnimatorTestAccess::Drawn(u).Balls[0] = Ball{};
        Ball& b = AnimatorTestAccess::Drawn(u).Balls[0];
        b.Throw = c.throwValue;
        b.Time = c.time;
        b.Direction = c.to == Hand::Left ? -1 : 1;
        b.Path.From = c.from;
        b.Path.To = c.to;
        AnimatorTestAccess::Drawn(u).Balls[0].X = c.x;
        const auto hands = ComputeHands(u);
        // Within the stage, a pixel in from its edge.
        const auto inside = [&](double centre) {
            return std::clamp(centre, hands[0].Width / 2 + 1, StageWidth - hands[0].Width / 2 - 1);
        };
        EXPECT_NEAR(hands[0].CentreX, inside(c.leftCentre), 1e-9);
        EXPECT_NEAR(hands[1].CentreX, inside(c.rightCentre), 1e-9);
        EXPECT_GT(hands[0].Top, u.Tuning().StageHeight - 50);  // below a held ball's top
        EXPECT_LT(hands[0].Top, u.Tuning().StageHeight - 50 + size);
    }
}

TEST(Hands, AreDrawnBehindTheBallsOnlyWhenShown) {
    HeadlessAnimator a;
    a.Start("3");
    for (int i = 0; i < 400; ++i) a.Unit.FrameStep();
    StageRenderer renderer;
    const Bitmap without = renderer.Render(a.Unit, StageWidth, StageRows, false);
    const Bitmap with = renderer.Render(a.Unit, StageWidth, StageRows, true);
    const auto hands = ComputeHands(a.Unit);
    int changed = 0;
    for (int y = 0; y < StageRows; ++y)
        for (int x = 0; x < StageWidth; ++x) {
            if (with.Pixel(x, y) == without.Pixel(x, y)) continue;
            ++changed;
            // Every changed pixel lies in a hand, where no ball covers it.
            const bool inHand = std::any_of(hands.begin(), hands.end(), [&](const HandFigure& h) {
                return std::abs(x + 0.5 - h.CentreX) <= h.Width / 2 && y + 0.5 >= h.Top && y + 0.5 <= h.Top + h.Depth;
            });
            EXPECT_TRUE(inHand) << x << "," << y;
            EXPECT_EQ(without.Pixel(x, y), a.Unit.Sprites().Background.Pixel(x, y)) << x << "," << y;
        }
    EXPECT_GT(changed, 100);
}

TEST(Hands, StayInsideTheStage) {
    // Wide hand spans and big hands, at 1x and 2x, through whole cycles; a
    // highest throw of 2 has the biggest balls, and the hands under them.
    for (const char* pattern : {"3", "5", "97531", "~1", "b", "2", "(2,2)", "(2x,[22x])"}) {
        HeadlessAnimator a;
        a.Start(pattern);
        StageRenderer renderer;
        for (int frame = 0; frame < 600; ++frame) {
            a.Unit.FrameStep();
            for (const HandFigure& h : ComputeHands(a.Unit)) {
                ASSERT_GE(h.CentreX - h.Width / 2, 1) << pattern << " " << frame;
                ASSERT_LE(h.CentreX + h.Width / 2, StageWidth - 1) << pattern << " " << frame;
                ASSERT_LE(h.Top + h.Depth, StageRows - 1) << pattern << " " << frame;
                ASSERT_GE(h.Depth, 2) << pattern << " " << frame;
            }
            if (frame % 25 != 0) continue;
            for (const double scale : {1.0, 1.37, 2.0}) {
                const int w = ScaledStageWidth(scale), h = ScaledStageHeight(scale);
                const Bitmap without = renderer.Render(a.Unit, w, h, false);
                const Bitmap& with = renderer.Render(a.Unit, w, h, true);
                // A hand is drawn whole, its outline inside the stage: none
                // of it on the stage's edge columns.
                for (int y = 0; y < h; ++y) {
                    ASSERT_EQ(with.Pixel(0, y), without.Pixel(0, y)) << pattern << " " << frame << " y " << y;
                    ASSERT_EQ(with.Pixel(w - 1, y), without.Pixel(w - 1, y)) << pattern << " " << frame << " y " << y;
                }
                // Nor on its bottom row: the bowl ends above it.
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(with.Pixel(x, h - 1), without.Pixel(x, h - 1)) << pattern << " " << frame << " x " << x;
            }
        }
    }
}

TEST(Renderer, ColouredBallsKeepTheirColoursThroughChanges) {
    // The renderer colours the i-th drawn ball as the animator's i-th ball:
    // that holds from a fresh start (balls waiting their first throw),
    // through smooth changes, and in random juggling.
    HeadlessAnimator a;
    a.Start("3");
    Animator& u = a.Unit;
    StageRenderer renderer;
    const auto step = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            const std::array<Ball, MaxBalls> before = u.Balls();
            u.FrameStep();
            for (int i = 0; i < u.Drawn().Count; ++i) {
                ASSERT_EQ(u.Drawn().Balls[i].X, before[i].X) << i;
                ASSERT_EQ(u.Drawn().Balls[i].Y, before[i].Y) << i;
            }
        }
    };
    // Each ball shows its colour: red, blue and green lead in their own channel.
    const auto dominant = [](uint32_t c) {
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return r > g && r > b ? 0 : g > b ? 1 : 2;
    };
    const auto checkColours = [&] {
        const Bitmap plain = renderer.Render(u, StageWidth, StageRows, false);
        const Bitmap& coloured = renderer.Render(u, StageWidth, StageRows, false, true);
        for (int i = 0; i < u.Drawn().Count; ++i) {
            const Ball& b = u.Drawn().Balls[i];
            const int x = DrawingPixel(b.X) + u.Tuning().BallSize / 2, y = DrawingPixel(b.Y) + u.Tuning().BallSize / 2;
            if (x < 0 || y < 0 || x >= StageWidth || y >= StageRows) continue;
            bool covered = false;  // another ball over this one's middle
            for (int j = 0; j < u.Drawn().Count; ++j)
                covered |= j != i && std::abs(u.Drawn().Balls[j].X - b.X) < u.Tuning().BallSize &&
                           std::abs(u.Drawn().Balls[j].Y - b.Y) < u.Tuning().BallSize;
            if (covered) continue;
            EXPECT_NE(coloured.Pixel(x, y), plain.Pixel(x, y)) << i;
            if (i < 3) {
                EXPECT_EQ(dominant(coloured.Pixel(x, y)), dominant(BallColour(i))) << i;
            }
        }
    };
    step(300);
    checkColours();
    a.Host.Pattern = "441";  // smooth
    u.Juggle();
    step(200);
    checkColours();
    a.Host.Pattern = "5";  // fresh: balls wait their turn
    u.Juggle();
    step(30);
    checkColours();
    u.StartRandomSeeded(3);
    step(300);
    EXPECT_NE(BallColour(0), BallColour(1));
    EXPECT_EQ(BallColour(BallColourCount), BallColour(0));
}

TEST(ZoomLayout, OneTimesIsTodaysLayoutAndZoomsKeepTheStagesShape) {
    for (auto [w, h] : {std::pair{808, 580}, {600, 400}, {300, 800}, {1280, 881}}) {
        const MainLayout a = ComputeMainLayout(w, h), b = ComputeMainLayout(w, h, StageZoom::One);
        EXPECT_EQ(std::tie(a.StageLeft, a.StageTop, a.StageWidth, a.StageHeight, a.PatternBoxTop),
                  std::tie(b.StageLeft, b.StageTop, b.StageWidth, b.StageHeight, b.PatternBoxTop));
    }
    struct Case {
        int w, h;
        StageZoom zoom;
        int stageWidth, stageHeight;
    };
    const Case cases[] = {
        {1400, 1200, StageZoom::Two, 644, 964},  // room for all of 2x
        {1280, 881, StageZoom::Two, 644, 721},   // as much as the window holds; the view scrolls
        {808, 580, StageZoom::Two, 644, 482},    // no room: never smaller than 1x
        {1280, 881, StageZoom::Fit, 482, 721},   // a maximised window
        {1920, 1200, StageZoom::Fit, 695, 1040},
        {700, 1400, StageZoom::Fit, 828, 1240},   // a narrow one widens as at 1x...
        {500, 2000, StageZoom::Fit, 1229, 1840},  // ...and the stage keeps within its width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const MainLayout l = ComputeMainLayout(c.w, c.h, c.zoom);
        EXPECT_EQ(l.StageWidth, c.stageWidth);
        EXPECT_EQ(l.StageHeight, c.stageHeight);
        if (c.zoom == StageZoom::Fit || c.stageHeight == 964) {
            EXPECT_NEAR(static_cast<double>(l.StageWidth) / l.StageHeight, 322.0 / 482, 0.002);
        }
        EXPECT_LE(l.StageLeft + l.StageWidth, l.WindowWidth);
        EXPECT_EQ(l.PatternBoxTop, l.StageTop + l.StageHeight + 12);
        // Under the pattern box row a larger stage leaves the room for what
        // sits there, inside the window's client area.
        if (l.StageHeight > 482) {
            EXPECT_LE(l.PatternBoxTop + 21 + ZoomRoomBelowRow, c.h - 56);
        }
    }
}
