// `generate --jugglers N` from outside: the listing, the count, and the
// refusals of what the passing search does not list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "notation/Passing.h"
#include "tests/core/CliRunner.h"

using dcd::test::RunCli;

namespace {

TEST(GeneratePassing, ListsPatternsThatReadBackAndCountsThem) {
    struct Row {
        const char* args;
        int jugglers, balls, period;
    };
    // The numbers are balls, period and highest throw, and options may stand before or after them.
    for (const Row& row : {Row{"--jugglers 2 7 3 5", 2, 7, 3}, Row{"--jugglers 3 9 2 4 --non-primes", 3, 9, 2},
                           Row{"6 4 4 --jugglers 2 --exclude 0", 2, 6, 4}}) {
        SCOPED_TRACE(row.args);
        const auto listed = RunCli(std::string("generate ") + row.args);
        ASSERT_EQ(listed.exitCode, 0);
        std::istringstream lines(listed.out);
        long long n = 0;
        for (std::string line; std::getline(lines, line); ++n) {
            // Each line goes back through the parser, so the listing is judged by the notation's
            // own rules and not by the search that made it.
            const dcd::PassingFacts facts = dcd::Facts(dcd::ParsePassing(line));
            EXPECT_TRUE(facts.Valid) << line;
            EXPECT_EQ(facts.Balls, row.balls) << line;
            EXPECT_EQ(facts.Period, row.period) << line;
            EXPECT_EQ(facts.JugglerBalls.size(), static_cast<size_t>(row.jugglers)) << line;
        }
        // Without this an empty listing would pass, as the loop would check nothing and the count
        // would agree on 0.
        EXPECT_GT(n, 0);
        const auto counted = RunCli(std::string("generate --count ") + row.args);
        EXPECT_EQ(counted.exitCode, 0);
        EXPECT_EQ(counted.out, std::to_string(n) + "\n");
    }
    // The first of them, and the gen order of the numbers.
    EXPECT_EQ(RunCli("generate --jugglers 2 6 1 4").out, "<4p|2p>\n<3p|3p>\n");
    // gen takes the highest throw before the period, so 6 4 1 here asks for the same as 6 1 4
    // above. <2p|4p>, which is <4p|2p> with the jugglers swapped, is not listed beside it.
    EXPECT_EQ(RunCli("gen --jugglers 2 6 4 1").out, "<4p|2p>\n<3p|3p>\n");
}

TEST(GeneratePassing, RefusesWhatItDoesNotList) {
    struct Row {
        const char* args;
        const char* says;
    };
    // One and four jugglers lie just outside the accepted 2 and 3, and 36 is refused as the
    // highest throw.
    for (const Row& row : {
             Row{"--jugglers 1 6 2 4", "--jugglers"},
             Row{"--jugglers 4 6 2 4", "--jugglers"},
             Row{"--jugglers x 6 2 4", "--jugglers"},
             Row{"--jugglers 2 --sync 6 2 4", "not with --sync or --multiplex"},
             Row{"--jugglers 3 --multiplex 2 6 2 4", "not with --sync or --multiplex"},
             Row{"--jugglers 2 6 2 36", "MAXTHROW"},
         }) {
        const auto r = RunCli(std::string("generate ") + row.args, true);
        // A refused command line exits with 2, where check and transition exit with 1 for a
        // pattern they cannot take.
        EXPECT_EQ(r.exitCode, 2) << row.args;
        EXPECT_NE(r.out.find(row.says), std::string::npos) << row.args << ": " << r.out;
        // Every passing pattern starts with '<', so its absence shows that nothing was listed
        // before the refusal.
        EXPECT_EQ(r.out.find('<'), std::string::npos) << row.args << ": " << r.out;
    }
}

TEST(GeneratePassing, HelpNamesTheOption) {
    const auto r = RunCli("generate --help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--jugglers N"), std::string::npos) << r.out;
}

}  // namespace
