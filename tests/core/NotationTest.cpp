/*
 * Holds the one-juggler notation to values fixed in tables: how a character becomes a throw value
 * and back, when a line of throws is a valid siteswap, and how control bytes in a text are shown.
 * The random generator of the shared state is checked here too, draw by draw, against its own
 * arithmetic. Each test calls the functions directly on data it builds itself, so the tests share
 * nothing and may run in any order.
 */
#include <gtest/gtest.h>

#include "generator/core/SharedState.h"
#include "notation/Notation.h"

using namespace dcd;

TEST(WrapPosition, WrapsIntoOneToLength) {
    // Position 0 wraps back to the last place, 3, and 4 starts again at 1.
    const int expected[] = {3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    for (int p = 0; p <= 9; ++p) EXPECT_EQ(WrapPosition(p, 3), expected[p]) << p;
}

// From 'a' on, a value is the byte less 87: 'z' is 122 - 87 = 35, '{' goes on with 36, and 255
// gives 168. The bytes are unsigned, so those above 127 do not turn negative.
TEST(ThrowValue, ReadsTheWholeAlphabetAndBeyond) {
    struct Case {
        unsigned char c;
        int value;
    };
    const Case cases[] = {{'0', 0},  {'7', 7},  {'9', 9},  {'a', 10}, {'z', 35},  {'{', 36},
                          {'|', 37}, {'}', 38}, {'~', 39}, {127, 40}, {0xAB, 84}, {255, 168}};
    for (const auto& c : cases) EXPECT_EQ(ThrowValue(c.c), c.value) << int(c.c);
}

TEST(ThrowValue, RefusesCharactersThatAreNotThrows) {
    // Control bytes are quoted visibly, so none reaches a terminal raw.
    const std::pair<std::string, std::string> cases[] = {
        {"A", "A"},    {" ", " "}, {",", ","},      {"`", "`"},
        {"Z", "Z"},    {"-", "-"}, {"\r", "\\x0D"}, {"\x1B[2J", "\\x1B[2J"},
        {"\t", "\\t"},
    };
    for (const auto& [bad, shown] : cases) {
        try {
            ThrowValue(std::string_view(bad));
            FAIL() << "accepted '" << bad << "'";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "'" + shown + "' is not a valid integer value");
        }
    }
}

TEST(ThrowChar, WritesDigitsAndLetters) {
    EXPECT_EQ(ThrowChar(9), "9");
    EXPECT_EQ(ThrowChar(0), "0");
    EXPECT_EQ(ThrowChar(10), "a");
    EXPECT_EQ(ThrowChar(35), "z");
    EXPECT_EQ(ThrowChar(36), "{");
    EXPECT_EQ(ThrowChar(39), "~");
    EXPECT_EQ(ThrowChar(-1), "-1");
}

TEST(Siteswap, ValidityAndAverage) {
    struct Case {
        const char* pattern;
        bool valid;
        double average;
    };
    // A whole average is not enough: 513 averages 3, but its throws land on 0+5, 1+1 and 2+3, each
    // 2 modulo 3, so they collide. 531 lands on 2, 1 and 0.
    const Case cases[] = {
        {"531", true, 3},
        {"441", true, 3},
        {"97531", true, 5},
        {"744", true, 5},
        {"501", true, 2},
        {"513", false, 3},
        {"54", false, 4.5},
        {"10", false, 0.5},
        {"3456789abcdefghijklmnopqrstuvwxyz{|}~", true, 21},
        {"~1", true, 20},
        {"~|zxvtrpnljhfdb97531", true, 20},
        {"}|{zyxw", false, 35},
        {"7", true, 7},
        {"~", true, 39},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidSiteswap(c.pattern), c.valid) << c.pattern;
        EXPECT_DOUBLE_EQ(AverageThrow(c.pattern), c.average) << c.pattern;
    }
    EXPECT_TRUE(IsValidSiteswap(""));
    EXPECT_EQ(ThrowSum(""), 0);
}

TEST(Siteswap, SumsAndAveragesOfHugeLinesDoNotOverflow) {
    // 12.8 M throws of value 168: the sum is past the range of an int.
    std::string line;
    line.resize(12'800'000, '\xFF');
    // The product is 2,150,400,000, over the int limit of 2,147,483,647, so it is widened before
    // it is multiplied.
    EXPECT_EQ(ThrowSum(line), int64_t{12'800'000} * 168);
    EXPECT_EQ(AverageThrow(line), 168.0);
}

TEST(Siteswap, FailsOnACharacterThatIsNotAThrow) {
    EXPECT_THROW(IsValidSiteswap("5A1"), Error);
    EXPECT_THROW(AverageThrow("3 3"), Error);
}

// Draw moves the seed on first and then scales the new seed, so the result stays below the range
// asked for.
TEST(RandomGenerator, FollowsTheLinearCongruence) {
    RandomGenerator r;
    // seed 0 -> 1; upper 32 bits of 10 * 1 are 0.
    EXPECT_EQ(r.Draw(10), 0);
    EXPECT_EQ(r.Seed, 1u);
    // seed 1 -> 134775814; 10 * 134775814 >> 32 = 0
    EXPECT_EQ(r.Draw(10), 0);
    EXPECT_EQ(r.Seed, 134775814u);
    r.Seed = 0xFFFFFFFFu;
    // seed' = 0xFFFFFFFF * 134775813 + 1 mod 2^32 = -134775813 + 1 mod 2^32
    const uint32_t next = 0xFFFFFFFFu * 134775813u + 1u;
    EXPECT_EQ(r.Draw(1000), static_cast<int>((1000ull * next) >> 32));
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Draw(7);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
}

// A backslash is doubled, so that typed text such as \x0D cannot pass for an escaped byte.
TEST(Printable, ShowsControlBytesAndLeavesTheRestAlone) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"97531", "97531"},
        {"975 31", "975 31"},
        {"97531\r\n", "97531\\x0D\\x0A"},
        {"a\tb", "a\\tb"},
        {"\x1B[2J", "\\x1B[2J"},
        {"back\\slash", "back\\\\slash"},
        {std::string("\0", 1), "\\x00"},
        {"\x7F\x85\xAB\xFF", "\\x7F\\x85\xAB\xFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(dcd::Printable(c.in), c.out) << c.out;
}
