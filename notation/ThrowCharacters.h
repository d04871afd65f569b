// The characters a pattern may be written with, and the one refusal of any
// other that the pattern box and every command of the command line give.
#pragma once

#include <string_view>

namespace dcd {

// Which bytes read as throws.
enum class ThrowReading {
    // The value rule taken whole, as the pattern box has always read vanilla
    // text: the digits, and every byte above 96 as its code - 87 (so the
    // bytes 127 to 255 read as 40 to 168).
    Vanilla,
    // The alphabet the program writes and documents: 0 to 9, a to z for 10 to
    // 35, { | } ~ for 36 to 39. The command line reads no other throw.
    Written,
};

// The characters the notation writes besides throws, taken in text that is
// not vanilla (see IsVanillaText): synchronous pairs, multiplexes, the one-beat
// pair and the mirrored half, white space between items, and a passing
// pattern's brackets and separator (`p` is a letter, `|` a throw character).
// A new kind of pattern adds its characters here; `|` stays a throw (37)
// wherever the vanilla alphabet reads it.
inline constexpr std::string_view NotationCharacters = "()[],!* \t<>/";

bool IsThrowCharacter(unsigned char c, ThrowReading reading);

// Refuses the first character of `text` that is neither a throw of
// `reading` nor, in text that is not vanilla, one of NotationCharacters: the
// refusal's first sentence shows the character visibly ("'A' is not a valid
// integer value"), the second tells a juggler what to write instead.
void CheckThrowCharacters(std::string_view text, ThrowReading reading = ThrowReading::Vanilla);

}  // namespace dcd
