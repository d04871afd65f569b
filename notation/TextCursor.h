// What the pattern readers share: a place in the text, and refusals that
// quote the pattern, name the 1-based position and say what was expected.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "notation/Notation.h"

namespace dcd {

// "'text': position N: what" for the 0-based position `at`.
Error PositionError(std::string_view text, size_t at, std::string_view what);

class TextCursor {
protected:
    explicit TextCursor(std::string_view text) : text_(text) {}

    [[noreturn]] void Fail(size_t at, const std::string& what) const { throw PositionError(text_, at, what); }
    // The character at `at` in quotes, shown with Printable.
    std::string Quoted(size_t at) const;
    // "'c' found", or "the end of the pattern found" past the end.
    std::string Found(size_t at) const;
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace dcd
