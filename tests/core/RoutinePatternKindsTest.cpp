// Synchronous, multiplex and mixed entries in the routine: the validity of a
// line, typed entries, drops, rotation, performance and the routine file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ListFiles.h"
#include "notation/Pattern.h"
#include "tests/core/RoutineTestSupport.h"

using namespace dcd;
using dcd::test::MessageOf;
using dcd::test::ReadBytes;
using dcd::test::RoutineFixture;
using dcd::test::ScratchDir;
using dcd::test::WriteBytes;

namespace {

const std::string M = " \xAB";  // the performance marker
using Lines = std::vector<std::string>;

}  // namespace

TEST(RoutineEntryKinds, WhyALineIsNotValid) {
    struct Case {
        std::string line;
        const char* why;  // "" when it can be performed; otherwise its start
    };
    const Case cases[] = {
        {"(4,4)", ""},
        {"(4,2x)*" + M, ""},
        {" [43]23 ", ""},
        {"([44x],2)*", ""},
        {"4x1(4x,3x)*", ""},
        {"(4,3)",
         "not a valid siteswap: beat 4: the 3 from the right hand is odd, so it lands on the pair's empty beat"},
        {"[44]3" + M, "not a valid siteswap: right hand, beat 5: 3 balls land, but it throws 2"},
        {"(4,", "not a valid siteswap: '(4,': position 4: the right hand's throw expected"},
        {"[]", "not a valid siteswap: '[]': position 1: an empty multiplex"},
        // vanilla lines as always
        {"513", "not a valid siteswap: the 5 (1st throw), the 1 (2nd throw) and the 3 (3rd throw) all land on beat 6"},
        {"5A1", "not a valid siteswap: 'A' is not a valid integer value"},
        {"5x3", "not a valid siteswap: the throws add up to 41"},
    };
    for (const Case& c : cases) {
        const std::string why = WhyEntryNotValid(c.line);
        if (*c.why == '\0')
            EXPECT_EQ(why, "") << c.line;
        else
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.line << ": " << why;
    }
}

TEST_F(RoutineFixture, TypedEntriesOfEveryKindAreCheckedAsThePatternBoxChecksThem) {
    Editor.AddEntry(" (4,2x)* ");
    Editor.AddEntry("[43]23");
    EXPECT_EQ(Routine.Lines(), (Lines{"(4,2x)*", "[43]23"}));
    EXPECT_EQ(MessageOf([&] { Editor.AddEntry("(4,3)"); }).rfind("(4,3) is not a valid siteswap: beat 4: the 3", 0),
              0u);
    EXPECT_NE(MessageOf([&] { Editor.AddEntry("(2x,[22x]"); }).find("position 10: ')' expected"), std::string::npos);
    EXPECT_EQ(Routine.Lines(), (Lines{"(4,2x)*", "[43]23"}));
}

TEST_F(RoutineFixture, DropsCompareTheBallsOfAFirstLineOfAnyKind) {
    // A routine whose first line has the generator's props takes a drop of
    // results; the ball count is the throws over the beats.
    struct Case {
        const char* first;
        int props;
        bool takes;
    };
    const Case cases[] = {
        {"(4,2x)*", 3, true},
        {"(4,2x)*", 4, false},
        {"[43]23", 4, true},
        {"[43]23", 3, false},
        {"(4,4)"
         " \xAB",
         4, true},
        {"(4,3)", 3, false},
        {"(4,", 3, false},
    };
    for (const Case& c : cases) {
        SetRoutine({c.first});
        SetResults({"(4,4)", "(6x,2x)"});
        Select(Results, {0});
        Generator.PropCount = c.props;
        EXPECT_EQ(Editor.DragOver(true), c.takes) << c.first << " with " << c.props;
    }
    // Dropped results go in as they are.
    SetRoutine({"(4,4)"});
    SetResults({"(4,4)", "(6x,2x)", "[44]4"});
    Select(Results, {1, 2});
    Editor.DragDrop(std::nullopt);
    EXPECT_EQ(Routine.Lines(), (Lines{"(4,4)", "(6x,2x)", "[44]4"}));
}

TEST_F(RoutineFixture, APerformanceJugglesEntriesOfEveryKindAndHoldsOnAnInvalidOne) {
    SetRoutine({"3", "(4,2x)*", "[43]23", "(4,3)"});
    Host.Cycles = 1;
    Editor.PerformOrHold();
    Editor.GetNextPattern();
    Editor.GetNextPattern();
    EXPECT_EQ(Host.Juggled, (Lines{"3", "(4,2x)*", "[43]23"}));
    EXPECT_EQ(MessageOf([&] { Editor.GetNextPattern(); }),
              "Routine entry 4, \"(4,3)\": Not a valid siteswap: beat 4: the 3 from the right hand is odd, so it lands "
              "on the pair's empty beat (make it even, or put '!' after the pair).");
    EXPECT_EQ(Host.Juggled.size(), 3u);  // not handed to the animator
    EXPECT_FALSE(Common.RoutineActive);
}

TEST_F(RoutineFixture, RotationTurnsAnyKindByOneItem) {
    struct Case {
        std::string line;
        std::string turned;
    };
    const Case cases[] = {
        {"(4,2x)*", "(2x,4)*"},
        {"(6x,4)*" + M, "(4,6x)*" + M},
        {"4x1(4x,3x)*", "(3x,4x)4x1*"},
        {"[43]23", "3[43]2"},
        {"24[54]", "[54]24"},
        {"(4,2)(2x,[44x])", "(2x,[44x])(4,2)"},
        {"(4,4)!(4x,4x)", "(4x,4x)(4,4)!"},
        {"3(6x,3)", "(6x,3)3"},
        // The lone throws start with the right hand: the pair is mirrored.
        {"(2,4)!0[22]", "[22](4,2)!0"},
        // A 0 thrown alone does not start a line: turned once more.
        {"[22](4,2)!0", "(2,4)!0[22]"},
        // Not to be written with the right hand first: as it was.
        {"53*", "53*"},
        {"(4,", "(4,"},
    };
    for (const Case& c : cases) {
        SetRoutine({c.line});
        Select(Routine, {0});
        Editor.RotateSelected();
        EXPECT_EQ(Routine.Line(0), c.turned) << c.line;
    }
}

TEST_F(RoutineFixture, RotatedValidLinesStayValidWithTheirBallsAndPeriod) {
    // Turned once per item and more: every turn reads, is valid, and keeps
    // the ball count and the period (mixed lines with an odd and an even
    // number of lone throws among them).
    for (const std::string line :
         {"(4,2x)*", "4x1(4x,3x)*", "[43]23", "24[54]", "([44x],2)*", "(2x,[22x])", "(4,2)(2x,[44x])", "[33]33", "531*",
          "3(6x,3)", "2x(3x,5x)!2x", "5x6(4,4)!5x", "13(4x,4x)"}) {
        const Pattern original = ParsePattern(line);
        const PatternFacts facts = Facts(original);
        ASSERT_TRUE(facts.Valid) << line;
        SetRoutine({line});
        for (int turn = 1; turn <= 12; ++turn) {
            Select(Routine, {0});
            Editor.RotateSelected();
            const std::string turned = Routine.Line(0);
            const PatternFacts f = Facts(ParsePattern(turned));
            EXPECT_TRUE(f.Valid) << line << " turn " << turn << ": " << turned;
            EXPECT_EQ(f.Balls, facts.Balls) << turned;
            EXPECT_EQ(f.Period, facts.Period) << turned;
        }
    }
}

TEST_F(RoutineFixture, TheRoutineFileKeepsEntriesOfEveryKindByteForByte) {
    ScratchDir dir;
    const Lines entries = {"(4,2x)*", "[43]23", "(2x,[22x])", "3", "(4,3)"};
    Lines marked = entries;
    marked[1] += M;
    SetRoutine(marked);
    Common.RoutineIndex = 1;
    Editor.SaveRoutine(dir.File("routine.txt"));
    EXPECT_EQ(ReadBytes(dir.File("routine.txt")), "(4,2x)*\r\n[43]23\r\n(2x,[22x])\r\n3\r\n(4,3)\r\n");
    EXPECT_EQ(Routine.Lines(), marked);

    // Opened again (an old file's marker byte included), the same lines.
    WriteBytes(dir.File("old.txt"), "(4,4)\r\n([44x],2)*" + M + "\r\n531\r\n");
    Editor.OpenRoutine(dir.File("old.txt"));
    EXPECT_EQ(Routine.Lines(), (Lines{"(4,4)", "([44x],2)*" + M, "531"}));
    Editor.OpenRoutine(dir.File("routine.txt"));
    EXPECT_EQ(Routine.Lines(), entries);
}
