// Passing patterns: several jugglers throwing on one common grid of beats,
// read into a model laid out per juggler, with validity, ball counts (in all
// and per juggler), period and juggling state.
//
// The text. A passing pattern starts with `<` and is one or more groups
// `<A|B>`, `<A|B|C>`, ... one after the other, optionally followed by one
// `*`. Jugglers are numbered 1, 2, ... from the left in the text, and named
// A, B, C, ... in words (after Z: AA, AB, ...). Each part is a run of
// one-juggler items (async throws, multiplexes `[...]`, pairs `(l,r)` of two
// beats, `(l,r)!` of one); the parts of one group span the same number of
// beats, and the groups follow each other (`<3p|3p><3|3>` is `<3p 3|3p 3>`).
// A throw is `value [x] [p[N]] [/]`: `p` passes to the next juggler (the
// last passes to the first), `pN` to juggler N (all the digits after the `p`;
// N naming the thrower is a self throw), `/` only separates. Spaces end a
// juggler number and are otherwise passed over inside a group, so `4 x` is
// `4x`; `x` or `p` where a value is expected are the values 33 and 25, and
// `|` is no value in a passing pattern. A trailing `*` adds the mirror: every
// juggler's hands exchanged, the jugglers keeping their numbers.
//
// Time and hands, per juggler as for one: async throws alternate, each
// juggler's first by its right hand, pairs leave the alternation alone, the
// left slot is the left hand. A throw of value v from hand h of juggler j on
// beat b lands on beat b + v at the receiver, in h when v is even, in the
// other hand when odd, `x` swapping that (so `3p` from the right hand lands
// in the partner's left, `4p` in the partner's right).
//
// The hand cycle: one written cycle, or two when (without `*`) some juggler
// makes an odd number of async throws a cycle; in the second that juggler's
// async throws are made by the other hand.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "notation/Pattern.h"

namespace dcd {

// Past these a passing text is refused while it is read, so that reading,
// checking and searching stay bounded in time and memory.
inline constexpr int MaxPassingJugglers = 100;
inline constexpr int MaxPassingPeriod = 10000;         // beats in one cycle, `*` expanded
inline constexpr int MaxPassingJugglerBeats = 200000;  // jugglers times that period

struct PassThrow {
    int Value = 0;
    bool Crossing = false;  // the `x` marker
    int To = 0;             // the receiving juggler, from 0 (the thrower itself for a self throw)
    Hand LandsIn(Hand from) const { return ((Value % 2 == 1) != Crossing) ? OtherHand(from) : from; }
    bool operator==(const PassThrow&) const = default;
};

// One juggler's beat; as Beat (Pattern.h), the throws carrying a receiver.
struct JugglerBeat {
    BeatKind Kind = BeatKind::Rest;
    Hand AsyncHand = Hand::Right;
    std::array<std::vector<PassThrow>, 2> Throws;  // per hand; a multiplex highest first
    bool Throwing(Hand h) const { return Kind == BeatKind::Sync || (Kind == BeatKind::Async && AsyncHand == h); }
    bool operator==(const JugglerBeat&) const = default;
};

struct PassingPattern {
    // Per juggler, one written cycle of beats (`*` expanded, the first
    // cycle's hands); every juggler's list is as long.
    std::vector<std::vector<JugglerBeat>> Parts;
    bool Starred = false;
    std::vector<int> AsyncThrows;  // per juggler, in one written cycle

    int Jugglers() const { return static_cast<int>(Parts.size()); }
    int Period() const { return Parts.empty() ? 0 : static_cast<int>(Parts[0].size()); }
    int HandCycleCycles() const;
    int HandCycleBeats() const { return Period() * HandCycleCycles(); }
    // Every beat of every juggler is async: the notation names no hand.
    bool PureAsync() const;
    bool operator==(const PassingPattern&) const = default;
};

// Whether a text is read as a passing pattern: it starts with `<`.
bool IsPassingText(std::string_view text);

// "A", "B", ... "Z", "AA", "AB", ... for the juggler numbered from 0.
std::string JugglerName(int juggler);

// A throw's place in the text, and where it stands in the model.
struct PassToken {
    size_t At = 0;      // 0-based start of the value
    size_t Length = 0;  // value, `x`, `p` and its digits
    int Juggler = 0;
    PassThrow What;
    bool Async = false;  // not in a pair
    // The (beat, hand) it is thrown from in one written cycle: one place, or
    // two with `*` (the second in the mirrored half).
    std::vector<std::pair<int, Hand>> Places;
};

// Reads a passing text. Throws Error naming the 1-based position and what
// was expected there, the text quoted through Printable:
//   "'<3p|3p': position 7: '>' expected to close the group opened at position 1, the end of the pattern found"
PassingPattern ParsePassing(std::string_view text);
// The same, with every throw's place in the text, in text order.
PassingPattern ParsePassing(std::string_view text, std::vector<PassToken>& tokens);

// Each juggler's beats over the hand cycle.
std::vector<std::vector<JugglerBeat>> PassingHandCycle(const PassingPattern& pattern);

// One throw of the hand cycle, laid out: who throws it when, and where it
// lands (LandBeat = Beat + Value, not wrapped).
struct LaidThrow {
    int Beat = 0;
    int Juggler = 0;
    Hand From = Hand::Right;
    PassThrow What;
    int LandBeat = 0;
    int LandJuggler = 0;
    Hand LandHand = Hand::Right;
    bool FromPair = false;  // made in a synchronous pair
};
// Every non-zero throw of the hand cycle, beat by beat, juggler by juggler,
// left hand first.
std::vector<LaidThrow> LayOut(const PassingPattern& pattern);

// A fraction in lowest terms.
struct Fraction {
    int64_t Numerator = 0;
    int64_t Denominator = 1;
    // "7/2", or "3" when whole.
    std::string Text() const;
    bool operator==(const Fraction&) const = default;
};

struct PassingFacts {
    bool Valid = false;
    int64_t ThrowSum = 0;  // of one written cycle, every juggler
    int Balls = 0;         // ThrowSum / Period, rounded down
    int Period = 0;
    int Highest = 0;
    int HandCycleBeats = 0;
    std::vector<Fraction> JugglerBalls;  // each juggler's own throws / Period
};

// Valid when every (beat of the hand cycle, juggler, hand) receives exactly
// as many balls as it throws.
PassingFacts Facts(const PassingPattern& pattern);

// Before the throws of a beat: per juggler, a one-juggler state (the balls
// landing in each hand now, 1 beat later, ..., and that juggler's async
// turn).
using PassingState = std::vector<JugglingState>;

// The state at a beat (0-based, any beat: taken modulo the hand cycle) of a
// valid pattern played forever as written.
PassingState PassingStateAt(const PassingPattern& pattern, int beat);

// "A L 010 R 101, B L 010 R 101": every row as long as the longest, at
// least `length`; turns are not written.
std::string PassingStateText(const PassingState& state, int length = 0);

// The text of per-juggler runs of beats as one group: "<3p 3|3p 3>". Throws
// within a part are separated by spaces (by `/` before a value written `p`
// or `x`), passes written `p` to the next juggler and `pN` to any other, and
// pairs as `(l,r)`, with `!` when no Rest beat follows. Throws Error for a
// value without a character.
std::string WritePassing(const std::vector<std::vector<JugglerBeat>>& parts);

}  // namespace dcd
