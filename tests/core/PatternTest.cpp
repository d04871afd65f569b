// Reading patterns of every kind into beats, and what the pattern table says
// of them: validity, balls, period, highest throw, and why an invalid one
// fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"
#include "notation/Pattern.h"
#include "notation/PatternDiagnosis.h"

using namespace dcd;

namespace dcd {
// Beats show as the notation writes them.
inline void PrintTo(const Beat& b, std::ostream* out) {
    *out << (b.Kind == BeatKind::Rest ? std::string("rest") : WriteBeats({b}));
}
}  // namespace dcd

namespace {

// One expected result per pattern, checked field by field in the table test below. The three
// figures stand as balls, period, highest, all plain ints, so two of them swapped in a new row
// still compile and only show up as a failed expectation.
struct Row {
    const char* text;
    bool valid;
    // For a valid row this is the sum of the throw values divided by the period: `(4,2x)*` reads
    // as (4,2x)(2x,4), and 12 over 4 beats gives 3.
    int balls;  // -1: not checked (an invalid pattern)
    // Counted in beats, not in written items. A pair takes two beats, `(4,4)` giving 2, while `!`
    // drops its empty beat, `(4,4)!` giving 1. A star doubles the length, so `3*` has 2.
    int period;
    // The largest throw value, with the crossing marker left out: `(6x,4)*` has 6. In a vanilla
    // text `x` is itself a value, so `5x3` has 33 where `5x3*` has 5.
    int highest;
    const char* reason;  // a part of the reason an invalid pattern gets
};

// Expected figures worked out by hand from the landing rule.
const Row Table[] = {
    // vanilla, read as always
    {"3", true, 3, 1, 3, ""},
    {"531", true, 3, 3, 5, ""},
    {"441", true, 3, 3, 4, ""},
    {"51", true, 3, 2, 5, ""},
    {"744", true, 5, 3, 7, ""},
    {"97531", true, 5, 5, 9, ""},
    {"501", true, 2, 3, 5, ""},
    {"0", true, 0, 1, 0, ""},
    {"b", true, 11, 1, 11, ""},
    {"x", true, 33, 1, 33, ""},
    {"~1", true, 20, 2, 39, ""},
    {"543", false, -1, 3, 5, "all land on beat"},
    {"513", false, -1, 3, 5, "all land on beat"},
    {"5142", false, -1, 4, 5, "both land on beat"},
    {"32", false, -1, 2, 3, "the throws add up to 5, which 2 throws cannot share out evenly"},
    {"5x3", false, -1, 3, 33, "the throws add up to 41"},
    {"0x", false, -1, 2, 33, "the throws add up to 33"},
    // synchronous
    {"(4,4)", true, 4, 2, 4, ""},
    {"(4x,4x)", true, 4, 2, 4, ""},
    {"(2,2)", true, 2, 2, 2, ""},
    {"(2x,2x)", true, 2, 2, 2, ""},
    {"(0,2)", true, 1, 2, 2, ""},
    {"(6,4x)(4x,2)", true, 4, 4, 6, ""},
    {"(4,4)!", true, 8, 1, 4, ""},
    {"(3,3)!", true, 6, 1, 3, ""},
    {"(4,3)", false, -1, 2, 4,
     "beat 4: the 3 from the right hand is odd, so it lands on the pair's empty beat (make it even, or put '!' "
     "after the pair)"},
    {"(3,4)", false, -1, 2, 4, "beat 4: the 3 from the left hand is odd, so it lands on the pair's empty beat"},
    {"(4x,4)", false, -1, 2, 4,
     "right hand, beat 5: the 4x from the left hand and the 4 from the right hand both land"},
    {"(4,2x)", false, -1, 2, 4,
     "left hand, beat 5 once the pattern repeats: the 4 from the left hand and the 2x from the right hand both land"},
    {"(4x,4)!", false, -1, 1, 4, "right hand, beat 5: the 4x from the left hand and the 4 from the right hand"},
    {"(5,4)!", false, -1, 1, 5,
     "right hand, beat 6 once the pattern repeats: the 5 from the left hand and the 4 from the right hand both land"},
    // starred
    {"(4,2x)*", true, 3, 4, 4, ""},
    {"(4x,2)*", true, 3, 4, 4, ""},
    {"(6x,4)*", true, 5, 4, 6, ""},
    {"(8x,4x)*", true, 6, 4, 8, ""},
    {"(4,0)*", true, 2, 4, 4, ""},
    {"3*", true, 3, 2, 3, ""},
    {"(4,2)*", false, -1, 4, 4, "left hand, beat 5: the 4 from the left hand and the 2 from the left hand both land"},
    // mixed
    {"4x1(4x,3x)*", true, 3, 8, 4, ""},
    {"(6x,4)(4,6x)", true, 5, 4, 6, ""},
    {"3(4,4)", false, -1, 3, 4, "beat 6: the 4 from each hand lands on the pair's empty beat; beat 9:"},
    {"33(4,4)!", false, -1, 3, 4,
     "right hand, beat 5: the 3 from the left hand lands, but that hand does not throw then"},
    {"5x3*", false, -1, 4, 5, "the 5x from the right hand"},
    // multiplex
    {"[43]23", true, 4, 3, 4, ""},
    {"[54]24", true, 5, 3, 5, ""},
    {"24[54]", true, 5, 3, 5, ""},
    {"4[43]1", true, 4, 3, 4, ""},
    {"[44]4", true, 6, 2, 4, ""},
    {"[333]", true, 9, 1, 3, ""},
    {"[12345678]", true, 36, 1, 8, ""},
    {"(2x,[22x])", true, 3, 2, 2, ""},
    {"([44x],2)*", true, 5, 4, 4, ""},
    {"(4,2)(2x,[44x])", true, 4, 4, 4, ""},
    {"[3]", true, 3, 1, 3, ""},
    {"[30]3", true, 3, 2, 3, ""},
    {"([44],4x)", false, -1, 2, 4, "left hand, beat 5: 3 balls land, but it throws 2"},
    {"[43]3", true, 5, 2, 4, ""},
    {"[31]0", false, -1, 2, 3,
     "left hand, beat 4 once the pattern repeats: the 3 from the right hand and the 1 from the right hand both "
     "land, but that hand throws nothing then"},
    {"[22]1", false, -1, 2, 2, "right hand, beat 3: 3 balls land, but it throws 2"},
    {"[44]3", false, -1, 2, 4, "right hand, beat 5: 3 balls land, but it throws 2"},
    {"(2x,[22])", false, -1, 2, 2, "right hand, beat 3: 3 balls land, but it throws 2"},
};

}  // namespace

// Takes each row through the reading, the facts and the reason in turn. The checks are EXPECTs, so
// one wrong figure does not hide the others of the same row or the rows after it.
TEST(PatternTable, ValidityBallsPeriodHighestAndReason) {
    for (const Row& r : Table) {
        // The expectations below print only the two values they compare; the trace adds which
        // pattern they belong to.
        SCOPED_TRACE(r.text);
        const Pattern p = ParsePattern(r.text);
        const PatternFacts f = Facts(p);
        EXPECT_EQ(f.Valid, r.valid);
        // Only a negative count is skipped. A 0 is a real expectation, as in the row for the
        // pattern `0`.
        if (r.balls >= 0) {
            EXPECT_EQ(f.Balls, r.balls);
        }
        EXPECT_EQ(f.Period, r.period);
        EXPECT_EQ(f.Highest, r.highest);
        // The reason is built from the text, not from the facts above, so this also checks that
        // both agree on validity: a valid row must give an empty reason.
        const std::string reason = WhyPatternNotValid(std::string_view(r.text));
        if (r.valid) {
            EXPECT_EQ(reason, "");
        } else {
            // Only a part has to match, so a row can quote the first place and leave out the rest.
            // An empty part would match whatever comes back, so an invalid row needs real text
            // here.
            EXPECT_NE(reason.find(r.reason), std::string::npos) << reason;
        }
    }
}

// The earliest place is named, and a second while the reason stays short
// enough for two lines (140 characters); the rest are counted, one place as
// a place.
TEST(PatternTable, PlacesBeyondThoseNamedAreCounted) {
    // Each pattern is paired with the end of its reason. Two places in `[44]3[44]3` are short
    // enough to be named together, so no count follows; a third repeat leaves one to count. In
    // `(5,5)(5,5)` the first place alone takes over 100 characters, so the second is counted
    // instead.
    const std::pair<const char*, const char*> cases[] = {
        {"(5,5)(5,5)", "after the pair); balls do not fit in 1 more place"},
        {"(5,5)(5,5)(5,5)(5,5)(5,5)", "after the pair); balls do not fit in 4 more places"},
        {"[44]3[44]3",
         "right hand, beat 5: 3 balls land, but it throws 2; right hand, beat 7: 3 balls land, but it throws 2"},
        {"[44]3[44]3[44]3", "right hand, beat 7: 3 balls land, but it throws 2; balls do not fit in 1 more place"},
    };
    for (const auto& [text, ending] : cases) {
        const std::string reason = WhyPatternNotValid(std::string_view(text));
        const std::string end(ending);
        // The 140 characters limit the places that are named; the closing count comes on top, so
        // its length is added. The wording with the plural is the longest one these cases produce.
        EXPECT_LE(reason.size(), 140u + std::string("; balls do not fit in 4 more places").size()) << text;
        // Must stop the test when it fails: the sizes are unsigned, so the subtraction below would
        // wrap round to a huge start and `substr` would throw.
        ASSERT_GE(reason.size(), end.size()) << text;
        EXPECT_EQ(reason.substr(reason.size() - end.size()), end) << text << ": " << reason;
    }
}

// Whole reasons: each place is led by its hand and beat (an empty beat by
// its beat alone, both hands' landings together), and what mends an odd
// throw of a pair is said once, however many places it causes.
TEST(PatternTable, ReasonsLeadWithThePlaceAndSayTheMendOnce) {
    // Beats in a reason count from 1, and a throw lands on its own beat plus its value: the 3 of
    // `(4,3)` leaves on beat 1 and lands on beat 4. In `(3,3)(4,4)(5,5)` the 5s leave on beat 5
    // and land on beat 10, which is beat 4 again after six beats, where the 3s land too, so both
    // values share one place.
    const std::pair<const char*, const char*> cases[] = {
        {"(3,3)",
         "beat 4: the 3 from each hand is odd, so it lands on the pair's empty beat (make it even, or put '!' after "
         "the pair)"},
        {"(4,3)",
         "beat 4: the 3 from the right hand is odd, so it lands on the pair's empty beat (make it even, or put '!' "
         "after the pair)"},
        {"(3,3)(4,4)(5,5)",
         "beat 10 once the pattern repeats: the 3 and the 5 from each hand are odd, so they land on the pair's empty "
         "beat (make them even, or put '!' after the pair)"},
        {"(5,5)(5,5)",
         "beat 6: the 5 from each hand is odd, so it lands on the pair's empty beat (make it even, or put '!' after "
         "the pair); balls do not fit in 1 more place"},
        {"3(4,4)",
         "beat 6: the 4 from each hand lands on the pair's empty beat; beat 9: the 4 from each hand lands on the "
         "pair's empty beat"},
        {"(4,4)55",
         "right hand, beat 9 once the pattern repeats: the 4 from the right hand and the 5 from the left hand both "
         "land"},
        {"4x*",
         "left hand, beat 5: the 4x from the right hand lands, but that hand does not throw then; balls do not fit in "
         "1 "
         "more place"},
        {"(2x,0)", "right hand, beat 3: the 2x from the left hand lands, but that hand throws nothing then"},
        {"[44]3", "right hand, beat 5: 3 balls land, but it throws 2"},
        // One hand's multiplex against the other's single throw: every throw named.
        {"([33],3)",
         "beat 4: the 3 from the right hand, the 3 from the left hand and the 3 from the left hand are odd, so they "
         "land on the pair's empty beat (make them even, or put '!' after the pair)"},
    };
    // Compared whole, not by a part as in the table, so any change of wording, order or
    // punctuation in a reason shows here.
    for (const auto& [text, reason] : cases) EXPECT_EQ(WhyPatternNotValid(std::string_view(text)), reason) << text;
    // The odd pair the mend speaks of is valid with '!'.
    EXPECT_TRUE(IsValidPatternText("(3,3)!"));
}

// A text that cannot be read is refused by an exception from the parser, whereas an invalid but
// readable pattern gets beats and a reason.
TEST(PatternTable, RefusedFormsSayWhereAndWhatWasExpected) {
    // Positions count characters from 1. When the text ends too early the position is one past its
    // last character, so the four characters of `(4,4` give 5. For a multiplex that is too full it
    // is the first throw too many: the ninth throw of `[123456789]` stands at 10. A control
    // character is shown as an escape, in the quoted text as well as in the complaint.
    const std::pair<const char*, const char*> cases[] = {
        {"", "'': position 1: a throw expected, the end of the pattern found"},
        {"5Q3", "'5Q3': position 2: a throw expected, 'Q' found"},
        {"[]", "'[]': position 1: an empty multiplex '[]' holds no throw"},
        {"3[]", "'3[]': position 2: an empty multiplex '[]' holds no throw"},
        {"[[3]]", "'[[3]]': position 2: a multiplex cannot hold another multiplex ('[' inside '[')"},
        {"(2,[4[4]])", "'(2,[4[4]])': position 6: a multiplex cannot hold another multiplex ('[' inside '[')"},
        {"[123456789]", "'[123456789]': position 10: a multiplex holds at most 8 throws"},
        {"(0x,2)", "'(0x,2)': position 2: a 0 is no throw and cannot cross ('0x')"},
        {"[40x]", "'[40x]': position 3: a 0 is no throw and cannot cross ('0x')"},
        {"(4,)", "'(4,)': position 4: the right hand's throw expected, ')' found"},
        {"(,4)", "'(,4)': position 2: the left hand's throw expected, ',' found"},
        {"(4 4)", "'(4 4)': position 4: ',' expected between the two hands' throws, '4' found"},
        {"(4,4",
         "'(4,4': position 5: ')' expected to close the pair opened at position 1, the end of the pattern found"},
        {"((4,4),4)", "'((4,4),4)': position 2: a synchronous pair cannot hold another pair"},
        {"[3", "'[3': position 3: ']' expected to close the multiplex opened at position 1"},
        {"[3,4]", "'[3,4]': position 3: a throw value or ']' expected in the multiplex, ',' found"},
        {"3!", "'3!': position 2: '!' may only follow a synchronous pair"},
        {"(4,4)!!", "'(4,4)!!': position 7: '!' may only follow a synchronous pair"},
        {"*", "'*': position 1: a throw expected before '*'"},
        {"3*3", "'3*3': position 2: '*' may only end the pattern"},
        {"(4,4)**", "'(4,4)**': position 6: '*' may only end the pattern"},
        {")", "')': position 1: ')' without its opening bracket"},
        {"3]", "'3]': position 2: ']' without its opening bracket"},
        {"(4,4)Q", "'(4,4)Q': position 6: a throw, '(' or '[' expected, 'Q' found"},
        {"(4,\x01)", "'(4,\\x01)': position 4: the right hand's throw expected, '\\x01' found"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParsePattern(text);
            // Reached only when the parser returned without throwing. It marks the test as failed
            // without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// Patterns pasted from lists: white space between items and inside brackets
// reads as the pattern without it.
TEST(PatternReading, WhiteSpaceBetweenItemsAndInsideBracketsIsPassedOver) {
    // Left is the text as pasted, right the same text without its white space. Each one holds a
    // bracket, which is what keeps it from being read as vanilla, where a space is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"(4, 4)", "(4,4)"},
        {"[3 4]23", "[34]23"},
        {"(4,4) (4,4)", "(4,4)(4,4)"},
        {"( 4x , [ 4 4x ] ) ! 3", "(4x,[44x])!3"},
        {"\t(4,4)\t(4,4)!", "(4,4)(4,4)!"},
        {"(6x,4) *", "(6x,4)*"},
        {"3 [43] 2", "3[43]2"},
        {"4x x (4,4)", "4xx(4,4)"},  // after a crossing 4 an `x` is a 33 either way
        {"x (4,4)", "x(4,4)"},
    };
    for (const auto& [spaced, plain] : cases) {
        // Both texts go through the parser and only the results are compared, so the expected
        // beats need not be spelled out here.
        const Pattern a = ParsePattern(spaced), b = ParsePattern(plain);
        EXPECT_EQ(a.Beats, b.Beats) << spaced;
        EXPECT_EQ(a.Starred, b.Starred) << spaced;
        // The plain text has to be read outside vanilla too, or an `x` could mean a crossing on
        // one side and a 33 on the other.
        EXPECT_FALSE(a.Vanilla) << spaced;
    }
}

// White space is refused where it would change the reading, and a text of
// throw characters and spaces alone stays vanilla, refused as before.
TEST(PatternReading, WhiteSpaceThatWouldChangeTheReadingIsRefused) {
    // In `(4 x,4)` the `x` could cross the 4 or be a throw of 33, so the parser asks instead of
    // choosing. The position is that of the `x`, 4 here, not of the space before it. In `3 !(4,4)`
    // too the space is passed over and the `!` is what gets named.
    const std::pair<const char*, const char*> cases[] = {
        {"5 3 1", "'5 3 1': position 2: a throw expected, ' ' found"},
        {"(4 x,4)",
         "'(4 x,4)': position 4: white space before 'x' leaves it unclear: write '4x' for a crossing throw, or '[x]' "
         "for a throw of 33"},
        {"[4 x]3",
         "'[4 x]3': position 4: white space before 'x' leaves it unclear: write '4x' for a crossing throw, or '[x]' "
         "for a throw of 33"},
        {"(4,4)4 x",
         "'(4,4)4 x': position 8: white space before 'x' leaves it unclear: write '4x' for a crossing throw, or '[x]' "
         "for a throw of 33"},
        {"(4 4)", "'(4 4)': position 4: ',' expected between the two hands' throws, '4' found"},
        {"3 !(4,4)", "'3 !(4,4)': position 3: '!' may only follow a synchronous pair"},
        {"3* 3", "'3* 3': position 2: '*' may only end the pattern"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParsePattern(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // The offers for a spaced pattern keep its spaces.
    const std::vector<RepairOffer> offers = PatternRepairOffers("(4x, 4)");
    // Stops the test before the first offer is read from an empty list.
    ASSERT_FALSE(offers.empty());
    // One edit, dropping the `x`, mends the pattern. The space after the comma has to survive it,
    // and this offer has to come first.
    EXPECT_EQ(offers[0].Pattern, "(4, 4)");
}

// Pins how beats are stored. The index starts at 0, and in `Throws` slot 0 is the left hand and
// slot 1 the right, in the order a pair is written. An async beat keeps its throw in the slot of
// its `AsyncHand`.
TEST(PatternReading, HandsAndBeatsAsWritten) {
    // `4x1(4x,3x)*` is R4x L1 (4x,3x) L4x R1 (3x,4x): the mirror swaps every
    // hand, async ones included.
    const Pattern p = ParsePattern("4x1(4x,3x)*");
    // The written half takes 1 + 1 + 2 beats and the star doubles it to 8. The test stops here on
    // another size, since the lines below index up to 7.
    ASSERT_EQ(p.Beats.size(), 8u);
    // A pair without `!` is stored as two beats, the throws on the first and a rest on the second.
    const BeatKind kinds[] = {BeatKind::Async, BeatKind::Async, BeatKind::Sync, BeatKind::Rest,
                              BeatKind::Async, BeatKind::Async, BeatKind::Sync, BeatKind::Rest};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(p.Beats[i].Kind, kinds[i]) << i;
    EXPECT_EQ(p.Beats[0].AsyncHand, Hand::Right);
    EXPECT_EQ(p.Beats[1].AsyncHand, Hand::Left);
    EXPECT_EQ(p.Beats[4].AsyncHand, Hand::Left);
    EXPECT_EQ(p.Beats[5].AsyncHand, Hand::Right);
    EXPECT_EQ(p.Beats[0].Throws[1], (std::vector<Throw>{{4, true}}));
    EXPECT_EQ(p.Beats[2].Throws[0], (std::vector<Throw>{{4, true}}));
    EXPECT_EQ(p.Beats[2].Throws[1], (std::vector<Throw>{{3, true}}));
    // The mirrored pair: the values have changed slots, and both keep their crossing marker.
    EXPECT_EQ(p.Beats[6].Throws[0], (std::vector<Throw>{{3, true}}));
    EXPECT_EQ(p.Beats[6].Throws[1], (std::vector<Throw>{{4, true}}));
    // The star's half already swaps the hands back, so the hand cycle is no longer than the
    // pattern.
    EXPECT_EQ(p.HandCycleBeats(), 8);

    // A pair does not disturb the alternation: after it the hand opposite
    // the last async throw.
    const Pattern mixed = ParsePattern("3(4,4)!33");
    // With `!` the pair takes a single beat, so the next async throw is at index 2. The last one
    // before the pair was the right hand's, so this one is the left's.
    EXPECT_EQ(mixed.Beats[2].AsyncHand, Hand::Left);
    EXPECT_EQ(mixed.Beats[3].AsyncHand, Hand::Right);
    // Three async throws: the hands swap every cycle, so two cycles repeat.
    EXPECT_EQ(mixed.HandCycleCycles(), 2);
    const std::vector<Beat> cycle = HandCycle(mixed);
    // Two cycles of four beats each: one for the 3, one for the pair, two for the last two throws.
    ASSERT_EQ(cycle.size(), 8u);
    // Index 4 is the opening 3 again, now from the left hand; in the first cycle the right hand
    // threw it.
    EXPECT_EQ(cycle[4].AsyncHand, Hand::Left);
    EXPECT_EQ(cycle[5].Throws, mixed.Beats[1].Throws);  // the pair keeps its hands
}

// Shows the two readings of `x` and the spellings that end up as the same beats.
TEST(PatternReading, CrossingMarkerSingleThrowMultiplexesAndZeros) {
    // Outside vanilla, `x` after a value crosses; where a value is expected it is 33.
    const Pattern p = ParsePattern("(x,xx)!");
    EXPECT_EQ(p.Beats[0].Throws[0], (std::vector<Throw>{{33, false}}));
    // The first `x` stands where a value is expected and is the 33; the second follows a value and
    // makes it cross.
    EXPECT_EQ(p.Beats[0].Throws[1], (std::vector<Throw>{{33, true}}));
    // The star takes the text out of vanilla, so this is a crossing 5 and a 3, two beats that the
    // star doubles.
    EXPECT_EQ(ParsePattern("5x3*").Beats.size(), 4u);
    EXPECT_EQ(ParsePattern("5x3").Beats.size(), 3u);  // vanilla: three throws
    // `[3]` is `3`; a 0 in a multiplex adds nothing.
    EXPECT_EQ(ParsePattern("[3]2(4,[2])*").Beats, ParsePattern("32(4,2)*").Beats);
    // Both sides carry a star so that both are read by the same rules, which leaves the 0 as the
    // only difference.
    EXPECT_EQ(ParsePattern("[30]3*").Beats, ParsePattern("33*").Beats);
    EXPECT_EQ(ParsePattern("[0]3*").Beats, ParsePattern("03*").Beats);
}

// Ties the pattern reader to the older siteswap functions: for plain digits both must agree on
// validity, and on the reason word for word. The texts number 7 + 49 + 343 + 2401 = 2800.
TEST(PatternReading, VanillaSiteValidityAgreesWithTheLongStandingTest) {
    // Every text of up to four throws 0..6.
    std::string s;
    for (int length = 1; length <= 4; ++length) {
        // Seven to the power of the length, the number of texts of that length.
        int total = 1;
        for (int i = 0; i < length; ++i) total *= 7;
        for (int n = 0; n < total; ++n) {
            s.clear();
            // Writes `n` in base 7, lowest digit first and padded with zeros to the full length,
            // so each text comes up once, those starting with 0 among them. For length 2, `n` = 7
            // gives `01` and `n` = 8 gives `11`.
            for (int i = 0, m = n; i < length; ++i, m /= 7) s += static_cast<char>('0' + m % 7);
            const Pattern p = ParsePattern(s);
            ASSERT_TRUE(p.Vanilla);
            // A hard stop: one broken rule could otherwise report a failure for a great many of
            // the texts.
            ASSERT_EQ(IsValid(p), IsValidSiteswap(s)) << s;
            if (!IsValid(p)) {
                ASSERT_EQ(WhyPatternNotValid(std::string_view(s)), WhyNotValid(s)) << s;
            }
        }
    }
}

TEST(PatternWriting, WritesBackWhatItReads) {
    // What comes back is one standard spelling, not the text that was read. A star is written out
    // as its mirrored half, a multiplex puts higher values first and loses its zeros, and a
    // multiplex of one throw loses its brackets unless an `x` would then be misread as a marker.
    const std::pair<const char*, const char*> cases[] = {
        {"(4,2x)*", "(4,2x)(2x,4)"},
        {"4x1(4x,3x)", "4x1(4x,3x)"},
        {"[34]2(2x,[x4x0])!", "[43]2(2x,[x4x])!"},
        {"([44x],2)", "([44x],2)"},
        {"(0,4)[3]", "(0,4)3"},
        {"(4,4)!(2,[22])", "(4,4)!(2,[22])"},
        {"(x,xx)!", "(x,xx)!"},
        // `x` is also 33: a 33 after a value without a marker is bracketed,
        // and in a multiplex the 33s go first.
        {"1[x]0[x]xx[x](4,4)", "1[x]0[x]xxx(4,4)"},
        {"[1xxx]3", "[xx1x]3"},
        {"[xxx1]", "[xxx1]"},
        {"[1xx]", "[x1x]"},
    };
    for (const auto& [text, written] : cases) {
        const Pattern p = ParsePattern(text);
        EXPECT_EQ(WriteBeats(p.Beats), written) << text;
        // The actual guarantee: the spelling may differ, but reading it again must give the same
        // beats. A spelling that looked right but turned a 33 into a crossing would fail here.
        EXPECT_EQ(ParsePattern(written).Beats, p.Beats) << text;
    }
    // Beats built by hand can hold what no text can say, and writing them must throw instead of
    // giving a wrong pattern. The highest throw character, `~`, stands for 39, so a 40 has none.
    Beat high;
    high.Kind = BeatKind::Async;
    high.Throws[1].push_back({40, false});
    EXPECT_THROW(WriteBeats({high}), Error);
    // Two plain 33s in one hand would be written `[xx]`, which reads back as a single crossing 33.
    Beat twice33;
    twice33.Kind = BeatKind::Async;
    twice33.Throws[1] = {{33, false}, {33, false}};
    EXPECT_THROW(WriteBeats({twice33}), Error);
}

// A state lists, for each hand, how many balls are due on the coming beats, the current beat
// first. It ends with the hand to throw next when the pattern has async throws; the patterns made
// of pairs alone show none.
TEST(PatternState, CountsPerHandAndTurn) {
    struct Case {
        const char* text;
        // Index into the beats of the hand cycle, from 0. The state is taken before that beat's
        // throws.
        int beat;
        const char* state;
    };
    // For `[43]23` at beat 0 the right hand has 2 balls due now, which its multiplex throws, and 1
    // two beats later, while the left has 1 on the next beat: 4 balls in all. For `(4,4)` one beat
    // later the digits have moved up by one, 1010 becoming 0101.
    const Case cases[] = {
        {"(4,4)", 0, "L 1010, R 1010"},
        {"(4,4)", 1, "L 0101, R 0101"},
        {"3", 0, "L 010, R 101, next R"},
        {"3", 1, "L 101, R 010, next L"},
        {"(4,2x)*", 0, "L 1000, R 1010"},
        {"(4,2x)*", 2, "L 1010, R 1000"},
        {"[43]23", 0, "L 0100, R 2010, next R"},
        {"(2x,[22x])", 0, "L 10, R 20"},
        {"4x1(4x,3x)*", 0, "L 0110, R 1000, next R"},
        {"4x1(4x,3x)*", 2, "L 1010, R 1000, next L"},
    };
    for (const Case& c : cases) {
        const Pattern p = ParsePattern(c.text);
        // Taken over the hand cycle instead of the written pattern, since a pattern that swaps
        // hands only returns to its first state after two cycles.
        const std::vector<JugglingState> states = CycleStates(HandCycle(p));
        // Guards the index below against a beat beyond the cycle.
        ASSERT_LT(c.beat, static_cast<int>(states.size())) << c.text;
        // The highest throw sets how many digits each hand gets, as no ball can be due later than
        // that: three for `3`, four for `(4,4)`.
        EXPECT_EQ(StateText(states[static_cast<size_t>(c.beat)], Facts(p).Highest), c.state)
            << c.text << " beat " << c.beat;
    }
}

namespace {

// The text with every throw replaced by '#': the pattern's shape.
std::string Shape(const std::string& text) {
    // Both `(4x,4)` and `(4,4)` become `(#,#)`, so an edit that adds or drops a crossing leaves
    // the shape alone.
    std::string shape;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Whatever is not one of these signs counts as a throw, a space included, so the texts
        // compared should be written without spaces.
        if (std::string_view("()[],!*").find(c) != std::string_view::npos) {
            shape += c;
            continue;
        }
        shape += '#';
        // A marker belongs to the throw before it and is skipped with it. After a 0 an `x` cannot
        // be a marker, so it is left to count as a throw of its own.
        if (i + 1 < text.size() && text[i + 1] == 'x' && c != '0') ++i;
    }
    return shape;
}

}  // namespace

// Checks the rules that hold for the offers of each case, then that certain offers are among them,
// without fixing their exact order.
TEST(PatternOffers, ValidPatternsOfTheSameShapeFewestEditsFirst) {
    struct Case {
        const char* text;
        std::vector<const char*> among;  // offers that must be there
    };
    // The wanted offers need not be the complete list. The last case names none and only goes
    // through the general rules.
    const Case cases[] = {
        {"(4,3)", {"(4,4)", "(4,2)"}}, {"(4x,4)", {"(4,4)", "(4x,4x)"}}, {"(4,2)*", {"(4,2x)*", "(4x,2)*"}},
        {"[22]1", {"[22]2"}},          {"(2x,[22])", {"(2,[22])"}},      {"([44],4x)", {"([44],4)"}},
        {"[43]24", {"[43]23"}},        {"(6x,4)(4,6x)(4,3)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<RepairOffer> offers = PatternRepairOffers(c.text);
        EXPECT_LE(offers.size(), 3u);
        // Holds beats instead of texts, so two spellings of one pattern, such as `[34]` and
        // `[43]`, count as the same offer.
        std::vector<std::vector<Beat>> seen;
        for (size_t i = 0; i < offers.size(); ++i) {
            const std::string& o = offers[i].Pattern;
            const Pattern p = ParsePattern(o);
            EXPECT_TRUE(IsValid(p)) << o;
            EXPECT_EQ(Shape(o), Shape(c.text)) << o;
            EXPECT_EQ(std::find(seen.begin(), seen.end(), p.Beats), seen.end()) << o << " offered twice";
            seen.push_back(p.Beats);
            // Edits may stay level or rise along the list but never fall, so the offers closest to
            // the text come first.
            if (i > 0) {
                EXPECT_LE(offers[i - 1].Edits, offers[i].Edits);
            }
            // No edits would mean the invalid text itself was offered; more than two is further
            // than the search should go.
            EXPECT_GE(offers[i].Edits, 1);
            EXPECT_LE(offers[i].Edits, 2);
        }
        for (const char* wanted : c.among) {
            bool there = false;
            for (const RepairOffer& o : offers) there = there || o.Pattern == wanted;
            EXPECT_TRUE(there) << wanted;
        }
    }
    // Valid: nothing to offer; vanilla: the long-standing offers.
    EXPECT_TRUE(PatternRepairOffers("(4,2x)*").empty());
    const std::vector<RepairOffer> vanilla = PatternRepairOffers("543");
    const std::vector<RepairOffer> longStanding = RepairOffers("543");
    // The loop below walks both lists by one index, so a difference in length has to stop the test
    // first.
    ASSERT_EQ(vanilla.size(), longStanding.size());
    // Only the texts and their order are compared here, not the edit counts.
    for (size_t i = 0; i < vanilla.size(); ++i) EXPECT_EQ(vanilla[i].Pattern, longStanding[i].Pattern);
}
