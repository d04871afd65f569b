// Transitions between patterns of every kind, checked site by site by the
// oracle in tests/support/SiteOracle.h, which also confirms by a search over
// every throw that no shorter lead-in exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/GeneralTransition.h"
#include "notation/Notation.h"
#include "tests/support/SiteOracle.h"

using namespace dcd;

namespace {

// Valid patterns of one ball count each: vanilla, synchronous, starred,
// mixed, multiplex.
const std::vector<std::vector<const char*>> Groups = {
    {"3", "531", "441", "51", "(4,2x)*", "(2x,4)*", "(4x,2)*", "4x1(4x,3x)*", "(2x,[22x])", "3*", "[32]1"},
    {"4", "53", "(4,4)", "(4x,4x)", "[43]23", "4[43]1", "(4,2)(2x,[44x])", "(6,4x)(4x,2)"},
    {"5", "744", "(6x,4)*", "([44x],2)*", "24[54]", "[43]3"},
};

// The shortest lead-in from FROM left at `exit` into TO; throws Error when
// either is not valid or their ball counts differ.
PatternTransition FindTransitionFrom(const Pattern& from, FromExit exit, const Pattern& to) {
    if (!IsValid(from)) throw Error("transition: the pattern must be valid");
    PatternTransition t = FindTransitionFromState(ExitState(from, exit), to);
    t.From = exit;
    return t;
}

}  // namespace

TEST(GeneralTransition, EveryPairOfAMixedSetIsJuggleableAndShortest) {
    for (const auto& group : Groups) {
        for (const char* fromText : group) {
            for (const char* toText : group) {
                SCOPED_TRACE(std::string(fromText) + " -> " + toText);
                const Pattern from = ParsePattern(fromText);
                const Pattern to = ParsePattern(toText);
                const PatternTransition t = FindTransition(from, to);
                EXPECT_EQ(oracle::TransitionFault(from, to, t), "") << t.Text;
                const int length = static_cast<int>(t.Beats.size());
                EXPECT_EQ(oracle::ShortestLeadIn(from, to, length), length) << t.Text;
                // Every other exit FROM allows has a juggleable lead-in too.
                for (const FromExit exit : FromExits(from)) {
                    const PatternTransition e = FindTransitionFrom(from, exit, to);
                    EXPECT_EQ(e.From, exit);
                    EXPECT_GE(e.Beats.size(), t.Beats.size());
                    EXPECT_EQ(oracle::TransitionFault(from, to, e), "") << e.Text;
                }
            }
        }
    }
}

TEST(GeneralTransition, ThePatternItselfNeedsNoLeadIn) {
    for (const auto& group : Groups)
        for (const char* text : group) {
            const Pattern p = ParsePattern(text);
            EXPECT_EQ(FindTransition(p, p).Text, "") << text;
        }
}

TEST(GeneralTransition, ToIsEnteredAsWritten) {
    // Same state at the start, so no lead-in.
    EXPECT_EQ(FindTransition(ParsePattern("(4,4)"), ParsePattern("(4x,4x)")).Text, "");
    // Entering (8x,4x)* at its second half is not entering (4x,8x)*.
    const Pattern a = ParsePattern("(8x,4x)*"), b = ParsePattern("(4x,8x)*");
    EXPECT_EQ(FindTransition(a, a).Text, "");
    const PatternTransition t = FindTransition(a, b);
    EXPECT_NE(t.Text, "");
    EXPECT_EQ(oracle::TransitionFault(a, b, t), "");
}

TEST(GeneralTransition, CascadeIntoTheSynchronousShower) {
    // From the cascade (L 010, R 101, the right hand next) into (4,2x)* (L 1000,
    // R 1010): the ball due in the right hand now is thrown 2x to the left
    // hand's place two beats on, the left hand's next one 3 to the right
    // hand's place four beats on; the pairs begin on the third beat.
    const Pattern from = ParsePattern("3"), to = ParsePattern("(4,2x)*");
    const PatternTransition t = FindTransition(from, to);
    EXPECT_EQ(t.Text, "2x3");
    ASSERT_EQ(t.Beats.size(), 2u);
    EXPECT_EQ(t.Beats[0].AsyncHand, Hand::Right);
    EXPECT_EQ(t.Beats[1].AsyncHand, Hand::Left);
    EXPECT_EQ(StateText(t.Start, 3), "L 010, R 101, next R");
}

TEST(GeneralTransition, RefusesInvalidPatternsAndOtherBallCounts) {
    EXPECT_THROW(FindTransition(ParsePattern("3"), ParsePattern("(4,4)")), Error);
    EXPECT_THROW(FindTransition(ParsePattern("(4,3)"), ParsePattern("(4,2x)*")), Error);
    EXPECT_THROW(FindTransitionFrom(ParsePattern("3"), {}, ParsePattern("(4x,4)")), Error);
}

TEST(GeneralTransition, ExitsOfEachKindOfFrom) {
    struct Case {
        const char* text;
        size_t exits;
    };
    // Pure async: either hand may have started it; odd async count: either
    // parity; pairs: as written.
    const Case cases[] = {{"531", 4},         {"51", 2}, {"[43]23", 4},    {"(4,4)", 1},   {"(4,2x)*", 1},
                          {"4x1(4x,3x)*", 1}, {"3*", 2}, {"3(4,4)!33", 2}, {"33(4,4)!", 1}};
    for (const Case& c : cases) EXPECT_EQ(FromExits(ParsePattern(c.text)).size(), c.exits) << c.text;
    // The odd vanilla pattern left after an odd number of cycles is in the
    // mirrored state of the even exit.
    const Pattern p = ParsePattern("531");
    EXPECT_EQ(ExitState(p, {1, false}), ExitState(p, {0, true}));
    EXPECT_NE(ExitState(p, {0, false}), ExitState(p, {0, true}));
}

TEST(GeneralTransition, VanillaPairsKeepTheLongStandingTransition) {
    // The vanilla walk's throws, as async beats from the right hand on.
    const PatternTransition t = TransitionBetween("531", "51");
    EXPECT_EQ(t.Text, "52");
    ASSERT_EQ(t.Beats.size(), 2u);
    EXPECT_EQ(t.Beats[0].AsyncHand, Hand::Right);
    EXPECT_EQ(t.Beats[0].Throws[1], (std::vector<Throw>{{5, false}}));
    EXPECT_EQ(t.Beats[1].AsyncHand, Hand::Left);
    EXPECT_EQ(t.Beats[1].Throws[0], (std::vector<Throw>{{2, false}}));
    EXPECT_FALSE(t.ToMirrored);
    // 441 follows 531 directly.
    EXPECT_EQ(TransitionBetween("531", "441").Text, "");
    EXPECT_TRUE(TransitionBetween("531", "441").Beats.empty());

    // One side not vanilla: the search over both hands.
    const PatternTransition mixed = TransitionBetween("3", "(4,2x)*");
    EXPECT_EQ(oracle::TransitionFault(ParsePattern("3"), ParsePattern("(4,2x)*"), mixed), "");
    EXPECT_THROW(TransitionBetween("3", "(4,"), Error);
}
