// Colour Balls in the ladder's files: each throw is made by the ball that
// landed there, numbered as the stage numbers balls, and drawn in its
// colour; a lead-in stays amber and a diagram without numbers stays ink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator/core/Ladder.h"
#include "animator/core/LadderBalls.h"
#include "animator/core/LadderFigure.h"
#include "animator/core/Renderer.h"

using namespace dcd;

namespace {

struct BallsCase {
    std::string from;  // "" for a single pattern
    std::string to;
    std::vector<int> balls;  // each throw's ball, in the diagram's order
};

LadderDiagram DiagramOf(const BallsCase& c) {
    LadderDiagram d = c.from.empty() ? LadderOfPattern(c.to) : LadderOfTransition(c.from, c.to);
    NumberLadderBalls(d);
    return d;
}

TEST(LadderBalls, EachThrowIsMadeByTheBallThatLandedThere) {
    const std::vector<BallsCase> cases = {
        // 0R-5L 1L-4R 2R-3L, then each thrown where it lands: 3L 4R 5L.
        {"", "531", {0, 1, 2, 2, 1, 0}},
        // The multiplex's higher ball first; two land in the left hand on
        // beat 3 and leave in the order they landed.
        {"", "[43]23", {0, 1, 2, 3, 1, 2, 0, 3}},
        {"", "(6x,4)*", {0, 1, 2, 3}},
        // FROM's 3s, then 531's throws by the balls of the cascade.
        {"3", "531", {0, 1, 2, 0}},
        // Through a lead-in: the balls thrown in it land and are thrown on.
        {"3", "(4,2x)*", {0, 1, 2, 1, 0, 0, 2}},
        {"", "<3p|3p>", {0, 1, 2, 3}},
    };
    for (const BallsCase& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        const LadderDiagram d = DiagramOf(c);
        std::vector<int> balls;
        for (const LadderThrow& t : d.Throws) balls.push_back(t.Ball);
        EXPECT_EQ(balls, c.balls);
        // A ball thrown again is thrown from where it landed, and not before.
        for (size_t i = 0; i < d.Throws.size(); ++i)
            for (size_t k = 0; k < d.Throws.size(); ++k) {
                const LadderThrow &a = d.Throws[i], &b = d.Throws[k];
                if (a.Ball != b.Ball || b.Beat <= a.Beat) continue;
                if (b.Beat > a.LandsAt) continue;  // a later throw of it
                EXPECT_EQ(b.Beat, a.LandsAt) << i << " " << k;
                EXPECT_EQ(b.FromJuggler, a.ToJuggler);
                EXPECT_EQ(b.From, a.To);
            }
    }
}

TEST(LadderBalls, NumberedArcsTakeTheirBallsColourAndALeadInStaysAmber) {
    const LadderDiagram plain = LadderOfTransition("3", "(4,2x)*");
    LadderDiagram numbered = plain;
    NumberLadderBalls(numbered);
    const LadderFigure a = LayOutLadder(plain), b = LayOutLadder(numbered);
    ASSERT_EQ(a.Curves.size(), b.Curves.size());
    int coloured = 0;
    for (size_t i = 0; i < b.Curves.size(); ++i) {
        const LadderCurve& c = b.Curves[i];
        if (c.Throw < 0) {
            EXPECT_EQ(c.Colour, a.Curves[i].Colour);  // the grid
            continue;
        }
        const LadderThrow& t = numbered.Throws[static_cast<size_t>(c.Throw)];
        EXPECT_EQ(a.Curves[i].Colour, t.LeadIn ? LadderAmber : LadderFileInk);
        if (t.LeadIn) {
            EXPECT_EQ(c.Colour, LadderAmber);
        } else {
            EXPECT_EQ(c.Colour & 0xFFFFFFu, BallColour(t.Ball) & 0xFFFFFFu);
            EXPECT_EQ(c.Colour >> 24, 0xFFu);
            ++coloured;
        }
    }
    EXPECT_EQ(coloured, 5);
}

}  // namespace
