/*
 * Builds a file name from a pattern's text. Vanilla text is used as it stands or replaced by a
 * fixed word; other text is spelled out character by character, looking at the visible neighbours
 * to decide where a "_" goes. An overlong result is cut and given a hash to tell it from others
 * with the same beginning.
 */
#include "animator/core/ExportFileName.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "notation/Pattern.h"

namespace dcd {

namespace {

constexpr std::size_t PlainLength = 64;
constexpr std::size_t LongestName = 120;
// With the dash and 16 hash digits a cut name has 117 characters, within LongestName.
constexpr std::size_t KeptOfLongName = 100;

bool PlainThrow(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// Fills from the right, lowest four bits first, keeping leading zeros: Hex(10, 2) is "0a". Bits
// beyond the requested digits are dropped.
std::string Hex(uint64_t value, int digits) {
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15];
    return out;
}

// FNV-1a, 64 bits.
uint64_t TextHash(std::string_view text) {
    uint64_t h = 14695981039346656037ULL;
    for (const char c : text) {
        // Without the cast, bytes above 127 would hash differently where char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The character after position i that is not white space, or 0.
char NextVisible(std::string_view text, std::size_t i) {
    for (++i; i < text.size(); ++i)
        if (!IsSpace(text[i])) return text[i];
    return 0;
}

std::string SpelledOut(std::string_view pattern) {
    std::string name;
    char last = 0;  // the last visible character read
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Skipped before last is set, so spacing never affects where a "_" goes.
        if (IsSpace(c)) continue;
        const char next = NextVisible(pattern, i);
        if (PlainThrow(c) || c == ',') {
            name += c;
        } else if (c == '(') {
            // Apart from what stands before it, unless a pair ended there.
            if (last != 0 && last != ')' && last != '*' && last != '!') name += '_';
        } else if (c == ')' || c == '*' || c == '!') {
            // In "(4,4)*55" the ")" adds nothing because "*" follows, then "*" adds "-star_",
            // giving "4,4-star_55".
            if (c == '*') name += "-star";
            if (c == '!') name += "-bang";
            // Apart from what follows, unless the pair's mark does.
            if (next != 0 && next != '*' && next != '!') name += '_';
        } else if (c == '[' || c == ']') {
            name += '-';
        } else {
            // Capitals, "_", "-" and "%" land here too, so a typed "_" becomes "%5f" and cannot
            // pass for a separator.
            name += '%' + Hex(static_cast<unsigned char>(c), 2);
        }
        last = c;
    }
    // Command-line tools tend to read a leading "-" as an option; "[54]" becomes "_-54-".
    if (!name.empty() && name[0] == '-') name.insert(0, 1, '_');
    return name;
}

}  // namespace

std::string ExportBaseName(std::string_view pattern) {
    if (IsVanillaText(pattern)) {
        const bool plain = !pattern.empty() && pattern.size() <= PlainLength &&
                           pattern.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
        return plain ? std::string(pattern) : std::string("pattern");
    }
    std::string name = SpelledOut(pattern);
    // The hash covers the pattern as typed, white space included, not the shortened name.
    if (name.size() > LongestName) name = name.substr(0, KeptOfLongName) + "-" + Hex(TextHash(pattern), 16);
    return name;
}

}  // namespace dcd
