// Why a passing pattern is not valid (juggler, hand and beat), and the
// offers of the same shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "notation/Notation.h"
#include "notation/Passing.h"
#include "notation/PassingDiagnosis.h"

namespace {

using namespace dcd;

TEST(PassingDiagnosis, ReasonsNameJugglerHandAndBeat) {
    struct Case {
        const char* pattern;
        const char* reason;  // the whole reason, worked out by hand
    };
    const Case cases[] = {
        {"<3p|3p>", ""},
        {"<3p 3|3 3p>",
         "juggler B's left hand gets 2 balls on beat 4 and throws 1 (the 3p from juggler A's right hand and the 3 "
         "from juggler B's right hand); juggler A's right hand gets 2 balls on beat 5 and throws 1 (the 3 from "
         "juggler A's left hand and the 3p from juggler B's left hand)"},
        {"<4xp 3|3 3>",
         "juggler B's left hand gets 1 ball on beat 5, when it does not throw (the 4xp from juggler A's right hand)"},
        {"<(4,4)|(3p,4)>",
         "a synchronous throw must be even: juggler A's right hand gets 1 ball on beat 4, the empty beat after a pair "
         "(the 3p from juggler B's left hand)"},
        // A feed whose feeder passes to C twice: C's right hand catches two.
        {"<3p3 3p3|3p1 3|3 3p1>",
         "juggler C's left hand gets 2 balls on beat 4 and throws 1 (the 3p3 from juggler A's right hand and the 3 "
         "from juggler C's right hand)"},
        // Hands that repeat every two cycles: the second cycle's beats are named.
        {"<3p|3>",
         "juggler B's left hand gets 2 balls on beat 4 and throws 1 (the 3p from juggler A's right hand and "
         "the 3 from juggler B's right hand); juggler B's right hand gets 2 balls on beat 5 and throws 1 "
         "(the 3p from juggler A's left hand and the 3 from juggler B's left hand)"},
    };
    for (const Case& c : cases) EXPECT_EQ(WhyPassingNotValid(ParsePassing(c.pattern)), c.reason) << c.pattern;

    // Past three places the rest are counted.
    const std::string many = WhyPassingNotValid(ParsePassing("<5p 5p 5p 5p 5 5|1 1 1 1 1 1>"));
    EXPECT_NE(many.find("; balls do not fit in "), std::string::npos) << many;
}

// The throws of a text, in text order.
std::vector<PassThrow> ThrowsOf(const std::string& text) {
    std::vector<PassToken> tokens;
    ParsePassing(text, tokens);
    std::vector<PassThrow> out;
    out.reserve(tokens.size());
    for (const PassToken& t : tokens) out.push_back(t.What);
    return out;
}

// Whether changing one throw of the text mends it (the slow way: every
// change written into the text and read again).
bool OneEditMends(const std::string& text) {
    std::vector<PassToken> tokens;
    const PassingPattern p = ParsePassing(text, tokens);
    const int highest = std::min(35, Facts(p).Highest + 2);
    for (const PassToken& t : tokens)
        for (int v = 0; v <= highest; ++v)
            for (const char* x : {"", "x"})
                for (int to = 0; to < p.Jugglers(); ++to) {
                    if (v == 0 && (*x != '\0' || to != t.Juggler)) continue;
                    std::string written = ThrowChar(v);
                    written.append(x);
                    if (to != t.Juggler) written.append(1, 'p').append(std::to_string(to + 1));
                    std::string q = text;
                    q.replace(t.At, t.Length, written);
                    try {
                        if (q != text && ThrowsOf(q).size() == tokens.size() && Facts(ParsePassing(q)).Valid)
                            return true;
                    } catch (const Error&) {
                    }
                }
    return false;
}

TEST(PassingDiagnosis, OffersKeepTheShapeFewestEditsFirst) {
    for (const char* text : {"<3p 3|3 3p>", "<3p|3>", "<4p 3|4p 3>", "<4xp 3|3 3>", "<(4,4)|(3p,4)>",
                             "<3p3 3p3|3p1 3|3 3p1>", "<(4xp,4x)|(4x,4xp)>", "<[4p 3] 2 3|[4p 4] 2 3>", "<5p 3|3 3>",
                             "<3p 3 3 3|3 3p 3 3>*", "<3p 3 3|3 3p 3>*", "<3p 5 1|3 3 3>"}) {
        const std::vector<RepairOffer> offers = PassingRepairOffers(text);
        if (offers.empty()) {
            EXPECT_FALSE(OneEditMends(text)) << text;
            continue;
        }
        EXPECT_LE(offers.size(), 3u) << text;
        const std::vector<PassThrow> typed = ThrowsOf(text);
        int previous = 0;
        std::vector<PassingPattern> seen;
        for (const RepairOffer& o : offers) {
            const PassingPattern p = ParsePassing(o.Pattern);
            EXPECT_TRUE(Facts(p).Valid) << text << " offers " << o.Pattern;
            // The same throws in the same places, Edits of them changed.
            const std::vector<PassThrow> mended = ThrowsOf(o.Pattern);
            ASSERT_EQ(mended.size(), typed.size()) << o.Pattern;
            int changed = 0;
            for (size_t k = 0; k < typed.size(); ++k) changed += typed[k] == mended[k] ? 0 : 1;
            EXPECT_EQ(changed, o.Edits) << text << " offers " << o.Pattern;
            EXPECT_GE(o.Edits, previous) << text;
            previous = o.Edits;
            EXPECT_EQ(std::find(seen.begin(), seen.end(), p), seen.end()) << text << " offers one pattern twice";
            seen.push_back(p);
        }
        EXPECT_EQ(offers.front().Edits == 1, OneEditMends(text)) << text << " first offer " << offers.front().Pattern;
    }
    EXPECT_TRUE(PassingRepairOffers("<3p|3p>").empty());
}

TEST(PassingDiagnosis, LongPatternsStayWithinTheBudget) {
    // A hundred jugglers in a ring, the first keeping its balls: one edit
    // is sought and found.
    std::string ring = "<4";
    for (int j = 1; j < MaxPassingJugglers; ++j) ring += "|3p";
    ring += ">";
    EXPECT_EQ(PassingRepairSearchEdits(ring), 1);
    const std::vector<RepairOffer> offers = PassingRepairOffers(ring);
    ASSERT_FALSE(offers.empty());
    EXPECT_EQ(offers.front().Edits, 1);
    EXPECT_TRUE(Facts(ParsePassing(offers.front().Pattern)).Valid);
}

}  // namespace
