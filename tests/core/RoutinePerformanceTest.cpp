/*
 * Drives the routine editor through a performance the way the windows would: Perform hands one
 * entry to the host, each end of a pass is then reported to the editor, and after enough counted
 * passes the next entry follows. The editor keeps its place in the shared state (active flag,
 * entry index, pass count and cycles per entry) and shows it by a marker appended to the performed
 * line, so the tests check state, lines and host together. The file tests check that this marker
 * stays out of what is written and that a failed or cancelled open or save leaves the routine as
 * it was. The last tests connect the same editor to a headless animator, where real frames produce
 * the passes and a refused entry throws out through the frame step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "animator/core/HeadlessHost.h"
#include "files/ListFiles.h"
#include "tests/core/RoutineTestSupport.h"

using namespace dcd;
using dcd::test::ReadBytes;
using dcd::test::RoutineFixture;
using dcd::test::ScratchDir;
using dcd::test::WriteBytes;

namespace {

// Two bytes, a blank and 0xAB, which is why saving shortens a marked line by two. Put no hex digit
// straight after \xAB in a literal: the escape would take it in as well.
const std::string M = " \xAB";
using Lines = std::vector<std::string>;

}  // namespace

// ---- Perform, Hold and counting ----

TEST_F(RoutineFixture, FourCyclesTwoEntries) {
    SetRoutine({"531", "441"});
    Host.Cycles = 4;
    Editor.PerformOrHold();
    EXPECT_TRUE(Common.RoutineActive);
    EXPECT_EQ(Host.Caption, "Hold");
    EXPECT_EQ(Common.CyclesPerPattern, 4);
    EXPECT_EQ(Host.Juggled, Lines{"531"});
    EXPECT_EQ(Routine.Lines(), (Lines{"531" + M, "441"}));
    EXPECT_EQ(Common.RoutineIndex, 0);

    // The transition pass into an entry is not counted; then 4 full passes.
    const std::string expectedOrder[] = {"441", "531", "441"};
    // One round per entry: the transition pass leaves the count at 0, three passes bring it to 3,
    // and the fourth moves on. Starting from 531, three rounds enter 441, 531 and 441, so the list
    // wraps round once.
    for (const auto& next : expectedOrder) {
        Editor.EndOfPass(true);
        for (int pass = 1; pass <= 3; ++pass) {
            Editor.EndOfPass(false);
            EXPECT_EQ(Common.CycleCount, pass);
        }
        // Taken just before the fourth counted pass, so the check proves that this pass enters the
        // next entry, and enters it once.
        const size_t before = Host.Juggled.size();
        Editor.EndOfPass(false);
        ASSERT_EQ(Host.Juggled.size(), before + 1);
        EXPECT_EQ(Host.Juggled.back(), next);
        EXPECT_EQ(Common.CycleCount, 0);
    }
    EXPECT_EQ(Routine.Lines(), (Lines{"531", "441" + M}));
    EXPECT_EQ(Common.RoutineIndex, 1);
}

TEST_F(RoutineFixture, OneCycleAndOneEntry) {
    SetRoutine({"51", "720", "3"});
    Host.Cycles = 1;
    Editor.PerformOrHold();
    Editor.EndOfPass(true);   // transition into 51
    Editor.EndOfPass(false);  // one full pass of 51
    Editor.EndOfPass(false);  // 720 had no transition pass: its own pass
    EXPECT_EQ(Host.Juggled, (Lines{"51", "720", "3"}));

    // A one-entry routine re-enters its pattern every count.
    SetRoutine({"5"});
    Common.RoutineIndex = -1;
    Host.Juggled.clear();
    // Set by hand because GetNextPattern is called directly here; in the other tests it is Perform
    // that takes the value from the host.
    Common.CyclesPerPattern = 2;
    Editor.GetNextPattern();
    for (int i = 0; i < 4; ++i) Editor.EndOfPass(false);
    // One entry at the start, then one after pass 2 and one after pass 4. The marker moves from
    // the line to itself and must not pile up.
    EXPECT_EQ(Host.Juggled, (Lines{"5", "5", "5"}));
    EXPECT_EQ(Routine.Lines(), (Lines{"5" + M}));
}

TEST_F(RoutineFixture, HoldKeepsTheEntryAndPerformMovesOn) {
    SetRoutine({"531", "441", "51"});
    Host.Cycles = 4;
    Editor.PerformOrHold();
    Editor.EndOfPass(false);
    Editor.EndOfPass(false);
    Editor.PerformOrHold();  // Hold
    EXPECT_FALSE(Common.RoutineActive);
    EXPECT_EQ(Host.Caption, "Perform");
    // Far more than the four cycles, so a count still running while held would have moved on.
    for (int i = 0; i < 20; ++i) Editor.EndOfPass(false);
    EXPECT_EQ(Host.Juggled, Lines{"531"});
    EXPECT_EQ(Common.RoutineIndex, 0);
    EXPECT_EQ(Routine.Line(0), "531" + M);

    // Changed while held: Perform reads the cycles again. The two passes counted before the hold
    // are dropped, and 441 starts from 0.
    Host.Cycles = 3;
    Editor.PerformOrHold();  // Perform again: the entry after the held one
    EXPECT_EQ(Host.Juggled, (Lines{"531", "441"}));
    EXPECT_EQ(Common.CycleCount, 0);
    EXPECT_EQ(Common.CyclesPerPattern, 3);
    EXPECT_EQ(Routine.Lines(), (Lines{"531", "441" + M, "51"}));
}

TEST_F(RoutineFixture, ChangingCyclesDuringAnEntry) {
    SetRoutine({"531", "441"});
    Host.Cycles = 4;
    Editor.PerformOrHold();
    for (int i = 0; i < 3; ++i) Editor.EndOfPass(false);
    // Three passes are already counted, more than the new limit of 2. The change itself enters
    // nothing; the next pass has to move on although the count is past the limit, so a test for
    // equality would miss it.
    Editor.CyclesChanged(2);
    EXPECT_EQ(Common.CyclesPerPattern, 2);
    EXPECT_EQ(Host.Juggled.size(), 1u);
    Editor.EndOfPass(false);  // the next counted pass moves on
    EXPECT_EQ(Host.Juggled, (Lines{"531", "441"}));

    // Kept in 8 bits.
    Editor.CyclesChanged(300);
    // 300 - 256 = 44.
    EXPECT_EQ(Common.CyclesPerPattern, 44);
    Editor.CyclesChanged(100);
    EXPECT_EQ(Common.CyclesPerPattern, 100);
}

TEST_F(RoutineFixture, CyclesValueIsKeptInEightBits) {
    SetRoutine({"531", "441"});
    Host.Cycles = 257;
    Editor.PerformOrHold();
    // 257 - 256 = 1, so a single counted pass is enough to move on. Here the value comes in
    // through Perform, not through CyclesChanged.
    EXPECT_EQ(Common.CyclesPerPattern, 1);
    Editor.EndOfPass(false);
    EXPECT_EQ(Host.Juggled, (Lines{"531", "441"}));
}

TEST_F(RoutineFixture, SelectionStaysOnLinesWhoseMarkerMoves) {
    SetRoutine({"531", "441", "51"});
    Select(Routine, {0, 1});
    Host.Cycles = 1;
    Editor.PerformOrHold();  // marker onto the selected 531
    // Moving the marker changes the text of the line, and the selection has to survive that, both
    // where the marker arrives and where it leaves.
    EXPECT_EQ(SelectedIndexes(Routine), (std::vector<int>{0, 1}));
    Editor.EndOfPass(false);  // off 531, onto the selected 441
    EXPECT_EQ(SelectedIndexes(Routine), (std::vector<int>{0, 1}));
    Editor.EndOfPass(false);  // off 441, onto the unselected 51
    EXPECT_EQ(SelectedIndexes(Routine), (std::vector<int>{0, 1}));
    EXPECT_EQ(Routine.Lines(), (Lines{"531", "441", "51" + M}));
    Editor.EndOfPass(false);  // wraps round to the first entry
    EXPECT_EQ(Routine.Lines(), (Lines{"531" + M, "441", "51"}));
    EXPECT_EQ(SelectedIndexes(Routine), (std::vector<int>{0, 1}));
}

TEST_F(RoutineFixture, AnEntryThatCannotBeJuggledHoldsTheRoutineAndIsNamed) {
    struct Case {
        Lines routine;
        std::string message;
    };
    // The entry under test is always the second: Perform succeeds on 531, and the error comes out
    // of the end of the pass that moves on. The message counts entries from 1, shows control
    // characters as hex and puts a full stop after the reason. In 543 the throws of beats 1, 2 and
    // 3 land on 1+5, 2+4 and 3+3, all beat 6.
    const Case cases[] = {
        {{"531", "", "51"}, "Routine entry 2 is empty"},
        {{"531", " \r\n", "51"}, "Routine entry 2 is empty"},
        {{"531", "5X", "51"}, "Routine entry 2, \"5X\": refused."},
        {{"531", "5\r", "51"}, "Routine entry 2, \"5\\x0D\": refused."},
        // Not valid siteswaps: held before they are juggled with balls meeting.
        {{"531", "543", "51"},
         "Routine entry 2, \"543\": Not a valid siteswap: the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd "
         "throw) all land on beat 6."},
        {{"531", " 54 ", "51"},
         "Routine entry 2, \" 54 \": Not a valid siteswap: the throws add up to 9, which 2 throws cannot share out "
         "evenly."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SetRoutine(c.routine);
        Common.RoutineIndex = -1;
        Host.Juggled.clear();
        // Compared with the whole text the host is handed, which comes without the marker.
        Host.Refused = {"5X", "5\r"};
        Host.Cycles = 1;
        Editor.PerformOrHold();
        EXPECT_EQ(Host.Caption, "Hold");
        try {
            Editor.EndOfPass(false);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Held on the entry: Perform again, no more counting or entries.
        EXPECT_FALSE(Common.RoutineActive);
        EXPECT_EQ(Host.Caption, "Perform");
        // The marker is already on the entry that failed, so the list shows where the routine
        // stopped, and Perform can go on from there.
        EXPECT_EQ(Routine.Line(1), c.routine[1] + M);
        for (int i = 0; i < 10; ++i) Editor.EndOfPass(false);
        EXPECT_EQ(Host.Juggled.front(), "531");
        // The host records an entry before it refuses it, so the two refused texts count as a
        // second one. Empty entries and those whose throws do not work out are stopped before the
        // host sees them, which leaves 531 alone.
        EXPECT_EQ(Host.Juggled.size(), c.routine[1] == "5X" || c.routine[1] == "5\r" ? 2u : 1u);
        // Perform goes on with the entry after it.
        Editor.PerformOrHold();
        EXPECT_EQ(Host.Juggled.back(), "51");
        EXPECT_EQ(Host.Caption, "Hold");
        // Holds again, so that the first PerformOrHold of the next case starts a performance
        // instead of ending this one.
        Editor.PerformOrHold();
    }
}

TEST(RoutineEntries, TheListMarksLinesThatAreNotValidSiteswaps) {
    struct Case {
        std::string line, why;
    };
    const Case cases[] = {
        {"531", ""},
        {" 531\t", ""},
        {"531" + M, ""},  // the performance marker is no part of the entry
        {"", "empty"},
        {" \r\n", "empty"},
        {"543", "not a valid siteswap: the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd throw) all land on beat 6"},
        {"543" + M,
         "not a valid siteswap: the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd throw) all land on beat 6"},
        {"54", "not a valid siteswap: the throws add up to 9, which 2 throws cannot share out evenly"},
    };
    // The bare reason, in lower case and without a full stop, unlike the message of a performance
    // that stops. Printable keeps control characters readable in a failure report.
    for (const Case& c : cases) EXPECT_EQ(WhyEntryNotValid(c.line), c.why) << Printable(c.line);
    // A character that is no throw is named.
    EXPECT_TRUE(WhyEntryNotValid("5X").starts_with("not a valid siteswap: ")) << WhyEntryNotValid("5X");
    EXPECT_NE(WhyEntryNotValid("5X").find('X'), std::string::npos) << WhyEntryNotValid("5X");
}

TEST_F(RoutineFixture, PerformOnAnEntryThatCannotBeJuggledStaysPerform) {
    SetRoutine({"", "531"});
    try {
        Editor.PerformOrHold();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // With the first entry bad, the error comes straight from PerformOrHold, and neither the
        // caption nor the active flag may be left as if the performance had begun.
        EXPECT_EQ(std::string(e.what()), "Routine entry 1 is empty");
    }
    EXPECT_FALSE(Common.RoutineActive);
    EXPECT_EQ(Host.Caption, "Perform");
    EXPECT_TRUE(Host.Juggled.empty());
}

TEST_F(RoutineFixture, NothingCountsWithoutARoutine) {
    SetRoutine({"531"});
    // No Perform came first, so the routine is not active and its passes are ignored, even though
    // the list has an entry.
    for (int i = 0; i < 300; ++i) Editor.EndOfPass(false);
    EXPECT_EQ(Common.CycleCount, 0);
    EXPECT_TRUE(Host.Juggled.empty());
}

// ---- the routine file ----

TEST_F(RoutineFixture, SaveWritesLinesWithoutMarkerAndPutsItBack) {
    ScratchDir dir;
    SetRoutine({"531", "97531" + M, "51"});
    Common.RoutineIndex = 1;
    Common.RoutineActive = true;
    Select(Routine, {0, 1});
    // The name is given without an extension; the file is then found as routine.txt.
    const std::string path = ApplySaveNameRule(dir.File("routine"));
    Editor.SaveRoutine(path);
    EXPECT_EQ(ReadBytes(dir.File("routine.txt")), "531\r\n97531\r\n51\r\n");
    // 3 + 5 + 2 characters and a two-byte line end after each of the three lines: 10 + 6 = 16.
    EXPECT_EQ(ReadBytes(path).size(), 16u);
    EXPECT_EQ(Routine.Lines(), (Lines{"531", "97531" + M, "51"}));
    EXPECT_EQ(SelectedIndexes(Routine), (std::vector<int>{0}));  // performed line unselected
    EXPECT_TRUE(Common.RoutineActive);
    EXPECT_EQ(Common.RoutineIndex, 1);

    // Cancelled: nothing written, the marker still comes back.
    Editor.SaveRoutine("");
    EXPECT_EQ(Routine.Lines(), (Lines{"531", "97531" + M, "51"}));
    // The one file is that of the first save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(RoutineFixture, SaveGivesBackALineThatOnlyEndsInTheMarkersByte) {
    // "5\xAB" counts as marked: the file gets it shortened by two, as any
    // marked line, and the routine keeps the line as it was.
    ScratchDir dir;
    SetRoutine({"531", "5\xAB"});
    Common.RoutineIndex = 1;
    Editor.SaveRoutine(dir.File("routine.txt"));
    // The line is two bytes long, so nothing is left of it but its line end.
    EXPECT_EQ(ReadBytes(dir.File("routine.txt")), "531\r\n\r\n");
    // The old text has to be put back as it was: appending the marker to the shortened line would
    // give a blank and 0xAB, without the 5.
    EXPECT_EQ(Routine.Lines(), (Lines{"531", "5\xAB"}));
}

TEST_F(RoutineFixture, FailedSaveKeepsTheMarker) {
    ScratchDir dir;
    SetRoutine({"531" + M, "51"});
    Common.RoutineIndex = 0;
    // The scratch folder is new and has no such subfolder, so creating the file fails. The error
    // must still reach the caller after the marker is back.
    const std::string path = dir.File("missing/routine.txt");
    try {
        Editor.SaveRoutine(path);
        FAIL() << "saved into a folder that does not exist";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path + ": No such file or directory");
    }
    EXPECT_EQ(Routine.Lines(), (Lines{"531" + M, "51"}));
    EXPECT_EQ(Common.RoutineIndex, 0);
}

TEST_F(RoutineFixture, OpenReplacesTheRoutineAndStopsThePerformance) {
    ScratchDir dir;
    // Bare line feeds and no line end after the last line are accepted, and the blank line in the
    // middle stays an entry of its own.
    WriteBytes(dir.File("r.txt"), std::string("531\n\n51"));
    SetRoutine({"744" + M, "3"});
    Common.RoutineIndex = 0;
    Common.RoutineActive = true;
    Common.CyclesPerPattern = 7;
    Common.CycleCount = 3;
    Host.Caption = "Hold";
    Editor.OpenRoutine(dir.File("r.txt"));
    EXPECT_EQ(Routine.Lines(), (Lines{"531", "", "51"}));
    EXPECT_TRUE(Host.GroupShown);
    EXPECT_TRUE(Host.PerformEnabled);
    EXPECT_TRUE(Host.SaveEnabled);
    EXPECT_EQ(Host.Caption, "Perform");
    EXPECT_FALSE(Common.RoutineActive);
    EXPECT_EQ(Common.RoutineIndex, -1);
    // Opening resets the index and the active flag but leaves the cycles and the pass count alone.
    EXPECT_EQ(Common.CyclesPerPattern, 7);
    EXPECT_EQ(Common.CycleCount, 3);
    EXPECT_TRUE(Host.Juggled.empty());

    // The next Perform starts with the first line.
    Host.Cycles = 2;
    Editor.PerformOrHold();
    EXPECT_EQ(Host.Juggled, Lines{"531"});

    // An empty file: an empty routine, both commands disabled.
    WriteBytes(dir.File("empty.txt"), "");
    Editor.OpenRoutine(dir.File("empty.txt"));
    EXPECT_EQ(Routine.Count(), 0);
    EXPECT_FALSE(Host.PerformEnabled);
    EXPECT_FALSE(Host.SaveEnabled);
    EXPECT_FALSE(Common.RoutineActive);
}

TEST_F(RoutineFixture, OpenCancelledChangesNothing) {
    SetRoutine({"531" + M});
    Common.RoutineIndex = 0;
    Common.RoutineActive = true;
    Editor.OpenRoutine("");
    EXPECT_EQ(Routine.Lines(), Lines{"531" + M});
    EXPECT_TRUE(Common.RoutineActive);
    EXPECT_FALSE(Host.GroupShown);
}

TEST_F(RoutineFixture, OpenThatFailsKeepsTheRoutineBeingEdited) {
    ScratchDir dir;
    const std::string tooLarge = dir.File("large.txt");
    WriteBytes(tooLarge, "531\r\n");
    // One byte over the limit, reached by stretching the file instead of writing all that data.
    std::filesystem::resize_file(tooLarge, MaxLinesFileBytes + 1);
    // A missing file, a folder and a file that is too large. The state is set up afresh for each,
    // so a failure that changed something cannot affect the next.
    for (const std::string& path : {dir.File("nothing.txt"), dir.Path().string(), tooLarge}) {
        SetRoutine({"531" + M, "51"});
        Common.RoutineIndex = 0;
        Common.RoutineActive = true;
        Host.Caption = "Hold";
        Host.PerformEnabled = Host.SaveEnabled = true;
        try {
            Editor.OpenRoutine(path);
            FAIL() << "opened " << path;
        } catch (const Error& e) {
            // Just the start is compared, since the reason that follows depends on the case.
            EXPECT_EQ(std::string(e.what()).rfind("Cannot open file " + path, 0), 0u) << e.what();
        }
        EXPECT_EQ(Routine.Lines(), (Lines{"531" + M, "51"}));
        EXPECT_TRUE(Common.RoutineActive);
        EXPECT_EQ(Common.RoutineIndex, 0);
        EXPECT_EQ(Host.Caption, "Hold");
        EXPECT_TRUE(Host.PerformEnabled);
        EXPECT_TRUE(Host.SaveEnabled);
        EXPECT_FALSE(Host.GroupShown);  // the group box stays as it was
    }
}

// ---- with the animator ----

namespace {

// Routine host wired to a headless animator as the window wires it: the entry
// goes into the pattern box and the Juggle command runs. Records the order of
// passes ("T" transition, "P" counted) and entries ("J531").
struct AnimatorHost : dcd::test::RecordingHost {
    // Both are references, so the animator and the event list must outlive this host.
    HeadlessAnimator& Animator;
    std::vector<std::string>& Events;
    AnimatorHost(HeadlessAnimator& animator, std::vector<std::string>& events) : Animator(animator), Events(events) {}
    void JugglePattern(const std::string& text) override {
        // Recorded before the animator is asked, so an entry it refuses by throwing still appears
        // in Juggled and in Events.
        RecordingHost::JugglePattern(text);
        Events.push_back("J" + text);
        Animator.Unit.JuggleEntry(text);
    }
};

// A complete routine set over a running animator. The order of the members matters: Host refers to
// Animator and Events, and Editor to everything above it, so those must be constructed first.
struct AnimatedRoutine {
    HeadlessAnimator Animator;
    std::vector<std::string> Events;
    AnimatorHost Host{Animator, Events};
    LineList Routine;
    LineList Results;
    GeneratorSettings Generator;
    // Uses the animator's own shared state, so editor and animator see the same active flag and
    // count.
    RoutineEditor Editor{Routine, Results, Animator.Common, Generator, Host};

    AnimatedRoutine() {
        // Something must be playing before Perform, so that frames produce passes and the first
        // entry replaces a pattern.
        Animator.Start("3");
        // The callback holds this object's address, so the object must stay where it is. The pass
        // is noted before the editor hears of it, which puts it ahead of the entry it brings on.
        Animator.Host.OnEndOfPass = [this](bool transitionPass) {
            if (Animator.Common.RoutineActive) Events.push_back(transitionPass ? "T" : "P");
            Editor.EndOfPass(transitionPass);
        };
    }
    // Runs frames until `entries` entries have been juggled (or a cap).
    void RunUntil(size_t entries) {
        // The cap keeps a routine that is stuck from hanging the test; the caller's check of
        // Juggled then fails.
        for (int frame = 0; frame < 100000 && Host.Juggled.size() < entries; ++frame) Animator.Unit.FrameStep();
    }
};

}  // namespace

TEST(RoutineWithAnimator, EachEntryPlaysItsCyclesAfterItsTransition) {
    AnimatedRoutine r;
    r.Routine.Append("51");
    r.Routine.Append("720");
    r.Routine.Append("441");
    r.Host.Cycles = 2;
    r.Editor.PerformOrHold();
    r.RunUntil(5);
    ASSERT_EQ(r.Host.Juggled, (Lines{"51", "720", "441", "51", "720"}));
    // Five entries mean four finished ones of two cycles each: 4 * 2 = 8.
    EXPECT_GE(std::count(r.Events.begin(), r.Events.end(), "P"), 8);
    EXPECT_EQ(r.Animator.Unit.Playing().Siteswap, "720");
    EXPECT_EQ(r.Routine.Line(1), "720" + M);

    // Between two entries: passes that carried a transition are not counted,
    // then exactly two counted passes.
    int counted = -1;
    // -1 until the first entry, so there is nothing to compare at that point. Transition passes
    // match neither branch and are skipped, and passes after the last entry are not checked, as
    // its count is incomplete.
    for (const auto& e : r.Events) {
        if (e[0] == 'J') {
            if (counted >= 0) {
                EXPECT_EQ(counted, 2);
            }
            counted = 0;
        } else if (e == "P") {
            ++counted;
        }
    }
}

TEST(RoutineWithAnimator, TheFirstBadEntryHoldsAfterItsFrameAndTheLastGoodPatternGoesOn) {
    AnimatedRoutine r;
    for (const char* entry : {"531", "051", "5X", ""}) r.Routine.Append(entry);
    r.Host.Cycles = 1;
    r.Editor.PerformOrHold();
    std::vector<std::string> errors;
    // Runs on long after the failure: one error in the list shows that the held routine does not
    // try the two bad entries behind it.
    for (int frame = 0; frame < 6000; ++frame) {
        try {
            r.Animator.Unit.FrameStep();
        } catch (const Error& e) {
            errors.push_back(e.what());
        }
    }
    EXPECT_EQ(errors, Lines{"Routine entry 2, \"051\": You cannot start a siteswap with a '0'."});
    EXPECT_FALSE(r.Animator.Common.RoutineActive);
    EXPECT_EQ(r.Host.Caption, "Perform");
    // The refused entry must leave no trace in the animator: what plays, what is thrown and the
    // pattern text all still belong to 531. The refusal arrives as an exception, without a message
    // or a beep from the animator's host.
    EXPECT_EQ(r.Animator.Unit.Playing().Siteswap, "531");
    EXPECT_EQ(r.Animator.Unit.Thrown().Sequence, "531");
    EXPECT_EQ(r.Animator.Host.Pattern, "531");
    EXPECT_EQ(r.Host.Juggled, (Lines{"531", "051"}));
    EXPECT_TRUE(r.Animator.Host.Messages.empty());
    EXPECT_EQ(r.Animator.Host.Beeps, 0);
    EXPECT_EQ(r.Routine.Line(1), "051" + M);
}

TEST(RoutineWithAnimator, RandomJugglingPausesTheCount) {
    AnimatedRoutine r;
    r.Routine.Append("531");
    r.Routine.Append("441");
    r.Host.Cycles = 1;
    r.Editor.PerformOrHold();
    r.Animator.Host.Pattern = "3";
    r.Animator.Unit.StartRandom();
    // With one cycle per entry, 441 would soon follow if random passes counted. The routine stays
    // active meanwhile: it is paused, not held.
    for (int frame = 0; frame < 3000; ++frame) r.Animator.Unit.FrameStep();
    EXPECT_EQ(r.Host.Juggled, Lines{"531"});
    EXPECT_TRUE(r.Animator.Common.RoutineActive);

    // A pattern entered by hand plays until the count completes; then the
    // routine's next entry replaces it.
    r.Animator.Host.Pattern = "3";
    r.Animator.Unit.Juggle();
    r.RunUntil(2);
    EXPECT_EQ(r.Host.Juggled, (Lines{"531", "441"}));
}
