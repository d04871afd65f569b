// `routine FILE`: reads a routine file's entries as the routine performance
// takes them (ReadRoutineEntries, which `export --routine` reads too) and
// prints one line an entry: its number, its text (vanilla, synchronous,
// multiplex or mixed), whether it is a valid siteswap, its ball count and the
// transition throws from the entry before it (the last entry comes before the
// first). A valid entry the animator refuses (too long, too many balls) says
// why in place of the transition. It fails when an entry cannot be juggled, as
// `check` does for a pattern.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "animator/core/Animator.h"
#include "animator/core/HeadlessHost.h"
#include "cli/Cli.h"
#include "files/ListFiles.h"
#include "notation/GeneralTransition.h"
#include "notation/Notation.h"
#include "notation/Passing.h"
#include "notation/PassingTransition.h"
#include "notation/Pattern.h"

namespace dcd::cli {

namespace {

// Printable ASCII stays; every other byte, and the backslash that starts an
// escape, is shown as \xNN.
std::string Shown(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

struct Entry {
    std::string text;
    bool throws = false;  // the notation reads it
    bool valid = false;
    bool juggleable = false;  // valid, and the animator takes it
    std::string refusal;      // why the animator refuses a valid entry
    int balls = 0;            // the mean throw, truncated as the animator takes it
};

// Why the animator refuses a pattern, or nothing: it is started on the pattern
// as the window's routine performance starts an entry, so its own limits
// (length, balls, a leading 0, the dwell ratio) decide.
std::string AnimatorRefusal(const std::string& text) {
    if (text.size() > static_cast<size_t>(MaxPatternLength))
        return "too long to juggle (" + std::to_string(text.size()) + " throws, at most " +
               std::to_string(MaxPatternLength) + ")";
    HeadlessAnimator animator;
    try {
        animator.Unit.Initialize();
        animator.Unit.JuggleEntry(text);
    } catch (const Error& e) {
        return std::string("cannot be juggled: ") + e.what();
    }
    if (!animator.Host.Messages.empty()) return "cannot be juggled: " + animator.Host.Messages.front();
    return {};
}

Entry Examine(const std::string& text) {
    Entry e;
    e.text = text;
    try {
        CheckPatternText(text);
        if (IsVanillaText(text)) {
            e.balls = static_cast<int>(AverageThrow(text));
            e.valid = IsValidSiteswap(text);
        } else if (IsPassingText(text)) {
            const PassingFacts facts = Facts(ParsePassing(text));
            e.balls = facts.Balls;
            e.valid = facts.Valid;
        } else {
            // Synchronous, multiplex or mixed: read as the animator reads it.
            const PatternFacts facts = Facts(ParsePattern(text));
            e.balls = facts.Balls;
            e.valid = facts.Valid;
        }
        e.throws = true;
    } catch (const Error&) {
        return e;
    }
    if (e.valid) e.refusal = AnimatorRefusal(text);
    e.juggleable = e.valid && e.refusal.empty();
    return e;
}

// The throws that lead from one juggleable entry into the next of as many
// balls (and, passing, as many jugglers); none when the stage starts afresh.
std::optional<std::string> EntryTransition(const Entry& before, const Entry& e) {
    if (!e.juggleable || !before.juggleable || e.balls != before.balls) return std::nullopt;
    const bool passing = IsPassingText(e.text);
    if (passing != IsPassingText(before.text)) return std::nullopt;
    if (!passing) return TransitionBetween(before.text, e.text).Text;
    const PassingPattern from = ParsePassing(before.text), to = ParsePassing(e.text);
    if (from.Jugglers() != to.Jugglers()) return std::nullopt;
    return FindPassingTransition(from, to).Text;
}

int Run(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {});
    if (p.positional.size() != 1) throw UsageError{"takes one routine file"};
    const std::string& path = p.positional[0];
    const std::vector<std::string> lines = ReadRoutineEntries(path);

    std::vector<Entry> entries;
    entries.reserve(lines.size());
    for (const auto& line : lines) entries.push_back(Examine(line));

    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const Entry& before = entries[i == 0 ? entries.size() - 1 : i - 1];
        out += std::to_string(i + 1);
        out += '\t';
        out += Shown(e.text);
        out += e.valid ? "\tvalid" : "\tnot valid";
        out += e.throws ? "\tballs: " + std::to_string(e.balls) : std::string("\tballs: -");
        out += "\ttransition: ";
        if (e.valid && !e.juggleable) {
            out += Shown(e.refusal);
        } else if (const std::optional<std::string> throws = EntryTransition(before, e)) {
            out += throws->empty() ? std::string("(none)") : Shown(*throws);
        } else {
            out += '-';
        }
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    const auto held = std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.juggleable; });
    if (held == 0) return ExitOk;
    std::fflush(stdout);
    std::fprintf(stderr, "denicomdelo-cli routine: %zu of %zu entries cannot be juggled\n", static_cast<size_t>(held),
                 entries.size());
    return ExitFailed;
}

const bool registered =
    Register({"routine", "routine FILE | -", "lists a routine file's entries: validity, balls, transitions", Run,
              "Reads a routine file as the generator window saves it ('-': standard\n"
              "input) and prints one line an entry, the fields separated by tabs:\n"
              "  NUMBER  TEXT  valid|not valid  balls: B  transition: THROWS\n"
              "An entry is a line without its performance marker and the blanks around\n"
              "it; blank lines at the end of the file are none (export reads a routine\n"
              "file the same way). The transition comes from the entry before (the\n"
              "last entry comes before the first): (none) when none is needed, - when\n"
              "none is computed; for a valid entry the animator refuses (too long, too\n"
              "many balls), why it cannot be juggled. Bytes\n"
              "that are not printable ASCII are shown as \\xNN. Entries may be vanilla,\n"
              "synchronous, multiplex or mixed ('531', '(4,2x)*', '[43]23'); the\n"
              "transition into or out of one of the last three is the shortest lead-in.\n"
              "Passing entries ('<3p 3|3p 3>') lead into passing entries of as many\n"
              "balls and jugglers; between them and any other entry the stage starts\n"
              "afresh (-).\n"
              "\n"
              "Exit status: 0 when every entry can be juggled; 1 when one is not a valid\n"
              "siteswap or is too long to juggle, or the file cannot be read; 2 bad\n"
              "usage."});

}  // namespace

}  // namespace dcd::cli
