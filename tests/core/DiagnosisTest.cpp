#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"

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

bool AnyValidTwoEditsAway(const std::string& p) {
    for (const std::string& q : OneEditAway(p))
        for (const std::string& r : OneEditAway(q))
            if (Offerable(p, r)) return true;
    return false;
}

// Whether `offer` is reached from `pattern` in `edits` edits: one edit, or
// for up to 16 throws two edits, as the slow way finds them; otherwise every
// changed throw is an edit.
bool IsEditsAway(const std::string& pattern, const std::string& offer, int edits) {
    const std::vector<std::string> one = OneEditAway(pattern);
    if (edits == 1) return std::find(one.begin(), one.end(), offer) != one.end();
    if (edits == 2 && pattern.size() <= 16) {
        for (const std::string& q : one) {
            const std::vector<std::string> two = OneEditAway(q);
            if (std::find(two.begin(), two.end(), offer) != two.end()) return true;
        }
        return false;
    }
    int differ = 0;
    for (size_t i = 0; i < pattern.size(); ++i) differ += pattern[i] != offer[i];
    return differ == edits;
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
        {"543", "the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd throw) all land on beat 6",
         {"453", "534", "345"}},
        // 'x' is a throw of 33.
        {"5x3", "the throws add up to 41, which 3 throws cannot share out evenly", {}},
        {"10", "the throws add up to 1, which 2 throws cannot share out evenly", {"11", "20", "13"}},
        {"513", "the 5 (1st throw), the 1 (2nd throw) and the 3 (3rd throw) all land on beat 6 once the pattern repeats",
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
            for (size_t k = 0; k < std::min<size_t>(3, oneEdit.size()); ++k)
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
        const bool anyPreferred = std::any_of(oneEdit.begin(), oneEdit.end(),
                                              [&](const std::string& q) { return preferred(pattern, q); });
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
    struct Case { int n; const char* text; };
    const Case cases[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"},
                          {13, "13th"}, {21, "21st"}, {102, "102nd"}, {111, "111th"}, {255, "255th"}};
    for (const Case& c : cases) EXPECT_EQ(Ordinal(c.n), c.text);
}
