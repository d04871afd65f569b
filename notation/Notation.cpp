/*
 * Turns throw characters into numbers and back, and builds on that the sum, the average and the
 * validity test of a pattern with one character per throw. A character that is no throw surfaces
 * as an Error from ThrowValue, which the sums and the validity test let pass. Error texts quote
 * their input through Printable, so control bytes in it show as escapes.
 */
#include "notation/Notation.h"

#include <vector>

namespace dcd {

namespace {

// "'text'" followed by the rest of the message; the text's control bytes are
// shown visibly. Built with append: GCC 12
// warns falsely about operator+ chains on strings at -O2.
Error Quoted(std::string_view text, std::string_view rest) {
    const std::string shown = Printable(text);
    std::string message;
    message.reserve(shown.size() + rest.size() + 2);
    message.append(1, '\'').append(shown).append(1, '\'').append(rest);
    return Error(message);
}

}  // namespace

Error InvalidInteger(std::string_view text) { return Quoted(text, " is not a valid integer value"); }

Error InvalidFloat(std::string_view text) { return Quoted(text, " is not a valid floating point value"); }

void AppendHexEscape(std::string& out, unsigned char c) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += Hex[c >> 4];
    out += Hex[c & 15];
}

std::string Printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            // The backslash is escaped too, so an escape written here cannot be mistaken for the
            // same characters in the input.
            out += "\\\\";
        } else if (c < 32 || c == 127 || (c >= 128 && c < 160)) {
            AppendHexEscape(out, c);
        } else {
            out += ch;
        }
    }
    return out;
}

std::string_view TrimWhiteSpace(std::string_view text) {
    constexpr std::string_view white = " \t\r\n";
    const size_t first = text.find_first_not_of(white);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(white) - first + 1);
}

int WrapPosition(int position, int length) {
    // A multiple of length leaves remainder 0 and becomes length: 6 in a cycle of 3 gives 3.
    int r = position > length ? position % length : position;
    return r == 0 ? length : r;
}

int ThrowValue(unsigned char c) {
    if (c > 96) return c - 87;
    if (c >= '0' && c <= '9') return c - '0';
    throw InvalidInteger(std::string_view(reinterpret_cast<const char*>(&c), 1));
}

int ThrowValue(std::string_view text) {
    if (text.empty()) throw InvalidInteger(text);
    const auto first = static_cast<unsigned char>(text[0]);
    if (first > 96) return first - 87;
    // Nine digits reach at most 999999999, which fits an int, so the loop below cannot overflow.
    if (text.size() > 9) throw InvalidInteger(text);
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') throw InvalidInteger(text);
        value = value * 10 + (ch - '0');
    }
    return value;
}

std::string ThrowChar(int value) {
    if (value > 9) return std::string(1, static_cast<char>(value + 87));
    return std::to_string(value);
}

int64_t ThrowSum(std::string_view pattern) {
    int64_t sum = 0;
    for (char c : pattern) sum += ThrowValue(static_cast<unsigned char>(c));
    return sum;
}

double AverageThrow(std::string_view pattern) {
    return static_cast<double>(ThrowSum(pattern)) / static_cast<double>(pattern.size());
}

bool IsValidSiteswap(std::string_view pattern) {
    const int n = static_cast<int>(pattern.size());
    std::vector<bool> taken(static_cast<size_t>(n) + 1, false);
    bool result = true;
    for (int i = 1; i <= n; ++i) {
        // Position i lands on i plus its value, wrapped: in "531" the landings are 6, 5 and 4, so
        // 3, 2 and 1, and no slot is taken twice.
        const int p = WrapPosition(ThrowValue(static_cast<unsigned char>(pattern[i - 1])) + i, n);
        // The loop runs on after a collision, so a bad character further along still throws.
        if (taken[p]) result = false;
        taken[p] = true;
    }
    return result;
}

}  // namespace dcd
