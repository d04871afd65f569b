// The passing model laid out: hand cycle, landings, facts, states and the
// written form.
#include "notation/Passing.h"

#include <algorithm>
#include <numeric>

#include "notation/Notation.h"

namespace dcd {

// Two cycles are needed as soon as one juggler makes an odd number of async throws, because the
// alternation then starts the next cycle on the other hand. A starred pattern has its mirrored
// half in Parts already, so it closes after one.
int PassingPattern::HandCycleCycles() const {
    if (Starred) return 1;
    for (const int n : AsyncThrows)
        if (n % 2 == 1) return 2;
    return 1;
}

bool PassingPattern::PureAsync() const {
    for (const auto& part : Parts)
        for (const JugglerBeat& b : part)
            if (b.Kind != BeatKind::Async) return false;
    return true;
}

std::vector<std::vector<JugglerBeat>> PassingHandCycle(const PassingPattern& pattern) {
    std::vector<std::vector<JugglerBeat>> cycle = pattern.Parts;
    if (pattern.HandCycleCycles() == 1) return cycle;
    for (size_t j = 0; j < cycle.size(); ++j) {
        const bool swap = pattern.AsyncThrows[j] % 2 == 1;
        // Reads from pattern.Parts and not from cycle[j], because push_back on the list being
        // iterated would invalidate the loop.
        for (JugglerBeat b : pattern.Parts[j]) {
            // The throw lists and AsyncHand must be exchanged together, or AsyncHand would point
            // at the wrong list. Pairs, and jugglers with an even async count, are repeated as
            // written.
            if (swap && b.Kind == BeatKind::Async) {
                std::swap(b.Throws[0], b.Throws[1]);
                b.AsyncHand = OtherHand(b.AsyncHand);
            }
            cycle[j].push_back(std::move(b));
        }
    }
    return cycle;
}

std::vector<LaidThrow> LayOut(const PassingPattern& pattern) {
    const auto cycle = PassingHandCycle(pattern);
    std::vector<LaidThrow> out;
    const int n = cycle.empty() ? 0 : static_cast<int>(cycle[0].size());
    for (int b = 0; b < n; ++b)
        for (size_t j = 0; j < cycle.size(); ++j)
            for (const Hand h : {Hand::Left, Hand::Right})
                for (const PassThrow& t : cycle[j][static_cast<size_t>(b)].Throws[static_cast<size_t>(HandIndex(h))]) {
                    if (t.Value <= 0) continue;
                    const bool pair = cycle[j][static_cast<size_t>(b)].Kind == BeatKind::Sync;
                    out.push_back({b, static_cast<int>(j), h, t, b + t.Value, t.To, t.LandsIn(h), pair});
                }
    return out;
}

std::string Fraction::Text() const {
    if (Denominator == 1) return std::to_string(Numerator);
    return std::to_string(Numerator) + "/" + std::to_string(Denominator);
}

PassingFacts Facts(const PassingPattern& pattern) {
    PassingFacts f;
    f.Period = pattern.Period();
    f.HandCycleBeats = pattern.HandCycleBeats();
    for (const auto& part : pattern.Parts) {
        int64_t own = 0;
        for (const JugglerBeat& b : part)
            for (const auto& list : b.Throws)
                for (const PassThrow& t : list) {
                    own += t.Value;
                    f.Highest = std::max(f.Highest, t.Value);
                }
        f.ThrowSum += own;
        // With a positive period the gcd is at least 1, so a sum of 6 over 4 beats becomes 3/2,
        // and a juggler without throws gets 0/1.
        const int64_t g = f.Period > 0 ? std::gcd(own, static_cast<int64_t>(f.Period)) : 1;
        f.JugglerBalls.push_back({own / std::max<int64_t>(g, 1), f.Period / std::max<int64_t>(g, 1)});
    }
    f.Balls = f.Period > 0 ? static_cast<int>(f.ThrowSum / f.Period) : 0;
    // Without beats there is no site to index, and site would divide by zero; Valid stays false.
    if (f.Period == 0) return f;
    // Balance per site: landings less throws.
    const int n = f.HandCycleBeats;
    const int jugglers = pattern.Jugglers();
    std::vector<int> balance(static_cast<size_t>(n) * static_cast<size_t>(jugglers) * 2, 0);
    const auto site = [&](int beat, int juggler, Hand h) {
        return (static_cast<size_t>(beat % n) * static_cast<size_t>(jugglers) + static_cast<size_t>(juggler)) * 2 +
               static_cast<size_t>(HandIndex(h));
    };
    for (const LaidThrow& t : LayOut(pattern)) {
        // site wraps the landing beat: in a hand cycle of 4, a throw of 5 made on beat 2 lands on
        // 7 and counts at beat 3. Each site must come to zero by itself, since the total over all
        // sites is zero even for a pattern that does not work.
        --balance[site(t.Beat, t.Juggler, t.From)];
        ++balance[site(t.LandBeat, t.LandJuggler, t.LandHand)];
    }
    f.Valid = std::all_of(balance.begin(), balance.end(), [](int v) { return v == 0; });
    return f;
}

PassingState PassingStateAt(const PassingPattern& pattern, int beat) {
    const int n = pattern.HandCycleBeats();
    PassingState state(static_cast<size_t>(pattern.Jugglers()));
    if (n == 0) return state;
    // The second n lifts a negative remainder: beat -1 in a cycle of 4 gives 3.
    const int b = ((beat % n) + n) % n;
    // A throw made on beat p of the cycle, k cycles back, is in the air (or
    // held) at b when it lands at b or later.
    for (const LaidThrow& t : LayOut(pattern)) {
        // Starts at the last time before b that this throw was made and walks back whole cycles
        // while the ball has yet to land. With n = 2, b = 0 and a throw of 5 on beat 0, thrownAt
        // takes the values -2 and -4, giving offsets 3 and 1. A throw made on b itself is left
        // out, because the state is the one before that beat's throws.
        for (int thrownAt = t.Beat < b ? t.Beat : t.Beat - n; thrownAt + t.What.Value >= b; thrownAt -= n) {
            const auto offset = static_cast<size_t>(thrownAt + t.What.Value - b);
            auto& lands = state[static_cast<size_t>(t.LandJuggler)].Lands[static_cast<size_t>(HandIndex(t.LandHand))];
            if (lands.size() <= offset) lands.resize(offset + 1, 0);
            ++lands[offset];
        }
    }
    const auto cycle = PassingHandCycle(pattern);
    for (size_t j = 0; j < cycle.size(); ++j) {
        // Looks ahead from b over at most one hand cycle for the juggler's next async beat. A
        // juggler with pairs alone finds none and keeps the default Next.
        for (int k = 0; k < n; ++k) {
            const JugglerBeat& at = cycle[j][static_cast<size_t>((b + k) % n)];
            if (at.Kind == BeatKind::Async) {
                state[j].Next = at.AsyncHand == Hand::Left ? Turn::Left : Turn::Right;
                break;
            }
        }
    }
    return state;
}

std::string PassingStateText(const PassingState& state, int minimum) {
    size_t length = static_cast<size_t>(std::max(minimum, 0));
    for (const JugglingState& s : state) length = std::max({length, s.Lands[0].size(), s.Lands[1].size()});
    std::string out;
    for (size_t j = 0; j < state.size(); ++j) {
        if (j > 0) out += ", ";
        out += JugglerName(static_cast<int>(j));
        for (const Hand h : {Hand::Left, Hand::Right}) {
            out += h == Hand::Left ? " L " : " R ";
            for (size_t k = 0; k < length; ++k) out += ThrowChar(state[j].At(h, static_cast<int>(k)));
        }
    }
    return out;
}

namespace {

// The highest value a character stands for ('~'); `|` (37) has none here.
constexpr int HighestWritable = '~' - 87;

void WriteThrow(const PassThrow& t, int juggler, int jugglers, std::string& out) {
    // ThrowChar would produce a byte for these values as well, so the check must come first: 37 +
    // 87 is 124, the bar that separates jugglers.
    if (t.Value > HighestWritable || t.Value == 37)
        throw Error("a throw of " + std::to_string(t.Value) + " has no character in a passing pattern");
    const std::string value = ThrowChar(t.Value);
    // `x` and `p` right after a throw would read as its markers.
    const size_t last = out.find_last_not_of(' ');
    const bool afterThrow =
        last != std::string::npos && std::string_view("(,[|</").find(out[last]) == std::string_view::npos;
    if (afterThrow && (value == "x" || value == "p")) {
        // A 33 after a 3 would give "3 x", which reads as a crossing 3; dropping the spaces and
        // adding the slash gives "3/x".
        out.resize(last + 1);
        out += '/';
    }
    out += value;
    if (t.Crossing) out += 'x';
    if (t.To != juggler) {
        out += 'p';
        // The last juggler's next is the first: with 3 jugglers, (2 + 1) % 3 is 0, so C passing to
        // A needs no number. Other receivers are written counting from 1.
        if (t.To != (juggler + 1) % jugglers) out += std::to_string(t.To + 1);
    }
}

void WriteSlot(const std::vector<PassThrow>& throws, int juggler, int jugglers, std::string& out) {
    if (throws.empty()) {
        // An empty slot still needs a character, or its beat or hand would vanish from the text.
        out += '0';
        return;
    }
    if (throws.size() == 1) {
        WriteThrow(throws[0], juggler, jugglers, out);
        return;
    }
    out += '[';
    for (size_t i = 0; i < throws.size(); ++i) {
        if (i > 0) out += ' ';
        WriteThrow(throws[i], juggler, jugglers, out);
    }
    out += ']';
}

}  // namespace

std::string WritePassing(const std::vector<std::vector<JugglerBeat>>& parts) {
    std::string out = "<";
    const int jugglers = static_cast<int>(parts.size());
    for (int j = 0; j < jugglers; ++j) {
        if (j > 0) out += '|';
        const auto& beats = parts[static_cast<size_t>(j)];
        for (size_t i = 0; i < beats.size(); ++i) {
            const JugglerBeat& b = beats[i];
            if (i > 0) out += ' ';
            switch (b.Kind) {
                case BeatKind::Async:
                    WriteSlot(b.Throws[static_cast<size_t>(HandIndex(b.AsyncHand))], j, jugglers, out);
                    break;
                case BeatKind::Sync:
                    out += '(';
                    WriteSlot(b.Throws[0], j, jugglers, out);
                    out += ',';
                    WriteSlot(b.Throws[1], j, jugglers, out);
                    out += ')';
                    // A plain pair spans two beats, so the Rest after it belongs to the pair and
                    // is stepped over; writing it as well would add a beat. Without such a Rest,
                    // the mark says that the pair lasts one beat.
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
    }
    out += '>';
    return out;
}

}  // namespace dcd
