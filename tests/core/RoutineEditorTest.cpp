/*
 * Checks how a routine, a list of siteswap lines of which one may carry a performance marker, is
 * edited by drag and drop, deletion, rotation, shuffling and typed entries. Marker, drop position
 * and clipboard helpers are tested as plain functions; the rest runs through Editor on a fixture.
 * There the Results and Routine lists hold lines and selections, Generator gives the prop count
 * and Host records button states and juggled patterns. A typical test fills the lists, selects
 * lines, sets DraggingFromRoutine when the routine itself is the source, then drops.
 * Common.RoutineIndex and the marker in the text describe the same entry, so edits that shift
 * lines must keep the two together.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/RoutineTestSupport.h"

using namespace dcd;
using dcd::test::RoutineFixture;

namespace {

// A blank followed by the byte 0xAB. Tests append it to a line's text, so a marked line differs
// from its plain entry by these two characters.
const std::string M = " \xAB";  // the performance marker

}  // namespace

// ---- marker rules ----

TEST(RoutineMarker, TestRemoveAppend) {
    EXPECT_TRUE(HasMarker("531" + M));
    EXPECT_TRUE(HasMarker("\xAB"));  // only the last character counts
    EXPECT_FALSE(HasMarker("531"));
    EXPECT_FALSE(HasMarker(""));
    // The literal is split because a hex escape takes in as many hex digits as follow: "\xAB5"
    // would be read as a single escape, not as the mark followed by a 5.
    EXPECT_FALSE(
        HasMarker("\xAB"
                  "5"));
    EXPECT_EQ(WithMarker("531"), "531" + M);
    EXPECT_EQ(WithoutMarker("531" + M), "531");
    // The mark goes even where no blank stands before it, leaving an empty entry.
    EXPECT_EQ(WithoutMarker("\xAB"), "");
}

// ---- drop position ----

TEST(RoutineDropPosition, SixPixelShiftAndThirteenPixelLines) {
    // Pixel y within the list, height of the visible area, index of the first visible line and
    // number of lines. No value in expected means the point counts as outside the list.
    struct Case {
        int y, clientHeight, top, count;
        std::optional<int> expected;
    };
    // The results fit top + (y + 6) / 13 in whole numbers, held to count. For y = 19 that is 25 /
    // 13 = 1, for y = 20 it is 26 / 13 = 2, and with top = 5 the latter gives 7. The shifted point
    // must also stay below clientHeight: 186 + 6 = 192 is inside 193, 187 + 6 = 193 is not.
    const Case cases[] = {
        {13, 193, 0, 3, 1},  // top of the second line: before it
        {19, 193, 0, 3, 1},  // its 7th pixel: still before it
        {20, 193, 0, 3, 2},  // its lower 6 pixels: after it
        {25, 193, 0, 3, 2},
        {0, 193, 0, 3, 0},
        {40, 193, 0, 3, 3},              // below the last line: the end
        {100, 193, 0, 0, 0},             // empty list
        {186, 193, 0, 3, 3},             // moved point on the last pixel row
        {187, 193, 0, 3, std::nullopt},  // lowest 6 pixels: outside
        {250, 193, 0, 3, std::nullopt},
        {0, 193, 5, 20, 5},  // scrolled list
        {20, 193, 5, 20, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoutineDropPosition(c.y, c.clientHeight, c.top, c.count), c.expected) << "y=" << c.y;
}

// ---- adding from the result list ----

TEST_F(RoutineFixture, ResultLinesInsertBeforeOrAfterTheSecondLine) {
    struct Case {
        int y;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {13, {"51", "720", "612", "531", "441", "52"}},  // upper 7 pixels of 441
        {19, {"51", "720", "612", "531", "441", "52"}},
        {20, {"51", "441", "720", "612", "531", "52"}},  // lower 6 pixels
        {25, {"51", "441", "720", "612", "531", "52"}},
    };
    for (const auto& c : cases) {
        SetRoutine({"51", "441", "52"});
        SetResults({"720", "630", "612", "603", "531"});
        Select(Results, {0, 2, 4});
        // The first routine line, 51, averages (5 + 1) / 2 = 3 balls, so the drag is accepted only
        // with a prop count of 3.
        Generator.PropCount = 3;
        ASSERT_TRUE(Editor.DragOver(true));
        // The pixel is turned into a line index first: y = 13 gives 1, before 441, and y = 20
        // gives 2, after it.
        Editor.DragDrop(RoutineDropPosition(c.y, 193, 0, Routine.Count()));
        EXPECT_EQ(Routine.Lines(), c.expected) << "y=" << c.y;
        EXPECT_EQ(Results.SelCount(), 0);
        EXPECT_TRUE(SelectedIndexes(Routine).empty());
        EXPECT_TRUE(Host.PerformEnabled);
        EXPECT_TRUE(Host.SaveEnabled);
    }
}

// The position is ignored while the routine is empty: 0, none and 7, which is past the end, must
// all give the same list.
TEST_F(RoutineFixture, DropOnEmptyRoutineAppendsWhereverItLands) {
    for (std::optional<int> position : {std::optional<int>(0), std::optional<int>(), std::optional<int>(7)}) {
        Routine.Clear();
        // Reset on each pass, so that the checks below prove this drop enabled the buttons and not
        // the one before.
        Host.PerformEnabled = Host.SaveEnabled = false;
        SetResults({"720", "630", "612", "603", "531"});
        Select(Results, {1, 3});
        Editor.DragDrop(position);
        EXPECT_EQ(Routine.Lines(), (std::vector<std::string>{"630", "603"}));
        EXPECT_EQ(Results.SelCount(), 0);
        EXPECT_TRUE(Host.PerformEnabled);
        EXPECT_TRUE(Host.SaveEnabled);
        EXPECT_FALSE(Editor.DraggingFromRoutine);
    }
}

// The buttons follow what was really added: a drop that brings no lines leaves the routine empty
// and both of them off.
TEST_F(RoutineFixture, DropWithNothingSelectedOnEmptyRoutineEnablesNothing) {
    SetResults({"720", "630"});
    Editor.DragDrop(0);
    EXPECT_EQ(Routine.Count(), 0);
    EXPECT_FALSE(Host.PerformEnabled);
    EXPECT_FALSE(Host.SaveEnabled);
}

TEST_F(RoutineFixture, DropWithoutPositionGoesToTheEnd) {
    SetRoutine({"51", "441"});
    SetResults({"720", "630"});
    Select(Results, {0, 1});
    Editor.DragDrop(std::nullopt);
    EXPECT_EQ(Routine.Lines(), (std::vector<std::string>{"51", "441", "720", "630"}));
}

// ---- acceptance ----

TEST_F(RoutineFixture, BallCountOfFirstLineGovernsDropsWhileAResultLineIsSelected) {
    SetRoutine({"531", "441", "51"});
    SetResults({"7400", "6640"});
    Generator.PropCount = 4;

    // Accepted although 531 has 3 balls and the prop count is 4, because the ball count is
    // compared only while a result line is selected.
    EXPECT_TRUE(Editor.DragOver(true));    // nothing selected in the result list
    EXPECT_FALSE(Editor.DragOver(false));  // the source is no list

    Results.SetSelected(1, true);
    EXPECT_FALSE(Editor.DragOver(true));  // 531 has 3 balls, not 4

    // The same test governs moves within the routine list.
    Editor.DraggingFromRoutine = true;
    Routine.SetSelected(2, true);
    EXPECT_FALSE(Editor.DragOver(true));

    // With the result selection gone the comparison no longer applies, so the same move is now
    // accepted.
    Results.SetSelected(1, false);
    EXPECT_TRUE(Editor.DragOver(true));
    Editor.DragDrop(0);
    EXPECT_EQ(Routine.Lines(), (std::vector<std::string>{"51", "531", "441"}));
}

TEST_F(RoutineFixture, FirstLineForms) {
    struct Case {
        std::string first;
        int props;
        bool accepted;
    };
    const Case cases[] = {
        {"531" + M, 3, true},                                       // judged without its marker
        {"531" + M, 4, false}, {"531", 3, true}, {"54", 4, false},  // average 4.5 matches no prop count
        {"54", 5, false},      {"", 7, true},                       // an empty first line takes every drop
        {"5A3", 3, false},                                          // not throws: no ball count, no error
        {"5 3", 3, false},
    };
    for (const auto& c : cases) {
        SetRoutine({c.first, "441"});
        SetResults({"720"});
        // A result line has to be selected, or each drop would be accepted whatever the first line
        // says.
        Select(Results, {0});
        Generator.PropCount = c.props;
        EXPECT_EQ(Editor.DragOver(true), c.accepted) << c.first << " / " << c.props;
    }
    Routine.Clear();
    Generator.PropCount = 9;
    EXPECT_TRUE(Editor.DragOver(true));  // empty routine list
}

// ---- moving within the routine ----

TEST_F(RoutineFixture, MovesKeepTheSelectedLinesTogetherInOrder) {
    struct Case {
        // An initializer_list does not own its numbers. They live as long as the cases array
        // because it is initialised in place; copying a Case somewhere that outlives the array
        // would leave the list dangling.
        std::initializer_list<int> selected;
        int position;
        std::vector<std::string> expected;
    };
    // Positions count lines as they stand before the move, so selected lines above the target must
    // be subtracted. For {1, 3} dropped at 4, both lie above it: 4 - 2 = 2, and B, D go in after
    // A, C. For {0, 4} at 2 only A does: 2 - 1 = 1, and A, E go in after B.
    const Case cases[] = {
        {{1, 3}, 4, {"A", "C", "B", "D", "E"}},                                          // B and D before E
        {{0, 4}, 2, {"B", "A", "E", "C", "D"}},                                          // A and E before C
        {{1, 2}, 1, {"A", "B", "C", "D", "E"}},                                          // onto their own place
        {{1, 2}, 3, {"A", "B", "C", "D", "E"}}, {{0, 2}, 5, {"B", "D", "E", "A", "C"}},  // below the last line
        {{3, 4}, 0, {"D", "E", "A", "B", "C"}}, {{0, 1, 2, 3, 4}, 2, {"A", "B", "C", "D", "E"}},
    };
    for (const auto& c : cases) {
        SetRoutine({"A", "B", "C", "D", "E"});
        Select(Routine, c.selected);
        Editor.DraggingFromRoutine = true;
        Editor.DragDrop(c.position);
        EXPECT_EQ(Routine.Lines(), c.expected) << "position " << c.position;
        EXPECT_TRUE(SelectedIndexes(Routine).empty());
        // The drop clears the flag itself; left set, it would make the next drop from the result
        // list act as a move.
        EXPECT_FALSE(Editor.DraggingFromRoutine);
    }
    // Moves leave "Perform" and "Save Routine As" alone.
    EXPECT_FALSE(Host.PerformEnabled);
    EXPECT_FALSE(Host.SaveEnabled);
}

TEST_F(RoutineFixture, MarkerIndexFollowsItsLine) {
    // Moving the marked line.
    SetRoutine({"A", "B" + M, "C", "D"});
    Common.RoutineIndex = 1;
    Select(Routine, {1});
    Editor.DraggingFromRoutine = true;
    Editor.DragDrop(4);
    EXPECT_EQ(Routine.Lines(), (std::vector<std::string>{"A", "C", "D", "B" + M}));
    // The marked line is taken from index 1 and put back behind the three that remain, so its
    // index becomes 3.
    EXPECT_EQ(Common.RoutineIndex, 3);

    // Moving other lines past it.
    Select(Routine, {0, 1});
    // Needed again, because the previous drop cleared it. The later drop from the results relies
    // on it being clear.
    Editor.DraggingFromRoutine = true;
    Editor.DragDrop(std::nullopt);
    EXPECT_EQ(Routine.Lines(), (std::vector<std::string>{"D", "B" + M, "A", "C"}));
    EXPECT_EQ(Common.RoutineIndex, 1);

    // Adding result lines before it.
    SetResults({"720", "630"});
    Select(Results, {0, 1});
    Editor.DragDrop(0);
    // Two lines inserted in front of index 1 push the marked line to 1 + 2 = 3.
    EXPECT_EQ(Common.RoutineIndex, 3);
    EXPECT_EQ(Routine.Line(3), "B" + M);
}

// ---- Delete Selected ----

TEST_F(RoutineFixture, DeleteSelectedKeepsTheMarkerIndex) {
    SetRoutine({"A", "B", "C" + M, "D"});
    Common.RoutineIndex = 2;
    Common.RoutineActive = true;
    Select(Routine, {0, 3});
    Editor.DeleteSelected();
    EXPECT_EQ(Routine.Lines(), (std::vector<std::string>{"B", "C" + M}));
    // Only deleted lines before the marked one count: A lowers the index from 2 to 1, while D,
    // behind it, changes nothing.
    EXPECT_EQ(Common.RoutineIndex, 1);
    EXPECT_TRUE(Common.RoutineActive);
}

TEST_F(RoutineFixture, DeletingTheMarkedLineLeavesTheRoutineRunning) {
    SetRoutine({"A", "B" + M, "C"});
    Common.RoutineIndex = 1;
    Common.RoutineActive = true;
    Host.Caption = "Hold";
    Host.PerformEnabled = Host.SaveEnabled = true;
    Select(Routine, {1});
    Editor.DeleteSelected();
    EXPECT_EQ(Routine.Lines(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Common.RoutineIndex, -1);
    EXPECT_TRUE(Common.RoutineActive);
    EXPECT_EQ(Host.Caption, "Hold");
    EXPECT_TRUE(Host.PerformEnabled);

    // The next advance starts with the first entry.
    Editor.GetNextPattern();
    EXPECT_EQ(Host.Juggled, (std::vector<std::string>{"A"}));
    EXPECT_EQ(Routine.Line(0), "A" + M);
}

TEST_F(RoutineFixture, DeletingEveryLineStopsTheRoutine) {
    SetRoutine({"A", "B" + M});
    Common.RoutineIndex = 1;
    Common.RoutineActive = true;
    Host.Caption = "Hold";
    Host.PerformEnabled = Host.SaveEnabled = true;
    Editor.SelectAll();
    Editor.DeleteSelected();
    // Unlike the loss of the marked line alone, an empty list ends the routine, and no pattern may
    // be started on the way.
    ExpectNoRoutine();
    EXPECT_TRUE(Host.Juggled.empty());
}

// ---- Rotate Selected ----

TEST_F(RoutineFixture, RotateSelectedLines) {
    // The last throw moves to the front, and the turning goes on while the result starts with 0.
    // So 450 passes over 045 to 504, and 50 passes over 05 back to itself. Entries of zeros alone
    // have no other start and must come out unchanged instead of turning for ever. A marker is set
    // aside and put back at the end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"97531", "19753"}, {"450", "504"}, {"50", "50"}, {"510", "105"}, {"531" + M, "153" + M}, {"000", "000"},
        {"0", "0"},         {"", ""},       {"5", "5"},   {"a0", "a0"},   {"0" + M, "0" + M},     {M, M},
    };
    std::vector<std::string> lines;
    for (const auto& [from, to] : cases) {
        lines.push_back(from);
        lines.push_back("441");  // unselected neighbour
    }
    SetRoutine(lines);
    for (int i = 0; i < Routine.Count(); i += 2) Routine.SetSelected(i, true);
    Common.RoutineIndex = 8;
    Editor.RotateSelected();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Routine.Line(static_cast<int>(2 * i)), cases[i].second) << "from " << cases[i].first;
        EXPECT_TRUE(Routine.Selected(static_cast<int>(2 * i)));
        EXPECT_EQ(Routine.Line(static_cast<int>(2 * i + 1)), "441");
        EXPECT_FALSE(Routine.Selected(static_cast<int>(2 * i + 1)));
    }
    EXPECT_EQ(Common.RoutineIndex, 8);
}

// ---- Select All, Shuffle ----

TEST_F(RoutineFixture, SelectAllSelectsEveryLine) {
    SetRoutine({"A", "B", "C"});
    Editor.SelectAll();
    EXPECT_EQ(SelectedIndexes(Routine), (std::vector<int>{0, 1, 2}));
}

TEST_F(RoutineFixture, ShuffleGivesEveryOrderAnEqualChance) {
    const int runs = 6000;
    std::map<std::vector<std::string>, int> seen;
    for (int r = 0; r < runs; ++r) {
        SetRoutine({"A", "B", "C"});
        Editor.Shuffle();
        ++seen[Routine.Lines()];
    }
    // An order that never came up has no entry in the map, and the loop below would not notice it;
    // the size check does. Three lines have 3! = 6 orders.
    ASSERT_EQ(seen.size(), 6u);
    // Expected 1000 each; the standard deviation is about 29.
    for (const auto& [order, n] : seen) EXPECT_NEAR(n, runs / 6.0, 150) << order[0] << order[1] << order[2];

    // Two lines: both orders, not always swapped.
    std::map<std::vector<std::string>, int> two;
    for (int r = 0; r < 2000; ++r) {
        SetRoutine({"A", "B"});
        Editor.Shuffle();
        ++two[Routine.Lines()];
    }
    ASSERT_EQ(two.size(), 2u);
    for (const auto& [order, n] : two) EXPECT_NEAR(n, 1000, 150);
}

TEST_F(RoutineFixture, ShuffleEveryLinePlaceIsReached) {
    // Each line reaches each of five places about equally often.
    const int runs = 5000;
    // Indexed by line, then by place. The lines are named by their own digit, so the first
    // character gives the row.
    int counts[5][5] = {};
    for (int r = 0; r < runs; ++r) {
        SetRoutine({"0", "1", "2", "3", "4"});
        Editor.Shuffle();
        for (int place = 0; place < 5; ++place) ++counts[Routine.Line(place)[0] - '0'][place];
    }
    // Each cell expects 5000 / 5 = 1000 with a standard deviation of about 28, so 130 is more than
    // four deviations away.
    for (int line = 0; line < 5; ++line)
        for (int place = 0; place < 5; ++place)
            EXPECT_NEAR(counts[line][place], runs / 5.0, 130) << line << " at " << place;
}

TEST_F(RoutineFixture, ShuffleOneLineStaysAndMarkerIsFound) {
    SetRoutine({"531" + M});
    Common.RoutineIndex = 0;
    const uint32_t seed = Common.Random.Seed;
    Editor.Shuffle();
    EXPECT_EQ(Routine.Lines(), (std::vector<std::string>{"531" + M}));
    // A single line leaves nothing to choose, so no random number may be drawn: the generator's
    // state is unchanged.
    EXPECT_EQ(Common.Random.Seed, seed);

    for (int r = 0; r < 50; ++r) {
        SetRoutine({"A", "B" + M, "C", "D"});
        Select(Routine, {0, 2});
        Common.RoutineIndex = 1;
        Editor.Shuffle();
        // The index is looked up through the text, because a shuffle can put the marked line at
        // any place.
        EXPECT_EQ(Routine.Line(Common.RoutineIndex), "B" + M);
        EXPECT_TRUE(SelectedIndexes(Routine).empty());
    }
}

// ---- clipboard text ----

TEST(RoutineClipboard, SelectedLinesEachWithCrLf) {
    LineList list({"720", "630", "612", "603", "531", "522", "504", "441"});
    for (int i = 4; i < 8; ++i) list.SetSelected(i, true);
    const std::string text = ClipboardText(list, false);
    // Each line, the last included, ends with CR LF: 4 lines of 3 + 2 bytes make 20. Passing true
    // takes all 8 lines whatever the selection, hence 40.
    EXPECT_EQ(text, "531\r\n522\r\n504\r\n441\r\n");
    EXPECT_EQ(text.size(), 20u);
    EXPECT_EQ(ClipboardText(list, true).size(), 40u);

    LineList none({"531"});
    EXPECT_EQ(ClipboardText(none, false), "");
}

TEST(RoutineClipboard, EveryLineInFullWithoutCut) {
    // 265 lines of three throws: every one is copied, far past 1,024 bytes.
    std::vector<std::string> lines;
    lines.reserve(265);
    // The entries vary so that a repeated or dropped line can show up. They need not be valid
    // siteswaps, as copying does not check them; the size check below counts on three characters a
    // line.
    for (int i = 0; i < 265; ++i) lines.push_back(ThrowChar(20 + i % 20) + "~" + ThrowChar(1 + i % 9));
    LineList list(lines);
    for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, true);
    const std::string text = ClipboardText(list, false);
    EXPECT_EQ(text.size(), 265u * 5u);
    // The right size could still hide a damaged end, so the last five bytes must be the last line
    // in full.
    EXPECT_EQ(text.substr(text.size() - 5), lines.back() + "\r\n");

    // A long line (and a marked one) is kept whole.
    const std::string longLine(400, '5');
    LineList marked({longLine, "531" + M});
    marked.SetSelected(0, true);
    marked.SetSelected(1, true);
    EXPECT_EQ(ClipboardText(marked, false), longLine + "\r\n531" + M + "\r\n");
}

// ---- typed entries ----

TEST_F(RoutineFixture, ATypedEntryGoesAfterTheSelectionAndIsCheckedFirst) {
    using Lines = std::vector<std::string>;
    // Into an empty routine: the group shows and the routine can be performed.
    Editor.AddEntry(" 531\t");
    // The blank and the tab around the typed text are not stored.
    EXPECT_EQ(Routine.Lines(), Lines{"531"});
    EXPECT_TRUE(Host.GroupShown);
    EXPECT_TRUE(Host.PerformEnabled);
    EXPECT_TRUE(Host.SaveEnabled);
    // After the last selected line, or at the end; the performed entry keeps
    // its marker and the routine follows it.
    SetRoutine({"3", "441" + M, "51"});
    Common.RoutineIndex = 1;
    Editor.AddEntry("744");
    EXPECT_EQ(Routine.Lines(), (Lines{"3", "441" + M, "51", "744"}));
    Select(Routine, {0});
    Editor.AddEntry("97531");
    EXPECT_EQ(Routine.Lines(), (Lines{"3", "97531", "441" + M, "51", "744"}));
    EXPECT_EQ(Common.RoutineIndex, 2);

    struct Case {
        std::string typed, message;
    };
    // In 543 the throws from beats 1, 2 and 3 land on 1 + 5, 2 + 4 and 3 + 3, all 6. The throws of
    // 051 collide as well, yet the message names the leading 0, so that reason takes precedence.
    const Case refused[] = {
        {"", "Type a pattern to add it to the routine"},
        {"  ", "Type a pattern to add it to the routine"},
        {"543",
         "543 is not a valid siteswap: the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd throw) all land on "
         "beat 6"},
        {"54", "54 is not a valid siteswap: the throws add up to 9, which 2 throws cannot share out evenly"},
        {"051", "You cannot start a siteswap with a '0'"},
    };
    // The check comes before the insertion: a refused entry must leave the list exactly as it was.
    const Lines before = Routine.Lines();
    for (const Case& c : refused) {
        try {
            Editor.AddEntry(c.typed);
            // Without this line an entry accepted by mistake would skip the catch block, and its
            // missing message would go unnoticed.
            ADD_FAILURE() << c.typed << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(Routine.Lines(), before) << c.typed;
    }
    // Only the error type is required here, not its wording.
    EXPECT_THROW(Editor.AddEntry("5X"), Error);
    EXPECT_EQ(Routine.Lines(), before);
}
