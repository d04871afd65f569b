// Routine file bytes -> Open Routine -> editor operations -> Save Routine As
// -> Open Routine. Oracles: opening gives the file's lines; each operation
// changes the lines only as it should (a rotation turns a line's throws
// or beats round, a delete takes the selected lines out, a shuffle or a move keeps
// every line); saving leaves the routine as it was and writes it without
// the performed line's marker, and opening the saved file gives exactly
// that.
//
// Input: a count byte, that many operation bytes, then the file's bytes.
#include <algorithm>
#include <string>
#include <vector>

#include "files/ListFiles.h"
#include "fuzz/FuzzSupport.h"
#include "generator/core/Routine.h"
#include "notation/Pattern.h"

using namespace dcd;

namespace {

class QuietHost : public RoutineHost {
public:
    void SetPerformCaption(const std::string&) override {}
    void SetPerformEnabled(bool) override {}
    void SetSaveRoutineEnabled(bool) override {}
    void ShowRoutineGroup() override {}
    int CyclesValue() override { return 1; }
    void JugglePattern(const std::string&) override {}
};

using Lines = std::vector<std::string>;

std::vector<bool> Selection(const LineList& list) {
    std::vector<bool> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Selected(i));
    return out;
}

Lines Sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A beat as a juggler sees it: the hand of a beat where nobody throws alone
// means nothing.
std::vector<Beat> Plain(std::vector<Beat> beats) {
    for (Beat& b : beats)
        if (b.Kind != BeatKind::Async) b.AsyncHand = Hand::Right;
    return beats;
}

bool CyclicTurnOf(const std::vector<Beat>& a, const std::vector<Beat>& b) {
    if (a.size() != b.size()) return false;
    for (size_t shift = 0; shift < a.size(); ++shift)
        if (std::equal(a.begin(), a.end() - static_cast<std::ptrdiff_t>(shift),
                       b.begin() + static_cast<std::ptrdiff_t>(shift)) &&
            std::equal(a.end() - static_cast<std::ptrdiff_t>(shift), a.end(), b.begin()))
            return true;
    return false;
}

// A line of throw characters holds the same throws turned round. Any other
// line stays, or is played as the same beats turned round (its hands
// possibly mirrored: a line starts with the right hand).
bool IsTurned(const std::string& before, const std::string& after) {
    if (IsVanillaText(before))
        return before.size() == after.size() && (before + before).find(after) != std::string::npos;
    if (after == before) return true;
    try {
        const std::vector<Beat> a = Plain(HandCycle(ParsePattern(before)));
        const std::vector<Beat> b = Plain(HandCycle(ParsePattern(after)));
        return CyclicTurnOf(a, b) || CyclicTurnOf(Plain(Mirrored(a)), b);
    } catch (const Error&) {
        return false;
    }
}

// A rotated line is turned round (IsTurned); a marked line keeps its marker
// at the end.
bool IsRotation(const std::string& before, const std::string& after) {
    if (HasMarker(before)) return HasMarker(after) && IsTurned(WithoutMarker(before), WithoutMarker(after));
    return IsTurned(before, after);
}

void Operate(RoutineEditor& editor, LineList& routine, uint8_t op) {
    const Lines before = routine.Lines();
    const std::vector<bool> selected = Selection(routine);
    const int count = routine.Count();
    const int argument = op >> 3;
    switch (op & 7) {
        case 0:
            if (count > 0) routine.SetSelected(argument % count, !routine.Selected(argument % count));
            return;
        case 1: {
            editor.RotateSelected();
            const Lines after = routine.Lines();
            fuzz::Check(after.size() == before.size(), "a rotation changed the number of lines");
            for (size_t i = 0; i < after.size(); ++i)
                if (!(selected[i] ? IsRotation(before[i], after[i]) : after[i] == before[i]))
                    fuzz::Broken("a rotation changed line " + std::to_string(i) + " from '" + Printable(before[i]) +
                                 "' to '" + Printable(after[i]) + "'");
            return;
        }
        case 2: {
            editor.DeleteSelected();
            Lines kept;
            for (size_t i = 0; i < before.size(); ++i)
                if (!selected[i]) kept.push_back(before[i]);
            fuzz::Check(routine.Lines() == kept, "deleting changed lines it kept");
            return;
        }
        case 3:
            editor.Shuffle();
            fuzz::Check(Sorted(routine.Lines()) == Sorted(before), "a shuffle lost or changed lines");
            return;
        case 4:
            editor.SelectAll();
            return;
        // An entry that cannot be juggled holds the routine and reports
        // itself with an error: that is the editor's answer, not a fault.
        case 5:
            try {
                editor.PerformOrHold();
            } catch (const Error&) {
            }
            break;
        case 6:
            try {
                editor.EndOfPass(false);
            } catch (const Error&) {
            }
            break;
        case 7:
            editor.DraggingFromRoutine = true;
            editor.DragDrop(argument % (count + 1));
            fuzz::Check(Sorted(routine.Lines()) == Sorted(before), "a move lost or changed lines");
            return;
    }
    // Performing moves the marker: the lines are the same once every marker
    // the performance put on is taken off again.
    fuzz::Check(routine.Count() == count, "performing changed the number of lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t operations = std::min<size_t>(data[0] % 16, size - 1);
    const std::string bytes(fuzz::Bytes(data + 1 + operations, size - 1 - operations));
    const auto& folder = fuzz::ScratchFolder::Get();
    const std::string opened = folder.File("routine.txt");
    const std::string saved = folder.File("saved.txt");

    LineList routine, results;
    SharedState common;
    GeneratorSettings settings;
    QuietHost host;
    RoutineEditor editor(routine, results, common, settings, host);

    fuzz::WriteFile(opened, bytes);
    editor.OpenRoutine(opened);
    fuzz::Check(routine.Lines() == SplitLines(bytes), "opening did not give the file's lines");

    for (size_t i = 0; i < operations; ++i) Operate(editor, routine, data[1 + i]);

    const Lines edited = routine.Lines();
    Lines expected = edited;
    const int index = common.RoutineIndex;
    if (index >= 0 && index < routine.Count() && HasMarker(expected[static_cast<size_t>(index)]))
        expected[static_cast<size_t>(index)] = WithoutMarker(expected[static_cast<size_t>(index)]);
    editor.SaveRoutine(saved);
    fuzz::Check(routine.Lines() == edited, "saving changed the routine");
    editor.OpenRoutine(saved);
    fuzz::Check(routine.Lines() == expected, "the saved routine read back differs");
    return 0;
}
