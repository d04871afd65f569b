#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "notation/Notation.h"
#include "notation/Transition.h"
#include "tests/support/StateGraph.h"

using namespace dcd;

namespace {

std::string Transition(const std::string& from, const std::string& to) {
    return dcd::Transition(from, to, static_cast<int>(AverageThrow(to)));
}

// Checks `from` repeated, the transition, then `to` repeated with the state
// graph's rule.
void ExpectSeamless(const std::string& from, const std::string& to, const std::string& throws) {
    const std::string fault = oracle::StateGraphFault(from, to, throws);
    ASSERT_TRUE(fault.empty()) << from << " -> " << to << " via '" << throws << "': " << fault;
}

// Every valid pattern of period 1 to `maxPeriod` with throws up to `maxThrow`
// and at least one ball.
std::vector<std::string> AllPatterns(int maxPeriod, int maxThrow) {
    std::vector<std::string> result;
    for (int period = 1; period <= maxPeriod; ++period) {
        std::vector<int> v(period, 0);
        for (;;) {
            std::string s;
            for (int x : v) s += ThrowChar(x)[0];
            const int sum = ThrowSum(s);
            if (sum > 0 && sum % period == 0 && IsValidSiteswap(s)) result.push_back(s);
            int i = 0;
            while (i < period && ++v[i] > maxThrow) v[i++] = 0;
            if (i == period) break;
        }
    }
    return result;
}

// The patterns of `patterns` by their ball count, those of more than
// `maxBalls` left out.
std::map<int, std::vector<std::string>> ByBalls(const std::vector<std::string>& patterns, int maxBalls) {
    std::map<int, std::vector<std::string>> result;
    for (const auto& p : patterns) {
        const int balls = static_cast<int>(AverageThrow(p));
        if (balls <= maxBalls) result[balls].push_back(p);
    }
    return result;
}

// A valid pattern of `length` throws and `balls` balls, throws up to `top`,
// made from the cascade by random site swaps.
std::string RandomPattern(std::mt19937& rng, int length, int balls, int top) {
    std::vector<int> t(length, balls);
    for (int step = 0; step < length * 4 && length > 1; ++step) {
        const int i = static_cast<int>(rng() % length);
        const int d = 1 + static_cast<int>(rng() % (length - 1));
        const int j = (i + d) % length;
        const int ti = t[j] + d, tj = t[i] - d;
        if (ti < 0 || tj < 0 || ti > top || tj > top) continue;
        t[i] = ti;
        t[j] = tj;
    }
    std::string s;
    for (int v : t) s += ThrowChar(v)[0];
    return s;
}

}  // namespace

TEST(Transition, KnownResults) {
    struct Case {
        const char* from;
        const char* to;
        const char* throws;
    };
    const Case cases[] = {
        {"51", "720", "712"},
        {"15", "3", "30"},
        {"3", "51", "52"},
        {"51", "3", "2"},
        {"3", "60", "6261"},
        {"3", "360", "362"},
        {"3", "441", ""},
        {"5", "744", ""},
        {"3", "531", ""},
        {"531", "441", ""},
        {"4", "7531", ""},
        {"441", "441", ""},
        {"3", "333", ""},
        {"606", "660", "60"},
        // The walk ends on a tail reaching back into the old pattern after
        // moving a throw: that throw leads in.
        {"123", "231", "1"},
        {"012", "120", "0"},
        // Played right after the old pattern, the new one would throw from
        // an empty hand and leave a ball uncaught: the walk's throws lead in.
        {"3302", "3023", "3"},
        {"2028", "2820", "20"},
        {"133023", "3302", "302"},
    };
    for (const auto& c : cases) {
        const std::string throws = Transition(c.from, c.to);
        EXPECT_EQ(throws, c.throws) << c.from << " -> " << c.to;
        ExpectSeamless(c.from, c.to, throws);
    }
}

TEST(Transition, EveryPairOfSmallPatternsIsSeamless) {
    // Every pair of valid patterns of the same ball count in each range; the
    // new pattern never starts with a 0 (the program never enters such a
    // pattern).
    struct Range {
        int maxPeriod, maxThrow, maxBalls;
    };
    // Period 5 makes 4.3 M pairs: seconds in an optimised build, minutes
    // in the unoptimised one the sanitizers run, which takes period 4.
#ifdef NDEBUG
    constexpr int longestPeriod = 5;
#else
    constexpr int longestPeriod = 4;
#endif
    const Range ranges[] = {{longestPeriod, 9, 9}, {4, 12, 3}};
    for (const auto& r : ranges) {
        const auto byBalls = ByBalls(AllPatterns(r.maxPeriod, r.maxThrow), r.maxBalls);
        // The 1-ball patterns of period up to 4: 1, 20, 300, 201, 120, 4000
        // and their rotations; a sample that the enumeration must find.
        for (const char* p : {"1", "20", "300", "201", "4000", "0400", "1111"})
            EXPECT_NE(std::find(byBalls.at(1).begin(), byBalls.at(1).end(), p), byBalls.at(1).end()) << p;
        for (const auto& [balls, list] : byBalls) {
            for (const auto& from : list) {
                for (const auto& to : list) {
                    if (to[0] == '0') continue;
                    ExpectSeamless(from, to, Transition(from, to));
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

TEST(Transition, FromTheCascadeNoThrowIsMovedDown) {
    // From the cascade a throw of the result is the new pattern's throw for
    // that beat, a 0 where no ball lands, or a throw moved up.
    for (const auto& [balls, list] : ByBalls(AllPatterns(4, 12), 3)) {
        for (const auto& to : list) {
            if (to[0] == '0') continue;
            const std::string throws = Transition(ThrowChar(balls), to);
            for (size_t j = 0; j < throws.size(); ++j) {
                const int got = ThrowValue(static_cast<unsigned char>(throws[j]));
                const int planned = ThrowValue(static_cast<unsigned char>(to[j % to.size()]));
                EXPECT_TRUE(got == 0 || got >= planned) << to << ": throw " << j << " of '" << throws << "'";
            }
        }
    }
}

TEST(Transition, LongPatternsWithManyBallsOutgrowTheSlotTable) {
    // 40 throws of 30 balls: the walk goes past the first slot table.
    std::mt19937 rng(17);
    for (int round = 0; round < 20; ++round) {
        const std::string from = RandomPattern(rng, 40, 30, 39);
        const std::string to = RandomPattern(rng, 40, 30, 39);
        ASSERT_TRUE(IsValidSiteswap(from) && IsValidSiteswap(to));
        if (to[0] == '0') continue;
        ExpectSeamless(from, to, Transition(from, to));
        ExpectSeamless(ThrowChar(30), to, Transition(ThrowChar(30), to));
    }
    // 255 throws of five balls each way.
    for (int round = 0; round < 5; ++round) {
        const std::string from = RandomPattern(rng, 255, 5, 39);
        const std::string to = RandomPattern(rng, 255, 5, 39);
        if (to[0] == '0') continue;
        ExpectSeamless(from, to, Transition(from, to));
    }
}
