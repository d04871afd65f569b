// Two-handed siteswap as beats: vanilla, synchronous, multiplex and mixed
// patterns read into one model, with their validity, ball count, period and
// juggling state.
//
// The model. Time runs in beats 0, 1, 2, ... A pattern is one written cycle of
// Beats (a trailing `*` already expanded into its mirror). Every Beat says
// which hand throws what on it:
//   - Async: one hand throws (AsyncHand). Its throw list may be empty (a `0`),
//     hold one throw, or several (a multiplex `[...]`).
//   - Sync: both hands throw at once, the pair `(l,r)`; Throws[Left] is the
//     left slot. A pair written without `!` is followed by a Rest beat.
//   - Rest: the empty beat after a pair without `!`; nobody throws.
// So `(4,4)` is the beats Sync, Rest (period 2), `(4,4)!` the single beat Sync,
// `531` three Async beats (right, left, right), and `(4,2x)*` is
// Sync, Rest, Sync, Rest with the second pair's slots swapped.
//
// A Throw is a value and a Crossing flag (the `x` marker). From hand h on beat
// b it lands on beat b + value, in h when the value is even and in the other
// hand when it is odd; Crossing swaps that. Values of 0 are no throw: a `0`
// leaves the hand's list empty, and a 0 inside a multiplex is dropped.
//
// Hands: async throws alternate, the first of a pattern by the right hand;
// pairs do not disturb the alternation. Each cycle of a `*` pattern starts
// again with the right hand, and its mirror half swaps every hand. Without
// `*`, an odd number of async throws makes the hands swap every cycle, so the
// hand assignment repeats only after two written cycles (the hand cycle).
//
// Reading: a text of throw characters alone (no parentheses, brackets, `!` or
// `*`) is vanilla and read throw by throw with ThrowValue exactly as always
// (`5x3` is three throws, `x` is 33). In every other text `x` right after a
// value marks a crossing throw and `x` where a value is expected is 33.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dcd {

enum class Hand : uint8_t { Left = 0, Right = 1 };
inline Hand OtherHand(Hand h) { return h == Hand::Left ? Hand::Right : Hand::Left; }
inline int HandIndex(Hand h) { return static_cast<int>(h); }
// "left" or "right"
const char* HandName(Hand h);

struct Throw {
    int Value = 0;
    bool Crossing = false;  // the `x` marker
    // The hand a throw made by `from` lands in.
    Hand LandsIn(Hand from) const { return ((Value % 2 == 1) != Crossing) ? OtherHand(from) : from; }
    bool operator==(const Throw&) const = default;
};

enum class BeatKind : uint8_t { Async, Sync, Rest };

struct Beat {
    BeatKind Kind = BeatKind::Rest;
    Hand AsyncHand = Hand::Right;  // the throwing hand of an Async beat
    // Per hand (index HandIndex), the balls it throws on this beat; more than
    // one is a multiplex (read highest first). Only the throwing hands' lists
    // may be non-empty.
    std::array<std::vector<Throw>, 2> Throws;

    // Whether `h` throws on this beat (a `0` counts as throwing nothing).
    bool Throwing(Hand h) const { return Kind == BeatKind::Sync || (Kind == BeatKind::Async && AsyncHand == h); }
    bool operator==(const Beat&) const = default;
};

// At most this many throws in one multiplex.
inline constexpr int MaxMultiplexThrows = 8;

struct Pattern {
    std::vector<Beat> Beats;  // one written cycle, `*` expanded, the first cycle's hands
    bool Vanilla = false;     // throw characters alone
    bool Starred = false;
    int AsyncThrows = 0;  // async beats in Beats (with `*` expanded)

    // Beats in one written cycle, `*` expanded: `531` 3, `(4,4)` 2, `(4,2x)*` 4, `(4,4)!` 1.
    int Period() const { return static_cast<int>(Beats.size()); }
    // 1, or 2 when the hands swap every written cycle.
    int HandCycleCycles() const { return !Starred && AsyncThrows % 2 == 1 ? 2 : 1; }
    int HandCycleBeats() const { return Period() * HandCycleCycles(); }
    // Every beat is Async (a vanilla pattern, or `[43]23`): its notation names
    // no hand, so it may be played starting with either.
    bool PureAsync() const { return AsyncThrows == Period(); }
};

// Reads a pattern. Throws Error naming the 1-based position and what was
// expected there, the text quoted through Printable:
//   "'(4,)': position 4: a throw value expected, ')' found"
Pattern ParsePattern(std::string_view text);

// True when the text would be read as vanilla: no `(`, `)`, `[`, `]`, `!`, `*`,
// and not a passing pattern (which starts with `<`).
bool IsVanillaText(std::string_view text);

// The same beats with every hand swapped (the pattern started by the left
// hand).
std::vector<Beat> Mirrored(std::vector<Beat> beats);

// The pattern's beats over its hand cycle: one written cycle, or two with
// the second's async throws made by the other hand.
std::vector<Beat> HandCycle(const Pattern& pattern);

// The canonical text of a run of beats: async throws as values, pairs as
// `(l,r)`, `!` after a pair not followed by a Rest beat, multiplexes in
// brackets (highest throw first), `x` after a crossing value, 33 as `x`. A
// value above 39 has no character and throws Error. Rest beats that do not
// follow a pair are written as `0`.
std::string WriteBeats(const std::vector<Beat>& beats);

struct PatternFacts {
    bool Valid = false;
    int64_t ThrowSum = 0;  // of one written cycle
    int Balls = 0;         // ThrowSum / Period when valid, else rounded down
    int Period = 0;        // in beats
    int Highest = 0;       // highest throw value
    int HandCycleBeats = 0;
};

// Valid when every site (beat of the hand cycle, hand) receives exactly as
// many balls as it throws.
PatternFacts Facts(const Pattern& pattern);
bool IsValid(const Pattern& pattern);

// A throw as the site it lands on: made by `FromHand` on beat `FromBeat` of
// the hand cycle (0-based), landing `Value` beats later.
struct Landing {
    Throw What;
    Hand FromHand = Hand::Right;
    int FromBeat = 0;
};

// One site of the hand cycle: what it throws and what lands there.
struct Site {
    int AtBeat = 0;  // 0-based, within the hand cycle
    Hand InHand = Hand::Right;
    int Thrown = 0;  // non-zero throws made there
    std::vector<Landing> Landings;
    bool Throwing = false;  // the hand throws on that beat
};

// Every site of the hand cycle, beat by beat, left hand first.
std::vector<Site> Sites(const Pattern& pattern);

// Whose async turn is next: the hand that makes the next async throw, or
// Either when no async throw has yet decided it.
enum class Turn : uint8_t { Left = 0, Right = 1, Either = 2 };

// The juggling state before the throws of a beat: per hand, how many balls
// land now, 1 beat later, 2 beats later, ... (no trailing zeros), and whose
// async turn it is.
struct JugglingState {
    std::array<std::vector<int>, 2> Lands;
    Turn Next = Turn::Either;
    bool operator==(const JugglingState&) const = default;
    int At(Hand h, int offset) const {
        const auto& l = Lands[static_cast<size_t>(HandIndex(h))];
        return offset >= 0 && offset < static_cast<int>(l.size()) ? l[static_cast<size_t>(offset)] : 0;
    }
};

// The state at each beat of a run of beats played forever (a valid pattern's
// HandCycle: as written, the first async throw by the right hand). A run
// without async throws has the turn Either.
std::vector<JugglingState> CycleStates(const std::vector<Beat>& cycle);

// The state written per hand, offset 0 first, both rows as long as the
// longer one and at least `length`: "L 1010, R 1010"; a turn other than
// Either is added: "L 010, R 101, next R".
std::string StateText(const JugglingState& state, int length = 0);

}  // namespace dcd
