#include "notation/Pattern.h"

#include <algorithm>

#include "notation/Notation.h"
#include "notation/TextCursor.h"

namespace dcd {

const char* HandName(Hand h) { return h == Hand::Left ? "left" : "right"; }

bool IsVanillaText(std::string_view text) {
    // A passing pattern starts with `<`; any other text without the
    // notation's brackets is read as vanilla throws.
    return (text.empty() || text.front() != '<') && text.find_first_of("()[]!*") == std::string_view::npos;
}

Error PositionError(std::string_view text, size_t at, std::string_view what) {
    std::string message;
    message.append(1, '\'').append(Printable(text)).append("': position ").append(std::to_string(at + 1));
    message.append(": ").append(what);
    return Error(message);
}

// (Built with append: GCC 12 warns falsely about operator+ chains here.)
std::string TextCursor::Quoted(size_t at) const {
    std::string out;
    out.append(1, '\'').append(Printable(text_.substr(at, 1))).append(1, '\'');
    return out;
}

std::string TextCursor::Found(size_t at) const {
    if (at >= text_.size()) return "the end of the pattern found";
    return Quoted(at).append(" found");
}

namespace {

// The highest value a character stands for in a non-vanilla pattern ('~').
constexpr int HighestWritable = '~' - 87;

// A multiplex's throws, highest first (an uncrossed before a crossed one of
// the same value): `[34]` and `[43]` are one multiplex.
void SortMultiplex(std::vector<Throw>& throws) {
    std::stable_sort(throws.begin(), throws.end(), [](const Throw& a, const Throw& b) {
        return a.Value != b.Value ? a.Value > b.Value : (!a.Crossing && b.Crossing);
    });
}

// What the reader has found in a non-vanilla text before laying it out.
struct Item {
    bool Pair = false;
    bool Bang = false;
    std::array<std::vector<Throw>, 2> Throws;  // async: Throws[Right] holds the throw
};

// An item as beats: a pair and, without `!`, its Rest beat; an async throw
// by the hand whose turn it is (the first the right hand's).
void AppendItem(Item&& item, std::vector<Beat>& beats, int& asyncThrows) {
    Beat beat;
    if (item.Pair) {
        beat.Kind = BeatKind::Sync;
        beat.Throws = std::move(item.Throws);
        beats.push_back(std::move(beat));
        if (!item.Bang) beats.push_back(Beat{});
        return;
    }
    beat.Kind = BeatKind::Async;
    beat.AsyncHand = asyncThrows % 2 == 0 ? Hand::Right : Hand::Left;
    beat.Throws[static_cast<size_t>(HandIndex(beat.AsyncHand))] = std::move(item.Throws[1]);
    beats.push_back(std::move(beat));
    ++asyncThrows;
}

class Reader : TextCursor {
public:
    explicit Reader(std::string_view text) : TextCursor(text) {}

    static bool IsWhite(char c) { return c == ' ' || c == '\t'; }
    // White space between items and inside brackets is passed over: a pattern
    // pasted from a list reads as it would without it.
    void SkipWhite() {
        while (!AtEnd() && IsWhite(text_[pos_])) ++pos_;
    }

    static bool IsValueChar(char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= '~');
    }

    // value ['x']; `expected` names what may stand here for the message.
    Throw ReadThrow(const char* expected) {
        const char c = Peek();
        if (!IsValueChar(c)) Fail(pos_, std::string(expected) + " expected, " + Found(pos_));
        Throw t;
        t.Value = ThrowValue(static_cast<unsigned char>(c));
        ++pos_;
        if (Peek() == 'x') {
            if (t.Value == 0) Fail(pos_ - 1, "a 0 is no throw and cannot cross ('0x')");
            t.Crossing = true;
            ++pos_;
            return t;
        }
        // `4 x` would read as a crossing 4 without the space, and as a 4 and
        // a 33 with it: the space is not passed over there.
        size_t next = pos_;
        while (next < text_.size() && IsWhite(text_[next])) ++next;
        if (next > pos_ && next < text_.size() && text_[next] == 'x')
            Fail(next, "white space before 'x' leaves it unclear: write '" + ThrowChar(t.Value) +
                           "x' for a crossing throw, or '[x]' for a throw of 33");
        return t;
    }

    // A throw or a multiplex; the throws with value 0 are left out.
    std::vector<Throw> ReadSlot(const char* expected) {
        std::vector<Throw> throws;
        if (Peek() != '[') {
            const Throw t = ReadThrow(expected);
            if (t.Value > 0) throws.push_back(t);
            return throws;
        }
        const size_t open = pos_++;
        int count = 0;
        for (;;) {
            SkipWhite();
            const char c = Peek();
            if (c == ']') break;
            if (c == '[') Fail(pos_, "a multiplex cannot hold another multiplex ('[' inside '[')");
            if (AtEnd())
                Fail(pos_, "']' expected to close the multiplex opened at position " + std::to_string(open + 1));
            if (!IsValueChar(c)) Fail(pos_, "a throw value or ']' expected in the multiplex, " + Found(pos_));
            if (++count > MaxMultiplexThrows)
                Fail(pos_, "a multiplex holds at most " + std::to_string(MaxMultiplexThrows) + " throws");
            const Throw t = ReadThrow("a throw value");
            if (t.Value > 0) throws.push_back(t);
        }
        if (count == 0) Fail(open, "an empty multiplex '[]' holds no throw");
        ++pos_;
        SortMultiplex(throws);
        return throws;
    }

    // `(l,r)` with an optional `!`, at the opening bracket.
    Item ReadPair() {
        Item item;
        const size_t open = pos_++;
        item.Pair = true;
        SkipWhite();
        if (Peek() == '(') Fail(pos_, "a synchronous pair cannot hold another pair");
        item.Throws[0] = ReadSlot("the left hand's throw");
        SkipWhite();
        if (Peek() != ',') Fail(pos_, "',' expected between the two hands' throws, " + Found(pos_));
        ++pos_;
        SkipWhite();
        if (Peek() == '(') Fail(pos_, "a synchronous pair cannot hold another pair");
        item.Throws[1] = ReadSlot("the right hand's throw");
        SkipWhite();
        if (Peek() != ')')
            Fail(pos_,
                 "')' expected to close the pair opened at position " + std::to_string(open + 1) + ", " + Found(pos_));
        ++pos_;
        SkipWhite();
        if (Peek() == '!') {
            item.Bang = true;
            ++pos_;
        }
        return item;
    }

    // Reads the items, each laid out as beats at once (the written cycle
    // only: the caller adds a `*`'s mirror).
    void ReadBeats(bool& starred, std::vector<Beat>& beats, int& asyncThrows) {
        bool any = false;
        for (SkipWhite(); !AtEnd(); SkipWhite()) {
            const char c = Peek();
            if (c == '*') {
                if (!any) Fail(pos_, "a throw expected before '*'");
                const size_t star = pos_++;
                SkipWhite();
                if (!AtEnd()) Fail(star, "'*' may only end the pattern");
                starred = true;
                break;
            }
            Item item;
            if (c == '(') {
                item = ReadPair();
            } else if (c == ')' || c == ']' || c == ',') {
                Fail(pos_, Quoted(pos_).append(" without its opening bracket"));
            } else if (c == '!') {
                Fail(pos_, "'!' may only follow a synchronous pair");
            } else {
                item.Throws[1] = ReadSlot("a throw, '(' or '['");
                SkipWhite();
                if (Peek() == '!') Fail(pos_, "'!' may only follow a synchronous pair");
            }
            AppendItem(std::move(item), beats, asyncThrows);
            any = true;
        }
        if (!any) Fail(0, "a throw expected, " + Found(0));
    }
};

void SwapHands(Beat& beat) {
    std::swap(beat.Throws[0], beat.Throws[1]);
    beat.AsyncHand = OtherHand(beat.AsyncHand);
}

}  // namespace

Pattern ParsePattern(std::string_view text) {
    Pattern p;
    if (text.empty()) throw PositionError(text, 0, "a throw expected, the end of the pattern found");
    if (IsVanillaText(text)) {
        p.Vanilla = true;
        p.Beats.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            int value = 0;
            try {
                value = ThrowValue(c);
            } catch (const Error&) {
                std::string what = "a throw expected, '";
                what.append(Printable(text.substr(i, 1))).append("' found");
                throw PositionError(text, i, what);
            }
            Beat beat;
            beat.Kind = BeatKind::Async;
            beat.AsyncHand = i % 2 == 0 ? Hand::Right : Hand::Left;
            if (value > 0) beat.Throws[static_cast<size_t>(HandIndex(beat.AsyncHand))].push_back({value, false});
            p.Beats.push_back(std::move(beat));
        }
        p.AsyncThrows = static_cast<int>(text.size());
        return p;
    }
    Reader reader(text);
    reader.ReadBeats(p.Starred, p.Beats, p.AsyncThrows);
    if (p.Starred) {
        // The mirror half: every hand swapped, async ones included.
        const size_t written = p.Beats.size();
        p.Beats.reserve(written * 2);
        for (size_t i = 0; i < written; ++i) {
            Beat mirror = p.Beats[i];
            std::swap(mirror.Throws[0], mirror.Throws[1]);
            if (mirror.Kind == BeatKind::Async) mirror.AsyncHand = OtherHand(mirror.AsyncHand);
            p.Beats.push_back(std::move(mirror));
        }
        p.AsyncThrows *= 2;
    }
    return p;
}

std::vector<Beat> Mirrored(std::vector<Beat> beats) {
    for (Beat& b : beats) SwapHands(b);
    return beats;
}

std::vector<Beat> HandCycle(const Pattern& pattern) {
    std::vector<Beat> cycle = pattern.Beats;
    if (pattern.HandCycleCycles() == 2) {
        for (Beat b : pattern.Beats) {
            if (b.Kind == BeatKind::Async) SwapHands(b);
            cycle.push_back(std::move(b));
        }
    }
    return cycle;
}

namespace {

void WriteThrow(const Throw& t, std::string& out) {
    if (t.Value > HighestWritable)
        throw Error("a throw of " + std::to_string(t.Value) + " has no character in the notation");
    out += ThrowChar(t.Value);
    if (t.Crossing) out += 'x';
}

// `x` is both the value 33 and the crossing marker, so a 33 may not follow a
// value written without a marker: at the top it is written `[x]`, and in a
// multiplex the 33s go first. Only two uncrossed 33s in one multiplex cannot
// be written.
bool EndsWithBareValue(const std::string& out) {
    if (out.empty()) return false;
    const char last = out.back();
    if (last == '(' || last == ',' || last == ')' || last == ']' || last == '!' || last == '[') return false;
    if (last != 'x') return true;
    // An `x` is a marker when a value precedes it that is not itself a marker's.
    size_t run = 0;
    while (run < out.size() && out[out.size() - 1 - run] == 'x') ++run;
    const bool valueBefore = run < out.size() && Reader::IsValueChar(out[out.size() - 1 - run]);
    // x...x after a value: value, then alternately marker and value.
    return valueBefore ? run % 2 == 0 : run % 2 == 1;
}

void WriteSlot(std::vector<Throw> throws, std::string& out) {
    if (throws.empty()) {
        out += '0';
        return;
    }
    if (throws.size() == 1) {
        const bool wrap = throws[0].Value == 33 && EndsWithBareValue(out);
        if (wrap) out += '[';
        WriteThrow(throws[0], out);
        if (wrap) out += ']';
        return;
    }
    SortMultiplex(throws);
    // The 33s first, the crossed one first of them.
    std::stable_partition(throws.begin(), throws.end(), [](const Throw& t) { return t.Value == 33 && t.Crossing; });
    std::stable_partition(throws.begin(), throws.end(), [](const Throw& t) { return t.Value == 33; });
    out += '[';
    for (const Throw& t : throws) {
        if (t.Value == 33 && EndsWithBareValue(out))
            throw Error("a multiplex of two uncrossed 33s cannot be written (`xx` reads as one crossed 33)");
        WriteThrow(t, out);
    }
    out += ']';
}

}  // namespace

std::string WriteBeats(const std::vector<Beat>& beats) {
    std::string out;
    for (size_t i = 0; i < beats.size(); ++i) {
        const Beat& b = beats[i];
        switch (b.Kind) {
            case BeatKind::Async:
                WriteSlot(b.Throws[static_cast<size_t>(HandIndex(b.AsyncHand))], out);
                break;
            case BeatKind::Sync:
                out += '(';
                WriteSlot(b.Throws[0], out);
                out += ',';
                WriteSlot(b.Throws[1], out);
                out += ')';
                if (i + 1 < beats.size() && beats[i + 1].Kind == BeatKind::Rest)
                    ++i;
                else
                    out += '!';
                break;
            case BeatKind::Rest:
                out += '0';
                break;
        }
    }
    return out;
}

namespace {

// Where a site (beat of the hand cycle, hand) is kept: beat by beat, left
// hand first.
size_t SiteIndex(int beat, Hand h) { return static_cast<size_t>(beat) * 2 + static_cast<size_t>(HandIndex(h)); }

}  // namespace

std::vector<Site> Sites(const Pattern& pattern) {
    const std::vector<Beat> cycle = HandCycle(pattern);
    const int n = static_cast<int>(cycle.size());
    std::vector<Site> sites(static_cast<size_t>(n) * 2);
    for (int b = 0; b < n; ++b) {
        for (const Hand h : {Hand::Left, Hand::Right}) {
            Site& s = sites[SiteIndex(b, h)];
            s.AtBeat = b;
            s.InHand = h;
            s.Throwing = cycle[static_cast<size_t>(b)].Throwing(h);
        }
    }
    for (int b = 0; b < n; ++b) {
        for (const Hand h : {Hand::Left, Hand::Right}) {
            for (const Throw& t : cycle[static_cast<size_t>(b)].Throws[static_cast<size_t>(HandIndex(h))]) {
                if (t.Value <= 0) continue;
                ++sites[SiteIndex(b, h)].Thrown;
                const int at = (b + t.Value) % n;
                sites[SiteIndex(at, t.LandsIn(h))].Landings.push_back({t, h, b});
            }
        }
    }
    return sites;
}

PatternFacts Facts(const Pattern& pattern) {
    PatternFacts f;
    f.Period = pattern.Period();
    f.HandCycleBeats = pattern.HandCycleBeats();
    for (const Beat& b : pattern.Beats)
        for (const auto& list : b.Throws)
            for (const Throw& t : list) {
                f.ThrowSum += t.Value;
                f.Highest = std::max(f.Highest, t.Value);
            }
    f.Balls = f.Period > 0 ? static_cast<int>(f.ThrowSum / f.Period) : 0;
    f.Valid = f.Period > 0 && f.ThrowSum % f.Period == 0;
    if (f.Valid) {
        // Per site of the hand cycle, balls landing less balls thrown.
        // The hand cycle's second written cycle, if any, has its async hands
        // swapped (HandCycle, without copying the beats).
        const int n = f.HandCycleBeats;
        std::vector<int> balance(static_cast<size_t>(n) * 2, 0);
        for (int b = 0; b < n; ++b) {
            const Beat& beat = pattern.Beats[static_cast<size_t>(b % f.Period)];
            const bool swapped = b >= f.Period && beat.Kind == BeatKind::Async;
            for (const Hand written : {Hand::Left, Hand::Right}) {
                const Hand h = swapped ? OtherHand(written) : written;
                for (const Throw& t : beat.Throws[static_cast<size_t>(HandIndex(written))]) {
                    if (t.Value <= 0) continue;
                    --balance[SiteIndex(b, h)];
                    ++balance[SiteIndex((b + t.Value) % n, t.LandsIn(h))];
                }
            }
        }
        f.Valid = std::all_of(balance.begin(), balance.end(), [](int b) { return b == 0; });
    }
    return f;
}

bool IsValid(const Pattern& pattern) { return Facts(pattern).Valid; }

std::vector<JugglingState> CycleStates(const std::vector<Beat>& cycle) {
    const int n = static_cast<int>(cycle.size());
    std::vector<JugglingState> states(static_cast<size_t>(n));
    if (n == 0) return states;
    int highest = 0;
    for (const Beat& beat : cycle)
        for (const auto& list : beat.Throws)
            for (const Throw& t : list) highest = std::max(highest, t.Value);
    // The balls in the air at beat b were thrown on the `highest` beats
    // before it (playing the cycle forever), so each state takes time in
    // proportion to the highest throw, not to the cycle's length.
    for (int b = 0; b < n; ++b) {
        JugglingState& s = states[static_cast<size_t>(b)];
        for (int thrownAt = b - 1; thrownAt >= b - highest; --thrownAt) {
            const Beat& beat = cycle[static_cast<size_t>(((thrownAt % n) + n) % n)];
            for (const Hand h : {Hand::Left, Hand::Right}) {
                for (const Throw& t : beat.Throws[static_cast<size_t>(HandIndex(h))]) {
                    if (thrownAt + t.Value < b) continue;
                    const size_t offset = static_cast<size_t>(thrownAt + t.Value - b);
                    auto& lands = s.Lands[static_cast<size_t>(HandIndex(t.LandsIn(h)))];
                    if (lands.size() <= offset) lands.resize(offset + 1, 0);
                    ++lands[offset];
                }
            }
        }
    }
    // The next async throw from each beat on, found walking back twice round
    // the cycle.
    Turn next = Turn::Either;
    for (int k = 2 * n - 1; k >= 0; --k) {
        const Beat& beat = cycle[static_cast<size_t>(k % n)];
        if (beat.Kind == BeatKind::Async) next = beat.AsyncHand == Hand::Left ? Turn::Left : Turn::Right;
        if (k < n) states[static_cast<size_t>(k)].Next = next;
    }
    return states;
}

std::string StateText(const JugglingState& state, int minimum) {
    std::string out;
    const size_t length =
        std::max({state.Lands[0].size(), state.Lands[1].size(), static_cast<size_t>(std::max(minimum, 0))});
    for (const Hand h : {Hand::Left, Hand::Right}) {
        if (h == Hand::Right) out += ", ";
        out += h == Hand::Left ? "L " : "R ";
        for (size_t k = 0; k < length; ++k) out += ThrowChar(state.At(h, static_cast<int>(k)));
    }
    if (state.Next != Turn::Either) out += state.Next == Turn::Left ? ", next L" : ", next R";
    return out;
}

}  // namespace dcd
