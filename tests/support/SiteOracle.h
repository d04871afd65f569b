// The juggling rule site by site, for patterns of any kind, as tests and the
// fuzz target check a transition with it: FROM repeated up to the exit the
// transition names, the lead-in, then TO repeated must throw, on every beat
// and in every hand, exactly the balls landing there; the lead-in's async
// throws continue the alternation; and no shorter lead-in exists (a
// breadth-first search over every throw, on small cases).
//
// Header-only and independent of the transition's own search: it uses the
// pattern model (beats and hands as read) and lays out, lands and searches
// on its own.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "notation/GeneralTransition.h"
#include "notation/Pattern.h"

namespace dcd::oracle {

inline std::vector<Beat> Swapped(std::vector<Beat> beats) {
    for (Beat& b : beats) {
        std::swap(b.Throws[0], b.Throws[1]);
        b.AsyncHand = b.AsyncHand == Hand::Left ? Hand::Right : Hand::Left;
    }
    return beats;
}

// The beats of written cycle `k` (0-based) of a pattern played from its start
// as written: async throws alternate over the whole play, except that every
// cycle of a `*` pattern starts again with the right hand.
inline std::vector<Beat> WrittenCycle(const Pattern& p, int k) {
    std::vector<Beat> beats = p.Beats;
    if (!p.Starred && p.AsyncThrows % 2 == 1 && k % 2 == 1)
        for (Beat& b : beats)
            if (b.Kind == BeatKind::Async) {
                std::swap(b.Throws[0], b.Throws[1]);
                b.AsyncHand = b.AsyncHand == Hand::Left ? Hand::Right : Hand::Left;
            }
    return beats;
}

inline int HighestValue(const std::vector<Beat>& beats) {
    int h = 0;
    for (const Beat& b : beats)
        for (const auto& list : b.Throws)
            for (const Throw& t : list) h = std::max(h, t.Value);
    return h;
}

struct Played {
    std::vector<Beat> Beats;
    size_t LeadInStart = 0;
    size_t ToStart = 0;
};

// FROM played for `fromCycles` written cycles (mirrored as asked), the
// lead-in, then TO for `toCycles` written cycles.
inline Played Play(const Pattern& from, int fromCycles, bool fromMirrored, const std::vector<Beat>& leadIn,
                   const Pattern& to, bool toMirrored, int toCycles) {
    Played p;
    for (int k = 0; k < fromCycles; ++k) {
        const std::vector<Beat> c = fromMirrored ? Swapped(WrittenCycle(from, k)) : WrittenCycle(from, k);
        p.Beats.insert(p.Beats.end(), c.begin(), c.end());
    }
    p.LeadInStart = p.Beats.size();
    p.Beats.insert(p.Beats.end(), leadIn.begin(), leadIn.end());
    p.ToStart = p.Beats.size();
    for (int k = 0; k < toCycles; ++k) {
        const std::vector<Beat> c = toMirrored ? Swapped(WrittenCycle(to, k)) : WrittenCycle(to, k);
        p.Beats.insert(p.Beats.end(), c.begin(), c.end());
    }
    return p;
}

inline const char* Named(Hand h) { return h == Hand::Left ? "left" : "right"; }

// Empty when, on every beat in [checkFrom, checkTo) and in both hands, the
// balls landing are exactly the non-zero throws made, and only throwing hands
// throw; otherwise what goes wrong where.
inline std::string SiteFault(const std::vector<Beat>& played, size_t checkFrom, size_t checkTo) {
    std::vector<std::array<int, 2>> lands(played.size() + 1);
    for (size_t b = 0; b < played.size(); ++b) {
        const Beat& beat = played[b];
        for (int h = 0; h < 2; ++h) {
            const Hand hand = static_cast<Hand>(h);
            for (const Throw& t : beat.Throws[static_cast<size_t>(h)]) {
                if (t.Value <= 0) return "a throw of " + std::to_string(t.Value) + " on beat " + std::to_string(b);
                const bool other = (t.Value % 2 == 1) != t.Crossing;
                const size_t at = b + static_cast<size_t>(t.Value);
                if (at < lands.size()) ++lands[at][static_cast<size_t>(other ? 1 - h : h)];
            }
            const bool throwing =
                beat.Kind == BeatKind::Sync || (beat.Kind == BeatKind::Async && beat.AsyncHand == hand);
            if (!throwing && !beat.Throws[static_cast<size_t>(h)].empty())
                return std::string("the ") + Named(hand) + " hand throws on beat " + std::to_string(b) +
                       " though it is not its turn";
        }
    }
    for (size_t b = checkFrom; b < checkTo && b < played.size(); ++b)
        for (int h = 0; h < 2; ++h) {
            const int thrown = static_cast<int>(played[b].Throws[static_cast<size_t>(h)].size());
            if (lands[b][static_cast<size_t>(h)] != thrown)
                return std::to_string(lands[b][static_cast<size_t>(h)]) + " balls land in the " +
                       Named(static_cast<Hand>(h)) + " hand on beat " + std::to_string(b) + ", which throws " +
                       std::to_string(thrown);
        }
    return {};
}

// The hand of the first async beat in [begin, end), if any.
inline std::optional<Hand> FirstAsync(const std::vector<Beat>& beats, size_t begin, size_t end) {
    for (size_t b = begin; b < end && b < beats.size(); ++b)
        if (beats[b].Kind == BeatKind::Async) return beats[b].AsyncHand;
    return std::nullopt;
}

// Balls in the air (or held) at `beat` from the throws before it, per hand
// and beats from now.
inline std::array<std::vector<int>, 2> LandingsAt(const std::vector<Beat>& played, size_t beat) {
    std::array<std::vector<int>, 2> s;
    for (size_t b = 0; b < beat; ++b)
        for (int h = 0; h < 2; ++h)
            for (const Throw& t : played[b].Throws[static_cast<size_t>(h)]) {
                const size_t at = b + static_cast<size_t>(t.Value);
                if (at < beat) continue;
                const bool other = (t.Value % 2 == 1) != t.Crossing;
                auto& v = s[static_cast<size_t>(other ? 1 - h : h)];
                if (v.size() <= at - beat) v.resize(at - beat + 1, 0);
                ++v[at - beat];
            }
    return s;
}

// Cycles of a pattern to play so that every ball in the air at the end has
// been thrown by it (enough for LandingsAt), rounded up to whole hand cycles.
inline int WarmUpCycles(const Pattern& p) {
    const int period = std::max(p.Period(), 1);
    int cycles = (HighestValue(p.Beats) + period - 1) / period + 1;
    if (cycles % 2 == 1) ++cycles;
    return cycles;
}

// Everything a transition must satisfy, except its being the shortest: the
// played sequence juggles site by site, the lead-in's async throws continue
// FROM's alternation, and TO is entered as written (or, pure async, from the
// hand whose turn it is). Empty when it holds.
inline std::string TransitionFault(const Pattern& from, const Pattern& to, const PatternTransition& t) {
    if (t.From.Mirrored && !from.PureAsync()) return "a FROM with pairs left mirrored";
    if (t.ToMirrored && !to.PureAsync()) return "a TO with pairs entered mirrored";
    if (t.From.Cycle < 0 || t.From.Cycle > (from.HandCycleCycles() == 2 ? 1 : 0)) return "no such exit cycle";
    const int warm = WarmUpCycles(from) + t.From.Cycle;
    const int toCycles = WarmUpCycles(to) + 2;
    const Played p = Play(from, warm, t.From.Mirrored, t.Beats, to, t.ToMirrored, toCycles);
    const Played next = Play(from, warm + 2, t.From.Mirrored, {}, to, false, 0);
    const size_t highest = static_cast<size_t>(std::max(HighestValue(from.Beats), 1));
    std::string fault = SiteFault(p.Beats, highest, p.Beats.size() - static_cast<size_t>(HighestValue(to.Beats)));
    if (!fault.empty()) return fault;

    // Whose turn: the hand FROM would use next, then alternating.
    std::optional<Hand> turn = FirstAsync(next.Beats, p.LeadInStart, next.Beats.size());
    for (size_t b = p.LeadInStart; b < p.ToStart; ++b) {
        if (p.Beats[b].Kind != BeatKind::Async) continue;
        if (turn && p.Beats[b].AsyncHand != *turn)
            return "the lead-in's async throw on beat " + std::to_string(b - p.LeadInStart) + " is made by the " +
                   Named(p.Beats[b].AsyncHand) + " hand, not the one whose turn it is";
        turn = p.Beats[b].AsyncHand == Hand::Left ? Hand::Right : Hand::Left;
    }
    if (to.PureAsync() && turn && (*turn == Hand::Left) != t.ToMirrored)
        return std::string("TO entered with its first throw by the ") + (t.ToMirrored ? "left" : "right") +
               " hand, though it is the other's turn";
    if (!t.Beats.empty()) {
        try {
            if (WriteBeats(t.Beats) != t.Text) return "the text '" + t.Text + "' does not write the lead-in's beats";
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    if (!t.Text.empty() && t.Beats.empty()) return "a text without beats";
    return {};
}

// ---- the shortest, by a search over every throw ----

struct SearchNode {
    std::vector<int> lands;  // [offset * 2 + hand]
    int turn;                // 0 left, 1 right, 2 either
    bool operator<(const SearchNode& o) const { return std::tie(lands, turn) < std::tie(o.lands, o.turn); }
};

// Every way to send `balls` balls to the places from `first` up to `end`
// (exclusive; a place is offset * 2 + hand), added to `lands`.
inline void SendAll(int balls, int first, int end, std::vector<int>& lands, const std::function<void()>& each) {
    if (balls == 0) {
        each();
        return;
    }
    for (int place = first; place < end; ++place) {
        ++lands[static_cast<size_t>(place)];
        SendAll(balls - 1, place, end, lands, each);
        --lands[static_cast<size_t>(place)];
    }
}

// The fewest beats of any juggleable lead-in from `start` (turn `startTurn`)
// to a state in `targets` (with the turn each needs, 2 for any), trying
// lengths below `below`; `below` when none is shorter. Exponential: for small
// ball counts and throws only.
inline int ShortestByBruteForce(const std::array<std::vector<int>, 2>& start, int startTurn,
                                const std::vector<std::pair<std::array<std::vector<int>, 2>, int>>& targets,
                                int below) {
    size_t targetLength = 1;
    for (const auto& [t, turn] : targets) targetLength = std::max({targetLength, t[0].size(), t[1].size()});
    const size_t horizon = std::max({start[0].size(), start[1].size(), targetLength + static_cast<size_t>(below)}) + 1;
    const auto encode = [&](const std::array<std::vector<int>, 2>& s) {
        std::vector<int> v(horizon * 2, 0);
        for (int h = 0; h < 2; ++h)
            for (size_t k = 0; k < s[static_cast<size_t>(h)].size(); ++k)
                v[k * 2 + static_cast<size_t>(h)] = s[static_cast<size_t>(h)][k];
        return v;
    };
    std::vector<std::pair<std::vector<int>, int>> goals;
    goals.reserve(targets.size());
    for (const auto& [t, turn] : targets) goals.emplace_back(encode(t), turn);
    const auto isGoal = [&](const SearchNode& n) {
        for (const auto& [g, turn] : goals)
            if (g == n.lands && (turn == 2 || n.turn == 2 || n.turn == turn)) return true;
        return false;
    };
    // layer[d]: nodes reached after exactly d beats.
    std::vector<std::set<SearchNode>> layer(static_cast<size_t>(below) + 2);
    layer[0].insert({encode(start), startTurn});
    for (int d = 0; d < below; ++d) {
        for (const SearchNode& n : layer[static_cast<size_t>(d)]) {
            if (isGoal(n)) return d;
            const int left = n.lands[0], right = n.lands[1];
            // Throws from the landing hands, then the beat passes.
            const auto advance = [&](std::vector<int> lands, int beats, int turn, bool needEmptyNext) {
                if (needEmptyNext && (lands[2] != 0 || lands[3] != 0)) return;
                const size_t shift = static_cast<size_t>(beats) * 2;
                std::vector<int> next(lands.begin() + static_cast<long>(shift), lands.end());
                next.resize(lands.size(), 0);
                layer[static_cast<size_t>(d) + static_cast<size_t>(beats)].insert({next, turn});
            };
            const auto throwFrom = [&](bool throwLeft, bool throwRight,
                                       const std::function<void(std::vector<int>&)>& each) {
                std::vector<int> lands = n.lands;
                lands[0] = lands[1] = 0;
                // From offset 1 up to the last place a lead-in ending before
                // `below` beats can still fill.
                const int end =
                    std::min(static_cast<int>(lands.size()), (below - d + static_cast<int>(targetLength)) * 2);
                SendAll(throwLeft ? left : 0, 2, end, lands,
                        [&] { SendAll(throwRight ? right : 0, 2, end, lands, [&] { each(lands); }); });
            };
            // Async by the hand whose turn it is.
            for (int h = 0; h < 2; ++h) {
                if (n.turn != 2 && n.turn != h) continue;
                if ((h == 0 ? right : left) != 0) continue;
                throwFrom(h == 0, h == 1, [&](std::vector<int>& l) { advance(l, 1, 1 - h, false); });
            }
            // Pairs: with `!`, and followed by an empty beat.
            throwFrom(true, true, [&](std::vector<int>& l) {
                advance(l, 1, n.turn, false);
                if (d + 2 <= below) advance(l, 2, n.turn, true);
            });
        }
    }
    return below;
}

// The state a played sequence is in at `beat` in the form the search takes,
// with the turn of the next async throw in `next` from `beat` on.
inline std::pair<std::array<std::vector<int>, 2>, int> StateOfPlay(const Played& p, const std::vector<Beat>& next,
                                                                   size_t beat) {
    const std::optional<Hand> h = FirstAsync(next, beat, next.size());
    return {LandingsAt(p.Beats, beat), h ? static_cast<int>(*h) : 2};
}

// Whether a lead-in of fewer than `length` beats exists from any exit FROM
// allows into TO (as written, or mirrored when pure async): the shortest such
// length, or `length` when there is none.
inline int ShortestLeadIn(const Pattern& from, const Pattern& to, int length) {
    std::vector<std::pair<std::array<std::vector<int>, 2>, int>> targets;
    for (const bool mirrored : {false, true}) {
        if (mirrored && !to.PureAsync()) break;
        const Played p = Play(to, WarmUpCycles(to), mirrored, {}, to, false, 0);
        const auto s = LandingsAt(p.Beats, p.Beats.size());
        targets.emplace_back(s, to.PureAsync() ? (mirrored ? 0 : 1) : 2);
    }
    int best = length;
    for (const bool mirrored : {false, true}) {
        if (mirrored && !from.PureAsync()) break;
        for (int cycle = 0; cycle < from.HandCycleCycles(); ++cycle) {
            const int warm = WarmUpCycles(from) + cycle;
            const Played p = Play(from, warm, mirrored, {}, from, false, 0);
            const Played next = Play(from, warm + 2, mirrored, {}, from, false, 0);
            const auto [s, turn] = StateOfPlay(p, next.Beats, p.Beats.size());
            best = std::min(best, ShortestByBruteForce(s, turn, targets, best));
        }
    }
    return best;
}

}  // namespace dcd::oracle
