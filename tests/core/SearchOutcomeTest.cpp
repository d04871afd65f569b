/*
 * Checks the text that sums up a search: the grouping of its count, the plain reason for finding
 * nothing, and the wording while running, finished or stopped. Settings, a progress counter and a
 * state go into SearchOutcomeText, and its text is compared with the count as GroupedCount writes
 * it. Two of the tests also run real searches, which raise progress.FoundCount, so the reasons and
 * the large counts are held against what RunSearch finds. The sinks drop the patterns, because
 * only the counter is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "generator/core/SearchOutcome.h"
#include "tests/support/ReferenceSearch.h"

using namespace dcd;

TEST(SearchOutcome, CountsHaveThousandsSeparators) {
    struct Case {
        long long count;
        const char* text;
    };
    // The lengths sit on both sides of a comma: 999 has none, 1000 gains one, and 100000 must not
    // begin with one. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour
    // through floating point would end in 992.
    const Case cases[] = {{0, "0"},
                          {7, "7"},
                          {999, "999"},
                          {1000, "1,000"},
                          {35031, "35,031"},
                          {100000, "100,000"},
                          {2466736, "2,466,736"},
                          {1000000000, "1,000,000,000"},
                          {2826971386, "2,826,971,386"},
                          {9007199254740993, "9,007,199,254,740,993"},
                          {-1234, "-1,234"}};
    for (const Case& c : cases) EXPECT_EQ(GroupedCount(c.count), c.text) << c.count;
}

TEST(SearchOutcome, SaysWhyNothingCanBeFoundWhenItIsPlain) {
    struct Case {
        int props, period, highest;
        std::string excluded;
        const char* why;
    };
    // The throws of a pattern average to its number of props, which is behind the last two
    // reasons. With 3 props, excluding 34567 leaves only throws below 3 and excluding 0123 leaves
    // only throws above 3, so neither can average 3. The order of the excluded digits must not
    // matter, as 543210 shows.
    const Case cases[] = {
        {4, 3, 3, "", "4 props need a highest throw of at least 4, not 3"},
        {9, 5, 5, "", "9 props need a highest throw of at least 9, not 5"},
        {3, 3, 5, "012345", "every throw from 0 to 5 is excluded"},
        {3, 3, 5, "543210", "every throw from 0 to 5 is excluded"},
        {3, 4, 7, "34567", "every throw from 3 to 7 is excluded, and 3 props need one"},
        {3, 4, 7, "0123", "every throw from 0 to 3 is excluded, and 3 props need one"},
        // The search has to find out: no plain reason.
        {3, 3, 5, "", ""},
        {3, 3, 5, "4", ""},
        {3, 3, 3, "", ""},
        {3, 3, 5, "9", ""},  // a throw above the highest changes nothing
    };
    for (const Case& c : cases) {
        const GeneratorSettings g = reference::UnitFor({c.props, c.period, c.highest, c.excluded});
        EXPECT_EQ(WhyNothingFound(g), c.why) << c.props << " " << c.highest << " " << c.excluded;
        // A plain reason is a true one: the search finds nothing there.
        struct Counter : SearchSink {
            void Found(std::string_view) override {}
        } sink;
        SearchProgress progress;
        RunSearch(g, progress, sink);
        // This goes one way only: a reason must mean zero finds, but zero finds may come without a
        // reason, and the text is then a bare "0 found".
        if (*c.why != '\0') {
            EXPECT_EQ(progress.FoundCount, 0) << c.why;
        }
        EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Finished),
                  progress.FoundCount == 0 && *c.why ? "0 found: " + std::string(c.why)
                                                     : GroupedCount(progress.FoundCount) + " found");
    }
}

TEST(SearchOutcome, TheCountLineSaysWhetherTheSearchRanToItsEnd) {
    GeneratorSettings g;
    g.PropCount = 5;
    g.GenMaxThrow = 9;
    SearchProgress progress;
    progress.FoundCount = 2466736;
    EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Running), "2,466,736 found");
    EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Finished), "2,466,736 found");
    EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Stopped), "stopped after 2,466,736");
    progress.FoundCount = 0;
    // 12 props over a highest throw of 9 have a plain reason, but only Finished may give it.
    g.PropCount = 12;
    EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Running), "0 found");  // not over yet
    EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Stopped), "stopped after 0");
    EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Finished),
              "0 found: 12 props need a highest throw of at least 12, not 9");
}

// Counts past 2^31 stay exact: each search adds to a counter that already
// stands just below it, listing and counting, and the count line shows the sum.
TEST(SearchOutcome, CountsGoOnPast32Bits) {
    struct Case {
        int props, period, highest;
        bool sync;
        int multiplex;
    };
    const Case cases[] = {
        {3, 3, 5, false, 1},  // the vanilla walk through the state graph
        {4, 2, 6, true, 1},
        {3, 3, 5, false, 2},
        {3, 2, 6, true, 2},
    };
    struct Lister : SearchSink {
        void Found(std::string_view) override {}
    };
    struct Counter : SearchSink {
        void Found(std::string_view) override {}
        // Selects the counting run: FoundCount must still rise although no pattern is asked for.
        bool WantsPatterns() const override { return false; }
    };
    for (const Case& c : cases) {
        GeneratorSettings g = reference::UnitFor({c.props, c.period, c.highest, ""});
        g.Sync = c.sync;
        g.Multiplex = c.multiplex;
        Lister lister;
        SearchProgress fromZero;
        RunSearch(g, fromZero, lister);
        // With no finds the sum would stay at kHigh, which still fits 32 bits, and the case would
        // prove nothing.
        ASSERT_GT(fromZero.FoundCount, 1) << c.props << " " << c.period << " " << c.highest;
        constexpr int64_t kHigh = (int64_t{1} << 31) - 1;
        for (const bool counting : {false, true}) {
            Counter counter;
            // Lister and Counter are siblings, so one branch is cast to their base to give the
            // conditional a common type.
            SearchSink& sink = counting ? static_cast<SearchSink&>(counter) : lister;
            SearchProgress progress;
            // RunSearch has to add to the count it is given; a reset at its start would lose this
            // value and fail the sum.
            progress.FoundCount = kHigh;
            RunSearch(g, progress, sink);
            EXPECT_EQ(progress.FoundCount, kHigh + fromZero.FoundCount)
                << c.props << " " << c.period << " " << counting;
            EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Stopped),
                      "stopped after " + GroupedCount(kHigh + fromZero.FoundCount));
        }
    }
    // No search runs here, the count is planted. 2826971386 lies between 2^31 and 2^32, so a
    // signed 32-bit value would show it as negative.
    GeneratorSettings g = reference::UnitFor({3, 26, 10, ""});
    SearchProgress progress;
    progress.FoundCount = 2826971386;
    EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Finished), "2,826,971,386 found");
}
