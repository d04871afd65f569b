// The offers for invalid synchronous, multiplex and mixed patterns: the
// search weighs only edits that can mend, stops at its budget and says so,
// and does as much work for a pattern of 10,000 pairs as for one of 10.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "notation/Notation.h"
#include "notation/Pattern.h"
#include "notation/PatternDiagnosis.h"

namespace {

using namespace dcd;

bool IsThrowChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= '~'); }

// Every valid pattern one edit from `text`, found the slow way: each throw
// in turn given every value up to `highest` with and without `x`, the text
// read again and weighed in full. Written as the beats read (`[34]` and
// `[43]` are one).
std::set<std::string> OneEditAway(const std::string& text, int highest) {
    std::set<std::string> valid;
    const size_t beats = ParsePattern(text).Beats.size();
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsThrowChar(text[i])) continue;
        size_t length = 1;
        if (i + 1 < text.size() && text[i + 1] == 'x' && text[i] != '0') length = 2;
        for (int v = 0; v <= highest; ++v)
            for (const bool x : {false, true}) {
                if (v == 0 && x) continue;
                std::string candidate = text;
                candidate.replace(i, length, ThrowChar(v) + (x ? "x" : ""));
                if (candidate == text) continue;
                try {
                    const Pattern p = ParsePattern(candidate);
                    const PatternFacts f = Facts(p);
                    if (f.Valid && f.Balls > 0 && p.Beats.size() == beats) valid.insert(WriteBeats(p.Beats));
                } catch (const Error&) {
                }
            }
        i += length - 1;
    }
    return valid;
}

// Only the throws landing where balls do not fit, or thrown there, are
// edited first; every valid pattern one edit away is still found, with `*`,
// with hands that swap every cycle, in multiplexes and with white space.
TEST(PatternRepair, FindsEveryPatternOneEditAway) {
    const char* patterns[] = {"(4x,4)",    "(4,3)",  "4x*",        "[44]3",      "(4,2)*",   "3(4,4)",
                              "[31]0",     "(2x,0)", "5x3*",       "(4,4)55",    "33(4,4)!", "( 4x, 4 )",
                              "([44],4x)", "(6,2x)", "[43]2(4,4)", "4x1(4x,3x)", "(1x,3)!",  "(4,3)(4,4)(4,4)(4,4)"};
    for (const char* text : patterns) {
        const Pattern parsed = ParsePattern(text);
        const int highest = std::min(35, Facts(parsed).Highest + 2);
        std::set<std::string> found;
        const PatternRepairSearch search = SearchPatternRepairs(text, 100000, NoRepairBudget);
        EXPECT_FALSE(search.Cut) << text;
        for (const RepairOffer& offer : search.Offers)
            if (offer.Edits == 1) found.insert(WriteBeats(ParsePattern(offer.Pattern).Beats));
        EXPECT_EQ(found, OneEditAway(text, highest)) << text;
    }
}

// `pairs` pairs of a four-ball fountain, the last with a 3 for its right
// hand's 4.
std::string OddLastPair(int pairs) {
    std::string text;
    for (int i = 1; i < pairs; ++i) text += "(4,4)";
    return text + "(4,3)";
}

TEST(PatternRepair, WeighsAsManyCandidatesForTenThousandPairsAsForTen) {
    const PatternRepairSearch ten = SearchPatternRepairs(OddLastPair(10), 3, StatusLineRepairBudget);
    ASSERT_FALSE(ten.Offers.empty());
    EXPECT_GT(ten.Work, 0u);
    for (const int pairs : {1000, 10000}) {
        const PatternRepairSearch search = SearchPatternRepairs(OddLastPair(pairs), 3, StatusLineRepairBudget);
        EXPECT_EQ(search.Work, ten.Work) << pairs;
        EXPECT_FALSE(search.Cut) << pairs;
        EXPECT_EQ(search.Edits, 1) << pairs;
        ASSERT_FALSE(search.Offers.empty()) << pairs;
        // The 3 back to a 4.
        std::string mended = OddLastPair(pairs);
        mended[mended.size() - 2] = '4';
        EXPECT_EQ(search.Offers[0].Pattern, mended) << pairs;
    }
}

// Twelve throws of 35, two edits: a search of tens of thousands of
// candidates, stopped wherever its budget ends, with only valid offers.
TEST(PatternRepair, StopsAtItsBudgetAndSaysSo) {
    const std::string text = "(z,z)(z,z)(z,z)(z,z)(z,z)(z,x)";
    const PatternRepairSearch whole = SearchPatternRepairs(text, 3, NoRepairBudget);
    EXPECT_FALSE(whole.Cut);
    EXPECT_EQ(whole.Edits, 2);
    ASSERT_GT(whole.Work, 1000u);
    for (const size_t budget : {size_t{0}, size_t{1}, size_t{1000}, whole.Work - 1, whole.Work}) {
        const PatternRepairSearch cut = SearchPatternRepairs(text, 3, budget);
        EXPECT_EQ(cut.Work, budget);
        EXPECT_EQ(cut.Cut, budget < whole.Work) << budget;
        for (const RepairOffer& offer : cut.Offers) EXPECT_TRUE(IsValidPatternText(offer.Pattern)) << offer.Pattern;
    }
    // The same offers as `check` gives, when the budget is the whole search.
    const PatternRepairSearch same = SearchPatternRepairs(text, 3, whole.Work);
    ASSERT_EQ(same.Offers.size(), whole.Offers.size());
    for (size_t i = 0; i < same.Offers.size(); ++i) EXPECT_EQ(same.Offers[i].Pattern, whole.Offers[i].Pattern);
}

// A valid pattern with no balls is never offered, and cannot be juggled.
TEST(PatternRepair, APatternWithNoBallsIsNoOffer) {
    for (const char* text : {"(2x,0)", "(0,1)", "[00]1", "(0,0)(0,1)"}) {
        for (const RepairOffer& offer : PatternRepairOffers(text, 100)) {
            EXPECT_EQ(WhyNothingToJuggle(offer.Pattern), "") << text << " offers " << offer.Pattern;
            EXPECT_GT(Facts(ParsePattern(offer.Pattern)).Balls, 0) << text << " offers " << offer.Pattern;
        }
    }
    EXPECT_EQ(WhyNothingToJuggle("(0,0)"), "a pattern with no balls has nothing to juggle");
    EXPECT_EQ(WhyNothingToJuggle("[0 0]*"), "a pattern with no balls has nothing to juggle");
    for (const char* text : {"0", "00", "(4,4)", "(0,2)", "(4,", "(0,1)"})
        EXPECT_EQ(WhyNothingToJuggle(text), "") << text;
}

}  // namespace
