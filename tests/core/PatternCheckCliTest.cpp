// `check` and `transition` on every kind of pattern (vanilla, synchronous,
// multiplex, mixed, starred), run through the built command line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/core/CliRunner.h"

namespace {

using dcd::test::CliResult;
using dcd::test::RunCli;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A readable pattern's facts, worked out by hand from the landing rules, and
// a part of its reason when it is not valid.
struct Readable {
    const char* pattern;
    bool valid;
    int balls;
    int highest;
    int period;  // in beats
    const char* reason;
};

const Readable readable[] = {
    // vanilla: the long-standing line and reasons
    {"531", true, 3, 5, 3, ""},
    {"744", true, 5, 7, 3, ""},
    {"97531", true, 5, 9, 5, ""},
    {"51", true, 3, 5, 2, ""},
    {"~1", true, 20, 39, 2, ""},
    {"0", true, 0, 0, 1, ""},
    {"513", false, 3, 5, 3, "the 5 (1st throw), the 1 (2nd throw) and the 3 (3rd throw) all land on beat 6"},
    {"543", false, 4, 5, 3, "all land on beat"},
    {"10", false, 0, 1, 2, "the throws add up to 1, which 2 throws cannot share out evenly"},
    {"5x3", false, 13, 33, 3, "the throws add up to 41, which 3 throws cannot share out evenly"},  // x is 33 here
    // synchronous
    {"(4,4)", true, 4, 4, 2, ""},
    {"(4x,4x)", true, 4, 4, 2, ""},
    {"(2,2)", true, 2, 2, 2, ""},
    {"(4,2)", true, 3, 4, 2, ""},
    {"(0,4)", true, 2, 4, 2, ""},
    {"(4,4)!", true, 8, 4, 1, ""},
    {"(6x,4)(4,6x)", true, 5, 6, 4, ""},
    {"(4,3)", false, 3, 4, 2, "beat 4: the 3 from the right hand is odd, so it lands on the pair's empty beat"},
    {"(4x,4)", false, 4, 4, 2, "right hand, beat 5: the 4x from the left hand and the 4 from the right hand both land"},
    {"(4,2x)", false, 3, 4, 2, "the 4 from the left hand and the 2x from the right hand both land"},
    {"(6,2x)", false, 4, 6, 2, "left hand, beat 7 once the pattern repeats"},
    {"(1x,3)!", false, 4, 3, 1,
     "left hand, beat 4 once the pattern repeats: the 1x from the left hand and the 3 from the right hand"},
    {"(x,x)", false, 33, 33, 2, "the pair's empty beat"},  // x where a value stands is 33
    // starred
    {"(6x,4)*", true, 5, 6, 4, ""},
    {"(4,2x)*", true, 3, 4, 4, ""},
    {"(4,4)*", true, 4, 4, 4, ""},
    {"3*", true, 3, 3, 2, ""},
    {"53*", true, 4, 5, 4, ""},
    {"531*", true, 3, 5, 6, ""},
    {"(4,3)*", false, 3, 4, 4, "is odd, so it lands on the pair's empty beat"},
    {"4x*", false, 4, 4, 2, "left hand, beat 5: the 4x from the right hand lands, but that hand does not throw then"},
    // mixed synchronous and asynchronous
    {"4x1(4x,3x)*", true, 3, 4, 8, ""},
    // pasted from a list with white space between items and inside brackets
    {"(4, 4)", true, 4, 4, 2, ""},
    {"[3 4]23", true, 4, 4, 3, ""},
    {"(4,4) (4,4)", true, 4, 4, 4, ""},
    {"(4x, 4)", false, 4, 4, 2, "right hand, beat 5: the 4x from the left hand and the 4 from the right hand"},
    {"3(4,4)", false, 3, 4, 3, "beat 6: the 4 from each hand lands on the pair's empty beat"},
    {"3(4,4)!", false, 5, 4, 2, "right hand, beat 6: the 4 from the right hand and the 3 from the left hand both land"},
    // multiplex, alone and in synchronous slots
    {"[43]23", true, 4, 4, 3, ""},
    {"24[54]", true, 5, 5, 3, ""},
    {"[54]24", true, 5, 5, 3, ""},
    {"[33]33", true, 4, 3, 3, ""},
    {"[22]2", true, 3, 2, 2, ""},
    {"[44]4", true, 6, 4, 2, ""},
    {"[3]", true, 3, 3, 1, ""},
    {"[3]3", true, 3, 3, 2, ""},
    {"[12345678]", true, 36, 8, 1, ""},  // eight throws: the most one multiplex holds
    {"([44x],2)*", true, 5, 4, 4, ""},
    {"(2x,[22x])", true, 3, 2, 2, ""},
    {"(4,2)(2x,[44x])", true, 4, 4, 4, ""},
    {"[44]3", false, 5, 4, 2, "right hand, beat 5: 3 balls land, but it throws 2"},
    {"[43]33", false, 4, 4, 3, "right hand, beat 5: the 4 from the right hand and the 3 from the left hand both land"},
    {"[3x]", false, 3, 3, 1, "right hand, beat 4: the 3x from the right hand lands, but that hand does not throw then"},
    {"(2x,[22])", false, 3, 2, 2, "right hand, beat 3: 3 balls land, but it throws 2"},
    {"([44x],2)", false, 5, 4, 2, "right hand, beat 5 once the pattern repeats"},
};

// A pattern that does not read: the message with the position.
struct Unreadable {
    const char* pattern;
    const char* message;
};

const Unreadable unreadable[] = {
    // vanilla: the long-standing messages
    {"5A1", "'5A1': 'A' is not a valid integer value"},
    {"", "'': an empty pattern has no throws"},
    // synchronous and starred
    {"(4,)", "'(4,)': position 4: the right hand's throw expected, ')' found"},
    {"(4,4", "'(4,4': position 5: ')' expected to close the pair opened at position 1, the end of the pattern found"},
    {"4,4)", "'4,4)': position 2: ',' without its opening bracket"},
    {"(4;4)", "'(4;4)': position 3: ',' expected between the two hands' throws, ';' found"},
    {"((4,4),2)", "'((4,4),2)': position 2: a synchronous pair cannot hold another pair"},
    {"(4,4)!!", "'(4,4)!!': position 7: '!' may only follow a synchronous pair"},
    {"(0x,2)", "'(0x,2)': position 2: a 0 is no throw and cannot cross ('0x')"},
    {"(4,4)*3", "'(4,4)*3': position 6: '*' may only end the pattern"},
    {"*", "'*': position 1: a throw expected before '*'"},
    // multiplex, among them the refused forms
    {"[]", "'[]': position 1: an empty multiplex '[]' holds no throw"},
    {"[[3]]", "'[[3]]': position 2: a multiplex cannot hold another multiplex"},
    {"[123456789]", "'[123456789]': position 10: a multiplex holds at most 8 throws"},
    {"(2,[1234567[8]])", "position 12: a multiplex cannot hold another multiplex"},
    {"[43", "'[43': position 4: ']' expected to close the multiplex opened at position 1"},
    {"43]", "'43]': position 3: ']' without its opening bracket"},
    // white space where it would change the reading
    {"[4 x]3", "'[4 x]3': position 4: white space before 'x' leaves it unclear: write '4x' for a crossing throw"},
    {"(4,[43x]3)", "'(4,[43x]3)': position 9: ')' expected to close the pair opened at position 1, '3' found"},
};

std::string Quoted(const std::string& pattern) { return "'" + pattern + "'"; }

}  // namespace

TEST(PatternCheckCli, GivesTheFactsAndReasonOfEveryKind) {
    std::string offered;  // every offer made, checked below in one run
    for (const Readable& c : readable) {
        const CliResult r = RunCli("check " + Quoted(c.pattern), true);
        EXPECT_EQ(r.exitCode, c.valid ? 0 : 1) << c.pattern;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_FALSE(lines.empty()) << c.pattern;
        EXPECT_EQ(lines[0], std::string(c.pattern) + (c.valid ? " valid" : " invalid") + " balls " +
                                std::to_string(c.balls) + " highest " + std::to_string(c.highest) + " period " +
                                std::to_string(c.period));
        if (c.valid) {
            EXPECT_EQ(lines.size(), 1u) << c.pattern;
            continue;
        }
        ASSERT_GE(lines.size(), 3u) << r.out;
        EXPECT_EQ(lines[1].rfind("  why: ", 0), 0u) << r.out;
        EXPECT_NE(lines[1].find(c.reason), std::string::npos) << c.pattern << "\n" << lines[1];
        // Up to three offers, or a line saying none is near.
        EXPECT_LE(lines.size(), 5u) << r.out;
        for (size_t i = 2; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.rfind("  no valid pattern within ", 0) == 0) continue;
            ASSERT_EQ(line.rfind("  offer: ", 0), 0u) << r.out;
            const std::string offer = line.substr(9, line.rfind(" (") - 9);
            EXPECT_EQ(offer.find_first_of("()[]!*") == std::string::npos,
                      std::string(c.pattern).find_first_of("()[]!*") == std::string::npos)
                << c.pattern << " offers " << offer;  // an offer keeps the pattern's kind
            offered.append(" ").append(Quoted(offer));
        }
    }
    const CliResult offers = RunCli("check" + offered, true);
    EXPECT_EQ(offers.exitCode, 0) << offers.out;
    EXPECT_EQ(offers.out.find("invalid"), std::string::npos) << offers.out;
}

TEST(PatternCheckCli, NamesWhereAPatternDoesNotRead) {
    for (const Unreadable& c : unreadable) {
        const CliResult out = RunCli("check " + Quoted(c.pattern));
        EXPECT_EQ(out.exitCode, 1) << c.pattern;
        EXPECT_EQ(out.out, "") << c.pattern;
        const CliResult both = RunCli("check " + Quoted(c.pattern), true);
        EXPECT_NE(both.out.find(c.message), std::string::npos) << both.out;
        EXPECT_EQ(both.out.rfind("denicomdelo-cli check: '", 0), 0u) << both.out;
        const std::string named = Quoted(c.pattern) + ":";
        EXPECT_EQ(both.out.find(named, both.out.find(named) + 1), std::string::npos) << "named twice: " << both.out;
    }
}

TEST(PatternCheckCli, ReadsEveryKindFromStandardInput) {
    // A list saved with CR LF, one unreadable line among them: every other
    // line is still checked, in order.
    const CliResult r = dcd::test::RunShell(
        "printf '(4,4)\\r\\n[43]23\\r\\n(4,\\r\\n\\r\\n531\\r\\n(4,3)\\r\\n' | \"$CLI\" check -"
        "; echo \"exit $?\"");
    const std::vector<std::string> lines = Lines(r.out);
    const std::vector<std::string> heads = {"(4,4) valid", "[43]23 valid", "denicomdelo-cli check: '(4,': position 4",
                                            "531 valid", "(4,3) invalid"};
    size_t at = 0;
    for (const std::string& line : lines)
        if (at < heads.size() && line.rfind(heads[at], 0) == 0) ++at;
    EXPECT_EQ(at, heads.size()) << r.out;
    EXPECT_EQ(lines.back(), "exit 1");
}

TEST(PatternCheckCli, TransitionBetweenKinds) {
    // Every pair of kinds gives one line, a lead-in that reads in the
    // notation (the lead-ins themselves are checked against the state graph
    // by the transition's own tests).
    struct Case {
        const char* from;
        const char* to;
    };
    const Case pairs[] = {
        {"3", "(4,2x)*"},    {"(4,2x)*", "3"}, {"5", "(6x,4)*"},    {"(6x,4)*", "645"},       {"4", "[43]23"},
        {"[43]23", "(4,4)"}, {"(4,4)", "4"},   {"(2x,[22x])", "3"}, {"([44x],2)*", "24[54]"}, {"(4,4)", "(4x,4x)"},
    };
    for (const Case& c : pairs) {
        const CliResult r = RunCli("transition " + Quoted(c.from) + " " + Quoted(c.to), true);
        ASSERT_EQ(r.exitCode, 0) << c.from << " " << c.to << ": " << r.out;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 1u) << r.out;
        if (lines[0].empty()) continue;
        // The lead-in reads as a pattern of the notation.
        const CliResult read = RunCli("check " + Quoted(lines[0]), true);
        EXPECT_EQ(read.out.find("position"), std::string::npos) << c.from << " " << c.to << ": " << lines[0];
    }
    // Checked by hand: leaving 3 with the right hand next (L 010, R 101),
    // 2x then 3 leaves L 1, R 101, the state (4,2x)* starts in.
    EXPECT_EQ(RunCli("transition 3 '(4,2x)*'").out, "2x3\n");
    EXPECT_EQ(RunCli("transition 51 720").out, "712\n");  // vanilla as always

    struct Refusal {
        const char* args;
        const char* message;
    };
    const Refusal refusals[] = {
        {"3 '(4,4)'", "'3' and '(4,4)' have different numbers of balls (3 and 4)"},
        {"'(4,3)' 3", "'(4,3)': not a valid siteswap"},
        {"3 '(4,'", "'(4,': position 4: the right hand's throw expected, the end of the pattern found"},
        {"'(2,2)' 060", "'060': You cannot start a siteswap with a '0'"},
        {"'[]' 3", "'[]': position 1: an empty multiplex"},
    };
    for (const Refusal& c : refusals) {
        const CliResult r = RunCli(std::string("transition ") + c.args, true);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}
