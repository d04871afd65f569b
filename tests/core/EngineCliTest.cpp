/*
 * Runs the command-line program and checks its results in detail: the text that check and
 * transition print, the numbers in a trace, and the landings of random throws. Each test passes
 * its arguments through Cli, which gives back the exit status and output, and Lines splits that
 * output where single lines matter. Some expectations are literal text; others are worked out from
 * the output by the rules of siteswap, such as one ball landing on each beat. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "notation/Notation.h"
#include "tests/core/CliRunner.h"

namespace {

using Result = dcd::test::CliResult;

// stderr is left out unless asked for, so a test can compare out with the exact standard output
// even when the command also reports an error.
Result Cli(const std::string& args, bool withStderr = false) { return dcd::test::RunCli(args, withStderr); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(EngineCli, CheckDescribesEachPattern) {
    // The quotes keep the shell from expanding the tilde. '~' is a throw of 39, so ~1 has (39 + 1)
    // / 2 = 20 balls.
    const Result r = Cli("check 531 513 '~1'");
    EXPECT_EQ(r.exitCode, 1);  // one of them is not valid
    EXPECT_EQ(r.out,
              "531 valid balls 3 highest 5 period 3\n"
              "513 invalid balls 3 highest 5 period 3\n"
              "  why: the 5 (1st throw), the 1 (2nd throw) and the 3 (3rd throw) all land on beat 6 once the "
              "pattern repeats\n"
              "  offer: 315 (1 edit)\n"  // 531 and 153 are the same pattern
              "  offer: 414 (2 edits)\n"
              "  offer: 423 (2 edits)\n"
              "~1 valid balls 20 highest 39 period 2\n");
    EXPECT_EQ(Cli("check 531 '~1' 744").exitCode, 0);
    // The ball count of an invalid pattern is its average rounded down, here 1 / 2 = 0. Exchanging
    // the two throws would leave the sum at 1, so each offer changes one throw to reach an even
    // sum: 2, 2 and 4.
    EXPECT_EQ(Cli("check 10").out,
              "10 invalid balls 0 highest 1 period 2\n"
              "  why: the throws add up to 1, which 2 throws cannot share out evenly\n"
              "  offer: 11 (1 edit)\n"
              "  offer: 20 (1 edit)\n"
              "  offer: 13 (1 edit)\n");

    // Over 255 throws the offers are sought within two edits; none is found.
    std::string shared;
    for (int i = 0; i < 100; ++i) shared += "543";
    const std::string out = Cli("check " + shared).out;
    // Starting at size() - 2 skips the newline that ends the output, so rfind stops at the one
    // before the last line and + 1 gives that line's start.
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), "  no valid pattern within 2 edits\n");
    // A long synchronous pattern is searched within one edit, said in the singular.
    std::string pairs;
    for (int i = 0; i < 9999; ++i) pairs += "(4,4)";
    // An odd throw lands on the pair's empty beat, so both 3s at the end would have to change,
    // which one edit cannot do.
    const std::string one = Cli("check '" + pairs + "(3,3)'").out;
    EXPECT_EQ(one.substr(one.rfind('\n', one.size() - 2) + 1), "  no valid pattern within 1 edit\n");

    const Result bad = Cli("check 531 5A1", true);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("531 valid"), std::string::npos);
    EXPECT_NE(bad.out.find("'A' is not a valid integer value"), std::string::npos);
}

// An empty line with status 0 means that no throws are needed in between, as from 5 to 744. A
// refusal prints nothing at all on stdout, and its status tells a bad pattern (1) from a missing
// one (2).
TEST(EngineCli, TransitionPrintsTheThrowsOrAnEmptyLine) {
    struct Case {
        const char* args;
        int exitCode;
        const char* out;
    };
    const Case cases[] = {
        {"transition 51 720", 0, "712\n"}, {"transition 5 744", 0, "\n"},
        {"transition 3 60", 0, "6261\n"},  {"transition 513 3", 1, ""},  // not a siteswap
        {"transition 5 531", 1, ""},                                     // different ball counts
        {"transition 3 0333", 1, ""},      {"transition 3", 2, ""},
    };
    for (const auto& c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
    EXPECT_NE(Cli("transition 5 531", true).out.find("different numbers of balls"), std::string::npos);
    // A refused pattern is quoted with its control bytes shown: 0x9B (a
    // terminal's control sequence introducer) is no throw of the alphabet.
    const Result refused = Cli("transition \"$(printf '\\233')5\" 5", true);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.out.find("'\\x9B5': '\\x9B' is not a valid integer value"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.out.find('\x9B'), std::string::npos);
}

TEST(EngineCli, TraceFollowsTheBallsFrameByFrame) {
    const Result r = Cli("trace 5 --frames 46");
    ASSERT_EQ(r.exitCode, 0);
    const std::vector<std::string> lines = Lines(r.out);
    // ASSERT, because the fixed indexes below would read past the end of a shorter list.
    ASSERT_EQ(lines.size(), 46u);
    // After the frame number come five numbers for each ball: x, y, throw value, time since its
    // throw, and direction. A negative time counts down to the first throw. The balls start nine
    // frames apart, at 1, -8, -17, -26 and -35.
    EXPECT_EQ(lines[0],
              "1 102.00 432.00 5 1 1 195.00 432.00 5 -8 -1 102.00 432.00 5 -17 1 195.00 432.00 5 -26 -1 "
              "102.00 432.00 5 -35 1");
    // Frame 41: ball 1 at the right hand's catch point; frame 45: caught and
    // rethrown toward the left.
    EXPECT_EQ(lines[40].substr(0, 22), "41 246.00 432.00 5 41 ");
    // A 5 lasts five beats of nine frames, so the ball thrown at frame 0 is thrown again at frame
    // 45, where its time is back to 0. The 22 characters end at the minus sign of the reversed
    // direction.
    EXPECT_EQ(lines[44].substr(0, 22), "45 195.00 432.00 5 0 -");

    const Result dwell = Cli("trace 3 --frames 1 --dwell 0.25");
    EXPECT_EQ(dwell.exitCode, 0);
    EXPECT_EQ(Lines(dwell.out).size(), 1u);
    EXPECT_EQ(Cli("trace 3 --dwell 3").exitCode, 1);  // not below the highest throw
    EXPECT_EQ(Cli("trace 3 --dwell x").exitCode, 2);  // not a number
    EXPECT_EQ(Cli("trace 3 --frames -1").exitCode, 2);
    EXPECT_EQ(Cli("trace 0").exitCode, 1);
}

TEST(EngineCli, TraceShowsThePairsAndMultiplexesThrownOnOneFrame) {
    // On every frame that throws, how many balls leave each hand (a ball
    // whose time reads 0), by the side of the stage it stands on.
    using Thrown = std::pair<int, int>;  // left, right
    // A star repeats the pattern with the hands exchanged, so ([44x],2)* needs both {2, 1} and {1,
    // 2}. [43]23 has an odd period, so each of its throws comes from either hand in turn.
    const struct {
        const char* pattern;
        std::set<Thrown> allowed;
    } cases[] = {
        {"'(4,4)'", {{1, 1}}},
        {"'(6x,4)*'", {{1, 1}}},
        {"'([44x],2)*'", {{2, 1}, {1, 2}}},
        {"'[43]23'", {{2, 0}, {0, 2}, {1, 0}, {0, 1}}},
        {"5", {{1, 0}, {0, 1}}},
    };
    for (const auto& c : cases) {
        const Result r = Cli(std::string("trace --frames 150 ") + c.pattern);
        ASSERT_EQ(r.exitCode, 0) << c.pattern;
        std::set<Thrown> seen;
        for (const std::string& line : Lines(r.out)) {
            std::istringstream in(line);
            long frame = 0;
            in >> frame;
            Thrown thrown{0, 0};
            double x, y, value, time, direction;
            // Reads five numbers at a time until the line ends, whatever the number of balls.
            while (in >> x >> y >> value >> time >> direction)
                if (time == 0) ++(x < 161 ? thrown.first : thrown.second);
            if (thrown == Thrown{0, 0}) continue;
            EXPECT_TRUE(c.allowed.contains(thrown))
                << c.pattern << ", frame " << frame << ": " << thrown.first << " left, " << thrown.second << " right";
            seen.insert(thrown);
        }
        // The check inside the loop catches a combination that must not occur; this one catches a
        // combination that never occurred in the 150 frames.
        EXPECT_EQ(seen, c.allowed) << c.pattern;
    }
    const Result refused = Cli("trace '(4,3)'", true);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.out.find("is odd, so it lands on the pair's empty beat"), std::string::npos) << refused.out;
}

TEST(EngineCli, RandomIsReproducibleAndKeepsOneBallABeat) {
    const Result a = Cli("random 4 --seed 11 --throws 500");
    const Result b = Cli("random 4 --seed 11 --throws 500");
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, Cli("random 4 --seed 12 --throws 500").out);
    const std::string throws = Lines(a.out).at(0);
    ASSERT_EQ(throws.size(), 500u);
    // The last throw is on beat 499 and none may exceed 7, so the highest index used is 506. The
    // range checks below stop the test before a larger value could be used as an index.
    std::vector<int> landings(600, 0);
    // The four balls held at the start take beats 0 to 3.
    for (int i = 0; i < 4; ++i) landings[i] = 1;
    for (size_t beat = 0; beat < throws.size(); ++beat) {
        const int v = dcd::ThrowValue(static_cast<unsigned char>(throws[beat]));
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 7);
        // A throw of v on a beat lands v beats later, and no other ball may land there: after a 4
        // on beat 0, a 3 on beat 1 would bring beat 4 to two.
        ASSERT_EQ(++landings[beat + v], 1) << beat;
    }
    EXPECT_EQ(Cli("random 1 --throws 5").out, "11111\n");
    // With 39 balls the next 38 beats are already taken, so 39, the highest throw there is, is the
    // only choice on every beat.
    EXPECT_EQ(Cli("random 39 --throws 3").out, "~~~\n");
    EXPECT_EQ(Cli("random 40").exitCode, 2);
    EXPECT_EQ(Cli("random 0").exitCode, 2);
    EXPECT_EQ(Cli("random 3 --bogus 1").exitCode, 2);
}

TEST(EngineCli, HelpAndUsage) {
    for (const char* command : {"check", "transition", "trace", "random"}) {
        const Result help = Cli(std::string(command) + " --help");
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_NE(help.out.find(std::string("usage: denicomdelo-cli ") + command), std::string::npos) << command;
    }
    EXPECT_NE(Cli("check --help").out.find("Exit status: 0 when every pattern given is valid, 1 otherwise"),
              std::string::npos);
    // One pattern where two are needed is bad usage, and the message includes the command's usage
    // line.
    const Result usage = Cli("transition 531", true);
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.out.find("usage: denicomdelo-cli transition FROM TO"), std::string::npos);
}
