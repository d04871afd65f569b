#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animator/core/LadderLayout.h"
#include "animator/core/Renderer.h"

using namespace dcd;

namespace {

LadderThrow Thrown(int64_t beat, Hand from, Hand to, int value, int place = 0, int ball = 0, bool leadIn = false) {
    LadderThrow t;
    t.Beat = beat;
    t.LandsAt = beat + value;
    t.From = from;
    t.To = to;
    t.Value = value;
    t.PlaceInThrow = place;
    t.Ball = ball;
    t.LeadIn = leadIn;
    return t;
}

LadderDiagram Diagram(std::vector<LadderThrow> throws, int jugglers = 1) {
    LadderDiagram d;
    d.Jugglers = jugglers;
    d.FirstBeat = -20;
    d.EndBeat = 20;
    d.Throws = std::move(throws);
    return d;
}

constexpr int Width = 440;
constexpr int Height = 84;

}  // namespace

// The present stays at one x while the beats move past it: a beat's column
// lies as many beats' widths from it as the beat is from the present.
TEST(LadderLayoutTest, ThePresentStaysInPlaceAndTheBeatsScroll) {
    const LadderLook look;
    for (const double present : {0.0, 3.25, 117.5}) {
        const LadderDiagram beats = LadderViewBeats(present, Width, look);
        const LadderFigures f = LayOutLadder(Diagram({}), present, Width, Height, look);
        EXPECT_DOUBLE_EQ(f.NowX, Width * look.NowFraction);
        const LadderFigures shown = LayOutLadder(beats, present, Width, Height, look);
        ASSERT_FALSE(shown.BeatX.empty());
        // The columns reach past both ends, one beat apart.
        EXPECT_LE(shown.BeatX.front(), 0) << present;
        EXPECT_GE(shown.BeatX.back(), Width) << present;
        for (size_t k = 0; k < shown.Beats.size(); ++k)
            EXPECT_NEAR(shown.BeatX[k], f.NowX + (static_cast<double>(shown.Beats[k]) - present) * look.PixelsPerBeat,
                        1e-9);
    }
}

TEST(LadderLayoutTest, ARowPerHandAPairPerJuggler) {
    const LadderFigures one = LayOutLadder(Diagram({}), 0, Width, Height, {});
    EXPECT_EQ(one.RowY, (std::vector<double>{12, 72}));
    const LadderFigures two = LayOutLadder(Diagram({}, 2), 0, Width, 132, {});
    EXPECT_EQ(two.RowY, (std::vector<double>{12, 48, 84, 120}));
    // The second juggler's right hand is the fourth row.
    LadderThrow pass = Thrown(0, Hand::Right, Hand::Right, 3);
    pass.ToJuggler = 1;
    const LadderFigures passing = LayOutLadder(Diagram({pass}, 2), 0, Width, 132, {});
    ASSERT_EQ(passing.Arcs.size(), 1U);
    EXPECT_EQ(passing.Arcs[0].Start.Y, 48);
    EXPECT_EQ(passing.Arcs[0].End.Y, 120);
}

// Each throw goes from the hand and beat it leaves to the hand and beat it
// lands: a 1 a short hop, a 2 kept in its hand a hold along the row, a 0 no
// arc at all, and a same-hand arc bows towards the other hand's row, staying
// between the rows.
TEST(LadderLayoutTest, ThrowsAreDrawnAsJugglersExpect) {
    struct Case {
        LadderThrow thrown;
        bool drawn;
        LadderStroke stroke;
        double endRow;    // the row's y it lands on
        int controlSide;  // -1 above the start, 0 on its row or between, 1 below
    };
    const LadderLook look;
    const Case cases[] = {
        {Thrown(2, Hand::Left, Hand::Right, 1), true, LadderStroke::Hop, 72, 0},
        {Thrown(2, Hand::Right, Hand::Right, 2), true, LadderStroke::Hold, 72, 0},
        {Thrown(2, Hand::Left, Hand::Right, 3), true, LadderStroke::Arc, 72, 0},
        {Thrown(2, Hand::Left, Hand::Left, 4), true, LadderStroke::Arc, 12, 1},
        {Thrown(2, Hand::Right, Hand::Right, 4), true, LadderStroke::Arc, 72, -1},
        {Thrown(2, Hand::Left, Hand::Left, 0), false, LadderStroke::Arc, 0, 0},
    };
    for (const Case& c : cases) {
        const LadderFigures f = LayOutLadder(Diagram({c.thrown}), 0, Width, Height, look);
        const std::string what = std::to_string(c.thrown.Value) + (c.thrown.From == Hand::Left ? " L" : " R");
        ASSERT_EQ(f.Arcs.size(), c.drawn ? 1U : 0U) << what;
        if (!c.drawn) continue;
        const LadderArc& arc = f.Arcs[0];
        EXPECT_EQ(arc.Stroke, c.stroke) << what;
        EXPECT_DOUBLE_EQ(arc.Start.X, f.NowX + 2 * look.PixelsPerBeat) << what;
        EXPECT_DOUBLE_EQ(arc.End.X, f.NowX + (2 + c.thrown.Value) * look.PixelsPerBeat) << what;
        EXPECT_EQ(arc.Start.Y, c.thrown.From == Hand::Left ? 12 : 72) << what;
        EXPECT_EQ(arc.End.Y, c.endRow) << what;
        const int side = arc.Control.Y < std::min(arc.Start.Y, arc.End.Y)   ? -1
                         : arc.Control.Y > std::max(arc.Start.Y, arc.End.Y) ? 1
                                                                            : 0;
        if (c.stroke != LadderStroke::Hop) {
            EXPECT_EQ(side, c.controlSide) << what;
        }
        // The curve's peak stays inside the view.
        const double peak = 0.25 * arc.Start.Y + 0.5 * arc.Control.Y + 0.25 * arc.End.Y;
        EXPECT_GE(peak, 0) << what;
        EXPECT_LE(peak, Height) << what;
        EXPECT_GT(arc.Control.X, arc.Start.X) << what;
        EXPECT_LT(arc.Control.X, arc.End.X) << what;
    }
}

// The balls of a multiplex leave together: their dots share the beat's x,
// stacked away from the other hand.
TEST(LadderLayoutTest, AMultiplexsBallsAreStackedDots) {
    for (const Hand h : {Hand::Left, Hand::Right}) {
        const LadderFigures f = LayOutLadder(Diagram({Thrown(1, h, h, 4, 0, 0), Thrown(1, h, OtherHand(h), 3, 1, 1)}),
                                             0, Width, Height, {});
        ASSERT_EQ(f.Arcs.size(), 2U);
        EXPECT_EQ(f.Arcs[0].Dot.X, f.Arcs[1].Dot.X);
        EXPECT_EQ(f.Arcs[0].Dot.Y, f.Arcs[0].Start.Y);
        const double apart = f.Arcs[1].Dot.Y - f.Arcs[0].Dot.Y;
        EXPECT_GE(std::abs(apart), 2 * f.DotRadius - 1);
        EXPECT_EQ(apart < 0, h == Hand::Left);
    }
}

// A lead-in's throws are amber whatever else; with Colour Balls each of the
// pattern's arcs takes its ball's colour, without it the one ink.
TEST(LadderLayoutTest, ColoursFollowLeadInAndColourBalls) {
    const LadderDiagram d =
        Diagram({Thrown(0, Hand::Left, Hand::Right, 3, 0, 0), Thrown(1, Hand::Right, Hand::Left, 3, 0, 1),
                 Thrown(2, Hand::Left, Hand::Right, 5, 0, 12, true)});
    LadderLook look;
    const LadderFigures plain = LayOutLadder(d, 0, Width, Height, look);
    look.ColourBalls = true;
    const LadderFigures coloured = LayOutLadder(d, 0, Width, Height, look);
    ASSERT_EQ(plain.Arcs.size(), 3U);
    ASSERT_EQ(coloured.Arcs.size(), 3U);
    EXPECT_EQ(plain.Arcs[0].Colour, LadderInk);
    EXPECT_EQ(plain.Arcs[1].Colour, LadderInk);
    EXPECT_EQ(plain.Arcs[2].Colour, LadderLeadInInk);
    EXPECT_EQ(coloured.Arcs[0].Colour, BallColour(0) & 0xffffff);
    EXPECT_EQ(coloured.Arcs[1].Colour, BallColour(1) & 0xffffff);
    EXPECT_NE(coloured.Arcs[0].Colour, coloured.Arcs[1].Colour);
    EXPECT_EQ(coloured.Arcs[2].Colour, LadderLeadInInk);
}

TEST(LadderLayoutTest, AClickFindsTheThrowItFallsOn) {
    const LadderDiagram d = Diagram({Thrown(0, Hand::Left, Hand::Right, 3), Thrown(1, Hand::Right, Hand::Right, 4),
                                     Thrown(1, Hand::Right, Hand::Left, 3, 1)});
    const LadderFigures f = LayOutLadder(d, 0, Width, Height, {});
    for (const LadderArc& arc : f.Arcs) EXPECT_EQ(LadderThrowAt(f, arc.Dot.X, arc.Dot.Y, 6), arc.Throw);
    // Along the curve, half way: the 3 from the left hand.
    const LadderArc& first = f.Arcs[0];
    const double midX = 0.25 * first.Start.X + 0.5 * first.Control.X + 0.25 * first.End.X;
    const double midY = 0.25 * first.Start.Y + 0.5 * first.Control.Y + 0.25 * first.End.Y;
    EXPECT_EQ(LadderThrowAt(f, midX, midY, 6), 0);
    EXPECT_EQ(LadderThrowAt(f, 5, Height / 2.0, 6), -1);
}
