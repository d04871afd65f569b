// Passing patterns: reading (and its refusals, with their positions), the
// laid-out throws, validity, ball counts, period and states.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "notation/Notation.h"
#include "notation/Passing.h"

namespace {

using namespace dcd;

// Facts worked out by hand from the landing rules.
struct Known {
    const char* pattern;
    // An invalid row still carries its ball count, period and averages, because Facts is expected
    // to give them either way: `<3p|3>` averages to a whole 6 balls, yet both throws come down
    // with B and none with A.
    bool valid;
    int balls;
    // Counted in beats after reading, so a star's mirrored copy and the empty beat after a pair
    // are included: `<3p 3 3|3p 3 3>*` has 6, `<(4xp,4x)|(4xp,4x)>` has 2, and with `!`, which
    // drops the empty beat, 1. The ball count divides by this, which makes the same four 4s 16 / 2
    // = 8 balls or 16 / 1 = 16.
    int period;
    // The average of what each juggler throws: in `<5p 3|3 3>` A has (5 + 3) / 2 = 4 and B (3 + 3)
    // / 2 = 3. A share can be a fraction while the total is whole, as with the two 7/2 that make
    // 7.
    const char* perJuggler;  // each juggler's balls, space-separated
};

// A whole average does not make a row valid; the landings decide. In `<4p 3|4p 3>` A's own 3 from
// beat 1 and B's 4p from beat 0 both reach A on beat 4, which is beat 0 of the cycle, and nothing
// reaches A on beat 1.
const Known known[] = {
    {"<3p|3p>", true, 6, 1, "3 3"},
    {"<3p 3|3p 3>", true, 6, 2, "3 3"},
    {"<3p 3 3|3p 3 3>", true, 6, 3, "3 3"},
    {"<3p 3 3 3|3p 3 3 3>", true, 6, 4, "3 3"},
    {"<4p 3|3 4p>", true, 7, 2, "7/2 7/2"},
    {"<(4xp,4x)|(4xp,4x)>", true, 8, 2, "4 4"},
    {"<(4xp,4x)!|(4xp,4x)!>", true, 16, 1, "8 8"},
    {"<3p|3p><3|3>", true, 6, 2, "3 3"},
    {"<3p2 3p3|3p1 3|3 3p1>", true, 9, 2, "3 3 3"},  // a feed: A passes to B and C in turn
    {"<3p|3p|3p>", true, 9, 1, "3 3 3"},
    {"<3p3|3p1|3p2>", true, 9, 1, "3 3 3"},
    {"<[4p 3] 2 3|[4p 3] 2 3>", true, 8, 3, "4 4"},
    {"<3p 3 3|3p 3 3>*", true, 6, 6, "3 3"},
    {"<3p 3|3p 3>*", false, 6, 4, "3 3"},  // the mirror starts on the hand that just threw
    {"<3>", true, 3, 1, "3"},
    {"<5 3 1|3p 3 3p>", false, 6, 3, "3 3"},
    {"<3p 3|3 3p>", false, 6, 2, "3 3"},
    {"<3p|3>", false, 6, 1, "3 3"},
    {"<4p 3|4p 3>", false, 7, 2, "7/2 7/2"},
    {"<(4xp,4x)|(4x,4xp)>", false, 8, 2, "4 4"},
    {"<5p 3|3 3>", false, 7, 2, "4 3"},
    {"<4 4|3 3>", true, 7, 2, "4 3"},
};

// The fractions are written out exactly, so the comparison with the table involves no rounding;
// whole numbers come out bare, as the table spells them.
std::string PerJuggler(const PassingFacts& f) {
    std::string out;
    for (const Fraction& b : f.JugglerBalls) {
        if (!out.empty()) out += ' ';
        out += b.Text();
    }
    return out;
}

TEST(Passing, FactsOfKnownPatterns) {
    for (const Known& c : known) {
        const PassingFacts f = Facts(ParsePassing(c.pattern));
        EXPECT_EQ(f.Valid, c.valid) << c.pattern;
        EXPECT_EQ(f.Balls, c.balls) << c.pattern;
        EXPECT_EQ(f.Period, c.period) << c.pattern;
        EXPECT_EQ(PerJuggler(f), c.perJuggler) << c.pattern;
    }
}

TEST(Passing, SpellingsOfOnePattern) {
    // Each row reads as the same beats as its first text.
    const std::vector<std::vector<const char*>> same = {
        {"<3p 3|3p 3>", "<3p|3p><3|3>", "<3p/3|3p/3>", "<3p2 3|3p1 3>", "< 3 p 3 | 3 p 3 >", "<3p|3p> <3|3>"},
        {"<3|3>", "<3p1|3p2>"},  // a pass naming the thrower is a self throw
        {"<3p2 3p3|3p1 3|3 3p1>", "<3p 3p3|3p1 3|3 3p>"},
        {"<4xp 3|3 4xp>", "<4 x p 3|3 4x p>"},
        {"<[4p 3]|[3 4p]>", "<[3/4p]|[4p/3]>"},
        {"<(4xp,4x)|(4xp,4x)>", "<(4xp, 4x)|( 4xp ,4x)>"},
    };
    // Equality is between the patterns read, not the texts, so differences in spacing, grouping
    // and spelled-out receivers must be gone after parsing.
    for (const auto& row : same)
        for (const char* text : row) EXPECT_EQ(ParsePassing(text), ParsePassing(row[0])) << text;
    // `x` and `p` where a value stands are 33 and 25; 3p3 passes to juggler 3.
    const PassingPattern values = ParsePassing("<x/p|3 3>");
    // The indices are juggler, beat, hand and place within the hand's throws. The first async beat
    // is the right hand's, index 1, and the second the left's, index 0, so the two values sit
    // under different hands.
    EXPECT_EQ(values.Parts[0][0].Throws[1][0].Value, 33);
    EXPECT_EQ(values.Parts[0][1].Throws[0][0].Value, 25);
    const PassingPattern three = ParsePassing("<3p3|3|3>");
    // Receivers are written from 1 but stored from 0, so the 3 of `3p3` becomes 2.
    EXPECT_EQ(three.Parts[0][0].Throws[1][0].To, 2);
}

TEST(Passing, HandsAndLandings) {
    // Every async part starts with its right hand; a pass lands in the
    // partner's hand the value's parity says, `x` swapping it.
    struct Case {
        const char* pattern;
        LaidThrow first;  // the first throw laid out (juggler A's)
    };
    // An odd value changes hands and an even one does not, then `x` swaps the result: 4p from the
    // right lands right, 4xp from the right lands left. In the pair the left hand's throw is laid
    // out first, so its 4xp lands in the partner's right.
    const Case cases[] = {
        {"<3p|3p>", {0, 0, Hand::Right, {3, false, 1}, 3, 1, Hand::Left}},
        {"<4p 3|3 4p>", {0, 0, Hand::Right, {4, false, 1}, 4, 1, Hand::Right}},
        {"<4xp 3|3 4xp>", {0, 0, Hand::Right, {4, true, 1}, 4, 1, Hand::Left}},
        {"<(4xp,4x)|(4xp,4x)>", {0, 0, Hand::Left, {4, true, 1}, 4, 1, Hand::Right}},
        {"<3 3p3|3 3|3 3>", {0, 0, Hand::Right, {3, false, 0}, 3, 0, Hand::Left}},
    };
    for (const Case& c : cases) {
        const std::vector<LaidThrow> laid = LayOut(ParsePassing(c.pattern));
        // This has to end the test on an empty layout, because the first element is taken next.
        ASSERT_FALSE(laid.empty()) << c.pattern;
        const LaidThrow& t = laid[0];
        EXPECT_EQ(std::tuple(t.Beat, t.Juggler, t.From, t.What, t.LandBeat, t.LandJuggler, t.LandHand),
                  std::tuple(c.first.Beat, c.first.Juggler, c.first.From, c.first.What, c.first.LandBeat,
                             c.first.LandJuggler, c.first.LandHand))
            << c.pattern;
    }
    // `<3p|3p>`: one throw a beat per juggler, two beats to the hand cycle
    // (the hands swap every cycle), the second cycle's throws by the left.
    const std::vector<LaidThrow> ultimates = LayOut(ParsePassing("<3p|3p>"));
    // Two jugglers times two beats. The throws are ordered by beat, so entries 0 and 1 belong to
    // beat 0 and entry 2 is the first of beat 1; the size must hold before that entry is read.
    ASSERT_EQ(ultimates.size(), 4u);
    EXPECT_EQ(ultimates[2].Beat, 1);
    EXPECT_EQ(ultimates[2].From, Hand::Left);
    EXPECT_EQ(ultimates[2].LandHand, Hand::Right);
    // A star mirrors every juggler's hands.
    const PassingPattern starred = ParsePassing("<4p 3|3 4p>*");
    ASSERT_EQ(starred.Period(), 4);
    EXPECT_EQ(starred.Parts[1][2].AsyncHand, Hand::Left);
    // Beat 2 is the mirrored copy of B's beat 0, a plain 3. Its receiver 1 is B, so this is a self
    // throw, now from the left hand instead of the right.
    EXPECT_EQ(starred.Parts[1][2].Throws[0][0], (PassThrow{3, false, 1}));
}

TEST(Passing, StatesPerJugglerAndHand) {
    struct Case {
        const char* pattern;
        int beat;
        const char* state;
    };
    // The digits count the balls landing in a hand, starting with the given beat. In `<3p|3p>` at
    // beat 0 the right hand's 101 means a ball now and one two beats later, and the left's 010 one
    // in between; a beat later the hands have traded places. The digits add up to the pattern's
    // balls: 4 for A and 3 for B in `<4p 3|3 4p>`.
    const Case cases[] = {
        {"<3p|3p>", 0, "A L 010 R 101, B L 010 R 101"},
        {"<3p|3p>", 1, "A L 101 R 010, B L 101 R 010"},
        {"<4p 3|3 4p>", 0, "A L 0101 R 1010, B L 0100 R 1010"},
        {"<(4xp,4x)|(4xp,4x)>", 0, "A L 101 R 101, B L 101 R 101"},
        {"<3p2 3p3|3p1 3|3 3p1>", 0, "A L 010 R 101, B L 010 R 101, C L 010 R 101"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassingStateText(PassingStateAt(ParsePassing(c.pattern), c.beat)), c.state) << c.pattern;

    // The six-ball patterns of 3s and passed 3s share one state at every
    // cycle's start.
    const PassingState ultimates = PassingStateAt(ParsePassing("<3p|3p>"), 0);
    // Equal states mean one pattern can follow another with no throws between them, which is why
    // the transition tests expect 0 beats for such pairs.
    for (const char* other : {"<3p 3|3p 3>", "<3p 3 3|3p 3 3>", "<3p 3 3 3|3p 3 3 3>", "<3|3>"}) {
        PassingState s = PassingStateAt(ParsePassing(other), 0);
        EXPECT_EQ(PassingStateText(s), PassingStateText(ultimates)) << other;
    }
}

TEST(Passing, RefusalsNameThePosition) {
    struct Case {
        const char* text;
        // Only a part of the message, looked up anywhere in it. Positions count characters from 1,
        // and an unexpected end is one past the last: `<3p|3p` has 6 characters, so its end is
        // position 7.
        const char* message;
    };
    const Case cases[] = {
        {"<3p|3p", "position 7: '>' expected to close the group opened at position 1, the end of the pattern found"},
        {"<3p|3p>>", "position 8: '>' without an opening '<'"},
        {"<3p|3p>|", "position 8: '|' without an opening '<'"},
        {"<3p|<3|3>>", "position 5: a group cannot hold another group"},
        {"<3p3|3p>", "position 4: a juggler number from 1 to 2 expected after 'p', 3 found"},
        {"<3p0|3p>", "position 4: a juggler number from 1 to 2 expected after 'p', 0 found"},
        {"<3p 3|3p>", "position 9: juggler B's part spans 1 beat, juggler A's 2 beats"},
        {"<(4,4)|3>", "position 9: juggler B's part spans 1 beat, juggler A's 2 beats"},
        {"<0p|3p>", "position 3: a 0 is no throw and cannot be passed ('0p')"},
        {"<4px|4p>", "position 4: 'x' comes before 'p' ('4xp')"},
        {"<4p2x|4p>", "position 5: 'x' comes before 'p'"},
        {"<3p*|3p>", "position 4: '*' may only end the pattern, after the last group"},
        {"<3p|3p>**", "position 8: '*' may only end the pattern"},
        {"<3p>", "position 3: a pass in a one-juggler group"},
        {"<3p|3p>3", "position 8: '<' expected to open a group, '3' found"},
        {"<3p|3p>3p", "position 8: '<' expected to open a group"},
        {"<3p|3p><3|3|3>", "position 12: '>' expected: every group has 2 jugglers, as the first, '|' found"},
        {"<3p|3p><3>", "position 10: '|' expected: every group has 2 jugglers, as the first, and this one has 1"},
        {"<|3>", "position 2: a throw, '(' or '[' expected, '|' found"},
        {"</3|3>", "position 2: '/' may only follow a throw"},
        {"<3//3|3 3>", "position 4: '/' may only follow a throw"},
        {"<3!|3>", "position 3: '!' may only follow a synchronous pair"},
        {"<(4,4|3 3>", "position 6: ')' expected to close the pair opened at position 2, '|' found"},
        {"<[4p 3|3>", "position 7: ']' expected to close the multiplex opened at position 2, '|' found"},
        {"<[]|3>", "position 2: an empty multiplex '[]' holds no throw"},
        {"<0x|3>", "position 3: a 0 is no throw and cannot cross ('0x')"},
        {"<3A|3>", "position 3: a throw, '(' or '[' expected, 'A' found"},
        {"<", "position 2: a throw, '(' or '[' expected, the end of the pattern found"},
    };
    for (const Case& c : cases) {
        try {
            ParsePassing(c.text);
            // Reached only when the text was accepted. It records a failure without leaving the
            // loop, so the remaining rows are still tried.
            ADD_FAILURE() << c.text << " was read";
        } catch (const Error& e) {
            const std::string message = e.what();
            std::string quoted(1, '\'');
            quoted.append(Printable(c.text)).append("': ");
            // With a start of 0, rfind can match only at the very beginning, so this checks that
            // the message opens with the quoted text.
            EXPECT_EQ(message.rfind(quoted, 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n" << message;
        }
    }
}

TEST(Passing, RefusesPastItsLimitsQuickly) {
    // A hundred and one jugglers, and a cycle of more than ten thousand
    // beats, are refused while reading (named where the reader stops).
    std::string many = "<";
    // The loop includes its bound, so it writes one juggler more than the limit; the ring below
    // stops at the limit itself and must be accepted.
    for (int j = 0; j <= MaxPassingJugglers; ++j) many += j == 0 ? "3" : "|3";
    many += ">";
    EXPECT_THROW(ParsePassing(many), Error);
    std::string hundred = "<";
    for (int j = 0; j < MaxPassingJugglers; ++j) hundred += j == 0 ? "3p" : "|3p";
    hundred += ">";
    EXPECT_TRUE(Facts(ParsePassing(hundred)).Valid);  // a ring of a hundred
    // Each bare 3 is one beat, so both parts are one beat too long and of equal length; unequal
    // parts would be refused for another reason.
    const std::string longPart =
        "<" + std::string(MaxPassingPeriod + 1, '3') + "|" + std::string(MaxPassingPeriod + 1, '3') + ">";
    try {
        ParsePassing(longPart);
        ADD_FAILURE() << "a part past the limit was read";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("at most 10000 beats a cycle"), std::string::npos) << e.what();
    }
    // The written part alone is within the limit. The star doubles it, 5001 beats to 10002, so the
    // limit has to hold for the mirrored length too.
    const std::string starred = "<" + std::string(MaxPassingPeriod / 2 + 1, '3') + ">*";
    EXPECT_THROW(ParsePassing(starred), Error);
}

TEST(Passing, WritesWhatItReads) {
    for (const char* text : {"<3p 3|3p 3>", "<4p 3|3 4p>", "<(4xp,4x)|(4xp,4x)>", "<3p2 3p3|3p1 3|3 3p1>",
                             "<[4p 3] 2 3|[4p 3] 2 3>", "<(4,4)! 3|3 (2x,4p)!>", "<3/x 3p|3/p 3>"}) {
        const PassingPattern p = ParsePassing(text);
        const std::string written = WritePassing(p.Parts);
        // The written text may differ from the one read, so it is parsed again and the patterns
        // are compared.
        EXPECT_EQ(ParsePassing(written), p) << text << " written " << written;
    }
    // A receiver who is the next juggler needs no number, and after the last comes A: `3p2` from A
    // and `3p1` from C shrink to `3p`, while `3p3` from A and `3p1` from B keep theirs.
    EXPECT_EQ(WritePassing(ParsePassing("<3p2 3p3|3p1 3|3 3p1>").Parts), "<3p 3p3|3p1 3|3 3p>");
}

}  // namespace
