#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/core/CliRunner.h"

using dcd::test::RunCli;

TEST(GenerateCommand, PrintsThePatternsOneALine) {
    const auto r = RunCli("generate 3 3 7");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "720\n630\n612\n603\n531\n522\n504\n441\n");

    const auto options = RunCli("generate 3 3 5 --non-primes --exclude 0");
    EXPECT_EQ(options.exitCode, 0);
    EXPECT_EQ(options.out, "531\n522\n441\n423\n");
}

TEST(GenerateCommand, CountsOnly) {
    const auto r = RunCli("generate 5 8 9 --count");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "5267\n");
    EXPECT_EQ(RunCli("generate 3 2 3 --count").out, "0\n");
    // Longer than any prime pattern of their few states: nothing, at once
    // (these once made every call of a search that did not end).
    EXPECT_EQ(RunCli("generate 1 65 3 --count").out, "0\n");
    EXPECT_EQ(RunCli("generate 3 65 5 --count").out, "0\n");
}

TEST(GenerateCommand, StatsGoToStderr) {
    const auto r = RunCli("generate 5 6 9 --count --stats", true);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("552 patterns, 2579 generate calls"), std::string::npos) << r.out;
    // The depth-first search's calls at a period where the count once came out short.
    const auto longer = RunCli("generate 2 9 3 --count --stats", true);
    EXPECT_NE(longer.out.find("0 patterns, 370 generate calls"), std::string::npos) << longer.out;
}

TEST(GenerateCommand, RefusesBadArguments) {
    for (const char* args :
         {"generate", "generate 3 3", "generate 0 3 7", "generate 3 101 7", "generate 3 3 2", "generate 3 3 40",
          "generate x 3 7", "generate 3 3 7 --frobnicate", "generate 3 3 7 --exclude", "generate 3 3 7 8"})
        EXPECT_EQ(RunCli(args).exitCode, 2) << args;
}

TEST(GenerateCommand, ExcludedCharacterThatIsNoThrowFails) {
    const auto r = RunCli("generate 3 3 7 --exclude 'A'", true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("'A' is not a valid integer value"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("720"), std::string::npos);
}
