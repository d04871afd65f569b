#include <gtest/gtest.h>

#include <string>

#include "generator/core/SearchOutcome.h"
#include "tests/support/ReferenceSearch.h"

using namespace dcd;

TEST(SearchOutcome, CountsHaveThousandsSeparators) {
    struct Case {
        long long count;
        const char* text;
    };
    const Case cases[] = {{0, "0"},
                          {7, "7"},
                          {999, "999"},
                          {1000, "1,000"},
                          {35031, "35,031"},
                          {100000, "100,000"},
                          {2466736, "2,466,736"},
                          {1000000000, "1,000,000,000"},
                          {-1234, "-1,234"}};
    for (const Case& c : cases) EXPECT_EQ(GroupedCount(c.count), c.text) << c.count;
}

TEST(SearchOutcome, SaysWhyNothingCanBeFoundWhenItIsPlain) {
    struct Case {
        int props, period, highest;
        std::string excluded;
        const char* why;
    };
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
    g.PropCount = 12;
    EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Running), "0 found");  // not over yet
    EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Stopped), "stopped after 0");
    EXPECT_EQ(SearchOutcomeText(g, progress, SearchState::Finished),
              "0 found: 12 props need a highest throw of at least 12, not 9");
}
