#include "generator/core/Routine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "files/ListFiles.h"
#include "notation/Diagnosis.h"
#include "notation/Passing.h"
#include "notation/PassingDiagnosis.h"
#include "notation/Pattern.h"
#include "notation/PatternDiagnosis.h"

namespace dcd {

// ---- marker rules ----

bool HasMarker(std::string_view line) { return !line.empty() && line.back() == MarkerByte; }

std::string WithoutMarker(std::string_view line) {
    return std::string(line.substr(0, line.size() >= 2 ? line.size() - 2 : 0));
}

std::string WithMarker(std::string_view line) {
    std::string out(line);
    out += Marker;
    return out;
}

// ---- clipboard and drop position ----

std::string WhyEntryNotValid(std::string_view line) {
    const std::string unmarked = HasMarker(line) ? WithoutMarker(line) : std::string(line);
    const std::string_view text = TrimWhiteSpace(unmarked);
    if (text.empty()) return "empty";
    try {
        if (IsPassingText(text)) {
            const PassingPattern pattern = ParsePassing(text);
            return Facts(pattern).Valid ? std::string() : "not a valid siteswap: " + WhyPassingNotValid(pattern);
        }
        // A vanilla line keeps its long-standing reason.
        const std::string why = WhyPatternNotValid(text);
        return why.empty() ? why : "not a valid siteswap: " + why;
    } catch (const Error& e) {
        return std::string("not a valid siteswap: ") + e.what();
    }
}

std::string ClipboardText(const ListBoxLines& list, bool copyAll) {
    std::string text;
    for (int i = 0; i < list.Count(); ++i) {
        if (!copyAll && !list.Selected(i)) continue;
        text += list.Line(i);
        text += "\r\n";
    }
    return text;
}

std::optional<int> RoutineDropPosition(int y, int clientHeight, int topIndex, int count, int lineHeight) {
    const int moved = y + 6;
    if (moved < 0 || moved >= clientHeight || lineHeight <= 0) return std::nullopt;
    const int index = topIndex + moved / lineHeight;
    return index < count ? index : count;
}

// ---- the editor ----

RoutineEditor::RoutineEditor(ListBoxLines& routine, ListBoxLines& results, SharedState& common,
                             const GeneratorSettings& generator, RoutineHost& host)
    : routine_(routine), results_(results), common_(common), generator_(generator), host_(host) {}

bool RoutineEditor::DragOver(bool sourceIsList) const {
    if (!sourceIsList) return false;
    if (routine_.Count() == 0 || results_.SelCount() == 0) return true;
    std::string first = routine_.Line(0);
    if (HasMarker(first)) first = WithoutMarker(first);
    // An empty first line has no ball count to compare: it takes every drop.
    if (first.empty()) return true;
    try {
        if (IsVanillaText(first)) return AverageThrow(first) == static_cast<double>(generator_.PropCount);
        // The same for any other pattern: its throws over its beats.
        const PatternFacts facts = Facts(ParsePattern(first));
        return facts.ThrowSum == static_cast<int64_t>(generator_.PropCount) * facts.Period;
    } catch (const Error&) {
        // A first line that is not made of throws has no ball count either;
        // it refuses drops while the result list has a selection, like a
        // line whose average is not whole.
        return false;
    }
}

void RoutineEditor::DragDrop(std::optional<int> position) {
    const int count = routine_.Count();
    const int p = std::clamp(position.value_or(count), 0, count);
    if (DraggingFromRoutine)
        MoveSelected(p);
    else
        AddFromResults(p);
    FindFirstMarker();
    DraggingFromRoutine = false;
}

void RoutineEditor::MoveSelected(int p) {
    for (int k = 0; k <= routine_.Count() - 1; ++k) {
        if (!routine_.Selected(k)) continue;
        const std::string text = routine_.Line(k);
        routine_.Delete(k);
        if (k < p) {
            routine_.Insert(p - 1, text);
            --k;
        } else {
            routine_.Insert(p, text);
            ++p;
        }
    }
}

void RoutineEditor::AddFromResults(int p) {
    if (routine_.Count() > 0) {
        for (int i = 0; i < results_.Count(); ++i) {
            if (!results_.Selected(i)) continue;
            routine_.Insert(p++, results_.Line(i));
            results_.SetSelected(i, false);
        }
    } else {
        for (int i = 0; i < results_.Count(); ++i)
            if (results_.Selected(i)) routine_.Append(results_.Line(i));
        results_.DeselectAll();
    }
    if (routine_.Count() >= 1) {
        host_.SetPerformEnabled(true);
        host_.SetSaveRoutineEnabled(true);
    }
}

void RoutineEditor::AddEntry(const std::string& typed) {
    const std::string text(TrimWhiteSpace(typed));
    if (text.empty()) throw Error("Type a pattern to add it to the routine");
    if (text[0] == '0') throw Error("You cannot start a siteswap with a '0'");
    const std::string why = WhyEntryNotValid(text);
    if (!why.empty()) throw Error(Printable(text) + " is " + why);
    int p = routine_.Count();
    for (int i = routine_.Count() - 1; i >= 0; --i)
        if (routine_.Selected(i)) {
            p = i + 1;
            break;
        }
    routine_.Insert(p, text);
    FindFirstMarker();
    host_.ShowRoutineGroup();
    host_.SetPerformEnabled(true);
    host_.SetSaveRoutineEnabled(true);
}

void RoutineEditor::FindFirstMarker() {
    for (int i = 0; i < routine_.Count(); ++i) {
        if (HasMarker(routine_.Line(i))) {
            common_.RoutineIndex = i;
            return;
        }
    }
}

void RoutineEditor::DeleteSelected() {
    for (int i = routine_.Count() - 1; i >= 0; --i)
        if (routine_.Selected(i)) routine_.Delete(i);
    if (routine_.Count() == 0) {
        ListEmptied();
        return;
    }
    common_.RoutineIndex = -1;
    for (int i = 0; i < routine_.Count(); ++i)
        if (HasMarker(routine_.Line(i))) common_.RoutineIndex = i;
}

namespace {

// Last throw to the front; then again while the line starts with a 0 throw,
// at most once round the line (a line of 0 throws comes back as it was).
std::string Rotated(std::string line) {
    const size_t n = line.size();
    if (n == 0) return line;
    size_t turns = 0;
    do {
        std::rotate(line.rbegin(), line.rbegin() + 1, line.rend());
        ++turns;
    } while (line[0] == '0' && turns < n);
    return line;
}

// The beats of a cycle as items: a throw made alone, a pair with its empty
// beat, a pair with `!`. Returns where each item starts.
std::vector<size_t> ItemStarts(const std::vector<Beat>& beats) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < beats.size(); ++i)
        if (beats[i].Kind != BeatKind::Rest || i == 0) starts.push_back(i);
    return starts;
}

// The beats with every hand swapped, as the reader writes them: only a lone
// throw names its hand.
std::vector<Beat> MirroredAsRead(std::vector<Beat> beats) {
    beats = Mirrored(std::move(beats));
    for (Beat& b : beats)
        if (b.Kind != BeatKind::Async) b.AsyncHand = Hand::Right;
    return beats;
}

// One turn of a cycle: its last item to the front, made by the other hand
// when the hands swap every cycle (as the item is played before the first),
// then every hand mirrored when the first throw made alone would be the left
// hand's: the notation starts with the right.
std::vector<Beat> TurnedBeats(const std::vector<Beat>& beats, bool handsSwap) {
    const size_t last = ItemStarts(beats).back();
    std::vector<Beat> turned(beats.begin() + static_cast<std::ptrdiff_t>(last), beats.end());
    if (handsSwap) {
        for (Beat& b : turned) {
            if (b.Kind != BeatKind::Async) continue;
            b.AsyncHand = OtherHand(b.AsyncHand);
            std::swap(b.Throws[0], b.Throws[1]);
        }
    }
    turned.insert(turned.end(), beats.begin(), beats.begin() + static_cast<std::ptrdiff_t>(last));
    const auto firstAlone =
        std::find_if(turned.begin(), turned.end(), [](const Beat& b) { return b.Kind == BeatKind::Async; });
    if (firstAlone != turned.end() && firstAlone->AsyncHand == Hand::Left) turned = MirroredAsRead(std::move(turned));
    return turned;
}

// The text of turned beats, with `*` when the second half mirrors the first
// (a starred line), and only when it reads back as those beats.
std::optional<std::string> WrittenTurn(const std::vector<Beat>& beats, bool starred) {
    std::vector<std::string> texts;
    const size_t half = beats.size() / 2;
    if (starred && beats.size() % 2 == 0) {
        const std::vector<Beat> first(beats.begin(), beats.begin() + static_cast<std::ptrdiff_t>(half));
        if (MirroredAsRead(first) == std::vector<Beat>(beats.begin() + static_cast<std::ptrdiff_t>(half), beats.end()))
            texts.push_back(WriteBeats(first) + "*");
    }
    texts.push_back(WriteBeats(beats));
    for (const std::string& text : texts) {
        try {
            if (ParsePattern(text).Beats == beats) return text;
        } catch (const Error&) {
        }
    }
    return std::nullopt;
}

// A synchronous, multiplex or mixed line turned by one item, and again while
// it starts with a 0 thrown alone (at most once round); none when it does
// not read or its turn cannot be written (an alternation of lone throws
// that the notation cannot start with the right hand).
std::optional<std::string> RotatedPattern(std::string_view line) {
    try {
        const Pattern p = ParsePattern(line);
        const bool handsSwap = p.HandCycleCycles() == 2;
        std::vector<Beat> beats = p.Beats;
        const size_t items = ItemStarts(beats).size();
        size_t turns = 0;
        do {
            beats = TurnedBeats(beats, handsSwap);
            ++turns;
        } while (beats[0].Kind == BeatKind::Async && beats[0].Throws[0].empty() && beats[0].Throws[1].empty() &&
                 turns < items);
        return WrittenTurn(beats, p.Starred);
    } catch (const Error&) {
        return std::nullopt;  // a line that does not read, or a throw with no character
    }
}

// A passing line turned by one beat for every juggler together, the last
// beat to the front; a pair keeps its empty beat, so the turn is by the last
// beat every juggler starts an item on. None when it does not read, has no
// such beat, or its turn does not read back as a valid pattern of as many
// balls (the hands of the turned throws are the notation's, right first).
std::optional<std::string> RotatedPassing(std::string_view line) {
    try {
        const PassingPattern p = ParsePassing(line);
        const int balls = Facts(p).Balls;
        int cut = p.Period() - 1;
        const auto startsItems = [&](int beat) {
            return std::all_of(p.Parts.begin(), p.Parts.end(), [beat](const std::vector<JugglerBeat>& part) {
                return part[static_cast<size_t>(beat)].Kind != BeatKind::Rest;
            });
        };
        while (cut > 0 && !startsItems(cut)) --cut;
        if (cut <= 0) return std::nullopt;
        std::vector<std::vector<JugglerBeat>> turned = p.Parts;
        for (std::vector<JugglerBeat>& part : turned) std::rotate(part.begin(), part.begin() + cut, part.end());
        const std::string text = WritePassing(turned);
        const PassingFacts facts = Facts(ParsePassing(text));
        if (!facts.Valid || facts.Balls != balls) return std::nullopt;
        return text;
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

void RoutineEditor::RotateSelected() {
    const int n = routine_.Count();
    for (int k = 0; k < n; ++k) {
        if (!routine_.Selected(k)) continue;
        const std::string line = routine_.Line(k);
        const bool marked = HasMarker(line);
        const std::string unmarked = marked ? WithoutMarker(line) : line;
        std::string text = IsVanillaText(unmarked)   ? Rotated(unmarked)
                           : IsPassingText(unmarked) ? RotatedPassing(unmarked).value_or(unmarked)
                                                     : RotatedPattern(unmarked).value_or(unmarked);
        if (marked) text = WithMarker(text);
        if (text != line) routine_.Rewrite(k, text);
        routine_.SetSelected(k, true);
    }
}

void RoutineEditor::SelectAll() {
    for (int i = 0; i < routine_.Count(); ++i) routine_.SetSelected(i, true);
}

void RoutineEditor::Shuffle() {
    const int n = routine_.Count();
    if (n < 2) return;
    // Every order equally likely (Fisher-Yates), drawn from the program-wide
    // generator.
    std::vector<std::string> lines = routine_.Lines();
    for (int i = n - 1; i >= 1; --i) {
        const int j = common_.Random.Draw(i + 1);
        std::swap(lines[static_cast<size_t>(i)], lines[static_cast<size_t>(j)]);
    }
    routine_.Clear();
    for (const auto& line : lines) routine_.Append(line);
    FindFirstMarker();
}

void RoutineEditor::ListEmptied() {
    common_.RoutineActive = false;
    host_.SetPerformCaption("Perform");
    host_.SetPerformEnabled(false);
    common_.RoutineIndex = -1;
    host_.SetSaveRoutineEnabled(false);
}

// ---- performance ----

void RoutineEditor::PerformOrHold() {
    common_.RoutineActive = !common_.RoutineActive;
    if (common_.RoutineActive) {
        host_.SetPerformCaption("Hold");
        common_.CyclesPerPattern = static_cast<uint8_t>(host_.CyclesValue());
        common_.CycleCount = 0;
        GetNextPattern();
    } else {
        host_.SetPerformCaption("Perform");
    }
}

void RoutineEditor::CyclesChanged(int value) { common_.CyclesPerPattern = static_cast<uint8_t>(value); }

void RoutineEditor::GetNextPattern() {
    const int count = routine_.Count();
    if (count == 0) return;  // the editor stops a performance whose list empties
    int index = common_.RoutineIndex;
    if (index >= 0 && index < count) {
        const std::string line = routine_.Line(index);
        if (HasMarker(line)) {
            const bool selected = routine_.Selected(index);
            routine_.Rewrite(index, WithoutMarker(line));
            if (selected) routine_.SetSelected(index, true);
        }
    }
    index = index + 1;
    if (index > count - 1 || index < 0) index = 0;
    common_.RoutineIndex = index;
    const bool selected = routine_.Selected(index);
    const std::string text = routine_.Line(index);
    routine_.Rewrite(index, WithMarker(text));
    if (selected) routine_.SetSelected(index, true);
    // The first entry that cannot be juggled holds the routine: the pattern
    // juggled before it goes on, and one message names the entry.
    const std::string entry = "Routine entry " + std::to_string(index + 1);
    try {
        if (TrimWhiteSpace(text).empty()) throw Error(entry + " is empty");
        try {
            // Balls would meet in the air: held as a refused entry is. A
            // leading 0 or a character that is no throw is named by the
            // Juggle itself.
            const std::string_view trimmed = TrimWhiteSpace(text);
            bool valid = trimmed.starts_with('0');
            try {
                valid = valid || IsValidPatternText(trimmed);
            } catch (const Error&) {
                valid = true;
            }
            if (!valid) throw Error("Not a valid siteswap: " + WhyPatternNotValid(trimmed));
            host_.JugglePattern(text);
        } catch (const Error& e) {
            // Ends with a full stop, also after a quote.
            std::string message = entry + ", \"" + Printable(text) + "\": " + e.what();
            if (message.back() != '.') message += '.';
            throw Error(message);
        }
    } catch (const Error&) {
        common_.RoutineActive = false;
        host_.SetPerformCaption("Perform");
        throw;
    }
}

void RoutineEditor::EndOfPass(bool transitionPass) {
    if (!common_.RoutineActive) return;
    if (!transitionPass) ++common_.CycleCount;
    if (common_.CycleCount >= common_.CyclesPerPattern) {
        common_.CycleCount = 0;
        GetNextPattern();
    }
}

// ---- files ----

void RoutineEditor::SaveRoutine(const std::string& path) {
    const int index = common_.RoutineIndex;
    bool removed = false;
    std::string marked;
    if (index >= 0 && index < routine_.Count() && HasMarker(routine_.Line(index))) {
        marked = routine_.Line(index);
        routine_.Rewrite(index, WithoutMarker(marked));
        removed = true;
    }
    // The line as it was: a line that merely ends in the marker's byte
    // ("5\xAB") loses more than the marker when it is taken off.
    auto putBack = [&] {
        if (removed) routine_.Rewrite(index, marked);
    };
    try {
        if (!path.empty()) WriteLinesFile(path, routine_.Lines());
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
}

void RoutineEditor::OpenRoutine(const std::string& path) {
    if (path.empty()) return;
    // The whole file first: a file that cannot be read leaves the routine
    // being edited, and its performance, as they were.
    const std::vector<std::string> lines = ReadLinesFile(path);
    routine_.Clear();
    for (const auto& line : lines) routine_.Append(line);
    host_.ShowRoutineGroup();
    const bool any = routine_.Count() >= 1;
    host_.SetPerformEnabled(any);
    host_.SetSaveRoutineEnabled(any);
    common_.RoutineIndex = -1;
    host_.SetPerformCaption("Perform");
    common_.RoutineActive = false;
}

}  // namespace dcd
