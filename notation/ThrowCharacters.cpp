/*
 * Sorts pattern text byte by byte into readable and unreadable, and throws an Error at the first
 * byte that is neither a throw nor permitted notation.
 */
#include "notation/ThrowCharacters.h"

#include <string>

#include "notation/Notation.h"
#include "notation/Pattern.h"

namespace dcd {

bool IsThrowCharacter(unsigned char c, ThrowReading reading) {
    if (c >= '0' && c <= '9') return true;
    if (reading == ThrowReading::Written) return c >= 'a' && c <= '~';
    return c > 96;
}

void CheckThrowCharacters(std::string_view text, ThrowReading reading) {
    // Settled once for the whole text: in vanilla text, brackets, commas and spaces are refused
    // like other stray characters.
    const bool vanilla = IsVanillaText(text);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsThrowCharacter(byte, reading)) continue;
        if (!vanilla && NotationCharacters.find(c) != std::string_view::npos) continue;
        std::string message = InvalidInteger(std::string_view(&c, 1)).what();
        // The hint depends on the whole text, not on the refused character: "[4A]3" fails on the A
        // yet gets the bracket advice.
        if (text.find_first_of("()[],") != std::string_view::npos)
            message +=
                ". A synchronous pair is written in parentheses, such as (4,4), and a multiplex in "
                "brackets, such as [43]23";
        else
            message +=
                ". Throws are written 0 to 9, then a to z (small letters) for 10 to 35, then { | } ~ "
                "for 36 to 39";
        throw Error(message);
    }
}

}  // namespace dcd
