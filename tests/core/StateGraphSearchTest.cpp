// The search through the juggling states against the plain depth-first
// search: the same patterns in the same order, and the plain search's call
// count, computed rather than made.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "generator/core/GeneratorSearch.h"
#include "generator/core/StateGraph.h"
#include "generator/core/StateGraphSearch.h"
#include "tests/support/ReferenceSearch.h"

using namespace dcd;

namespace {

using reference::UnitFor;

std::string Describe(const reference::Settings& s) {
    return std::to_string(s.props) + "/" + std::to_string(s.period) + "/" + std::to_string(s.maxThrow) + " excluded '" +
           s.excluded + "'" + (s.nonPrimes ? " non-primes" : "") + (s.consecutiveOnes ? " consecutive-ones" : "");
}

// Collects the patterns; asks for a stop when the `stopAt`-th one arrives.
class Sink : public SearchSink {
public:
    Sink(SearchProgress& progress, size_t stopAt = 0) : progress_(progress), stopAt_(stopAt) {}
    void Found(std::string_view pattern) override {
        patterns.emplace_back(pattern);
        if (patterns.size() == stopAt_) progress_.StopRequested = true;
    }
    bool WantsCallCount() const override { return true; }
    std::vector<std::string> patterns;

private:
    SearchProgress& progress_;
    size_t stopAt_;
};

class CountingSink : public SearchSink {
public:
    void Found(std::string_view) override { ++found; }
    bool WantsPatterns() const override { return false; }
    bool WantsCallCount() const override { return true; }
    int found = 0;
};

}  // namespace

namespace {

// The program's search on s: the reference's listing, order, found count and
// calls, and, counting only, the same count and calls.
void ExpectAsThePlainSearch(const reference::Settings& s, const reference::Outcome& expected) {
    const GeneratorSettings unit = UnitFor(s);
    SearchProgress progress;
    ASSERT_TRUE(detail::StateGraphFits(unit)) << Describe(s);
    Sink sink(progress);
    const uint64_t calls = RunSearch(unit, progress, sink);
    ASSERT_EQ(sink.patterns, expected.patterns) << Describe(s);
    ASSERT_EQ(calls, expected.calls) << Describe(s);
    ASSERT_EQ(progress.FoundCount, static_cast<int32_t>(expected.patterns.size())) << Describe(s);
    const GeneratorSettings counted = UnitFor(s);
    SearchProgress countedProgress;
    CountingSink counter;
    ASSERT_EQ(RunSearch(counted, countedProgress, counter), expected.calls) << Describe(s);
    ASSERT_EQ(countedProgress.FoundCount, progress.FoundCount) << Describe(s);
    ASSERT_EQ(counter.found, 0) << Describe(s);
}

// Settings whose plain search stays within this many calls are compared.
constexpr uint64_t kCallLimit = 60000;

}  // namespace

TEST(StateGraphSearch, ListsAndCountsAsThePlainSearchOnEveryGridSetting) {
    // Each setting without exclusions and with one of these in turn.
    const char* exclusions[] = {"0", "1", "2", "04", "3", "13"};
    int listed = 0, turn = 0;
    for (int props = 1; props <= 6; ++props)
        for (int period = 1; period <= 8; ++period)
            for (int maxThrow = 3; maxThrow <= 12; ++maxThrow)
                for (const char* excluded : {"", exclusions[turn++ % std::size(exclusions)]})
                    for (int options = 0; options < 4; ++options) {
                        const reference::Settings s{
                            props, period, maxThrow, excluded, (options & 1) != 0, (options & 2) != 0};
                        const reference::Outcome expected = reference::Search(s).Run();
                        ASSERT_NO_FATAL_FAILURE(ExpectAsThePlainSearch(s, expected));
                        listed += static_cast<int>(expected.patterns.size());
                    }
    EXPECT_GT(listed, 100000);  // the grid reaches well past the small cases
}

TEST(StateGraphSearch, ListsAndCountsAsThePlainSearchAtPeriodsNineToFourteen) {
    // The positions matter to the remembered subtrees of the call count:
    // these two once got 360 and 90,876 calls.
    for (const reference::Settings& s : {reference::Settings{2, 9, 3, ""}, reference::Settings{3, 12, 7, "587"}}) {
        const reference::Outcome expected = reference::Search(s).Run();
        ASSERT_NO_FATAL_FAILURE(ExpectAsThePlainSearch(s, expected));
    }
    // A sample of the grid past period 8, every setting whose plain search is quick.
    const char* exclusions[] = {"", "0", "1", "2", "04", "3", "13", "587"};
    uint32_t pick = 12345;
    int compared = 0;
    size_t listed = 0;
    for (int props = 1; props <= 6; ++props)
        for (int period = 9; period <= 14; ++period)
            for (int maxThrow = std::max(3, props + 1); maxThrow <= 12; ++maxThrow)
                for (const char* excluded : exclusions)
                    for (int options = 0; options < 4; ++options) {
                        pick = pick * 1103515245 + 12345;
                        if ((pick >> 16) % 16 != 0) continue;
                        const reference::Settings s{
                            props, period, maxThrow, excluded, (options & 1) != 0, (options & 2) != 0};
                        const reference::Outcome expected = reference::Search(s, kCallLimit).Run();
                        if (!expected.complete) continue;
                        ASSERT_NO_FATAL_FAILURE(ExpectAsThePlainSearch(s, expected));
                        ++compared;
                        listed += expected.patterns.size();
                    }
    EXPECT_GT(compared, 200) << listed;
    EXPECT_GT(listed, 50000u) << compared;
}

TEST(StateGraphSearch, LongPeriodsWithFewStatesListAndCountAsThePlainSearch) {
    // Exclusions that keep the plain search small at long periods; periods
    // past 64 take the call count's wide landing masks.
    const char* exclusions[] = {"02", "03", "12", "13", "023", "013", "24", "14", "2"};
    int compared = 0;
    size_t listed = 0;
    for (int props = 1; props <= 4; ++props)
        for (int maxThrow = std::max(4, props + 1); maxThrow <= 7; ++maxThrow)
            for (int period : {15, 22, 30, 40, 65, 100})
                for (const char* excluded : exclusions)
                    for (int options = 0; options < 4; ++options) {
                        const reference::Settings s{
                            props, period, maxThrow, excluded, (options & 1) != 0, (options & 2) != 0};
                        const reference::Outcome expected = reference::Search(s, kCallLimit / 3).Run();
                        if (!expected.complete) continue;
                        ASSERT_NO_FATAL_FAILURE(ExpectAsThePlainSearch(s, expected));
                        ++compared;
                        listed += expected.patterns.size();
                    }
    EXPECT_GT(compared, 600) << listed;
    EXPECT_GT(listed, 5000u) << compared;
}

TEST(StateGraphSearch, HighestThrowsAbove22ListAndCountAsThePlainSearch) {
    // States numbered by rank rather than by mask, masks past 32 bits, reach
    // sets that come round again before the period ends: few props under
    // high throws, with exclusions that keep the plain search small.
    const char* exclusions[] = {"", "0", "02", "13", "23456789", "3456789abcdefghijk", "123456789abcdefghijklmno"};
    int compared = 0, pastThirtyTwo = 0;
    size_t listed = 0;
    for (int props = 1; props <= 4; ++props)
        for (int maxThrow : {23, 31, 32, 39})
            for (int period : {5, 8, 9, 11, 16, 20, 28, 32, 40, 65})
                for (const char* excluded : exclusions)
                    for (int options = 0; options < 4; ++options) {
                        const reference::Settings s{
                            props, period, maxThrow, excluded, (options & 1) != 0, (options & 2) != 0};
                        if (props * period < maxThrow || !detail::StateGraphFits(UnitFor(s))) continue;
                        const reference::Outcome expected = reference::Search(s, kCallLimit / 3).Run();
                        if (!expected.complete) continue;
                        ASSERT_NO_FATAL_FAILURE(ExpectAsThePlainSearch(s, expected));
                        ++compared;
                        pastThirtyTwo += maxThrow >= 32;
                        listed += expected.patterns.size();
                    }
    EXPECT_GT(compared, 300) << listed;
    EXPECT_GT(pastThirtyTwo, 100) << compared;
    EXPECT_GT(listed, 10000u) << compared;
}

TEST(StateGraphSearch, APeriodOneAboveTheLongestPrimePatternListsNone) {
    // Every period up to one past the number of states, where no prime
    // pattern can be: the longest prime pattern is found by the plain
    // search, and the next period lists none there and here alike.
    struct Case {
        int props, maxThrow, states;
        const char* excluded;
    };
    for (const Case& c : {Case{1, 3, 3, ""}, Case{1, 4, 4, ""}, Case{2, 4, 6, ""}, Case{1, 5, 5, ""},
                          Case{2, 5, 10, "0"}, Case{3, 5, 10, "1"}}) {
        int longest = 0;
        for (int period = 1; period <= c.states + 1; ++period) {
            const reference::Settings s{c.props, period, c.maxThrow, c.excluded};
            const reference::Outcome expected = reference::Search(s).Run();
            ASSERT_NO_FATAL_FAILURE(ExpectAsThePlainSearch(s, expected));
            if (!expected.patterns.empty()) longest = period;
        }
        ASSERT_GT(longest, 1) << c.props << "/" << c.maxThrow;
        const reference::Settings above{c.props, longest + 1, c.maxThrow, c.excluded};
        const GeneratorSettings unit = UnitFor(above);
        SearchProgress progress;
        Sink sink(progress);
        RunSearch(unit, progress, sink);
        EXPECT_TRUE(sink.patterns.empty()) << c.props << "/" << c.maxThrow << " period " << longest + 1;
    }
}

TEST(StateGraphSearch, StoppedRunReportsTheCallsMadeUpToItsLastPattern) {
    for (const reference::Settings& s : {reference::Settings{5, 8, 9, ""}, reference::Settings{4, 7, 8, "1", true},
                                         reference::Settings{3, 6, 7, "", false, true}}) {
        const reference::Outcome expected = reference::Search(s).Run();
        ASSERT_GT(expected.patterns.size(), 20u);
        for (size_t stopAt : {size_t{1}, size_t{2}, expected.patterns.size() / 2, expected.patterns.size() - 1}) {
            const GeneratorSettings unit = UnitFor(s);
            SearchProgress progress;
            Sink sink(progress, stopAt);
            const uint64_t calls = RunSearch(unit, progress, sink);
            ASSERT_EQ(sink.patterns.size(), stopAt) << Describe(s);
            EXPECT_TRUE(std::equal(sink.patterns.begin(), sink.patterns.end(), expected.patterns.begin()));
            EXPECT_EQ(calls, expected.callsWhenListed[stopAt - 1]) << Describe(s) << " stop at " << stopAt;
        }
    }
}

TEST(StateGraph, ThrowsFollowTheMasksAndReachSetsHoldAtEveryLength) {
    // The states numbered by rank, and the reach sets kept only until they
    // come round again, against the throws applied to the masks and the
    // sets worked out throw by throw up to period 100. Odd exclusions make
    // the sets come round late or every few throws rather than at once.
    struct Case {
        int cap, props;
        uint64_t allowed;
        bool consecutiveOnes;
    };
    const uint64_t all = ~uint64_t{0};
    const Case cases[] = {
        {5, 2, all, false},
        {7, 3, all & ~uint64_t{0b110}, true},
        {4, 1, all & ~uint64_t{0b110}, false},
        {6, 2, 0b1010101, true},
        {9, 2, all & ~uint64_t{0b11110}, false},
        {12, 11, all, true},
        {26, 2, (all << 20) | 0b11, false},
        {33, 1, all, false},
        {40, 1, (all << 25) | 1, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.props) + "/" + std::to_string(c.cap);
        detail::Graph graph;
        ASSERT_TRUE(graph.Build(c.cap, c.props, 100, c.allowed, c.consecutiveOnes)) << what;
        const int n = graph.count();
        std::map<uint64_t, int> numbers;
        for (int s = 0; s < n; ++s) {
            ASSERT_EQ(std::popcount(graph.Mask(s)), c.props) << what;
            ASSERT_LT(graph.Mask(s), uint64_t{1} << c.cap) << what;
            numbers[graph.Mask(s)] = s;
        }
        ASSERT_EQ(numbers.size(), static_cast<size_t>(n)) << what;
        for (int node = 0; node < graph.nodes(); ++node) {
            const uint64_t mask = graph.Mask(node);
            const bool afterOne = node >= n;
            for (int i = 0; i <= c.cap; ++i) {
                const bool lands = i == 0 ? !(mask & 1) : (mask & 1) && !((mask >> i) & 1);
                const bool allowed = ((c.allowed >> i) & 1) && !(i == 1 && afterOne);
                ASSERT_EQ((graph.Throws(node) >> i) & 1, uint64_t{lands && allowed}) << what << " throw " << i;
                if (!lands || !allowed) continue;
                const uint64_t to = (mask >> 1) | (i == 0 ? 0 : uint64_t{1} << (i - 1));
                ASSERT_EQ(graph.State(graph.Next(node, i)), numbers.at(to)) << what << " throw " << i;
                ASSERT_EQ(graph.Next(node, i) >= n, i == 1 && !c.consecutiveOnes) << what;
            }
        }
        // reached[node]: the states reached in exactly r throws.
        std::vector<std::vector<char>> reached(static_cast<size_t>(graph.nodes()), std::vector<char>(size_t(n), 0));
        for (int node = 0; node < graph.nodes(); ++node) reached[size_t(node)][size_t(graph.State(node))] = 1;
        for (int r = 0; r < 100; ++r) {
            for (int node = 0; node < graph.nodes(); ++node) {
                std::vector<char> kept(size_t(n), 0);
                for (int s = 0; s < n; ++s) kept[size_t(s)] = graph.Reaches(r, node, s) ? 1 : 0;
                ASSERT_EQ(kept, reached[size_t(node)]) << what << " r " << r << " node " << node;
            }
            std::vector<std::vector<char>> next(reached.size(), std::vector<char>(size_t(n), 0));
            for (int node = 0; node < graph.nodes(); ++node)
                for (uint64_t t = graph.Throws(node); t != 0; t &= t - 1)
                    for (int s = 0; s < n; ++s)
                        next[size_t(node)][size_t(s)] |=
                            reached[size_t(graph.Next(node, std::countr_zero(t)))][size_t(s)];
            reached.swap(next);
        }
        EXPECT_LT(graph.rows(), 100) << what;  // the sets came round before the period
    }
}

TEST(StateGraphSearch, LargeStateSpacesFallBackToTheCallByCallSearch) {
    // 19 props with throws up to 39 have far too many states for the tables;
    // the listing is the same either way.
    const GeneratorSettings unit = UnitFor({19, 3, 39, ""});
    SearchProgress progress;
    EXPECT_FALSE(detail::StateGraphFits(unit));
    const reference::Outcome expected = reference::Search({19, 3, 39, ""}).Run();
    Sink sink(progress);
    EXPECT_EQ(RunSearch(unit, progress, sink), expected.calls);
    EXPECT_EQ(sink.patterns, expected.patterns);
    EXPECT_TRUE(detail::StateGraphFits(UnitFor({7, 13, 10, ""})));
    EXPECT_TRUE(detail::StateGraphFits(UnitFor({6, 12, 11, ""})));
}

TEST(GeneratorSearch, RefusesSettingsOutsideTheWindowsRanges) {
    // Each of these once crashed or overflowed: a deep recursion per period
    // beat, or props * period past int.
    const reference::Settings refused[] = {{0, 3, 5, ""},   {40, 3, 45, ""},        {3, 0, 5, ""},
                                           {3, 101, 5, ""}, {3, 100000000, 5, ""},  {3, 3, 2, ""},
                                           {3, 3, 40, ""},  {2000000, 2000, 39, ""}};
    for (const auto& s : refused) {
        const GeneratorSettings unit = UnitFor(s);
        SearchProgress progress;
        Sink sink(progress);
        EXPECT_THROW(RunSearch(unit, progress, sink), Error) << Describe(s);
        EXPECT_TRUE(sink.patterns.empty());
    }
    const GeneratorSettings edge = UnitFor({39, 100, 39, ""});
    SearchProgress edgeProgress;
    Sink sink(edgeProgress);
    EXPECT_EQ(RunSearch(edge, edgeProgress, sink), 1u);  // a highest throw not above the props: only the first call
}
