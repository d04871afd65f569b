// What the commands read and how they quote it: the pattern check every
// command makes, standard input and routine files, messages for a terminal.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "files/ListFiles.h"
#include "generator/core/Routine.h"
#include "notation/Notation.h"
#include "notation/Passing.h"
#include "notation/Pattern.h"
#include "notation/ThrowCharacters.h"

namespace dcd::cli {

// Puts the quoted pattern in front of an error's reason. A message that already opens with that
// quoted text comes back unchanged, so an error can pass through here twice without naming the
// pattern twice.
Error AboutPattern(const std::string& pattern, const Error& e) {
    std::string message;
    message.append(1, '\'').append(Printable(pattern)).append(1, '\'');
    const std::string_view what = e.what();
    if (what.substr(0, message.size()) == message) return e;  // the message starts by naming it
    message.append(": ").append(what);
    return Error(message);
}

// Returning means only that the notation reads, not that the siteswap is valid; callers test that
// separately. Vanilla text skips both parsers and goes straight to the character check.
void CheckPatternText(const std::string& pattern) {
    try {
        if (pattern.empty()) throw Error("an empty pattern has no throws");
        // The parser names the position of what it cannot read, and quotes
        // the pattern itself.
        if (IsPassingText(pattern))
            (void)ParsePassing(pattern);
        else if (!IsVanillaText(pattern))
            (void)ParsePattern(pattern);
        CheckThrowCharacters(pattern, ThrowReading::Written);
    } catch (const Error& e) {
        throw AboutPattern(pattern, e);
    }
}

std::vector<std::string> ReadInputLines(const std::string& path) {
    if (path != "-") return SplitLines(ReadLinesFileBytes(path), NulByte::InLine);
    std::string bytes;
    char buffer[1 << 16];
    size_t n = 0;
    // fread gives 0 at the end of input and on failure alike, so ferror after the loop tells them
    // apart. The limit is tested after each block, so endless input stops at most one 64 KiB
    // buffer past it.
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        bytes.append(buffer, n);
        if (bytes.size() > MaxLinesFileBytes)
            throw Error("the standard input holds more than " + std::to_string(MaxLinesFileBytes >> 20) + " MiB");
    }
    if (std::ferror(stdin)) throw Error(std::string("cannot read the standard input: ") + std::strerror(errno));
    return SplitLines(bytes, NulByte::InLine);
}

// Only blank entries at the end are dropped. One in the middle stays as an empty string, so entry
// numbers still match the lines: 531, blank, 441, blank gives three entries.
std::vector<std::string> ReadRoutineEntries(const std::string& path) {
    std::vector<std::string> entries;
    for (const std::string& line : ReadInputLines(path))
        entries.emplace_back(TrimWhiteSpace(HasMarker(line) ? WithoutMarker(line) : line));
    while (!entries.empty() && entries.back().empty()) entries.pop_back();
    return entries;
}

std::string ForTerminal(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (const char ch : message) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0xA0)
            AppendHexEscape(out, c);
        else
            out += ch;
    }
    return out;
}

}  // namespace dcd::cli
