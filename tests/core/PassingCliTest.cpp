// `check` and `transition` on passing patterns, run through the built
// command line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/core/CliRunner.h"

namespace {

using dcd::test::CliResult;
using dcd::test::RunCli;

// The newline that ends the text adds no empty last line, and an empty text gives no lines at all,
// so callers check for that before they index.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Single quotes keep the shell from acting on <, |, >, ( and *. The pattern must not hold a single
// quote itself. Messages name a pattern in the same form, so the tests search for it with this
// too.
std::string Quoted(const std::string& pattern) {
    std::string out(1, '\'');
    return out.append(pattern).append(1, '\'');
}

TEST(PassingCli, CheckGivesTheLineReasonAndOffers) {
    struct Case {
        const char* pattern;
        const char* line;    // the first line, whole
        const char* reason;  // a part of the why: line
    };
    // Balls are the jugglers' averages added: <4p 3|3 4p> gives 7/2 + 7/2 = 7, while <4xp 3|3 3>
    // comes to 6 1/2 and prints 6. Reasons count beats from 1, right hands throwing on the odd
    // ones: a 4xp thrown on beat 1 lands on beat 5 in B's left hand, which does not throw then.
    const Case cases[] = {
        {"<3p|3p>", "<3p|3p> valid balls 6 highest 3 period 1 jugglers A 3 B 3", ""},
        {"<3p 3 3 3|3p 3 3 3>", "<3p 3 3 3|3p 3 3 3> valid balls 6 highest 3 period 4 jugglers A 3 B 3", ""},
        {"<4p 3|3 4p>", "<4p 3|3 4p> valid balls 7 highest 4 period 2 jugglers A 7/2 B 7/2", ""},
        {"<(4xp,4x)|(4xp,4x)>", "<(4xp,4x)|(4xp,4x)> valid balls 8 highest 4 period 2 jugglers A 4 B 4", ""},
        {"<3p2 3p3|3p1 3|3 3p1>", "<3p2 3p3|3p1 3|3 3p1> valid balls 9 highest 3 period 2 jugglers A 3 B 3 C 3", ""},
        {"<3p|3p><3|3>*", "<3p|3p><3|3>* invalid balls 6 highest 3 period 4 jugglers A 3 B 3", "juggler A's left hand"},
        {"<3p 3|3 3p>", "<3p 3|3 3p> invalid balls 6 highest 3 period 2 jugglers A 3 B 3",
         "juggler B's left hand gets 2 balls on beat 4 and throws 1"},
        {"<4xp 3|3 3>", "<4xp 3|3 3> invalid balls 6 highest 4 period 2 jugglers A 7/2 B 3",
         "juggler B's left hand gets 1 ball on beat 5, when it does not throw"},
    };
    std::string offered;
    for (const Case& c : cases) {
        const CliResult r = RunCli("check " + Quoted(c.pattern), true);
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_FALSE(lines.empty()) << c.pattern;
        EXPECT_EQ(lines[0], c.line);
        // An empty reason marks the row as valid: exit code 0 and no line after the first.
        const bool valid = *c.reason == '\0';
        EXPECT_EQ(r.exitCode, valid ? 0 : 1) << c.pattern;
        if (valid) {
            EXPECT_EQ(lines.size(), 1u) << r.out;
            continue;
        }
        ASSERT_GE(lines.size(), 3u) << r.out;
        EXPECT_EQ(lines[1].rfind("  why: ", 0), 0u) << r.out;
        EXPECT_NE(lines[1].find(c.reason), std::string::npos) << lines[1];
        for (size_t i = 2; i < lines.size(); ++i) {
            if (lines[i].rfind("  no valid pattern within ", 0) == 0) continue;
            ASSERT_EQ(lines[i].rfind("  offer: <", 0), 0u) << r.out;
            // The pattern starts after the 9 characters of "  offer: " and ends at the last " (",
            // which opens the note behind it. The search runs from the end because a pattern may
            // hold " (" itself.
            offered.append(" ").append(Quoted(lines[i].substr(9, lines[i].rfind(" (") - 9)));
        }
    }
    // Every offer is a valid passing pattern.
    const CliResult offers = RunCli("check" + offered, true);
    EXPECT_EQ(offers.exitCode, 0) << offers.out;
    EXPECT_EQ(offers.out.find("invalid"), std::string::npos) << offers.out;
}

TEST(PassingCli, CheckNamesWhereAPassingPatternDoesNotRead) {
    struct Case {
        const char* pattern;
        const char* message;
    };
    // Positions count characters from 1, so a missing '>' is reported one past the end: 7 for the
    // six characters of <3p|3p.
    const Case cases[] = {
        {"<3p|3p", "'<3p|3p': position 7: '>' expected to close the group opened at position 1"},
        {"<3p|3p3>", "'<3p|3p3>': position 7: a juggler number from 1 to 2 expected after 'p', 3 found"},
        {"<3p 3|3p>", "'<3p 3|3p>': position 9: juggler B's part spans 1 beat, juggler A's 2 beats"},
        {"<3p|3p>3p", "'<3p|3p>3p': position 8: '<' expected to open a group"},
        {"<4px|3>", "'<4px|3>': position 4: 'x' comes before 'p'"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli("check " + Quoted(c.pattern), true);
        EXPECT_EQ(r.exitCode, 1) << c.pattern;
        EXPECT_EQ(r.out.rfind(std::string("denicomdelo-cli check: ") + c.message, 0), 0u) << r.out;
        const std::string named = Quoted(c.pattern).append(":");
        // The second search starts one character past the first hit, so it finds only a repeat of
        // the name.
        EXPECT_EQ(r.out.find(named, r.out.find(named) + 1), std::string::npos) << "named twice: " << r.out;
    }
    // p outside passing brackets is the value 25, as it always was.
    EXPECT_EQ(Lines(RunCli("check 3p").out).at(0), "3p valid balls 14 highest 25 period 2");
}

TEST(PassingCli, ChecksPassingAmongOtherKindsFromStandardInput) {
    // The echo puts the exit code of check on the last line of the output, since the shell would
    // otherwise hand back only the status of its last command. One line that does not read must
    // not stop those after it, and the carriage returns must not count as part of a pattern.
    const CliResult r = dcd::test::RunShell(
        "printf '<3p|3p>\\r\\n531\\r\\n<3p|3\\r\\n(4,4)\\r\\n<3p 3|3 3p>\\r\\n' | \"$CLI\" check -; echo \"exit $?\"");
    const std::vector<std::string> heads = {"<3p|3p> valid", "531 valid", "denicomdelo-cli check: '<3p|3': position 6",
                                            "(4,4) valid", "<3p 3|3 3p> invalid"};
    // Moves on only when the next expected head turns up, so reasons and offers in between are
    // passed over, but a head that is absent or out of order leaves it short of the end.
    size_t at = 0;
    for (const std::string& line : Lines(r.out))
        if (at < heads.size() && line.rfind(heads[at], 0) == 0) ++at;
    EXPECT_EQ(at, heads.size()) << r.out;
    EXPECT_EQ(Lines(r.out).back(), "exit 1");
}

TEST(PassingCli, TransitionBetweenPassingPatterns) {
    struct Case {
        const char* from;
        const char* to;
        const char* out;  // worked out by hand; nullptr: any lead-in that reads
    };
    // An empty line means that no lead-in is needed. From <3|3> to <4|2>, both jugglers have balls
    // due on beats 0, 1 and 2. On beat 0 A's 3 lands with A on beat 3 and B's 4p with A on beat 4,
    // which leaves A with 1, 2, 3, 4 and B with 1, 2: the states of 4 and 2.
    const Case cases[] = {
        {"<3p|3p>", "<3p 3|3p 3>", "\n"},          // one state for the six-ball patterns of 3s
        {"<3p 3 3 3|3p 3 3 3>", "<3p|3p>", "\n"},  // and 3ps
        {"<3|3>", "<4|2>", "<3|4p>\n"},            // the balls per juggler change
        {"<3p|3p>", "<(4,2x)|(4,2x)>*", nullptr},
        {"<(4xp,4x)|(4xp,4x)>", "<4p|4p>", nullptr},
        {"<3p|3p|3p>", "<3p2 3p3|3p1 3|3 3p1>", "\n"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli("transition " + Quoted(c.from) + " " + Quoted(c.to), true);
        EXPECT_EQ(r.exitCode, 0) << c.from << " " << c.to << ": " << r.out;
        if (c.out) {
            EXPECT_EQ(r.out, c.out) << c.from << " " << c.to;
            continue;
        }
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 1u) << r.out;
        const CliResult read = RunCli("check " + Quoted(lines[0]), true);
        // A lead-in need not be valid when repeated by itself, so the exit code is not tested,
        // only that check reports no position where reading failed.
        EXPECT_EQ(read.out.find("position"), std::string::npos) << lines[0] << ": " << read.out;
    }
    struct Refusal {
        const char* args;
        const char* message;
    };
    const Refusal refusals[] = {
        {"'<3p|3p>' '<4p|4p>'", "'<3p|3p>' and '<4p|4p>' have different numbers of balls (6 and 8)"},
        {"'<3p|3p>' '<2|2|2>'", "'<3p|3p>' and '<2|2|2>' have different numbers of jugglers (2 and 3)"},
        {"'<3p|3>' '<3|3>'", "'<3p|3>': not a valid passing pattern"},
        {"'<3p|3p>' '<3|3'", "'<3|3': position 5: '>' expected to close the group"},
        {"'<3p|3p>' 6", "a passing pattern and a one-juggler pattern have no transition"},
        {"33 '<3p|3p>'", "a passing pattern and a one-juggler pattern have no transition"},
    };
    for (const Refusal& c : refusals) {
        const CliResult r = RunCli(std::string("transition ") + c.args, true);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

}  // namespace
