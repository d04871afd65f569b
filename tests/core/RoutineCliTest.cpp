#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/core/CliRunner.h"
#include "tests/core/RoutineTestSupport.h"

using dcd::test::ScratchDir;
using dcd::test::WriteBytes;

namespace {

// stdout and stderr together.
dcd::test::CliResult RunCli(const std::string& arguments) { return dcd::test::RunCli(arguments, true); }

}  // namespace

TEST(RoutineCli, ListsEntriesWithValidityBallsAndTransitions) {
    ScratchDir dir;
    struct Case {
        std::string bytes;
        std::string expected;
        int exitCode = 0;  // 1 when an entry cannot be juggled
    };
    const Case cases[] = {
        // 51 to 3 is 2, 3 to 51 is 52; the first entry's transition comes from the last.
        {"3\r\n51\r\n",
         "1\t3\tvalid\tballs: 3\ttransition: 2\n"
         "2\t51\tvalid\tballs: 3\ttransition: 52\n"},
        // A pattern to itself needs no throws.
        {"441", "1\t441\tvalid\tballs: 3\ttransition: (none)\n"},
        // Different ball counts, an invalid pattern, an empty line, characters
        // that are not throws (shown escaped), a marked line (the entry is the
        // line without its marker, as the performance takes it).
        {"5\n744\n\n513\r5A\t\\\x01\n531 \xAB\n",
         "1\t5\tvalid\tballs: 5\ttransition: -\n"
         "2\t744\tvalid\tballs: 5\ttransition: (none)\n"
         "3\t\tnot valid\tballs: -\ttransition: -\n"
         "4\t513\tnot valid\tballs: 3\ttransition: -\n"
         "5\t5A\\x09\\x5C\\x01\tnot valid\tballs: -\ttransition: -\n"
         "6\t531\tvalid\tballs: 3\ttransition: -\n"
         "denicomdelo-cli routine: 3 of 6 entries cannot be juggled\n",
         1},
        // LF CR is two line ends; a NUL stays in its line, which is refused
        // by name: no line after it is passed over.
        {std::string("4\n\r441\0"
                     "3\n",
                     9),
         "1\t4\tvalid\tballs: 4\ttransition: -\n"
         "2\t\tnot valid\tballs: -\ttransition: -\n"
         "3\t441\\x003\tnot valid\tballs: -\ttransition: -\n"
         "denicomdelo-cli routine: 2 of 3 entries cannot be juggled\n",
         1},
        {"", ""},
        // Blanks around an entry are no part of it; blank lines at the end of
        // the file are no entries.
        {"441 \t\r\n\t51\r\n\r\n\n",
         "1\t441\tvalid\tballs: 3\ttransition: 440\n"
         "2\t51\tvalid\tballs: 3\ttransition: 52\n"},
        // Valid siteswaps the animator refuses: too many balls, a leading 0.
        {"([zzzzzzzz],[zzzzzzzz])!\n06\n",
         "1\t([zzzzzzzz],[zzzzzzzz])!\tvalid\tballs: 560\ttransition: cannot be juggled: A pattern can have at "
         "most 100 balls; this one has 560\n"
         "2\t06\tvalid\tballs: 3\ttransition: cannot be juggled: You cannot start a siteswap with a '0'\n"
         "denicomdelo-cli routine: 2 of 2 entries cannot be juggled\n",
         1},
        // Passing entries: lead-ins between patterns of as many balls and
        // jugglers; another total, another number of jugglers or one juggler
        // starts afresh.
        {"<3p 3|3p 3>\n<3p 3 3 3|3p 3 3 3>\n<3|3>\n<4|2>\n<3p|3>\n<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>\n6\n",
         "1\t<3p 3|3p 3>\tvalid\tballs: 6\ttransition: -\n"
         "2\t<3p 3 3 3|3p 3 3 3>\tvalid\tballs: 6\ttransition: (none)\n"
         "3\t<3|3>\tvalid\tballs: 6\ttransition: (none)\n"
         "4\t<4|2>\tvalid\tballs: 6\ttransition: <3|4p>\n"
         "5\t<3p|3>\tnot valid\tballs: 6\ttransition: -\n"
         "6\t<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>\tvalid\tballs: 9\ttransition: -\n"
         "7\t6\tvalid\tballs: 6\ttransition: -\n"
         "denicomdelo-cli routine: 1 of 7 entries cannot be juggled\n",
         1},
        // Synchronous and multiplex entries, with the shortest lead-ins
        // between them; an invalid one is named by its reason's verdict.
        {"3\n(4,2x)*\n(2x,[22x])\n(4,3)\n",
         "1\t3\tvalid\tballs: 3\ttransition: -\n"
         "2\t(4,2x)*\tvalid\tballs: 3\ttransition: 2x3\n"
         "3\t(2x,[22x])\tvalid\tballs: 3\ttransition: (2,2)\n"
         "4\t(4,3)\tnot valid\tballs: 3\ttransition: -\n"
         "denicomdelo-cli routine: 1 of 4 entries cannot be juggled\n",
         1},
        // Longer than the animator takes: no transition is computed into it
        // or out of it.
        {std::string(255, '3') + "\n" + std::string(256, '3') + "\n",
         "1\t" + std::string(255, '3') +
             "\tvalid\tballs: 3\ttransition: -\n"
             "2\t" +
             std::string(256, '3') +
             "\tvalid\tballs: 3\ttransition: too long to juggle (256 throws, at most 255)\n"
             "denicomdelo-cli routine: 1 of 2 entries cannot be juggled\n",
         1},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("routine.txt");
        WriteBytes(path, c.bytes);
        const auto r = RunCli("routine '" + path + "'");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.expected;
        EXPECT_EQ(r.out, c.expected);
    }
}

TEST(RoutineCli, TransitionFromEveryPreviousEntry) {
    ScratchDir dir;
    const std::string path = dir.File("r.txt");
    WriteBytes(path, "51\r\n720\r\n");
    const auto r = RunCli("routine '" + path + "'");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("2\t720\tvalid\tballs: 3\ttransition: 712\n"), std::string::npos) << r.out;
}

TEST(RoutineCli, Failures) {
    ScratchDir dir;
    const std::string missing = dir.File("missing.txt");
    auto r = RunCli("routine '" + missing + "'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("Cannot open file " + missing + ": No such file or directory"), std::string::npos) << r.out;

    // Nothing that never ends is read.
    r = RunCli("routine /dev/zero");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("Cannot open file /dev/zero: it is not a regular file"), std::string::npos) << r.out;

    r = RunCli("routine");
    EXPECT_EQ(r.exitCode, 2);
    r = RunCli("routine a b");
    EXPECT_EQ(r.exitCode, 2);
}

// `routine` and `export --routine` read a file alike: what one takes, the
// other takes; what the animator refuses, both refuse.
TEST(RoutineCli, RoutineAndExportAgreeOnEveryFile) {
    ScratchDir dir;
    struct Case {
        std::string bytes;
        int exitCode;
    };
    const Case cases[] = {
        {"441 \xAB\r\n51\r\n", 0},                 // a marked line
        {"441 \t\r\n3\r\n\r\n\r\n", 0},            // blanks after an entry, blank lines at the end
        {"3\r\n([zzzzzzzz],[zzzzzzzz])!\r\n", 1},  // too many balls for the animator
        {"3\r\n5\xe9\r\n", 1},                     // a byte outside the throw alphabet
        {std::string("3\r\n\0"
                     "51\r\n",
                     8),
         1},  // a NUL
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("routine.txt");
        WriteBytes(path, c.bytes);
        const auto listed = RunCli("routine '" + path + "'");
        const auto exported = RunCli("export --routine '" + path + "' -o '" + dir.File("r.gif") + "'");
        EXPECT_EQ(listed.exitCode, c.exitCode) << listed.out;
        EXPECT_EQ(exported.exitCode, c.exitCode) << exported.out;
    }
}
