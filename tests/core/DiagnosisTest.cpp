#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"
#include "tests/support/EditCount.h"

using namespace dcd;

namespace {

// Every pattern one edit away, valid or not, found the slow way: every
// single throw changed to every value up to 39, and every two throws
// exchanged.
std::vector<std::string> OneEditAway(const std::string& p) {
    std::vector<std::string> found;
    for (size_t i = 0; i < p.size(); ++i) {
        for (int v = 0; v <= 39; ++v) {
            std::string q = p;
            q[i] = ThrowChar(v)[0];
            if (q != p) found.push_back(q);
        }
        for (size_t j = i + 1; j < p.size(); ++j) {
            std::string q = p;
            std::swap(q[i], q[j]);
            if (q != p) found.push_back(q);
        }
    }
    return found;
}

bool Offerable(const std::string& original, const std::string& q) {
    return q != original && q[0] != '0' && IsValidSiteswap(q);
}

std::vector<std::string> ValidOneEditAway(const std::string& p) {
    std::vector<std::string> found;
    for (const std::string& q : OneEditAway(p))
        if (Offerable(p, q)) found.push_back(q);
    return found;
}

// How many of the patterns are different up to rotation.
size_t DistinctUpToRotation(const std::vector<std::string>& patterns) {
    std::vector<std::string> least;
    for (const std::string& p : patterns) {
        std::string best = p;
        for (size_t r = 1; r < p.size(); ++r) best = std::min(best, p.substr(r) + p.substr(0, r));
        least.push_back(best);
    }
    std::sort(least.begin(), least.end());
    return static_cast<size_t>(std::unique(least.begin(), least.end()) - least.begin());
}

bool AnyValidTwoEditsAway(const std::string& p) {
    for (const std::string& q : OneEditAway(p))
        for (const std::string& r : OneEditAway(q))
            if (Offerable(p, r)) return true;
    return false;
}

// Whether `offer` is exactly `edits` edits from `pattern`: the slow count,
// and for one edit the slow list of one-edit neighbours as well.
bool IsEditsAway(const std::string& pattern, const std::string& offer, int edits) {
    if (edits == 1) {
        const std::vector<std::string> one = OneEditAway(pattern);
        if (std::find(one.begin(), one.end(), offer) == one.end()) return false;
    }
    const int slow = test::SlowEditCount(pattern, offer);
    if (slow >= 0) return slow == edits;
    // Too many throws differ to try every cycle: between one exchange for
    // every two of them and one change for each.
    int differ = 0;
    for (size_t i = 0; i < pattern.size(); ++i) differ += pattern[i] != offer[i];
    return edits <= differ && 2 * edits >= differ;
}

// 255 throws, built from a five-ball cascade by moving landings, so valid.
std::string LongValidPattern() {
    std::string p(255, '5');
    for (size_t i = 0; i + 3 < p.size(); i += 7) {
        p[i] = '7';      // lands two beats later ...
        p[i + 2] = '3';  // ... where this one used to land
    }
    return p;
}

void ExpectSoundOffers(const std::string& pattern, const std::vector<RepairOffer>& offers) {
    int previousEdits = 0;
    for (const RepairOffer& o : offers) {
        EXPECT_TRUE(IsValidSiteswap(o.Pattern)) << pattern << " -> " << o.Pattern;
        EXPECT_EQ(o.Pattern.size(), pattern.size()) << o.Pattern;
        EXPECT_NE(o.Pattern[0], '0') << o.Pattern;
        EXPECT_NE(o.Pattern, pattern);
        EXPECT_GE(o.Edits, previousEdits) << "fewest edits first: " << o.Pattern;
        EXPECT_TRUE(IsEditsAway(pattern, o.Pattern, o.Edits)) << pattern << " -> " << o.Pattern;
        previousEdits = o.Edits;
    }
    for (size_t a = 0; a < offers.size(); ++a) {
        for (size_t b = a + 1; b < offers.size(); ++b)
            EXPECT_EQ(DistinctUpToRotation({offers[a].Pattern, offers[b].Pattern}), 2u)
                << pattern << ": " << offers[a].Pattern << " and " << offers[b].Pattern << " are one pattern";
    }
}

}  // namespace

TEST(Diagnosis, NamesWhyAPatternFailsAndWhatIsNearest) {
    struct Case {
        std::string pattern;
        const char* reason;
        std::vector<std::string> offers;  // empty: checked for soundness only
    };
    std::string longInvalid = LongValidPattern();
    std::swap(longInvalid[100], longInvalid[101]);  // the 3 and the 5 after it
    const Case cases[] = {
        // 453, 534 and 345 are one pattern: one of them, then two others.
        {"543", "the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd throw) all land on beat 6", {"453", "444", "552"}},
        // 'x' is a throw of 33.
        {"5x3", "the throws add up to 41, which 3 throws cannot share out evenly", {}},
        {"10", "the throws add up to 1, which 2 throws cannot share out evenly", {"11", "20", "13"}},
        {"513",
         "the 5 (1st throw), the 1 (2nd throw) and the 3 (3rd throw) all land on beat 6 once the pattern repeats",
         {}},
        {"6541", "the 6 (1st throw), the 5 (2nd throw) and the 4 (3rd throw) all land on beat 7", {}},
        {"44", "", {}},
        {"531", "", {}},
        {longInvalid,
         "the 5 (100th throw) and the 3 (102nd throw) both land on beat 105; "
         "the 7 (99th throw) and the 5 (101st throw) both land on beat 106",
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WhyNotValid(c.pattern), c.reason) << c.pattern;
        const std::vector<RepairOffer> offers = RepairOffers(c.pattern);
        if (IsValidSiteswap(c.pattern)) {
            EXPECT_TRUE(offers.empty()) << c.pattern;
            continue;
        }
        ASSERT_EQ(offers.size(), 3u) << c.pattern;
        ExpectSoundOffers(c.pattern, offers);
        if (!c.offers.empty()) {
            std::vector<std::string> got;
            got.reserve(offers.size());
            for (const RepairOffer& o : offers) got.push_back(o.Pattern);
            EXPECT_EQ(got, c.offers) << c.pattern;
        }
    }
}

TEST(Diagnosis, OffersTheFewestEditsThatExist) {
    // Patterns that one edit mends, and patterns that no one-throw change
    // mends (all three of 543's throws share a beat; in 54321 and 15432 no
    // exchange helps either).
    for (const std::string pattern : {"5x3", "10", "96", "6541", "543", "54321", "15432"}) {
        const std::vector<RepairOffer> offers = RepairOffers(pattern);
        ASSERT_FALSE(offers.empty()) << pattern;
        ExpectSoundOffers(pattern, offers);
        const std::vector<std::string> oneEdit = ValidOneEditAway(pattern);
        if (!oneEdit.empty()) {
            for (size_t k = 0; k < std::min<size_t>(3, DistinctUpToRotation(oneEdit)); ++k)
                EXPECT_EQ(offers.at(k).Edits, 1) << pattern << " -> " << offers.at(k).Pattern;
        } else {
            if (AnyValidTwoEditsAway(pattern)) {
                EXPECT_EQ(offers.front().Edits, 2) << pattern;
            } else {
                EXPECT_GE(offers.front().Edits, 3) << pattern;
            }
        }
    }
}

TEST(Diagnosis, CountsExchangesAsOneEditAndFindsThreeEditMends) {
    struct Case {
        std::string pattern;
        const char* mend;  // a valid pattern three edits away, among the offers when all are listed
    };
    const Case cases[] = {
        {"870987", "780867"},  // the first two exchanged, the 4th and 5th changed
        {"0486610", "7486415"},
        {"554555555555555555555555555b55555555555555555555f5", "55555555555555555555555555555555555555555555555555"},
    };
    for (const Case& c : cases) {
        const std::vector<RepairOffer> offers = RepairOffers(c.pattern);
        ASSERT_EQ(offers.size(), 3u) << c.pattern;
        ExpectSoundOffers(c.pattern, offers);
        EXPECT_EQ(offers.front().Edits, 3) << c.pattern;
        if (c.pattern.size() <= 8) {
            EXPECT_FALSE(AnyValidTwoEditsAway(c.pattern)) << c.pattern;
        }
        const std::vector<RepairOffer> all = RepairOffers(c.pattern, 100000);
        const auto mend =
            std::find_if(all.begin(), all.end(), [&](const RepairOffer& o) { return o.Pattern == c.mend; });
        ASSERT_NE(mend, all.end()) << c.pattern;
        EXPECT_EQ(mend->Edits, 3) << c.pattern;
    }
}

TEST(Diagnosis, PrefersTheTypedAverageRoundedDownOrUp) {
    // 5x3 averages 13 2/3: offers of 13 or 14 balls come before the others
    // of as many edits.
    const auto preferred = [](const std::string& pattern, const std::string& offer) {
        const double average = AverageThrow(pattern);
        const int balls = static_cast<int>(AverageThrow(offer));
        return balls == std::floor(average) || balls == std::ceil(average);
    };
    for (const std::string pattern : {"5x3", "10", "96", "6541", "543", "54321"}) {
        const std::vector<RepairOffer> offers = RepairOffers(pattern);
        ASSERT_FALSE(offers.empty()) << pattern;
        for (size_t k = 1; k < offers.size(); ++k) {
            if (offers[k].Edits == offers[k - 1].Edits && preferred(pattern, offers[k].Pattern)) {
                EXPECT_TRUE(preferred(pattern, offers[k - 1].Pattern)) << pattern << " -> " << offers[k].Pattern;
            }
        }
        const std::vector<std::string> oneEdit = ValidOneEditAway(pattern);
        if (oneEdit.empty()) continue;
        const bool anyPreferred =
            std::any_of(oneEdit.begin(), oneEdit.end(), [&](const std::string& q) { return preferred(pattern, q); });
        EXPECT_EQ(preferred(pattern, offers.front().Pattern), anyPreferred) << pattern;
    }
}

TEST(Diagnosis, MendsALongPatternWhereManyThrowsShareBeats) {
    std::string pattern;
    for (int i = 0; i < 85; ++i) pattern += "543";  // 170 throws land on beats already taken
    EXPECT_NE(WhyNotValid(pattern).find("; balls meet on 82 more beats"), std::string::npos) << WhyNotValid(pattern);
    const std::vector<RepairOffer> offers = RepairOffers(pattern);
    ASSERT_FALSE(offers.empty());
    ExpectSoundOffers(pattern, offers);
}

TEST(Diagnosis, RefusesCharactersThatAreNotThrows) {
    EXPECT_THROW(WhyNotValid("\"44\""), Error);
    EXPECT_THROW(RepairOffers("5 3"), Error);
}

TEST(Diagnosis, WritesOrdinals) {
    struct Case {
        int n;
        const char* text;
    };
    const Case cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},     {4, "4th"},     {11, "11th"},  {12, "12th"},
                          {13, "13th"}, {21, "21st"}, {102, "102nd"}, {111, "111th"}, {255, "255th"}};
    for (const Case& c : cases) EXPECT_EQ(Ordinal(c.n), c.text);
}
