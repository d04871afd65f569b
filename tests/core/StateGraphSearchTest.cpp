// The search through the juggling states against the plain depth-first
// search: the same patterns in the same order, and the plain search's call
// count, computed rather than made.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "generator/core/GeneratorSearch.h"
#include "generator/core/StateGraphSearch.h"
#include "tests/support/ReferenceSearch.h"

using namespace dcd;

namespace {

using reference::UnitFor;

std::string Describe(const reference::Settings& s) {
    return std::to_string(s.props) + "/" + std::to_string(s.period) + "/" + std::to_string(s.maxThrow) +
           " excluded '" + s.excluded + "'" + (s.nonPrimes ? " non-primes" : "") +
           (s.consecutiveOnes ? " consecutive-ones" : "");
}

// Collects the patterns; asks for a stop when the `stopAt`-th one arrives.
class Sink : public SearchSink {
public:
    Sink(GeneratorSettings& unit, size_t stopAt = 0) : unit_(unit), stopAt_(stopAt) {}
    void Found(std::string_view pattern) override {
        patterns.emplace_back(pattern);
        if (patterns.size() == stopAt_) unit_.StopRequested = true;
    }
    bool WantsCallCount() const override { return true; }
    std::vector<std::string> patterns;

private:
    GeneratorSettings& unit_;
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

TEST(StateGraphSearch, ListsAndCountsAsThePlainSearchOnEveryGridSetting) {
    // Each setting without exclusions and with one of these in turn.
    const char* exclusions[] = {"0", "1", "2", "04", "3", "13"};
    int listed = 0, turn = 0;
    for (int props = 1; props <= 6; ++props)
        for (int period = 1; period <= 8; ++period)
            for (int maxThrow = 3; maxThrow <= 12; ++maxThrow)
                for (const char* excluded : {"", exclusions[turn++ % std::size(exclusions)]})
                    for (int options = 0; options < 4; ++options) {
                        const reference::Settings s{props, period, maxThrow, excluded, (options & 1) != 0,
                                                    (options & 2) != 0};
                        const reference::Outcome expected = reference::Search(s).Run();
                        GeneratorSettings unit = UnitFor(s);
                        ASSERT_TRUE(detail::StateGraphFits(unit)) << Describe(s);
                        Sink sink(unit);
                        const uint64_t calls = RunSearch(unit, sink);
                        ASSERT_EQ(sink.patterns, expected.patterns) << Describe(s);
                        ASSERT_EQ(calls, expected.calls) << Describe(s);
                        ASSERT_EQ(unit.FoundCount, static_cast<int32_t>(expected.patterns.size())) << Describe(s);
                        // Counting only: the same number, in any order.
                        GeneratorSettings counted = UnitFor(s);
                        CountingSink counter;
                        ASSERT_EQ(RunSearch(counted, counter), expected.calls) << Describe(s);
                        ASSERT_EQ(counted.FoundCount, unit.FoundCount) << Describe(s);
                        ASSERT_EQ(counter.found, 0) << Describe(s);
                        listed += unit.FoundCount;
                    }
    EXPECT_GT(listed, 100000);  // the grid reaches well past the small cases
}

TEST(StateGraphSearch, StoppedRunReportsTheCallsMadeUpToItsLastPattern) {
    for (const reference::Settings& s : {reference::Settings{5, 8, 9, ""}, reference::Settings{4, 7, 8, "1", true},
                                         reference::Settings{3, 6, 7, "", false, true}}) {
        const reference::Outcome expected = reference::Search(s).Run();
        ASSERT_GT(expected.patterns.size(), 20u);
        for (size_t stopAt : {size_t{1}, size_t{2}, expected.patterns.size() / 2, expected.patterns.size() - 1}) {
            GeneratorSettings unit = UnitFor(s);
            Sink sink(unit, stopAt);
            const uint64_t calls = RunSearch(unit, sink);
            ASSERT_EQ(sink.patterns.size(), stopAt) << Describe(s);
            EXPECT_TRUE(std::equal(sink.patterns.begin(), sink.patterns.end(), expected.patterns.begin()));
            EXPECT_EQ(calls, expected.callsWhenListed[stopAt - 1]) << Describe(s) << " stop at " << stopAt;
        }
    }
}

TEST(StateGraphSearch, LargeStateSpacesFallBackToTheCallByCallSearch) {
    // 19 props with throws up to 39 have far too many states for the tables;
    // the listing is the same either way.
    GeneratorSettings unit = UnitFor({19, 3, 39, ""});
    EXPECT_FALSE(detail::StateGraphFits(unit));
    const reference::Outcome expected = reference::Search({19, 3, 39, ""}).Run();
    Sink sink(unit);
    EXPECT_EQ(RunSearch(unit, sink), expected.calls);
    EXPECT_EQ(sink.patterns, expected.patterns);
    EXPECT_TRUE(detail::StateGraphFits(UnitFor({7, 13, 10, ""})));
    EXPECT_TRUE(detail::StateGraphFits(UnitFor({6, 12, 11, ""})));
}

TEST(GeneratorSearch, RefusesSettingsOutsideTheWindowsRanges) {
    // Each of these once crashed or overflowed: a deep recursion per period
    // beat, or props * period past int.
    const reference::Settings refused[] = {{0, 3, 5, ""},  {40, 3, 45, ""}, {3, 0, 5, ""},  {3, 101, 5, ""},
                                           {3, 100000000, 5, ""}, {3, 3, 2, ""}, {3, 3, 40, ""}, {2000000, 2000, 39, ""}};
    for (const auto& s : refused) {
        GeneratorSettings unit = UnitFor(s);
        Sink sink(unit);
        EXPECT_THROW(RunSearch(unit, sink), Error) << Describe(s);
        EXPECT_TRUE(sink.patterns.empty());
    }
    GeneratorSettings edge = UnitFor({39, 100, 39, ""});
    Sink sink(edge);
    EXPECT_EQ(RunSearch(edge, sink), 1u);  // a highest throw not above the props: only the first call
}
