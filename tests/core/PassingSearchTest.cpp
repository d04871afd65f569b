// The passing generator against a brute-force reference: every sequence of
// throws and receivers of small settings, kept when every hand of every
// juggler receives what it throws over the hand cycle, folded into classes
// under rotation and relabelling. The generator's texts are read back with
// the notation's passing reader, checked with its Facts, and must name each
// class exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/core/GeneratorSearch.h"
#include "generator/core/PassingSearch.h"
#include "generator/core/SearchOutcome.h"
#include "generator/core/SearchPacer.h"
#include "notation/Notation.h"
#include "notation/Passing.h"
#include "tests/support/SearchSinks.h"

using namespace dcd;

namespace {

using dcd::support::CollectingSink;
using dcd::support::CountingSink;

// An index into the tables, from a position worked out in int.
inline size_t Index(int i) { return static_cast<size_t>(i); }

struct Case {
    int Jugglers, Props, Period, MaxThrow;
    std::string_view Excluded;
    bool NonPrimes;
    bool ConsecutiveOnes;
};

// "2 jugglers 6 props period 2 highest 4 exclude 0 non-primes", in test names and failures.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.Jugglers << " jugglers " << c.Props << " props period " << c.Period << " highest " << c.MaxThrow;
    if (!c.Excluded.empty()) *os << " exclude " << c.Excluded;
    if (c.NonPrimes) *os << " non-primes";
    if (c.ConsecutiveOnes) *os << " consecutive-ones";
}

GeneratorSettings SettingsOf(const Case& c) {
    GeneratorSettings s;
    s.Jugglers = c.Jugglers;
    s.PropCount = c.Props;
    s.Period = c.Period;
    s.GenMaxThrow = c.MaxThrow;
    s.ExcludedThrows = std::string(c.Excluded);
    s.LowestAllowedThrow = ComputeLowestAllowedThrow(c.Excluded);
    s.AllowNonPrimes = c.NonPrimes;
    s.AllowConsecutiveOnes = c.ConsecutiveOnes;
    return s;
}

// A throw: its value and its receiver (a juggler from 0).
using Throw = std::pair<int, int>;
// A pattern beat by beat, juggler by juggler: index beat * jugglers + juggler.
using Throws = std::vector<Throw>;

struct Reference {
    int jugglers, period;
    int At(int beat, int juggler) const { return ((beat % period + period) % period) * jugglers + juggler; }

    // Lays the pattern out over two periods (one hand cycle whatever the
    // period's parity): every juggler throws right, left, right ... and
    // every (beat, juggler, hand) must receive what it throws.
    bool Valid(const Throws& t) const {
        const int beats = 2 * period;
        std::vector<int> balance(Index(beats * jugglers * 2), 0);
        const auto place = [&](int beat, int juggler, int hand) {
            return Index(((beat % beats) * jugglers + juggler) * 2 + hand);
        };
        for (int b = 0; b < beats; ++b)
            for (int j = 0; j < jugglers; ++j) {
                const auto [value, to] = t[static_cast<size_t>(At(b, j))];
                if (value == 0) continue;
                const int hand = b % 2;
                --balance[place(b, j, hand)];
                ++balance[place(b + value, to, value % 2 == 1 ? 1 - hand : hand)];
            }
        return std::all_of(balance.begin(), balance.end(), [](int n) { return n == 0; });
    }

    bool Joined(const Throws& t) const {
        std::vector<int> group(static_cast<size_t>(jugglers));
        std::iota(group.begin(), group.end(), 0);
        for (int round = 0; round < jugglers; ++round)
            for (size_t i = 0; i < t.size(); ++i) {
                const size_t a = i % static_cast<size_t>(jugglers), b = static_cast<size_t>(t[i].second);
                group[a] = group[b] = std::min(group[a], group[b]);
            }
        return std::all_of(group.begin(), group.end(), [](int g) { return g == 0; });
    }

    bool OnesInARow(const Throws& t) const {
        for (int b = 0; b < period; ++b)
            for (int j = 0; j < jugglers; ++j)
                if (t[static_cast<size_t>(At(b, j))].first == 1 && t[Index(At(b + 1, j))].first == 1) return true;
        return false;
    }

    // The balls in the air before each beat of a later period, from the
    // throws of the periods before it laid out in time.
    bool Prime(const Throws& t, int highest) const {
        const int start = period * (highest / period + 1);
        std::set<std::vector<std::pair<int, int>>> seen;
        for (int b = start; b < start + period; ++b) {
            std::vector<std::pair<int, int>> air;  // (receiver, beats to landing)
            for (int s = 0; s < b; ++s)
                for (int j = 0; j < jugglers; ++j) {
                    const auto [value, to] = t[static_cast<size_t>(At(s, j))];
                    if (value > 0 && s + value >= b) air.emplace_back(to, s + value - b);
                }
            std::sort(air.begin(), air.end());
            if (!seen.insert(air).second) return false;
        }
        return true;
    }

    // The smallest member of the pattern's class: every rotation by whole
    // beats under every order of the jugglers.
    Throws ClassKey(const Throws& t) const {
        Throws best;
        std::vector<int> order(static_cast<size_t>(jugglers));
        std::iota(order.begin(), order.end(), 0);
        do {
            for (int shift = 0; shift < period; ++shift) {
                Throws moved(t.size());
                for (int b = 0; b < period; ++b)
                    for (int j = 0; j < jugglers; ++j) {
                        const auto [value, to] = t[Index(At(b + shift, j))];
                        moved[static_cast<size_t>(At(b, order[static_cast<size_t>(j)]))] = {
                            value, order[static_cast<size_t>(to)]};
                    }
                if (best.empty() || moved < best) best = moved;
            }
        } while (std::next_permutation(order.begin(), order.end()));
        return best;
    }
};

// Every class of the settings, by trying every sequence of throws.
std::set<Throws> BruteForce(const Case& c) {
    const Reference ref{c.Jugglers, c.Period};
    const size_t slots = Index(c.Jugglers * c.Period);
    const int choices = (c.MaxThrow + 1) * c.Jugglers;  // value * jugglers + receiver
    std::vector<int> digit(slots, 0);
    std::set<Throws> classes;
    Throws t(slots);
    for (;;) {
        int sum = 0;
        bool usable = true;
        for (size_t i = 0; i < slots && usable; ++i) {
            const int value = digit[i] / c.Jugglers, to = digit[i] % c.Jugglers;
            const int thrower = static_cast<int>(i) % c.Jugglers;
            usable = (value > 0 || to == thrower) && c.Excluded.find(ThrowChar(value)) == std::string_view::npos;
            t[i] = {value, to};
            sum += value;
        }
        if (usable && sum == c.Props * c.Period && ref.Valid(t) && ref.Joined(t) &&
            (c.ConsecutiveOnes || !ref.OnesInARow(t)) && (c.NonPrimes || ref.Prime(t, c.MaxThrow)))
            classes.insert(ref.ClassKey(t));
        size_t i = 0;
        while (i < slots && ++digit[i] == choices) digit[i++] = 0;
        if (i == slots) break;
    }
    return classes;
}

// The generator's patterns read back: each valid with the settings' jugglers,
// balls and period, no throw above the highest; their classes.
std::vector<Throws> ReadBack(const Case& c, const std::vector<std::string>& texts) {
    const Reference ref{c.Jugglers, c.Period};
    std::vector<Throws> keys;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const PassingPattern p = ParsePassing(text);
        const PassingFacts facts = Facts(p);
        EXPECT_TRUE(facts.Valid);
        EXPECT_EQ(facts.Balls, c.Props);
        EXPECT_EQ(facts.ThrowSum, int64_t{c.Props} * c.Period);
        EXPECT_EQ(p.Jugglers(), c.Jugglers);
        EXPECT_EQ(p.Period(), c.Period);
        EXPECT_LE(facts.Highest, c.MaxThrow);
        EXPECT_TRUE(p.PureAsync());
        if (p.Jugglers() != c.Jugglers || p.Period() != c.Period) continue;
        Throws t(Index(c.Jugglers * c.Period));
        for (int j = 0; j < c.Jugglers; ++j)
            for (int b = 0; b < c.Period; ++b) {
                const JugglerBeat& beat = p.Parts[static_cast<size_t>(j)][static_cast<size_t>(b)];
                const auto& throws = beat.Throws[static_cast<size_t>(HandIndex(beat.AsyncHand))];
                EXPECT_LE(throws.size(), 1u);
                EXPECT_TRUE(throws.empty() || !throws[0].Crossing);
                t[static_cast<size_t>(ref.At(b, j))] =
                    throws.empty() ? Throw{0, j} : Throw{throws[0].Value, throws[0].To};
            }
        keys.push_back(ref.ClassKey(t));
    }
    return keys;
}

class PassingAgainstBruteForce : public ::testing::TestWithParam<Case> {};

TEST_P(PassingAgainstBruteForce, SameClassesEachListedOnce) {
    const Case c = GetParam();
    CollectingSink sink;
    SearchProgress progress;
    RunSearch(SettingsOf(c), progress, sink);
    const std::vector<Throws> keys = ReadBack(c, sink.patterns);
    const std::set<Throws> listed(keys.begin(), keys.end());
    EXPECT_EQ(listed.size(), keys.size()) << "a class listed twice";
    const std::set<Throws> expected = BruteForce(c);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(progress.FoundCount, static_cast<int64_t>(expected.size()));

    // Counting alone finds as many.
    CountingSink counter;
    SearchProgress counted;
    RunSearch(SettingsOf(c), counted, counter);
    EXPECT_EQ(counted.FoundCount, progress.FoundCount);
}

INSTANTIATE_TEST_SUITE_P(Settings, PassingAgainstBruteForce,
                         ::testing::Values(
                             // Two jugglers.
                             Case{2, 6, 1, 5, "", false, false}, Case{2, 2, 2, 3, "", false, false},
                             Case{2, 4, 2, 4, "", false, false}, Case{2, 6, 2, 4, "", false, false},
                             Case{2, 7, 2, 5, "", false, false}, Case{2, 5, 3, 4, "", false, false},
                             Case{2, 6, 3, 4, "", false, false}, Case{2, 6, 4, 3, "", false, false},
                             // Three jugglers.
                             Case{3, 9, 1, 5, "", false, false}, Case{3, 6, 2, 3, "", false, false},
                             Case{3, 9, 2, 4, "", false, false}, Case{3, 7, 2, 4, "", false, false},
                             // Options: exclusions (a 0 among them), non-primes, ones in a row.
                             Case{2, 6, 3, 4, "4", false, false}, Case{2, 5, 3, 4, "03", false, false},
                             Case{2, 6, 4, 3, "", true, false}, Case{3, 6, 2, 3, "", true, false},
                             Case{2, 3, 3, 3, "", false, true}, Case{2, 3, 3, 3, "", true, true},
                             Case{3, 4, 2, 3, "2", true, true}));

// The listed form and the order, worked out by hand: each class once in its
// highest form (pass above self, `p` to the next above `pN`), the highest first.
TEST(PassingSearch, ListsTheHighestFormsHighestFirst) {
    struct Row {
        Case settings;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        // A juggler throwing 1p on every beat throws two 1s in a row.
        {{2, 6, 1, 5, "", false, true}, {"<5p|1p>", "<4p|2p>", "<3p|3p>"}},
        {{2, 6, 1, 5, "", false, false}, {"<4p|2p>", "<3p|3p>"}},
        // The feed's cycle both ways round is one pattern: `p` to the next juggler is listed.
        {{3, 9, 1, 3, "", false, false}, {"<3p|3p|3p>"}},
        // Patterns of 3s pass one state on every beat: they are not prime.
        {{2, 6, 2, 3, "", true, false}, {"<3p 3p|3p 3p>", "<3p 3|3p 3>"}},
        {{2, 6, 2, 3, "", false, false}, {}},
    };
    for (const Row& row : rows) {
        CollectingSink sink;
        SearchProgress progress;
        RunSearch(SettingsOf(row.settings), progress, sink);
        EXPECT_EQ(sink.patterns, row.expected)
            << row.settings.Jugglers << " jugglers, " << row.settings.Props << " props, period " << row.settings.Period;
    }
}

TEST(PassingSearch, ListsTheUsualForms) {
    struct Row {
        Case settings;
        std::string_view pattern;
    };
    const Row rows[] = {
        {{2, 7, 2, 5, "", false, false}, "<4p 3|3 4p>"},
        {{2, 6, 4, 4, "", true, false}, "<3p 3 3 3|3p 3 3 3>"},
        {{2, 6, 3, 4, "", true, false}, "<3p 3 3|3p 3 3>"},
        {{2, 8, 2, 5, "", false, false}, "<5p 3|5p 3>"},
        // A feeds B and C, who pass back to A on alternate beats.
        {{3, 9, 2, 4, "", true, false}, "<3p 3p3|3p1 3|3 3p>"},
    };
    for (const Row& row : rows) {
        CollectingSink sink;
        SearchProgress progress;
        RunSearch(SettingsOf(row.settings), progress, sink);
        EXPECT_NE(std::find(sink.patterns.begin(), sink.patterns.end(), row.pattern), sink.patterns.end())
            << row.pattern;
    }
}

// The count line's reason for finding nothing counts the throws' average per
// juggler: 7 balls for two jugglers need a 4, not a 7.
TEST(PassingSearch, SaysWhyNothingCanBeFound) {
    struct Row {
        Case settings;
        std::string_view why;
    };
    const Row rows[] = {
        {{2, 7, 2, 3, "", false, false}, "7 props for 2 jugglers need a highest throw of at least 4, not 3"},
        {{2, 7, 2, 4, "", false, false}, ""},
        {{2, 6, 2, 5, "345", true, false}, "every throw from 3 to 5 is excluded, and 6 props for 2 jugglers need one"},
        {{3, 9, 2, 5, "0123", true, false}, "every throw from 0 to 3 is excluded, and 9 props for 3 jugglers need one"},
        {{3, 9, 2, 5, "012", true, false}, ""},
    };
    for (const Row& row : rows) {
        const GeneratorSettings settings = SettingsOf(row.settings);
        EXPECT_EQ(WhyNothingFound(settings), row.why);
        CountingSink sink;
        SearchProgress progress;
        RunSearch(settings, progress, sink);
        // A reason is given exactly when nothing can be found.
        EXPECT_EQ(progress.FoundCount == 0, !row.why.empty()) << row.why;
    }
}

class StoppingSink : public SearchSink {
public:
    StoppingSink(SearchProgress& progress, size_t stopAt) : progress_(progress), stopAt_(stopAt) {}
    void Found(std::string_view pattern) override { patterns.emplace_back(pattern); }
    // Every call is due: the clock moves on a whole interval each time it is read.
    void Dispatch() override {
        if (patterns.size() >= stopAt_) progress_.StopRequested = true;
    }
    std::chrono::steady_clock::time_point Now() const override {
        now_ += SearchDispatchInterval;
        return now_;
    }
    std::vector<std::string> patterns;

private:
    SearchProgress& progress_;
    size_t stopAt_;
    mutable std::chrono::steady_clock::time_point now_;
};

TEST(PassingSearch, StopsSoonAfterAStopRequest) {
    const GeneratorSettings settings = SettingsOf({2, 7, 4, 6, "", false, false});
    CollectingSink all;
    SearchProgress whole;
    RunSearch(settings, whole, all);
    ASSERT_GT(all.patterns.size(), 10000u);

    SearchProgress progress;
    StoppingSink sink(progress, 10);
    RunSearch(settings, progress, sink);
    EXPECT_TRUE(progress.StopRequested);
    // Stopped at the next clock reading after the request (a step lists at
    // most one pattern), having listed the first ones in order.
    ASSERT_GE(sink.patterns.size(), 10u);
    EXPECT_LE(sink.patterns.size(), 10u + detail::SearchPacer::StepsPerClockRead);
    EXPECT_TRUE(std::equal(sink.patterns.begin(), sink.patterns.end(), all.patterns.begin()));
    EXPECT_EQ(progress.FoundCount, static_cast<int64_t>(sink.patterns.size()));
}

TEST(PassingSearch, RefusesSettingsItDoesNotList) {
    struct Row {
        GeneratorSettings settings;
        std::string_view message;
    };
    GeneratorSettings base = SettingsOf({2, 6, 3, 5, "", false, false});
    GeneratorSettings sync = base, multiplex = base, tooHigh = base, fourJugglers = base;
    sync.Sync = true;
    multiplex.Multiplex = 2;
    tooHigh.GenMaxThrow = 36;
    fourJugglers.Jugglers = 4;
    const Row rows[] = {
        {sync, "Passing patterns are listed without synchronous pairs or multiplexes"},
        {multiplex, "Passing patterns are listed without synchronous pairs or multiplexes"},
        {tooHigh, "The highest throw of a passing pattern is at most 35, not 36"},
        {fourJugglers, "The number of jugglers 4 is outside 1 to 3"},
    };
    for (const Row& row : rows) {
        CollectingSink sink;
        SearchProgress progress;
        try {
            RunSearch(row.settings, progress, sink);
            ADD_FAILURE() << "no refusal: " << row.message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string_view(e.what()), row.message);
        }
        EXPECT_TRUE(sink.patterns.empty());
    }
}

}  // namespace
