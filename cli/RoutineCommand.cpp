// `routine FILE`: reads a routine file as "Open Routine" reads it and prints
// one line an entry: its number, its text (vanilla, synchronous, multiplex or
// mixed), whether it is a valid siteswap, its
// ball count and the transition throws from the entry before it (the last
// entry comes before the first). An entry longer than the animator takes is
// reported as too long to juggle, and no transition is computed for it. It
// fails when an entry cannot be juggled, as `check` does for a pattern.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "animator/core/Animator.h"
#include "cli/Cli.h"
#include "files/ListFiles.h"
#include "notation/GeneralTransition.h"
#include "notation/Notation.h"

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
    bool throws = false;  // non-empty and made of throw characters only
    bool valid = false;
    bool juggleable = false;  // valid and no longer than the animator takes
    int balls = 0;            // the mean throw, truncated as the animator takes it
};

Entry Examine(const std::string& text) {
    Entry e;
    e.text = text;
    if (text.empty()) return e;
    if (!IsVanillaText(text)) {
        // Synchronous, multiplex or mixed: read as the animator reads it.
        try {
            const PatternFacts facts = Facts(ParsePattern(text));
            e.balls = facts.Balls;
            e.valid = facts.Valid;
            e.throws = true;
            e.juggleable = e.valid && text.size() <= static_cast<size_t>(MaxPatternLength);
        } catch (const Error&) {
            e.valid = false;
        }
        return e;
    }
    try {
        e.balls = static_cast<int>(AverageThrow(text));
        e.valid = IsValidSiteswap(text);
        e.throws = true;
        e.juggleable = e.valid && text.size() <= static_cast<size_t>(MaxPatternLength);
    } catch (const Error&) {
        e.valid = false;
    }
    return e;
}

int Run(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {});
    if (p.positional.size() != 1) throw UsageError{"takes one routine file"};
    const std::string& path = p.positional[0];
    const std::vector<std::string> lines = path == "-" ? ReadStandardInputLines() : ReadLinesFile(path);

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
            out += "too long to juggle (" + std::to_string(e.text.size()) + " throws, at most " +
                   std::to_string(MaxPatternLength) + ")";
        } else if (e.juggleable && before.juggleable && e.balls == before.balls) {
            const std::string throws = TransitionBetween(before.text, e.text).Text;
            out += throws.empty() ? std::string("(none)") : Shown(throws);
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
              "The transition comes from the entry before (the last entry comes before\n"
              "the first): (none) when none is needed, - when none is computed. Bytes\n"
              "that are not printable ASCII are shown as \\xNN. Entries may be vanilla,\n"
              "synchronous, multiplex or mixed ('531', '(4,2x)*', '[43]23'); the\n"
              "transition into or out of one of the last three is the shortest lead-in.\n"
              "\n"
              "Exit status: 0 when every entry can be juggled; 1 when one is not a valid\n"
              "siteswap or is too long to juggle, or the file cannot be read; 2 bad\n"
              "usage."});

}  // namespace

}  // namespace dcd::cli
