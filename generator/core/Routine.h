// Routines: the routine editor (the routine list, its performance marker and
// the popup menu's commands), routine performance, and the clipboard text of a
// list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "generator/core/GeneratorSearch.h"
#include "generator/core/ListBoxLines.h"
#include "generator/core/SharedState.h"
#include "notation/Notation.h"

namespace dcd {

// Marker rules. A line carries the marker when its last character is 0xAB.
bool HasMarker(std::string_view line);
std::string WithoutMarker(std::string_view line);  // shortened by two characters
std::string WithMarker(std::string_view line);     // " \xAB" appended

// What the routine needs from the windows around it.
class RoutineHost {
public:
    virtual ~RoutineHost() = default;
    virtual void SetPerformCaption(const std::string& caption) = 0;
    virtual void SetPerformEnabled(bool enabled) = 0;
    virtual void SetSaveRoutineEnabled(bool enabled) = 0;
    virtual void ShowRoutineGroup() = 0;
    virtual int CyclesValue() = 0;
    // Puts the text into the main window's pattern box and juggles it;
    // returns after it. Throws Error when the pattern is refused (a leading 0
    // too), with the pattern juggled before still going on.
    virtual void JugglePattern(const std::string& text) = 0;
};

// Why a routine line cannot be performed as a siteswap, or "" when it can:
// "empty", or "not a valid siteswap: " and why (the throws that meet, a sum
// the period cannot share out, a character that is no throw). The routine
// list marks such lines; a performance holds on them.
std::string WhyEntryNotValid(std::string_view line);

// The text that "Copy" puts on the clipboard: the lines to take (the selected
// ones, or all when copyAll), each in full and followed by CR LF.
std::string ClipboardText(const ListBoxLines& list, bool copyAll);

// Drop position in the routine list for a drop at client point y (pixels):
// the point moves 6 pixels down; the line under it, or the number of lines
// below the last line; none outside the client area. Lines are lineHeight
// pixels high and the first one shown is topIndex.
std::optional<int> RoutineDropPosition(int y, int clientHeight, int topIndex, int count, int lineHeight = 13);

class RoutineEditor {
public:
    RoutineEditor(ListBoxLines& routine, ListBoxLines& results, SharedState& common, const GeneratorSettings& generator,
                  RoutineHost& host);

    // Which of the generator window's lists was pressed (or dragged from)
    // last: the routine list (a drop moves routine lines) or the result list.
    bool DraggingFromRoutine = false;

    // ---- editing ----
    // Whether a drag from a list (sourceIsList) may be dropped on the routine.
    bool DragOver(bool sourceIsList) const;
    // A drop at `position` (none: the end of the list). Moves routine lines
    // when DraggingFromRoutine is set, adds the selected result lines
    // otherwise; then finds the marker; DraggingFromRoutine ends false.
    void DragDrop(std::optional<int> position);
    // A typed entry, checked as a Juggle checks the pattern box (without the
    // white space around it; a leading 0 and a pattern that is not a valid
    // siteswap are refused too, with the reason). It goes after the last
    // selected line, or at the end. Throws Error and changes nothing when
    // refused.
    void AddEntry(const std::string& typed);
    void DeleteSelected();
    // Turns each selected line by one throw: the last to the front, again
    // while it starts with a 0. A synchronous, multiplex or mixed line turns
    // by one item (a pair with its empty beat, a multiplex), its hands
    // mirrored where the notation needs its first lone throw to be the right
    // hand's, and keeps its `*` where its halves still mirror each other; a
    // line that does not read, or whose turn cannot be written, stays.
    void RotateSelected();
    void SelectAll();
    void Shuffle();

    // ---- performance ----
    void PerformOrHold();
    void CyclesChanged(int value);
    // Moves the marker on to the next entry and juggles it. An entry that is
    // empty or refused holds the routine and throws an Error naming it.
    void GetNextPattern();
    // The end-of-pass rule, run by the frame step at the end of every pass.
    void EndOfPass(bool transitionPass);

    // ---- files ----
    // "Save Routine As" after the dialog: the marker is taken off the
    // performed line while the file is written (to `path`, already named by
    // the name rule; empty: the dialog was cancelled) and put back after,
    // also when writing fails. Throws the file's error.
    void SaveRoutine(const std::string& path);
    // "Open Routine" after the dialog (empty path: cancelled). The file is
    // read whole before the routine is replaced; when reading fails the
    // routine stays as it was and the file's error is thrown.
    void OpenRoutine(const std::string& path);

    // After the list was emptied: no routine, "Perform" and "Save Routine As"
    // disabled.
    void ListEmptied();

private:
    void MoveSelected(int p);
    void AddFromResults(int p);
    void FindFirstMarker();

    ListBoxLines& routine_;
    ListBoxLines& results_;
    SharedState& common_;
    const GeneratorSettings& generator_;
    RoutineHost& host_;
};

}  // namespace dcd
