// The `ladder` command: the same diagram on standard output and in its
// files as the core draws it, the diagram of a pattern that is not valid
// written with its reason, and a closed pipe ending it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator/core/Ladder.h"
#include "animator/core/LadderBalls.h"
#include "animator/core/LadderPng.h"
#include "animator/core/LadderSvg.h"
#include "tests/core/CliRunner.h"
#include "tests/core/RoutineTestSupport.h"

using namespace dcd;
using dcd::test::RunCli;
using dcd::test::RunShell;
using dcd::test::ScratchDir;

namespace {

// The diagram comes in by value, so NumberLadderBalls changes a copy and the table below can hold
// each numbered diagram as one expression.
LadderDiagram Numbered(LadderDiagram d) {
    NumberLadderBalls(d);
    return d;
}

TEST(LadderCli, WritesTheCoresDiagramToStandardOutputAndFiles) {
    ScratchDir dir;
    struct Case {
        std::string args;  // shell words before the options
        LadderDiagram diagram;
    };
    // The words go into a shell command as they stand, so patterns with brackets, bars or stars
    // keep their single quotes. Each diagram has to be built the way its options ask: --from pairs
    // with LadderOfTransition, --colour-balls with Numbered.
    const std::vector<Case> cases = {{"'(6x,4)*'", LadderOfPattern("(6x,4)*")},
                                     {"'[43]23'", LadderOfPattern("[43]23")},
                                     {"'<3p|3p>'", LadderOfPattern("<3p|3p>")},
                                     {"'(4,2x)*' --from 3", LadderOfTransition("3", "(4,2x)*")},
                                     {"'(6x,4)*' --colour-balls", Numbered(LadderOfPattern("(6x,4)*"))},
                                     {"531 --colour-balls --from 3", Numbered(LadderOfTransition("3", "531"))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto out = RunCli("ladder " + c.args);
        EXPECT_EQ(out.exitCode, 0);
        EXPECT_EQ(out.out, LadderSvg(c.diagram));
        // The upper-case ending is deliberate: x.PNG must give a PNG just as a lower-case name
        // would.
        for (const char* name : {"x.svg", "x.PNG"}) {
            const auto r = RunCli("ladder " + c.args + " -o '" + dir.File(name) + "'");
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_NE(r.out.find(dir.File(name) + ": "), std::string::npos) << r.out;
            // name[2] is the first letter after the dot, 's' for x.svg and 'P' for x.PNG; a longer
            // stem would break this choice.
            const std::string expected = name[2] == 's' ? LadderSvg(c.diagram) : LadderPng(c.diagram);
            EXPECT_EQ(dcd::test::ReadBytes(dir.File(name)), expected) << name;
        }
    }
}

TEST(LadderCli, APatternThatIsNotValidGetsItsDiagramAndReason) {
    ScratchDir dir;
    const auto r = RunShell("$CLI ladder 543 -o '" + dir.File("bad.svg") + "'");
    // The exit code is 1 although the file is written. Counted from 0, the throws land on 0+5, 1+4
    // and 2+3, all beat 5, which the reason calls beat 6.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("all land on beat 6; the diagram marks where balls do not fit"), std::string::npos) << r.out;
    EXPECT_EQ(dcd::test::ReadBytes(dir.File("bad.svg")), LadderSvg(LadderOfPattern("543")));
}

TEST(LadderCli, ARefusedNameLeavesTheOldFile) {
    ScratchDir dir;
    dcd::test::WriteBytes(dir.File("x.gif"), "old");
    // The old bytes must survive, so the name has to be refused before the file is opened for
    // writing.
    EXPECT_EQ(RunCli("ladder 531 -o '" + dir.File("x.gif") + "'").exitCode, 2);
    EXPECT_EQ(dcd::test::ReadBytes(dir.File("x.gif")), "old");
}

// A diagram larger than a pipe holds: its reader gone, SIGPIPE ends it.
TEST(LadderCli, AClosedPipeEndsIt) {
    ScratchDir dir;
    std::string pattern;
    for (int i = 0; i < 51; ++i) pattern += "97531";
    // 131072 bytes, twice the usual 64 KiB of a Linux pipe. A smaller diagram could be written
    // whole before head leaves, and the command would then end normally.
    ASSERT_GT(LadderSvg(LadderOfPattern(pattern)).size(), 1u << 17);
    const std::string status = dir.File("status");
    // The pipeline's own status would be head's, so the subshell saves the command's status in a
    // file.
    RunShell("($CLI ladder " + pattern + "; echo $? >'" + status + "') | head -c 12 >/dev/null");
    // A shell reports a death by signal as 128 plus its number, and SIGPIPE is 13.
    EXPECT_EQ(dcd::test::ReadBytes(status), "141\n");
}

}  // namespace
