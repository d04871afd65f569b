// Siteswap notation: the throw alphabet, conversions, sums, averages, the
// validity test, and the routine performance marker.
//
// Throw strings are 8-bit std::strings. The notation speaks of 1-based
// positions; the functions here take std::string_view and index from 0
// internally, but positions passed to WrapPosition stay 1-based.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dcd {

// A failure that ends the running command; the application's error box shows
// its message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "'%s' is not a valid integer value", the text shown with Printable
Error InvalidInteger(std::string_view text);
// "'%s' is not a valid floating point value", the text shown with Printable
Error InvalidFloat(std::string_view text);

// The bytes as a message may quote them: a tab as \t, every other control
// byte (below 32, 127, and 128 to 159) as \xHH with two upper-case hex
// digits, and a backslash as \\. Everything else stays as it is, so a
// pattern or file name of printable characters reads unchanged.
std::string Printable(std::string_view bytes);
// Appends "\xNN", the byte's two hexadecimal digits in capitals.
void AppendHexEscape(std::string& out, unsigned char c);

// The text without the white space around it (spaces, tabs, CR and LF), as a
// pattern pasted from a list arrives with its line end.
std::string_view TrimWhiteSpace(std::string_view text);

// Gives a position in 1..length; 0 becomes length, length + 1 becomes 1.
int WrapPosition(int position, int length);

// Value of a throw character: above code 96 it is code - 87, otherwise only
// the digits "0".."9" are throws. Anything else throws InvalidInteger.
int ThrowValue(unsigned char c);
// The text form: the first character decides, as above; a digit text is read
// as a whole decimal number, as the program always did.
int ThrowValue(std::string_view text);
// Values above 9 are one character (code value + 87); 0..9 (and negative
// values) are their decimal text.
std::string ThrowChar(int value);

// 64 bits: a line of millions of high throws does not overflow.
int64_t ThrowSum(std::string_view pattern);
// Mean throw value. The empty string is outside the contract (0 / 0).
double AverageThrow(std::string_view pattern);
// True when no two throws land on the same beat of the cycle.
bool IsValidSiteswap(std::string_view pattern);

// Routine performance marker: a space and the byte 0xAB at the end of a line.
inline constexpr char MarkerByte = '\xAB';
inline constexpr std::string_view Marker = " \xAB";

}  // namespace dcd
