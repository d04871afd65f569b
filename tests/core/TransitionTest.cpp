#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "animator/core/HeadlessHost.h"

using namespace dcd;

namespace {

std::string Transition(const std::string& from, const std::string& to) {
    static HeadlessAnimator a;
    a.Unit.BallCount = static_cast<uint8_t>(AverageThrow(to));
    return a.Unit.transition(from, to);
}

std::string Repeat(const std::string& s, int times) {
    std::string r;
    for (int i = 0; i < times; ++i) r += s;
    return r;
}

// Plays `from` repeated, the transition, then `to` repeated, and checks that
// no two throws land on one beat.
void ExpectSeamless(const std::string& from, const std::string& to, const std::string& throws) {
    const int n = static_cast<int>(AverageThrow(to));
    const std::string played = Repeat(from, n + 1) + throws + Repeat(to, n + 2);
    std::vector<int> landings(played.size() + 200, 0);
    for (size_t i = 0; i < played.size(); ++i) {
        const int v = ThrowValue(static_cast<unsigned char>(played[i]));
        if (v > 0) ++landings[i + v];
    }
    for (size_t beat = 0; beat < landings.size(); ++beat)
        ASSERT_LE(landings[beat], 1) << from << " -> " << to << " via '" << throws << "': two balls on beat " << beat;
}

// Every valid pattern of 1 to `maxBalls` balls and period 1 to `maxPeriod`.
std::vector<std::string> AllPatterns(int maxBalls, int maxPeriod) {
    std::vector<std::string> result;
    for (int period = 1; period <= maxPeriod; ++period) {
        const int top = maxBalls * period;
        std::vector<int> v(period, 0);
        for (;;) {
            std::string s;
            for (int x : v) s += ThrowChar(x)[0];
            const int sum = ThrowSum(s);
            if (sum % period == 0 && sum / period >= 1 && sum / period <= maxBalls && IsValidSiteswap(s))
                result.push_back(s);
            int i = 0;
            while (i < period && ++v[i] > top) v[i++] = 0;
            if (i == period) break;
        }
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
    struct Case { const char* from; const char* to; const char* throws; };
    const Case cases[] = {
        {"51", "720", "712"}, {"15", "3", "30"},   {"3", "51", "52"},    {"51", "3", "2"},
        {"3", "60", "6261"},  {"3", "360", "362"}, {"3", "441", ""},     {"5", "744", ""},
        {"3", "531", ""},     {"531", "441", ""},  {"4", "7531", ""},    {"441", "441", ""},
        {"3", "333", ""},     {"606", "660", ""},
        // The walk ends on a tail reaching back into the old pattern after
        // moving a throw: that throw leads in.
        {"123", "231", "1"},  {"012", "120", "0"},
    };
    for (const auto& c : cases) {
        const std::string throws = Transition(c.from, c.to);
        EXPECT_EQ(throws, c.throws) << c.from << " -> " << c.to;
        ExpectSeamless(c.from, c.to, throws);
    }
}

TEST(Transition, EveryPairOfSmallPatternsIsSeamless) {
    const std::vector<std::string> patterns = AllPatterns(3, 4);
    std::map<int, std::vector<std::string>> byBalls;
    for (const auto& p : patterns) byBalls[static_cast<int>(AverageThrow(p))].push_back(p);
    ASSERT_EQ(byBalls.size(), 3u);
    // The 1-ball patterns of period up to 4: 1, 20, 300, 201, 120, 4000 and
    // their rotations; a sample that the enumeration must find.
    for (const char* p : {"1", "20", "300", "201", "4000", "0400", "1111"})
        EXPECT_NE(std::find(byBalls[1].begin(), byBalls[1].end(), p), byBalls[1].end()) << p;

    int pairs = 0;
    for (const auto& [balls, list] : byBalls) {
        for (const auto& from : list) {
            for (const auto& to : list) {
                if (to[0] == '0') continue;  // the program never enters such a pattern
                ExpectSeamless(from, to, Transition(from, to));
                if (HasFatalFailure()) return;
                ++pairs;
            }
        }
    }
    EXPECT_GT(pairs, 10000);
}

TEST(Transition, FromTheCascadeNoThrowIsMovedDown) {
    // From the cascade a throw of the result is the new pattern's throw for
    // that beat, a 0 where no ball lands, or a throw moved up.
    for (const auto& to : AllPatterns(3, 4)) {
        if (to[0] == '0') continue;
        const int n = static_cast<int>(AverageThrow(to));
        const std::string throws = Transition(ThrowChar(n), to);
        for (size_t j = 0; j < throws.size(); ++j) {
            const int got = ThrowValue(static_cast<unsigned char>(throws[j]));
            const int planned = ThrowValue(static_cast<unsigned char>(to[j % to.size()]));
            EXPECT_TRUE(got == 0 || got >= planned) << to << ": throw " << j << " of '" << throws << "'";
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
